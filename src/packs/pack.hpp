#pragma once

// The "ZEBPACK1" container:
//   offset 0   8 bytes  magic "ZEBPACK1"
//   offset 8   4 bytes  manifest_block_len M, unsigned little-endian
//   offset 12  M bytes  manifest JSON (+ optional JSON whitespace)
//   12 + M     ...      data area; entry i is [data_start + offset, + len)

#include <condition_variable>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/sha256.hpp"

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

struct entry_location;

// An opened pack: its parsed manifest and the open file (read-only). Entries
// are read at their offsets (pread), with no shared file position, so readers
// on any thread need no lock. The file is closed when the pack is destroyed:
// whoever reads an entry holds the pack for as long as it reads.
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
    friend std::expected<void, std::string>
    check_pack_entry_once(const std::shared_ptr<const pack>& p, const entry_location& where,
                          std::stop_token stop);
    friend bool pack_entry_checked(const pack& p, std::string_view name);

    // An entry's first check: under way, or done with nothing wrong or the
    // digest error.
    struct entry_check {
        bool done = false;
        std::optional<std::string> failure;
    };

    pack_manifest m_manifest;
    int m_fd;
    file_offset m_data_start;
    // What check_pack_entry_once found or is finding, by entry name.
    mutable std::mutex m_checks_mutex;
    mutable std::condition_variable m_check_done;
    mutable std::unordered_map<std::string, entry_check, string_hash, std::equal_to<>> m_checks;
};

// The end-of-file error text of the input/output layer.
inline constexpr std::string_view eof_error_text = "failed to fill whole buffer";

// The error of a check whose stop was asked before it read the entry through.
inline constexpr std::string_view check_stopped_text = "việc kiểm tra đã dừng giữa chừng";

// Parses a manifest block (exposed for tests and benchmarks).
std::expected<pack_manifest, std::string> parse_manifest(std::string_view block);

// Opens the file, checks the magic and the manifest length, parses the
// manifest. No entry is read. The error messages are the learner-facing ones
// shown when a pack cannot be opened.
std::expected<std::unique_ptr<pack>, std::string> open_pack(const std::filesystem::path& path);

// Where an entry's bytes lie in its pack's file.
struct entry_location {
    std::string name;
    file_offset start;
    byte_count len;
    std::string sha256;
};

// Entry `name` (exact match), its range checked against the file's present
// length: "không tìm thấy '{}' trong pack", or the end-of-file error for a
// range that passes the end of the file. Nothing is read.
std::expected<entry_location, std::string> locate_pack_entry(const pack& p, std::string_view name);

// The bytes of entry `name` (exact match), verified against the manifest's
// SHA-256 on every call. The std::string is a byte buffer of exactly `len`.
std::expected<std::string, std::string> read_pack_entry(const pack& p, std::string_view name);
std::expected<std::string, std::string> read_pack_entry(const pack& p, const entry_location& where);

// Reads one entry front to back in pieces of the caller's size, hashing as it
// goes, so memory does not grow with the entry. Holds its pack open.
class entry_reader {
public:
    entry_reader(std::shared_ptr<const pack> p, entry_location where);

    std::uint64_t size() const { return m_where.len.value; }

    // Fills `out` (not empty) with the next bytes and answers how many: fewer
    // at the end, 0 once every byte has been read. The piece that holds the
    // last bytes is answered only once the digest of all the bytes read
    // matches the manifest; otherwise the digest error. A failed read, or a
    // file that now ends early, answers its error; so does every read after
    // a failure.
    std::expected<std::size_t, std::string> read(std::span<char> out);

private:
    std::shared_ptr<const pack> m_pack;
    entry_location m_where;
    std::uint64_t m_done = 0;
    bool m_checked = false;
    std::optional<std::string> m_failure; // answered again to every later read
    sha256_hasher m_hasher;
};

// Reads the entry through once in bounded pieces and checks its digest,
// keeping none of it: the errors of read_pack_entry. Once `stop` is asked it
// reads no further piece and fails with check_stopped_text, so a program
// leaving never waits for a long entry to be hashed through.
std::expected<void, std::string> check_pack_entry(std::shared_ptr<const pack> p,
                                                  const entry_location& where,
                                                  std::stop_token stop = {});

// check_pack_entry, run the first time an entry of this opened pack is asked
// for; later asks answer what the pack kept and read nothing. A pack is
// replaced by a new file, opened anew, never rewritten in place, and a reader
// still hashes every byte it hands out (entry_reader), so bytes changed after
// the check are never taken for the entry. A read error is not kept: it may
// pass, and neither is a check cut short by `stop`. Safe from any thread; an
// ask that meets the first check under way waits for its outcome rather than
// reading the entry again.
std::expected<void, std::string> check_pack_entry_once(const std::shared_ptr<const pack>& p,
                                                       const entry_location& where,
                                                       std::stop_token stop = {});

// True once check_pack_entry_once keeps an outcome for entry `name` of this
// opened pack, so asking it reads nothing and waits for no check.
bool pack_entry_checked(const pack& p, std::string_view name);

} // namespace quillamo::packs
