#pragma once

// The "ZEBPACK1" container:
//   offset 0   8 bytes  magic "ZEBPACK1"
//   offset 8   4 bytes  manifest_block_len M, unsigned little-endian
//   offset 12  M bytes  manifest JSON (+ optional JSON whitespace)
//   12 + M     ...      data area; entry i is [data_start + offset, + len)

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quillamo::packs {

// Distinct types for positions and sizes, so a relative offset can never be
// used as an absolute one or as a length. Arithmetic is checked: every sum
// that could pass 2^64 - 1 returns nothing instead.
struct byte_count {
    std::uint64_t value = 0;
    friend bool operator==(byte_count, byte_count) = default;
    friend auto operator<=>(byte_count, byte_count) = default;
};

// An offset counted from the start of the data area (as the manifest stores it).
struct data_offset {
    std::uint64_t value = 0;
    friend bool operator==(data_offset, data_offset) = default;
};

// An offset counted from the start of the file.
struct file_offset {
    std::uint64_t value = 0;
    friend bool operator==(file_offset, file_offset) = default;
    friend auto operator<=>(file_offset, file_offset) = default;
};

std::optional<file_offset> checked_add(file_offset base, byte_count len);
std::optional<file_offset> checked_add(file_offset data_start, data_offset offset);

struct manifest_entry {
    data_offset offset;
    byte_count len;
    std::string sha256; // as written in the manifest; compared byte for byte
};

struct string_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using entry_map = std::unordered_map<std::string, manifest_entry, string_hash, std::equal_to<>>;

struct pack_manifest {
    std::uint32_t version = 0;
    std::string grade;
    entry_map entries;
};

// An opened pack: its parsed manifest and the open file (read-only). The file
// is closed when the pack is destroyed. Reads need exclusive access (the
// pack_store mutex).
class pack {
public:
    pack(pack_manifest manifest, int fd, file_offset data_start);
    ~pack();
    pack(const pack&) = delete;
    pack& operator=(const pack&) = delete;

    const pack_manifest& manifest() const { return m_manifest; }
    file_offset data_start() const { return m_data_start; }
    bool contains(std::string_view name) const { return m_manifest.entries.contains(name); }

    // The native file descriptor (for the one bounds-checked read path).
    int fd() const { return m_fd; }

private:
    pack_manifest m_manifest;
    int m_fd;
    file_offset m_data_start;
};

// The end-of-file error text of the input/output layer.
inline constexpr std::string_view eof_error_text = "failed to fill whole buffer";

// Parses a manifest block (exposed for tests and benchmarks).
std::expected<pack_manifest, std::string> parse_manifest(std::string_view block);

// Opens the file, checks the magic and the manifest length, parses the
// manifest. No entry is read. The error messages are the learner-facing ones
// shown when a pack cannot be opened.
std::expected<std::unique_ptr<pack>, std::string> open_pack(const std::filesystem::path& path);

// The bytes of entry `name` (exact match), verified against the manifest's
// SHA-256 on every call. The std::string is a byte buffer of exactly `len`.
std::expected<std::string, std::string> read_pack_entry(pack& p, std::string_view name);

} // namespace quillamo::packs
