// Keying a 1024 x 1024 PNG against decoding it to RGBA and encoding that as
// PNG alone (the floor the keying adds its pass to).

#include <benchmark/benchmark.h>

#include <random>

#include "ai/magenta_key.hpp"
#include "bench_against.hpp"
#include "imagekit/image.hpp"

namespace {

using namespace quillamo;

// A magenta field with a noisy subject in the middle, as a model draws it.
const std::vector<std::uint8_t>& picture_png()
{
    static const std::vector<std::uint8_t> png = [] {
        imagekit::pixel_image image{1024, 1024, 4, std::vector<std::uint8_t>(1024 * 1024 * 4)};
        std::mt19937 random(5);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                auto* p = &image.data[(static_cast<std::size_t>(y) * 1024 + x) * 4];
                const bool subject = (x - 512) * (x - 512) + (y - 512) * (y - 512) < 300 * 300;
                p[0] = subject ? static_cast<std::uint8_t>(random()) : 255;
                p[1] = subject ? static_cast<std::uint8_t>(random()) : 0;
                p[2] = subject ? static_cast<std::uint8_t>(random()) : 255;
                p[3] = 255;
            }
        }
        auto encoded = imagekit::encode_png(image);
        return std::vector<std::uint8_t>(encoded->begin(), encoded->end());
    }();
    return png;
}

void remove_magenta_vs_decode_encode(benchmark::State& state)
{
    const auto& png = picture_png();
    const auto best = test_support::time_against(
        state,
        [&] {
            auto out = ai::remove_magenta_background(png);
            benchmark::DoNotOptimize(out);
        },
        [&] {
            auto image = imagekit::decode_rgba(std::as_bytes(std::span(png)));
            auto out = imagekit::encode_png(*image);
            benchmark::DoNotOptimize(out);
        });
    state.counters["ratio"] = best.ours / best.reference;
}
BENCHMARK(remove_magenta_vs_decode_encode)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
