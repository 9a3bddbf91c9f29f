// libFuzzer target: open_pack + read_pack_entry over arbitrary files.
// Build and run with scripts/fuzz.sh. With QUILLAMO_FUZZ_WRITE_SEEDS=DIR set,
// the target first writes a seed corpus of valid and near-valid packs to DIR.

#include "base/sha256.hpp"
#include "packs/pack.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string pack_of(const std::string& manifest, const std::string& data)
{
    std::string out = "ZEBPACK1";
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((manifest.size() >> (8 * i)) & 0xff));
    }
    return out + manifest + data;
}

std::string entry_json(std::size_t offset, const std::string& bytes)
{
    return "{\"offset\":" + std::to_string(offset) + ",\"len\":" + std::to_string(bytes.size()) +
           ",\"sha256\":\"" + quillamo::sha256_hex(bytes) + "\"}";
}

void write_seeds(const char* dir)
{
    const std::string a = "{\"lesson\":1}";
    const std::string b(300, 'b');
    const std::vector<std::string> seeds = {
        pack_of("{\"version\":1,\"grade\":\"g1\",\"entries\":{\"lessons/a.json\":" +
                    entry_json(0, a) + ",\"b.bin\":" + entry_json(a.size(), b) + "}}",
                a + b),
        pack_of("[2,\"common\",{\"x\":[0," + std::to_string(a.size()) + ",\"" +
                    quillamo::sha256_hex(a) + "\"]}]",
                a),
        pack_of("{\"version\":1,\"grade\":\"g\",\"entries\":{},\"extra\":[{\"n\":null}]}\n  ", ""),
        pack_of("{\"version\":1,\"grade\":\"g\",\"entries\":{\"e\":" + entry_json(0, "") + "}}",
                ""),
        pack_of("{\"version\":1,\"grade\":\"g\",\"entries\":{\"far\":{\"offset\":"
                "18446744073709551615,\"len\":9,\"sha256\":\"\"}}}",
                "x"),
        "ZEBPACK1",
    };
    int n = 0;
    for (const auto& s : seeds) {
        std::ofstream(std::string(dir) + "/seed-" + std::to_string(n++) + ".pack", std::ios::binary)
            << s;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    if (const char* dir = std::getenv("QUILLAMO_FUZZ_WRITE_SEEDS")) {
        write_seeds(dir);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input as a file, in memory.
    const int fd = ::memfd_create("pack", MFD_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            ::close(fd);
            return 0;
        }
        done += static_cast<std::size_t>(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    auto opened = quillamo::packs::open_pack(path);
    if (opened) {
        auto& p = **opened;
        std::vector<std::string> names;
        for (const auto& [name, entry] : p.manifest().entries) {
            names.push_back(name);
            if (names.size() >= 64) {
                break;
            }
        }
        for (const auto& name : names) {
            auto first = quillamo::packs::read_pack_entry(p, name);
            auto second = quillamo::packs::read_pack_entry(p, name);
            if (first.has_value() != second.has_value() || (first && *first != *second)) {
                std::abort(); // every read must give the same answer
            }
            // Oracle: a read succeeds exactly when the range lies inside the
            // input and the bytes there have the recorded digest.
            const auto& entry = p.manifest().entries.find(name)->second;
            const std::uint64_t start = p.data_start().value;
            const bool inside = entry.offset.value <= size - std::min<std::uint64_t>(size, start) &&
                                start <= size &&
                                entry.len.value <= size - start - entry.offset.value;
            bool expected = false;
            std::string_view slice;
            if (inside) {
                slice = std::string_view(reinterpret_cast<const char*>(data) + start +
                                             entry.offset.value,
                                         static_cast<std::size_t>(entry.len.value));
                expected = quillamo::sha256_hex(slice) == entry.sha256;
            }
            if (first.has_value() != expected || (first && *first != slice)) {
                std::abort();
            }
        }
        (void)quillamo::packs::read_pack_entry(p, "/absent");
    } else if (opened.error().empty()) {
        std::abort(); // every failure carries a message
    }
    ::close(fd);
    return 0;
}
