#pragma once

// Writes "ZEBPACK1" packs for tests, benchmarks, the fuzz seed corpus and the
// quillamo-pack tool. (A pack writer is not part of the application.)

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::test_support {

struct pack_source_entry {
    std::string name;
    std::string bytes;
};

// The manifest text {"version":V,"grade":G,"entries":{name:{"offset","len","sha256"}}}
// for entries laid out one after another in the given order.
std::string manifest_for(std::string_view grade, std::uint32_t version,
                         const std::vector<pack_source_entry>& entries);

// magic + little-endian length + manifest block + data.
std::string pack_bytes_raw(std::string_view manifest_block, std::string_view data);

// A whole pack from in-memory entries.
std::string pack_bytes(std::string_view grade, std::uint32_t version,
                       const std::vector<pack_source_entry>& entries);

std::expected<void, std::string> write_file(const std::filesystem::path& path,
                                            std::string_view bytes);

// `size` pseudo-random bytes (xorshift from `seed`) for entries and served
// files; not necessarily a valid pack.
std::string blob(std::size_t size, unsigned seed = 1);

// Writes a pack of `entries` followed by one more, `zeros_name`: `zeros_len`
// zero bytes left as a hole in the file, which therefore takes no disk for
// them (a long entry for tests that bound memory).
std::expected<void, std::string>
write_pack_with_zeros(const std::filesystem::path& path,
                      const std::vector<pack_source_entry>& entries, const std::string& zeros_name,
                      std::uint64_t zeros_len);

// Builds a pack from every regular file below `source_dir` (entry name: the
// relative path with "/" separators, files in sorted order), streaming the
// file contents to `out`. Answers the number of entries.
std::expected<std::size_t, std::string>
build_pack_from_folder(const std::filesystem::path& source_dir, const std::filesystem::path& out,
                       std::string_view grade, std::uint32_t version);

} // namespace quillamo::test_support
