// upload_image_asset of a 4000 x 3000 JPEG (read, decode, cover 1024 x 1024
// with our Lanczos-3, centred crop, JPEG at quality 75, write) against a
// reference pipeline in the same run: read, libvips decode, vips_resize
// lanczos3, crop, JPEG Q75, write. Goals: at most 2x the reference's time;
// peak memory growth under 4x the decoded picture.

#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "base/file_io.hpp"
#include "bench_against.hpp"
#include "bench_measure.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "workspace/uploads.hpp"

namespace {

using namespace quillamo;

// A photograph-like 4000 x 3000 JPEG at quality 90.
std::string source_jpeg(int width, int height)
{
    // Interleaved RGB with three bytes to a pixel: 4000 x 3000 needs 36,000,000 bytes. The cast
    // comes first so that the whole product is computed in std::size_t.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int b = 0; b < 3; ++b) {
                // Each channel gets waves of its own frequency, and the xor term adds 0 to 15 of
                // fine grain. The sum stays between 128 - 60 - 40 = 28 and 128 + 60 + 40 + 15 =
                // 243, so the clamp only matters if these constants change.
                const double v = 128 + 60 * std::sin(x * 0.013 * (b + 1) + y * 0.007) +
                                 40 * std::cos(y * 0.021 - x * 0.004 * b) + ((x ^ y) & 15);
                pixels[(static_cast<std::size_t>(y) * width + x) * 3 + b] =
                    static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
            }
        }
    }
    // libvips does not copy the memory it is given here, so `pixels` has to stay alive and
    // unchanged until the save below has read it.
    VipsImage* image = vips_image_new_from_memory(pixels.data(), pixels.size(), width, height, 3,
                                                  VIPS_FORMAT_UCHAR);
    void* buffer = nullptr;
    std::size_t length = 0;
    if (vips_jpegsave_buffer(image, &buffer, &length, "Q", 90, nullptr) != 0) {
        std::abort();
    }
    // The encoded buffer belongs to the caller and is separate from the image, so the image can go
    // first; g_free waits until the bytes are in `out`.
    g_object_unref(image);
    std::string out(static_cast<const char*>(buffer), length);
    g_free(buffer);
    return out;
}

// The arguments are the same on each call, so each run replaces the same target. The size is
// returned to give the benchmark a result to hold on to.
std::size_t ours(const workspace::workspace_paths& paths, const std::filesystem::path& source)
{
    auto saved = workspace::upload_image_asset(paths, "bench", 0, 0, std::nullopt, source);
    if (!saved) {
        std::abort();
    }
    return std::filesystem::file_size(*saved);
}

std::size_t reference(const std::filesystem::path& source, const std::filesystem::path& target)
{
    // libvips reads the compressed bytes in place and computes pixels on demand: much of the
    // decoding and resizing happens inside the save call. `jpeg` must therefore outlive it.
    const std::string jpeg = read_file(source).value();
    VipsImage* in = nullptr;
    VipsImage* scaled = nullptr;
    VipsImage* cropped = nullptr;
    if (vips_jpegload_buffer(const_cast<char*>(jpeg.data()), jpeg.size(), &in, nullptr) != 0) {
        std::abort();
    }
    // The larger ratio makes both sides reach 1024. For 4000 x 3000 the ratios are 0.256 and about
    // 0.341, so the picture becomes 1365 x 1024, and the crop starts at left (1365 - 1024) / 2 =
    // 170, top 0.
    const double scale =
        std::max(1024.0 / vips_image_get_width(in), 1024.0 / vips_image_get_height(in));
    if (vips_resize(in, &scaled, scale, "kernel", VIPS_KERNEL_LANCZOS3, nullptr) != 0) {
        std::abort();
    }
    const int left = (vips_image_get_width(scaled) - 1024) / 2;
    const int top = (vips_image_get_height(scaled) - 1024) / 2;
    if (vips_extract_area(scaled, &cropped, left, top, 1024, 1024, nullptr) != 0) {
        std::abort();
    }
    void* buffer = nullptr;
    std::size_t length = 0;
    if (vips_jpegsave_buffer(cropped, &buffer, &length, "Q", 75, nullptr) != 0) {
        std::abort();
    }
    std::ofstream(target, std::ios::binary)
        .write(static_cast<const char*>(buffer), static_cast<std::streamsize>(length));
    g_free(buffer);
    g_object_unref(cropped);
    g_object_unref(scaled);
    g_object_unref(in);
    return length;
}

constexpr int width = 4000;
constexpr int height = 3000;

// The photograph and the workspace it is uploaded into, made once for all the benchmarks.
struct upload_fixture {
    // The members below are initialised before this body runs, so the folder and paths already
    // exist. libvips has to be started before source_jpeg uses it.
    upload_fixture()
    {
        if (VIPS_INIT("workspace_bench") != 0) {
            std::abort();
        }
        const std::string jpeg = source_jpeg(width, height);
        std::ofstream(source, std::ios::binary)
            .write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
    }
    // Stays the first member, since the three paths are built from it in declaration order.
    testing::temp_folder dir;
    workspace::workspace_paths paths{dir.path() / "app"};
    std::filesystem::path source = dir.path() / "photo.jpg";
    std::filesystem::path target = dir.path() / "reference.jpg";
};

const upload_fixture& fixture()
{
    // Built on the first call, which both benchmarks make ahead of their measuring, so making the
    // photograph is not counted as upload time.
    static const upload_fixture made;
    return made;
}

// Measured first, before anything else ran.
void upload_image_asset_peak_memory(benchmark::State& state)
{
    const auto& f = fixture();
    // 36,000,000 bytes are about 34.3 MiB, which puts the goal of 4x near 137 MiB.
    const double decoded_mib = width * height * 3 / 1048576.0;
    for (auto _ : state) {
        const double growth = test_support::peak_growth_mib(
            [&] { benchmark::DoNotOptimize(ours(f.paths, f.source)); });
        state.counters["peak_rss_growth_MiB"] = growth;
        state.counters["of_decoded"] = growth / decoded_mib;
    }
    state.SetLabel(fmt::format("goal < 4x the decoded picture of {:.1f} MiB", decoded_mib));
}
// With a single iteration the counters describe one upload; more would overwrite them on each
// pass.
BENCHMARK(upload_image_asset_peak_memory)->Iterations(1)->Unit(benchmark::kMillisecond);

void upload_image_asset_vs_vips(benchmark::State& state)
{
    const auto& f = fixture();
    const auto best = test_support::time_against(
        state, [&] { benchmark::DoNotOptimize(ours(f.paths, f.source)); },
        [&] { benchmark::DoNotOptimize(reference(f.source, f.target)); });
    // 1 means equal time and 2 is the limit named in the label. The label is only printed, so a
    // higher ratio does not stop the run.
    state.counters["ratio"] = best.ours / best.reference;
    state.counters["source_MiB"] =
        static_cast<double>(std::filesystem::file_size(f.source)) / 1048576.0;
    state.SetLabel("goal <= 2x");
}
// UseManualTime reports the time handed to `state` instead of the loop's own, because each pass
// runs both pipelines.
BENCHMARK(upload_image_asset_vs_vips)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
