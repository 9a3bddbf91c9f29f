/*
 * Opens a pack file, parses the manifest at its front and serves the named entries stored behind
 * it, checking each against its SHA-256. open_pack validates the header and hands the descriptor
 * to a pack, which owns it from then on. An entry is first located, which turns its manifest
 * offset into a checked range of the file, and is then read whole or piece by piece through
 * entry_reader. Checks that need no bytes run the same reader to its end, and their outcome can be
 * kept per entry in the pack, under its mutex. Reads name their offset explicitly, so users of one
 * pack share no file position.
 */
#include "packs/pack.hpp"

#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/json_struct.hpp"
#include "base/quoted_text.hpp"
#include "base/sha256.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace quillamo::packs {

// Gives nullopt when the sum would pass the 64-bit maximum. The test subtracts because the sum
// itself would wrap: with base at 2^64 - 10 there is room for 9, so a length of 10 is refused.
std::optional<file_offset> checked_add(file_offset base, byte_count len)
{
    if (len.value > std::numeric_limits<std::uint64_t>::max() - base.value) {
        return std::nullopt;
    }
    return file_offset{base.value + len.value};
}

// Turns an offset relative to the data area into one relative to the file: data starting at 312
// and offset 40 give 352. The separate types keep the two from being mixed up.
std::optional<file_offset> checked_add(file_offset data_start, data_offset offset)
{
    if (offset.value > std::numeric_limits<std::uint64_t>::max() - data_start.value) {
        return std::nullopt;
    }
    return file_offset{data_start.value + offset.value};
}

// Takes ownership of `fd`; the destructor closes it.
pack::pack(pack_manifest manifest, int fd, file_offset data_start)
    : m_manifest(std::move(manifest)), m_fd(fd), m_data_start(data_start)
{
}

pack::~pack()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

namespace {

constexpr std::string_view magic = "ZEBPACK1";
// Eight bytes of magic and four of manifest length.
constexpr std::uint64_t header_len = 12;

// --- manifest schema ---------------------------------------------------------

using json_struct::field;
using json_struct::kind;
using json_struct::record_schema;

// The order matters twice: a record written as an array is read in this order, and
// manifest_sink::set_uint takes index 0 to be the offset.
constexpr std::array entry_fields{
    field{"offset", kind::u64},
    field{"len", kind::u64},
    field{"sha256", kind::string},
};
constexpr record_schema entry_schema{"ManifestEntry", entry_fields};

constexpr std::array manifest_fields{
    field{"version", kind::u32},
    field{"grade", kind::string},
    field{"entries", kind::map_of_records, &entry_schema},
};
constexpr record_schema manifest_schema{"Manifest", manifest_fields};

// Fills a pack_manifest as the reader reports values. For each entry the key arrives first and
// waits in m_key, the fields gather in m_entry, and end_record moves both into the map. The
// records are told apart by the address of their schema, so the same schema objects must be given
// to the parser.
class manifest_sink final : public json_struct::sink {
public:
    explicit manifest_sink(pack_manifest& out) : m_out(out) {}
    void begin_record(const record_schema& record) override
    {
        if (&record == &entry_schema) {
            // Starts from an empty entry, since the last one was moved away.
            m_entry = manifest_entry{};
        }
    }
    void end_record(const record_schema& record) override
    {
        if (&record == &entry_schema) {
            // A name given twice: the later value replaces the earlier.
            m_out.entries.insert_or_assign(std::move(m_key), std::move(m_entry));
        }
    }
    void set_uint(const record_schema& record, std::size_t f, std::uint64_t value) override
    {
        if (&record == &manifest_schema) {
            // Nothing is lost in the cast as long as the field stays declared as kind::u32.
            m_out.version = static_cast<std::uint32_t>(value);
        } else if (f == 0) {
            m_entry.offset = data_offset{value};
        } else {
            m_entry.len = byte_count{value};
        }
    }
    void set_string(const record_schema& record, std::size_t /*f*/, std::string&& value) override
    {
        // Each record has a single string field, so the index is not needed; a second one would
        // need it.
        if (&record == &manifest_schema) {
            m_out.grade = std::move(value);
        } else {
            m_entry.sha256 = std::move(value);
        }
    }
    void map_key(std::string&& key) override { m_key = std::move(key); }

private:
    pack_manifest& m_out;
    manifest_entry m_entry;
    std::string m_key;
};

// --- the one bounds-checked read path -----------------------------------------

std::expected<byte_count, std::string> file_length(int fd)
{
    // Asked anew at each use instead of being kept, so a file that has shrunk since it was opened
    // is measured at its present length.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return std::unexpected(errno_text(errno));
    }
    return byte_count{static_cast<std::uint64_t>(st.st_size)};
}

// Reads exactly out.size() bytes at `at`. Interrupted reads are retried; the
// file ending first gives the end-of-file error.
std::expected<void, std::string> read_exact_at(int fd, file_offset at, std::span<char> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        // Large reads are split into pieces of at most 1 GiB, and a short read just goes round
        // again from `done`. An empty span makes no call and succeeds.
        const std::size_t want = std::min<std::size_t>(out.size() - done, 1U << 30);
        const ssize_t n = ::pread(fd, out.data() + done, want, static_cast<off_t>(at.value + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(errno_text(errno));
        }
        if (n == 0) {
            return std::unexpected(std::string(eof_error_text));
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Reads the range [at, at + len) of a file whose length is `length`, after
// checking that it lies inside the file; the buffer is reserved only then.
std::expected<std::string, std::string> read_range(int fd, file_offset at, byte_count len,
                                                   byte_count length)
{
    const auto end = checked_add(at, len);
    // The overflow test must come first, as `end` is only valid after it. In a file of 100 bytes,
    // 20 bytes at 90 would end at 110 and are refused before a damaged length can cause a huge
    // allocation.
    if (!end || end->value > length.value || len.value > std::string().max_size()) {
        return std::unexpected(std::string(eof_error_text));
    }
    std::string buffer;
    // The operation below can only return a size, so the read's outcome is carried out through
    // this variable.
    std::expected<void, std::string> status;
    const auto want = static_cast<std::size_t>(len.value);
    // No zero-filling before the read. (libstdc++ 12 hands the operation the
    // capacity rather than the requested size, so `want` is used, not `n`.)
    buffer.resize_and_overwrite(want, [&](char* p, std::size_t /*n*/) {
        status = read_exact_at(fd, at, std::span(p, want));
        return want;
    });
    if (!status) {
        return std::unexpected(status.error());
    }
    return buffer;
}

// The text also serves as a marker: check_pack_entry_once compares errors with it to tell a
// lasting mismatch from a passing read error.
std::string digest_mismatch(std::string_view name)
{
    return fmt::format("sha256 không khớp cho '{}' (dữ liệu hỏng?)", quoted_text(name));
}

} // namespace

std::expected<pack_manifest, std::string> parse_manifest(std::string_view block)
{
    pack_manifest manifest;
    manifest_sink sink(manifest);
    if (auto parsed = json_struct::parse(block, manifest_schema, sink); !parsed) {
        return std::unexpected(parsed.error());
    }
    return manifest;
}

std::expected<std::unique_ptr<pack>, std::string> open_pack(const std::filesystem::path& path)
{
    auto opened = open_regular_file(path, O_RDONLY);
    if (!opened) {
        return std::unexpected(std::move(opened.error()));
    }
    // Closes the descriptor on each early return below, until release() hands it to the pack.
    unique_fd file = std::move(*opened);
    const auto length = file_length(file.get());
    if (!length) {
        return std::unexpected(length.error());
    }
    std::array<char, header_len> header{};
    // The magic is read without the length, so a file of 8 to 11 foreign bytes is reported as the
    // wrong format and not as cut short.
    if (auto read = read_exact_at(file.get(), file_offset{0}, std::span(header.data(), 8)); !read) {
        return std::unexpected(read.error());
    }
    if (std::string_view(header.data(), 8) != magic) {
        return std::unexpected(std::string("file không đúng format ZEBPACK1 (magic không khớp)"));
    }
    if (auto read = read_exact_at(file.get(), file_offset{8}, std::span(header.data() + 8, 4));
        !read) {
        return std::unexpected(read.error());
    }
    // The length is little-endian: bytes 2C 01 00 00 give 300, so the data starts at 312. Going
    // through unsigned char keeps bytes of 0x80 and above from being sign-extended.
    const auto* b = reinterpret_cast<const unsigned char*>(header.data() + 8);
    const std::uint32_t block_len =
        static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    const file_offset data_start{header_len + block_len}; // cannot overflow 64 bits
    if (data_start.value > length->value) {
        // Keeps the unsigned subtraction from wrapping. For a file of 100 bytes claiming a
        // 300-byte manifest, the message reports 88 bytes left.
        const std::uint64_t rest = length->value < header_len ? 0 : length->value - header_len;
        return std::unexpected(fmt::format("manifest_block_len={} vượt quá kích thước file còn lại "
                                           "({} byte) — file có thể bị hỏng hoặc bị can thiệp",
                                           block_len, rest));
    }
    auto block = read_range(file.get(), file_offset{header_len}, byte_count{block_len}, *length);
    if (!block) {
        return std::unexpected(block.error());
    }
    auto manifest = parse_manifest(*block);
    if (!manifest) {
        return std::unexpected(manifest.error());
    }
    return std::make_unique<pack>(std::move(*manifest), file.release(), data_start);
}

// Finds the range of an entry without reading it. Success means the range lies inside the file at
// this moment; the content is not checked yet.
std::expected<entry_location, std::string> locate_pack_entry(const pack& p, std::string_view name)
{
    const auto& entries = p.manifest().entries;
    const auto found = entries.find(name);
    if (found == entries.end()) {
        return std::unexpected(fmt::format("không tìm thấy '{}' trong pack", quoted_text(name)));
    }
    const manifest_entry& entry = found->second;
    const auto length = file_length(p.fd());
    if (!length) {
        return std::unexpected(length.error());
    }
    const auto start = checked_add(p.data_start(), entry.offset);
    const auto end = start ? checked_add(*start, entry.len) : std::nullopt;
    // An empty `end` covers overflow in either addition, so *start is valid below. An entry may
    // end exactly at the end of the file.
    if (!end || end->value > length->value) {
        return std::unexpected(std::string(eof_error_text));
    }
    return entry_location{std::string(name), *start, entry.len, entry.sha256};
}

std::expected<std::string, std::string> read_pack_entry(const pack& p, const entry_location& where)
{
    // The length is taken again because time may have passed since the entry was located.
    const auto length = file_length(p.fd());
    if (!length) {
        return std::unexpected(length.error());
    }
    auto bytes = read_range(p.fd(), where.start, where.len, *length);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    // On a mismatch the bytes are dropped, so a caller only receives content that matched.
    if (sha256_hex(std::string_view(*bytes)) != where.sha256) {
        return std::unexpected(digest_mismatch(where.name));
    }
    return bytes;
}

std::expected<std::string, std::string> read_pack_entry(const pack& p, std::string_view name)
{
    auto where = locate_pack_entry(p, name);
    if (!where) {
        return std::unexpected(where.error());
    }
    return read_pack_entry(p, *where);
}

// Sharing the pack keeps its descriptor open for as long as the reader lives.
entry_reader::entry_reader(std::shared_ptr<const pack> p, entry_location where)
    : m_pack(std::move(p)), m_where(std::move(where))
{
}

// Returns the size of the next piece, or 0 after the end. The digest is known only with the last
// piece, so bytes from earlier calls are unverified until the end is reached without an error.
// `out` must not be empty, because 0 means the end.
std::expected<std::size_t, std::string> entry_reader::read(std::span<char> out)
{
    // A failure is final and repeated on each later call. It is tested before m_checked, which is
    // also set after a mismatch; the other way round, a second call would report a normal end.
    if (m_failure) {
        return std::unexpected(*m_failure);
    }
    if (m_checked) {
        return 0;
    }
    // An entry of 700 bytes read with a 256-byte buffer gives 256, 256, 188 and then 0.
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size() - m_done));
    const file_offset at{m_where.start.value + m_done};
    if (auto read = read_exact_at(m_pack->fd(), at, out.first(want)); !read) {
        m_failure = read.error();
        return std::unexpected(read.error());
    }
    m_hasher.update(std::string_view(out.data(), want));
    m_done += want;
    // An entry of length 0 gets here on the first call, so its digest is checked too.
    if (m_done == size()) {
        m_checked = true;
        if (m_hasher.finish_hex() != m_where.sha256) {
            m_failure = digest_mismatch(m_where.name);
            return std::unexpected(*m_failure);
        }
    }
    return want;
}

std::expected<void, std::string> check_pack_entry(std::shared_ptr<const pack> p,
                                                  const entry_location& where, std::stop_token stop)
{
    entry_reader reader(std::move(p), where);
    std::vector<char> piece(std::size_t{256} * 1024);
    for (;;) {
        // Asked before each piece, so a stop takes effect after at most one more read of 256 KiB.
        if (stop.stop_requested()) {
            return std::unexpected(std::string(check_stopped_text));
        }
        auto got = reader.read(piece);
        if (!got) {
            return std::unexpected(got.error());
        }
        if (*got == 0) {
            return {};
        }
    }
}

// Checks an entry at most once for a lasting result. A name missing from m_checks is unchecked, a
// record without `done` is being read by some caller, and a `done` record holds the outcome for
// all later asks.
std::expected<void, std::string> check_pack_entry_once(const std::shared_ptr<const pack>& p,
                                                       const entry_location& where,
                                                       std::stop_token stop)
{
    std::unique_lock lock(p->m_checks_mutex);
    for (;;) {
        // Looked up again after each wake-up: the wake may be for another entry, and the record
        // may have been finished or erased, which would leave an old iterator invalid.
        const auto kept = p->m_checks.find(where.name);
        if (kept == p->m_checks.end()) {
            break;
        }
        if (kept->second.done) {
            if (kept->second.failure) {
                return std::unexpected(*kept->second.failure);
            }
            return {};
        }
        // Another ask is reading it; a read error there leaves it to this one.
        p->m_check_done.wait(lock);
    }
    // Placed before the mutex is released, so a second ask for this name waits instead of reading
    // too. The read itself runs unlocked, and other entries can be checked meanwhile.
    p->m_checks.try_emplace(where.name);
    lock.unlock();
    // Keeps the outcome, or none to leave the check to a later ask, and wakes
    // the asks waiting for it.
    const auto end_check = [&p, &where](const std::expected<void, std::string>* outcome) {
        {
            std::lock_guard relock(p->m_checks_mutex);
            const auto mine = p->m_checks.find(where.name);
            // A digest that does not match is as final as one that does.
            if (outcome != nullptr &&
                (*outcome || outcome->error() == digest_mismatch(where.name))) {
                mine->second.done = true;
                if (!*outcome) {
                    mine->second.failure = outcome->error();
                }
            } else {
                // A stop or read error says nothing lasting about the content. With the record
                // gone, a waiting ask finds no entry and does the check itself.
                p->m_checks.erase(mine);
            }
        }
        // All are woken because asks for different entries share this one condition; waking a
        // single one might pick an ask for another name.
        p->m_check_done.notify_all();
    };
    std::expected<void, std::string> checked;
    try {
        checked = check_pack_entry(p, where, std::move(stop));
    } catch (...) {
        // Without this the record would stay unfinished and asks for the entry would wait forever.
        end_check(nullptr);
        throw;
    }
    end_check(&checked);
    return checked;
}

// True means that a check has ended with a lasting result, which may be a mismatch. It does not
// wait: a check still running gives false.
bool pack_entry_checked(const pack& p, std::string_view name)
{
    std::lock_guard lock(p.m_checks_mutex);
    const auto kept = p.m_checks.find(name);
    return kept != p.m_checks.end() && kept->second.done;
}

} // namespace quillamo::packs
