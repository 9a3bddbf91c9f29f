// libFuzzer target: open_pack + read_pack_entry over arbitrary files.

#include "base/sha256.hpp"
#include "packs/pack.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Feeds the input to the pack reader as a file and aborts when an answer breaks a rule, which
// libFuzzer reports as a crash. For a pack that opens, up to 64 manifest entries are read twice
// through read_pack_entry and checked against a result worked out here from the raw input.
// Failures while preparing the file return 0, so they don't count as findings.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input as a file, in memory.
    const int fd = ::memfd_create("pack", MFD_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop resumes at done.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            ::close(fd);
            return 0;
        }
        done += static_cast<std::size_t>(n);
    }
    // The memory file has no name in any folder, so fd must still be open when open_pack resolves
    // this path.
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
            const auto& entry = p.manifest().entries.at(name);
            const std::uint64_t start = p.data_start().value;
            // Subtracting avoids a sum that could wrap. With size 100 and start 40, offset 50
            // allows len up to 10. With start above size, the second test fails before size -
            // start is computed.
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
