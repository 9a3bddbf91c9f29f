/*
 * Scales 8-bit pictures with a three-lobe Lanczos kernel, one axis at a time. The weights for each
 * output column and row are worked out first; then a vertical pass fills a float buffer and a
 * horizontal pass turns it into samples. Both passes share out their rows among threads, which
 * need no locks because each row writes its own stretch of the output and only reads the weights
 * and the input. cover_crop picks a scaled size and a centred window, then takes the same path.
 */
#include "imagekit/resample.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>

namespace quillamo::imagekit {

namespace {

constexpr double lobes = 3.0;

double lanczos3(double x)
{
    // The formula below would be 0/0 here; its limit is 1.
    if (x == 0.0) {
        return 1.0;
    }
    if (x <= -lobes || x >= lobes) {
        return 0.0;
    }
    const double px = std::numbers::pi * x;
    // sinc(x) times sinc(x / 3) as one fraction. It is negative between 1 and 2, about -0.135 at
    // 1.5, so weighted sums can overshoot the sample range.
    return lobes * std::sin(px) * std::sin(px / lobes) / (px * px);
}

// For each output index of one axis, the first source index and the
// normalised weights of its taps (clamped to the source's edge).
struct taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights; // `stride` per output index
    int stride = 0;
};

taps axis_taps(int source_size, int scaled_size, int offset, int size)
{
    const double scale = static_cast<double>(scaled_size) / source_size;
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0; // widen the kernel to reduce
    const double support = lobes * stretch;
    taps t;
    // Room for the widest row: at most 2 * ceil(support) integers lie strictly within support of a
    // centre.
    t.stride = static_cast<int>(std::ceil(support)) * 2 + 1;
    t.first.resize(static_cast<std::size_t>(size));
    t.count.resize(static_cast<std::size_t>(size));
    t.weights.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(t.stride), 0.0F);
    std::vector<double> w(static_cast<std::size_t>(t.stride));
    for (int i = 0; i < size; ++i) {
        // Pixel centres lie at half positions in both grids. Halving 100 pixels to 50 gives scale
        // 0.5 and support 6, so output 0 has its centre at 0.5 and taps -5 to 6; those from -5 to
        // 0 add up on pixel 0, leaving first 0 and count 7.
        const double centre = (offset + i + 0.5) / scale - 0.5;
        const int lo = static_cast<int>(std::floor(centre - support)) + 1;
        const int hi = static_cast<int>(std::ceil(centre + support)) - 1;
        // Taps past an edge fold onto the edge pixel.
        const int first = std::clamp(lo, 0, source_size - 1);
        const int last = std::clamp(hi, 0, source_size - 1);
        std::fill(w.begin(), w.end(), 0.0);
        double sum = 0.0;
        for (int s = lo; s <= hi; ++s) {
            const double weight = lanczos3((s - centre) / stretch);
            w[static_cast<std::size_t>(std::clamp(s, 0, source_size - 1) - first)] += weight;
            sum += weight;
        }
        const auto row = static_cast<std::size_t>(i) * static_cast<std::size_t>(t.stride);
        for (int k = 0; k <= last - first; ++k) {
            // Dividing by the sum makes the weights add up to 1, so a flat area keeps its value
            // whatever the stretch.
            t.weights[row + static_cast<std::size_t>(k)] =
                static_cast<float>(w[static_cast<std::size_t>(k)] / sum);
        }
        t.first[static_cast<std::size_t>(i)] = first;
        t.count[static_cast<std::size_t>(i)] = last - first + 1;
    }
    return t;
}

std::uint8_t to_sample(float value)
{
    // Clamping has to come before the narrowing cast, which would wrap: 260.4 becomes 255 and -3.2
    // becomes 0.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// out[i] += weight * in[i]; the loop the compiler vectorises.
void accumulate_row(float* out, const std::uint8_t* in, float weight, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        out[i] += weight * static_cast<float>(in[i]);
    }
}

// Runs `row`(y) for y in [0, rows) on up to eight threads, in blocks.
void in_parallel(int rows, const std::function<void(int)>& row)
{
    // The lower bound covers a hardware_concurrency of 0 (not known) and pictures of fewer than 64
    // rows.
    const int threads = std::clamp(
        std::min(static_cast<int>(std::thread::hardware_concurrency()), rows / 64), 1, 8);
    // Neighbouring blocks share a bound, so no row is missed or run twice: 200 rows on 3 threads
    // split at 66 and 133.
    const auto block = [&](int index) {
        for (int y = rows * index / threads; y < rows * (index + 1) / threads; ++y) {
            row(y);
        }
    };
    // The threads join as this vector is destroyed, before the variables that block captures by
    // reference go, so all rows are done on return.
    std::vector<std::jthread> helpers;
    for (int i = 1; i < threads; ++i) {
        helpers.emplace_back(block, i);
    }
    block(0);
}

} // namespace

pixel_image lanczos3_scale(const pixel_image& source, int scaled_width, int scaled_height,
                           window part)
{
    const auto bands = static_cast<std::size_t>(source.bands);
    const taps across = axis_taps(source.width, scaled_width, part.left, part.width);
    const taps down = axis_taps(source.height, scaled_height, part.top, part.height);

    // Vertical pass first (its inner loop runs along rows), over the source
    // columns the horizontal taps reach.
    const int column_lo = across.first.front();
    const int column_hi = across.first.back() + across.count.back() - 1;
    const std::size_t middle_line = static_cast<std::size_t>(column_hi - column_lo + 1) * bands;
    const std::size_t source_line = static_cast<std::size_t>(source.width) * bands;
    // Starts at zero because accumulate_row adds to it. Floats carry any overshoot into the second
    // pass, so nothing is rounded or clamped in between.
    std::vector<float> middle(middle_line * static_cast<std::size_t>(part.height));
    in_parallel(part.height, [&](int y) {
        const auto yi = static_cast<std::size_t>(y);
        const float* weight = down.weights.data() + yi * static_cast<std::size_t>(down.stride);
        float* out = middle.data() + yi * middle_line;
        const std::uint8_t* first_row = source.data.data() +
                                        static_cast<std::size_t>(down.first[yi]) * source_line +
                                        static_cast<std::size_t>(column_lo) * bands;
        for (int k = 0; k < down.count[yi]; ++k) {
            accumulate_row(out, first_row + static_cast<std::size_t>(k) * source_line, weight[k],
                           middle_line);
        }
    });

    // Horizontal pass.
    pixel_image result{part.width, part.height, source.bands,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(part.width) * bands *
                                                 static_cast<std::size_t>(part.height))};
    in_parallel(part.height, [&](int y) {
        const float* in = middle.data() + static_cast<std::size_t>(y) * middle_line;
        std::uint8_t* out = result.data.data() + static_cast<std::size_t>(y) *
                                                     static_cast<std::size_t>(part.width) * bands;
        for (int x = 0; x < part.width; ++x) {
            const auto xi = static_cast<std::size_t>(x);
            const float* weight =
                across.weights.data() + xi * static_cast<std::size_t>(across.stride);
            // The taps count from source column 0, while a line of middle begins at column_lo.
            const float* pixel =
                in + static_cast<std::size_t>(across.first[xi] - column_lo) * bands;
            // The size sets a precondition: source.bands is at most 4.
            float sums[4] = {0, 0, 0, 0};
            for (int k = 0; k < across.count[xi]; ++k, pixel += bands) {
                for (std::size_t b = 0; b < bands; ++b) {
                    sums[b] += weight[k] * pixel[b];
                }
            }
            for (std::size_t b = 0; b < bands; ++b) {
                out[xi * bands + b] = to_sample(sums[b]);
            }
        }
    });
    return result;
}

pixel_image cover_crop(const pixel_image& source, int width, int height)
{
    // The larger ratio lets both sides reach the target: 400x300 to 100x100 takes 1/3, not 1/4,
    // giving 133x100 and a window from column 16.
    const double scale = std::max(static_cast<double>(width) / source.width,
                                  static_cast<double>(height) / source.height);
    // The bound by width keeps the window's left offset at 0 or above, whatever the rounding
    // gives.
    const int scaled_width =
        std::max({1, width, static_cast<int>(std::lround(source.width * scale))});
    const int scaled_height =
        std::max({1, height, static_cast<int>(std::lround(source.height * scale))});
    return lanczos3_scale(
        source, scaled_width, scaled_height,
        {(scaled_width - width) / 2, (scaled_height - height) / 2, width, height});
}

} // namespace quillamo::imagekit
