/*
 * Owns a SQLite handle and runs on it the checks, copies and comparisons of the learner's records.
 * The static open functions go through open_file, and the connection they return closes the handle
 * when it goes. Inside a method a failure travels as a SQLite result code; it leaves as text made
 * by message_of. Values cross between the UTF-16LE bytes of ItemTable and UTF-8 in utf8_of_stored
 * and utf16le. A snapshot borrows the connection's handle, so it must go before the connection
 * does; held around several calls, it makes them read one state.
 */
#include "learner_data/store_connection.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>
#include <unicode/unistr.h>

#include "base/file_io.hpp"

namespace quillamo::learner_data {

namespace {

// How long SQLite keeps retrying a locked database before a call fails with SQLITE_BUSY.
constexpr int busy_wait_ms = 1000;

bool means_damage(int code)
{
    // Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267,
    // and 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string message_of(sqlite3* db, int code)
{
    // The handle's message describes its latest failed call, so it has to be read before another
    // call on the same handle. Without a handle the general text for the code serves.
    return fmt::format("{} (sqlite {})", db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code),
                       code);
}

// Runs `sql` and hands each row's first column, as text, to `row`.
template <class Row> int each_row(sqlite3* db, const char* sql, Row row)
{
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // A failed prepare skips the loop and its code is returned; otherwise stepping goes on until
    // SQLITE_DONE or an error. The statement is finalized in either case, which does nothing when
    // it is null.
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            row(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The result code and `found` are separate answers, so a lookup that failed is not mistaken for a
// missing table.
int has_item_table(sqlite3* db, bool& found)
{
    found = false;
    return each_row(db,
                    "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'ItemTable'",
                    [&found](std::string_view) { found = true; });
}

// Opens `file` with `flags`; SQLITE_OPEN_NOFOLLOW unless the name is one of
// an open descriptor (opened_path), itself a link that leads to no other place.
std::expected<sqlite3*, std::string> open_file(const std::string& file, int flags)
{
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails: it holds the message, so that
        // is copied first, and it still has to be closed.
        std::string message = message_of(db, code);
        sqlite3_close_v2(db);
        return std::unexpected(std::move(message));
    }
    // From here on codes carry their extended part, which is why means_damage masks them.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busy_wait_ms);
    return db;
}

// The name of the file open as `fd`, which no rename or link can redirect.
std::string opened_path(int fd)
{
    return fmt::format("/proc/self/fd/{}", fd);
}

// A copy's name for SQLite: a file no one changes, read without lock or log.
std::string unchanging_copy_uri(int fd)
{
    return fmt::format("file:{}?immutable=1", opened_path(fd));
}

// The UTF-8 of a value the web view stored as UTF-16LE (an odd last byte is
// left out). An empty value has no bytes at all (SQLite answers none).
std::string utf8_of_stored(const void* bytes, int size)
{
    // Five bytes make two units, and the copy below takes four bytes.
    std::u16string units(static_cast<std::size_t>(size) / 2, u'\0');
    // SQLite answers a null pointer for an empty blob, which must not reach memcpy.
    if (!units.empty()) {
        std::memcpy(units.data(), bytes, units.size() * 2);
    }
    std::string text;
    icu::UnicodeString(units.data(), static_cast<std::int32_t>(units.size())).toUTF8String(text);
    return text;
}

std::string utf8_of_column(sqlite3_stmt* statement, int column)
{
    return utf8_of_stored(sqlite3_column_blob(statement, column),
                          sqlite3_column_bytes(statement, column));
}

// The regular file `name` in `folder`, opened read-only without following a link.
std::expected<unique_fd, std::string> open_copy_file(int folder, const std::filesystem::path& name)
{
    // O_NOFOLLOW makes a link fail to open, and O_NONBLOCK keeps the open from waiting when the
    // name is a pipe without a writer. The type is then read from the descriptor, so the file
    // judged is the file used, even if the name changes meanwhile.
    unique_fd fd{::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0) {
        return std::unexpected(fmt::format("{}: {}", name.string(), std::strerror(errno)));
    }
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(fmt::format("{}: {}", name.string(), not_regular_file_text));
    }
    return fd;
}

// How the web view stores a value: its text as UTF-16LE.
std::string utf16le(std::string_view utf8)
{
    const auto text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int>(utf8.size())));
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.length()) * 2);
    // Goes by UTF-16 unit, low byte first: "A" becomes 41 00 and the euro sign, U+20AC, becomes AC
    // 20. A character outside the basic plane takes two units, so four bytes.
    for (std::int32_t i = 0; i < text.length(); ++i) {
        const char16_t unit = text.charAt(i);
        bytes += static_cast<char>(unit & 0xff);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace

std::vector<std::string> keys_expected_present(const store_records& records)
{
    std::vector<std::string> keys;
    for (const auto& [key, text] : records) {
        // An empty text is still a text: only a key without a value is left out.
        if (text) {
            keys.push_back(key);
        }
    }
    return keys;
}

std::expected<store_connection, std::string>
store_connection::open(const std::filesystem::path& file, on_close mode)
{
    auto db = open_file(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW);
    if (!db) {
        return std::unexpected(db.error());
    }
    // By default SQLite folds the log into the database and deletes it when the last connection
    // closes; this setting turns that off for this connection.
    if (mode == on_close::keep_log) {
        sqlite3_db_config(*db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return store_connection(*db);
}

std::expected<store_connection, std::string>
store_connection::open_read_only(const std::filesystem::path& file)
{
    auto db = open_file(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW);
    if (!db) {
        return std::unexpected(db.error());
    }
    sqlite3_db_config(*db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return store_connection(*db);
}

std::expected<store_connection, std::string>
store_connection::open_copy(int folder, const std::filesystem::path& name)
{
    // SQLite opens a descriptor of its own: this one may go once it has.
    const auto opened = open_copy_file(folder, name);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    auto db = open_file(unchanging_copy_uri(opened->get()), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!db) {
        return std::unexpected(db.error());
    }
    return store_connection(*db);
}

// The source is left with a null handle, which its destructor passes to SQLite as a close that
// does nothing.
store_connection::store_connection(store_connection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
{
}

store_connection::~store_connection()
{
    sqlite3_close_v2(m_db);
}

store_connection::snapshot::snapshot(snapshot&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
{
}

store_connection::snapshot::~snapshot()
{
    // A snapshot that was moved from holds no handle and must not end the transaction its
    // successor now owns.
    if (m_db != nullptr) {
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
}

// SQLite does not nest BEGIN, so a connection can hold one snapshot at a time. keys_not_holding
// takes its own and must be called without one held.
std::expected<store_connection::snapshot, std::string> store_connection::read_snapshot()
{
    // A deferred transaction takes its snapshot at the first read.
    const int code =
        sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        // Taken before the ROLLBACK, which would replace the handle's message. The ROLLBACK ends a
        // transaction whose first read failed, so that the connection can begin another.
        std::string message = message_of(m_db, code);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return std::unexpected(std::move(message));
    }
    return snapshot(m_db);
}

std::expected<store_verdict, std::string> store_connection::check()
{
    std::string answer;
    // A sound database answers the single row "ok"; otherwise the rows each tell a problem and are
    // joined with "; ".
    int code = each_row(m_db, "PRAGMA integrity_check", [&answer](std::string_view line) {
        answer += answer.empty() ? "" : "; ";
        answer += line;
    });
    bool has_items = false;
    // The table is looked up only in a database that passed, so `code` below belongs to whichever
    // of the two queries ran last.
    if (code == SQLITE_OK && answer == "ok") {
        code = has_item_table(m_db, has_items);
    }
    // Damage can show as a failing query as well as in the rows, so the code is tested for it
    // before other codes, such as SQLITE_BUSY, become errors.
    if (means_damage(code)) {
        return store_verdict{store_health::damaged, message_of(m_db, code)};
    }
    if (code != SQLITE_OK) {
        return std::unexpected(message_of(m_db, code));
    }
    if (answer != "ok") {
        return store_verdict{store_health::damaged, answer};
    }
    if (!has_items) {
        return store_verdict{store_health::damaged, "no ItemTable"};
    }
    return store_verdict{};
}

std::expected<void, std::string> store_connection::copy_into(int target)
{
    auto db = open_file(opened_path(target), SQLITE_OPEN_READWRITE);
    if (!db) {
        return std::unexpected(db.error());
    }
    // Takes over the handle so that it is closed on each return below, after the backup has been
    // finished.
    const store_connection opened(*db);
    sqlite3* copy = opened.m_db;
    // No journal beside the copy: the caller renames it into place only once it is whole.
    sqlite3_exec(copy, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr,
                 nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_db, "main");
    if (backup == nullptr) {
        // The backup API reports its errors on the target's connection, not on the source's.
        return std::unexpected(message_of(copy, sqlite3_errcode(copy)));
    }
    // -1 copies all remaining pages in one step. When the caller holds a snapshot on this
    // connection, the pages come from that state.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    // The step is judged by itself because finishing the backup does not report a step that ended
    // with SQLITE_BUSY or SQLITE_LOCKED.
    if (stepped != SQLITE_DONE) {
        return std::unexpected(message_of(nullptr, stepped));
    }
    if (finished != SQLITE_OK) {
        return std::unexpected(message_of(copy, finished));
    }
    return {};
}

std::expected<void, std::string>
store_connection::each_changed_record(int folder, const std::filesystem::path& earlier,
                                      const record_change& changed)
{
    const auto opened = open_copy_file(folder, earlier);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(m_db, "ATTACH ? AS earlier", -1, &statement, nullptr);
    const std::string uri = unchanging_copy_uri(opened->get());
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so `uri` has to live until the
    // statement is finalized.
    sqlite3_bind_text(statement, 1, uri.c_str(), -1, SQLITE_STATIC);
    code = code == SQLITE_OK ? sqlite3_step(statement) : code;
    sqlite3_finalize(statement);
    // ATTACH yields no rows, so success is SQLITE_DONE at the first step.
    if (code != SQLITE_DONE) {
        return std::unexpected(message_of(m_db, code));
    }
    // The LEFT JOIN keeps keys this store lacks, with a null new value. IS NOT counts a value
    // against null as different, where <> would answer null and drop the row. Keys found only in
    // this store are not reported.
    code = sqlite3_prepare_v2(m_db,
                              "SELECT before.key, before.value, now.value "
                              "FROM earlier.ItemTable AS before "
                              "LEFT JOIN main.ItemTable AS now ON now.key = before.key "
                              "WHERE before.value IS NOT now.value",
                              -1, &statement, nullptr);
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            const auto* key = sqlite3_column_text(statement, 0);
            const bool removed = sqlite3_column_type(statement, 2) == SQLITE_NULL;
            changed(key != nullptr ? reinterpret_cast<const char*>(key) : "",
                    utf8_of_column(statement, 1),
                    removed ? std::nullopt : std::optional(utf8_of_column(statement, 2)));
        }
    }
    sqlite3_finalize(statement);
    // Comes after the finalize, as SQLite refuses to detach a database a statement is still
    // reading. It frees the name "earlier" for the next call.
    sqlite3_exec(m_db, "DETACH earlier", nullptr, nullptr, nullptr);
    if (code != SQLITE_DONE) {
        return std::unexpected(message_of(m_db, code));
    }
    return {};
}

std::expected<std::vector<std::string>, std::string>
store_connection::texts_at(const std::string& key, const std::string& prefix)
{
    sqlite3_stmt* statement = nullptr;
    // substr compares the prefix literally and by case, unlike LIKE: "a_" finds "a_1" but not
    // "ab1". A row that meets both conditions comes once, and an empty prefix matches every key.
    int code = sqlite3_prepare_v2(m_db,
                                  "SELECT value FROM ItemTable WHERE key = ?1 "
                                  "OR substr(key, 1, length(?2)) = ?2",
                                  -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
    std::vector<std::string> texts;
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            texts.push_back(utf8_of_column(statement, 0));
        }
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) {
        return std::unexpected(message_of(m_db, code));
    }
    return texts;
}

std::expected<store_records, std::string>
store_connection::records_at(const std::vector<std::string>& keys)
{
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(m_db, "SELECT value FROM ItemTable WHERE key = ?", -1, &statement,
                                  nullptr);
    store_records records;
    for (auto key = keys.begin(); code == SQLITE_OK && key != keys.end(); ++key) {
        // One statement serves all keys. It must be reset before the next bind, which SQLite
        // refuses on a statement that is still running.
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            records[*key] = utf8_of_column(statement, 0);
            // A row and no row are both answers, so the code goes back to SQLITE_OK to let the
            // loop go on. Any other code ends it, and the records read so far are dropped.
            code = SQLITE_OK;
        } else if (code == SQLITE_DONE) {
            records[*key] = std::nullopt;
            code = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_OK) {
        return std::unexpected(message_of(m_db, code));
    }
    return records;
}

std::expected<std::vector<std::string>, std::string>
store_connection::keys_not_holding(const store_records& records)
{
    // Held until the return, so the table lookup and the reads of all keys see the same state.
    auto reading = read_snapshot();
    if (!reading) {
        return std::unexpected(reading.error());
    }
    std::vector<std::string> missing;
    bool has_items = false;
    if (const int code = has_item_table(m_db, has_items); code != SQLITE_OK) {
        return std::unexpected(message_of(m_db, code));
    }
    // Without the table the SELECT below could not be prepared. Keys expected absent are as they
    // should be, so just those with a text are answered.
    if (!has_items) {
        return keys_expected_present(records);
    }
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(m_db, "SELECT value FROM ItemTable WHERE key = ?", -1, &statement,
                                  nullptr);
    for (auto record = records.begin(); code == SQLITE_OK && record != records.end(); ++record) {
        const auto& [key, text] = *record;
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        code = sqlite3_step(statement);
        // Stays false for a row found under a key that should be absent: neither branch below
        // applies, and the key is reported.
        bool as_expected = false;
        if (code == SQLITE_ROW && text) {
            const std::string expected = utf16le(*text);
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
            const void* value = sqlite3_column_blob(statement, 0);
            // Compares the stored bytes: "hi" must be the four bytes 68 00 69 00. The sizes are
            // compared first, and an empty value skips memcmp because its pointer may be null.
            as_expected = size == expected.size() &&
                          (size == 0 || std::memcmp(value, expected.data(), size) == 0);
        } else if (code == SQLITE_DONE) {
            as_expected = !text;
        }
        if (code == SQLITE_ROW || code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
        // A key whose read failed is not reported as missing; the failure ends the loop and is
        // returned as an error.
        if (!as_expected && code == SQLITE_OK) {
            missing.push_back(key);
        }
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_OK) {
        return std::unexpected(message_of(m_db, code));
    }
    return missing;
}

} // namespace quillamo::learner_data
