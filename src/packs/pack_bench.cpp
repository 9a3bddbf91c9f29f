// Benchmarks of the packs subsystem; prints each measurement against its
// baseline as a ratio. Not a gate: run by hand (build/src/packs/packs_bench).
//
//   read_pack_entry (64 KiB, 1 MiB) vs pread + OpenSSL SHA-256 of the same bytes  goal >= 90 %
//   open_pack (20,000 entries) vs nlohmann::json::parse of the same manifest     goal <= 2x
//   download_pack over loopback vs `curl -o` + SHA-256 (OpenSSL) of the file      goal >= 90 %
//   peak RSS growth while streaming the download                                 goal < 32 MiB
//
// Options: --download-mib N (default 256), --runs N (default 5).

#include "packs/catalog.hpp"
#include "packs/download.hpp"
#include "packs/pack.hpp"

#include "base/sha256.hpp"
#include "bench_measure.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "content_server.hpp"
#include "pack_builder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace quillamo;
using test_support::blob;
using clock_type = std::chrono::steady_clock;

class bench_app final : public app_handle {
public:
    explicit bench_app(std::filesystem::path dir) : m_dir(std::move(dir)) {}
    std::expected<std::filesystem::path, std::string> app_data_dir() const override
    {
        return m_dir;
    }
    void emit(std::string_view, const nlohmann::ordered_json&) override { ++events; }
    int events = 0;

private:
    std::filesystem::path m_dir;
};

void bench_read_entry(const std::filesystem::path& dir, int runs)
{
    for (std::size_t size : {std::size_t{64 * 1024}, std::size_t{1024 * 1024}}) {
        const std::string bytes = blob(size);
        const auto path = dir / fmt::format("read-{}.pack", size);
        (void)test_support::write_file(path, test_support::pack_bytes("g1", 1, {{"e", bytes}}));
        auto p = packs::open_pack(path).value();
        const int iterations = size < 100000 ? 2000 : 200;
        std::size_t sink = 0;
        const double ours = test_support::best_seconds(runs, [&] {
            for (int i = 0; i < iterations; ++i) {
                sink += packs::read_pack_entry(*p, "e").value().size();
            }
        });
        const int fd = ::open(path.c_str(), O_RDONLY);
        const off_t at = static_cast<off_t>(p->data_start().value);
        const double direct = test_support::best_seconds(runs, [&] {
            for (int i = 0; i < iterations; ++i) {
                std::string buffer(size, '\0');
                if (::pread(fd, buffer.data(), size, at) != static_cast<ssize_t>(size)) {
                    std::abort();
                }
                sink += sha256_hex(std::string_view(buffer)).size();
            }
        });
        ::close(fd);
        const double mbs = static_cast<double>(size) * iterations / ours / 1e6;
        fmt::print("read_pack_entry {:>5} KiB: {:8.1f} MB/s, direct read+sha256 {:8.1f} MB/s, "
                   "ratio {:.1f} % (goal >= 90 %){}\n",
                   size / 1024, mbs, static_cast<double>(size) * iterations / direct / 1e6,
                   direct / ours * 100.0, sink == 0 ? "!" : "");
    }
}

void bench_open(const std::filesystem::path& dir, int runs)
{
    std::vector<test_support::pack_source_entry> entries;
    for (int i = 0; i < 20000; ++i) {
        entries.push_back(
            {fmt::format("assets/audio/lesson-{:05}/{}-{}.opus", i / 10, i % 10, i), "x"});
    }
    const std::string manifest = test_support::manifest_for("g1", 1, entries);
    const auto path = dir / "open.pack";
    (void)test_support::write_file(path,
                                   test_support::pack_bytes_raw(manifest, std::string(20000, 'x')));
    std::size_t sink = 0;
    const double ours = test_support::best_seconds(
        runs * 2, [&] { sink += packs::open_pack(path).value()->manifest().entries.size(); });
    const double plain = test_support::best_seconds(
        runs * 2, [&] { sink += nlohmann::json::parse(manifest)["entries"].size(); });
    fmt::print(
        "open_pack 20,000 entries ({} KiB manifest): {:.2f} ms, nlohmann::json::parse {:.2f} ms, "
        "ratio {:.2f}x (goal <= 2x){}\n",
        manifest.size() / 1024, ours * 1e3, plain * 1e3, ours / plain, sink == 0 ? "!" : "");
}

void bench_download(const std::filesystem::path& dir, std::size_t mib, int runs)
{
    const auto served = dir / "served";
    const auto data = dir / "data";
    std::filesystem::create_directories(served);
    std::filesystem::create_directories(data);
    {
        // Written in pieces so the bench itself does not hold the file in memory.
        std::ofstream out(served / "big.pack", std::ios::binary);
        const std::string piece = blob(1024 * 1024);
        for (std::size_t i = 0; i < mib; ++i) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        }
    }
    const std::string digest = sha256_file_hex(served / "big.pack").value();
    test_support::content_server server(served);
    if (!server.start()) {
        std::abort();
    }
    auto client =
        net::http_client::create({std::chrono::seconds(15), std::chrono::seconds(600)}).value();
    bench_app app(data);
    const packs::pack_catalog_entry entry{"g1", digest, mib * 1024 * 1024, "big.pack"};
    const auto final_file = data / "content_packs" / "g1.pack";

    // Peak RSS growth over one download (VmHWM reset through clear_refs).
    std::filesystem::remove(final_file);
    const long rss_before = test_support::status_kib("VmRSS:");
    test_support::reset_peak_rss();
    if (!packs::download_pack(app, *client, server.base_url(), entry)) {
        std::abort();
    }
    const long peak = test_support::status_kib("VmHWM:");
    const double growth_mib = static_cast<double>(peak - rss_before) / 1024.0;

    const double ours = test_support::best_seconds(runs, [&] {
        std::filesystem::remove(final_file);
        if (!packs::download_pack(app, *client, server.base_url(), entry)) {
            std::abort();
        }
    });
    const auto curl_out = dir / "curl.out";
    const std::string command =
        fmt::format("curl -s -o '{}' '{}/big.pack'", curl_out.string(), server.base_url());
    double curl_alone = 1e100;
    const double curl = test_support::best_seconds(runs, [&] {
        std::filesystem::remove(curl_out);
        const auto t0 = clock_type::now();
        if (std::system(command.c_str()) != 0) {
            std::abort();
        }
        curl_alone =
            std::min(curl_alone, std::chrono::duration<double>(clock_type::now() - t0).count());
        if (sha256_file_hex(curl_out).value() != digest) { // the same digest routine, OpenSSL
            std::abort();
        }
    });
    const double mb = static_cast<double>(mib) * 1024 * 1024 / 1e6;
    fmt::print(
        "download_pack {} MiB over loopback (digest included): {:.0f} MB/s; curl -o + SHA-256 "
        "(OpenSSL) of the file {:.0f} MB/s: ratio {:.1f} % (goal >= 90 %); curl alone {:.0f} "
        "MB/s\n",
        mib, mb / ours, mb / curl, curl / ours * 100.0, mb / curl_alone);
    fmt::print("peak RSS growth while streaming {} MiB: {:.1f} MiB (goal < 32 MiB for 500 MiB; "
               "streaming holds one chunk, so it does not grow with the size)\n",
               mib, growth_mib);
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t mib = 256;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (arg == "--download-mib") {
            mib = static_cast<std::size_t>(std::atol(argv[i + 1]));
        } else if (arg == "--runs") {
            runs = std::atoi(argv[i + 1]);
        }
    }
    testing::temp_folder dir;
    bench_read_entry(dir.path(), runs);
    bench_open(dir.path(), runs);
    bench_download(dir.path(), mib, runs);
    return 0;
}
