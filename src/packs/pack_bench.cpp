// Benchmarks of the packs subsystem, each against its baseline in the same
// run, with the ratio its goal names:
//
//   read_pack_entry (64 KiB, 1 MiB) vs pread + OpenSSL SHA-256 of the same bytes  goal >= 90 %
//   open_pack (20,000 entries) vs nlohmann::json::parse of the same manifest     goal <= 2x
//   download_pack over loopback vs `curl -o` + SHA-256 (OpenSSL) of the file      goal >= 90 %
//   peak RSS growth while streaming the download                                 goal < 32 MiB
//
// The ratios in per cent are of speeds: the baseline's time over ours.

#include "packs/catalog.hpp"
#include "packs/download.hpp"
#include "packs/pack.hpp"

#include "base/sha256.hpp"
#include "bench_against.hpp"
#include "bench_measure.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "content_server.hpp"
#include "pack_builder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace quillamo;
using test_support::blob;

// Used both for the number of 1 MiB pieces the fixture writes and for the size in the catalog
// entry, so the two agree: 256 * 1024 * 1024 = 268,435,456 bytes.
constexpr std::size_t download_mib = 256;

// The application the download runs against: it answers one fixed folder as the data folder and
// drops emitted events, so delivering events adds nothing to the measured time.
class bench_app final : public app_handle {
public:
    explicit bench_app(std::filesystem::path dir) : m_dir(std::move(dir)) {}
    std::expected<std::filesystem::path, std::string> app_data_dir() const override
    {
        return m_dir;
    }
    void emit(std::string_view, const nlohmann::ordered_json&) override {}

private:
    std::filesystem::path m_dir;
};

const std::filesystem::path& bench_dir()
{
    static const testing::temp_folder dir;
    return dir.path();
}

// Both figures are times for the same work, so dividing the reference by ours gives our speed as a
// share of the baseline's. A reference of 0.9 s against 1.0 s for ours gives 90.
void set_speed_ratio(benchmark::State& state, const test_support::best_seconds& best)
{
    state.counters["ratio_pct"] = best.reference / best.ours * 100.0;
    state.SetLabel("goal >= 90 %");
}

void read_pack_entry_vs_pread_sha256(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    // The size is part of the name because the benchmarks share one folder: the two arguments
    // write read-65536.pack and read-1048576.pack.
    const auto path = bench_dir() / fmt::format("read-{}.pack", size);
    (void)test_support::write_file(path, test_support::pack_bytes("g1", 1, {{"e", blob(size)}}));
    auto p = packs::open_pack(path).value();
    // The baseline reads through a descriptor of its own, apart from the pack's. A failed open
    // needs no test here, since pread on -1 then fails and aborts the run.
    const int fd = ::open(path.c_str(), O_RDONLY);
    const off_t at = static_cast<off_t>(p->data_start().value);
    const auto best = test_support::time_against(
        state, [&] { benchmark::DoNotOptimize(packs::read_pack_entry(*p, "e").value().size()); },
        [&] {
            // Allocated inside the timed part on purpose: read_pack_entry returns a new string on
            // each call, so the baseline pays for a buffer too.
            std::string buffer(size, '\0');
            if (::pread(fd, buffer.data(), size, at) != static_cast<ssize_t>(size)) {
                std::abort();
            }
            benchmark::DoNotOptimize(sha256_hex(std::string_view(buffer)));
        });
    ::close(fd);
    state.SetBytesProcessed(state.iterations() * state.range(0));
    set_speed_ratio(state, best);
}
BENCHMARK(read_pack_entry_vs_pread_sha256)
    ->Arg(64 * 1024)
    ->Arg(1024 * 1024)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void open_pack_vs_json_parse(benchmark::State& state)
{
    std::vector<test_support::pack_source_entry> entries;
    for (int i = 0; i < 20000; ++i) {
        // The running index ends the name, so no two of the 20,000 names are equal and no entry
        // replaces another. For i = 12345 the name is assets/audio/lesson-01234/5-12345.opus.
        entries.push_back(
            {fmt::format("assets/audio/lesson-{:05}/{}-{}.opus", i / 10, i % 10, i), "x"});
    }
    const std::string manifest = test_support::manifest_for("g1", 1, entries);
    const auto path = bench_dir() / "open.pack";
    (void)test_support::write_file(path,
                                   test_support::pack_bytes_raw(manifest, std::string(20000, 'x')));
    const auto best = test_support::time_against(
        state,
        [&] {
            // The opened pack is a temporary, so closing its file and freeing its entries fall
            // inside the measured time. The baseline parses a manifest already in memory and
            // touches no file.
            benchmark::DoNotOptimize(packs::open_pack(path).value()->manifest().entries.size());
        },
        [&] { benchmark::DoNotOptimize(nlohmann::json::parse(manifest)["entries"].size()); });
    state.counters["manifest_KiB"] = static_cast<double>(manifest.size()) / 1024.0;
    // A ratio of times, the other way up from set_speed_ratio: 2.0 means opening takes twice as
    // long as the plain parse, and lower is better.
    state.counters["ratio"] = best.ours / best.reference;
    state.SetLabel("goal <= 2x");
}
BENCHMARK(open_pack_vs_json_parse)->UseManualTime()->Unit(benchmark::kMillisecond);

// A served pack of download_mib MiB and the data folder it downloads into,
// made once for both download benchmarks.
struct download_fixture {
    // The members are initialised before this body runs, in declaration order, so the paths are
    // known but the folders are made here. The server starts last, once the file is complete and
    // its digest is in the catalog entry.
    download_fixture()
    {
        std::filesystem::create_directories(served);
        std::filesystem::create_directories(data);
        {
            // Written in pieces so the bench itself does not hold the file in memory.
            std::ofstream out(served / "big.pack", std::ios::binary);
            const std::string piece = blob(1024 * 1024);
            for (std::size_t i = 0; i < download_mib; ++i) {
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            }
        }
        // The stream's scope has ended, so the file is flushed and closed before it is hashed.
        entry.sha256 = sha256_file_hex(served / "big.pack").value();
        if (!server.start()) {
            std::abort();
        }
    }

    void download() const
    {
        // Removed before each download so that no run starts with the previous result in place.
        // The path must stay the one download_pack writes to, because removing a missing file is
        // not an error and would go unnoticed.
        std::filesystem::remove(final_file);
        if (!packs::download_pack(app, *client, server.base_url(), entry)) {
            std::abort();
        }
    }

    std::filesystem::path served = bench_dir() / "served";
    std::filesystem::path data = bench_dir() / "data";
    std::filesystem::path final_file = data / "content_packs" / "g1.pack";
    packs::pack_catalog_entry entry{"g1", "", download_mib * 1024 * 1024, "big.pack"};
    test_support::content_server server{served};
    std::shared_ptr<net::http_client> client =
        net::http_client::create({std::chrono::seconds(15), std::chrono::seconds(600)}).value();
    mutable bench_app app{data};
};

const download_fixture& downloads()
{
    // Built on the first call, so a run filtered to the other benchmarks never writes or hashes
    // the 256 MiB file.
    static const download_fixture made;
    return made;
}

void download_pack_peak_memory(benchmark::State& state)
{
    // Fetched before the loop, so building the fixture is not part of the measured growth.
    const auto& f = downloads();
    for (auto _ : state) {
        state.counters["peak_rss_growth_MiB"] =
            test_support::peak_growth_mib([&] { f.download(); });
    }
    state.SetLabel(fmt::format("{} MiB; goal < 32 MiB for 500 MiB; streaming holds one chunk, so "
                               "it does not grow with the size",
                               download_mib));
}
BENCHMARK(download_pack_peak_memory)->Iterations(1)->Unit(benchmark::kMillisecond);

void download_pack_vs_curl_sha256(benchmark::State& state)
{
    const auto& f = downloads();
    const auto curl_out = bench_dir() / "curl.out";
    const std::string command =
        fmt::format("curl -s -o '{}' '{}/big.pack'", curl_out.string(), f.server.base_url());
    // Larger than a real run can take, so the first std::min replaces it. It keeps the fastest
    // curl run without the hashing that follows.
    double curl_alone = 1e100;
    const auto best = test_support::time_against(
        state, [&] { f.download(); },
        [&] {
            std::filesystem::remove(curl_out);
            curl_alone = std::min(curl_alone, test_support::seconds_of([&] {
                                      if (std::system(command.c_str()) != 0) {
                                          std::abort();
                                      }
                                  }));
            // Without -f, curl exits with 0 even when the server answers an HTTP error, so the
            // exit status alone does not show that the pack arrived. This comparison does, and it
            // is also the hashing half of the baseline.
            if (sha256_file_hex(curl_out).value() != f.entry.sha256) { // the same digest routine
                std::abort();
            }
        });
    const double bytes = static_cast<double>(download_mib) * 1024 * 1024;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    // Decimal megabytes, not MiB: 268,435,456 bytes in 0.5 s are shown as about 537.
    state.counters["curl_alone_MB/s"] = bytes / 1e6 / curl_alone;
    set_speed_ratio(state, best);
}
BENCHMARK(download_pack_vs_curl_sha256)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

BENCHMARK_MAIN();
