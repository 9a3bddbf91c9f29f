#include "learner_data/store_connection.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>
#include <unicode/unistr.h>

namespace quillamo::learner_data {

namespace {

constexpr int busy_wait_ms = 1000;

bool means_damage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string message_of(sqlite3* db, int code)
{
    return fmt::format("{} (sqlite {})", db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code),
                       code);
}

// Runs `sql` and hands each row's first column, as text, to `row`.
template <class Row> int each_row(sqlite3* db, const char* sql, Row row)
{
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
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

int has_item_table(sqlite3* db, bool& found)
{
    found = false;
    return each_row(db,
                    "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'ItemTable'",
                    [&found](std::string_view) { found = true; });
}

std::expected<sqlite3*, std::string> open_file(const std::filesystem::path& file, int flags)
{
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) {
        std::string message = message_of(db, code);
        sqlite3_close_v2(db);
        return std::unexpected(std::move(message));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busy_wait_ms);
    return db;
}

// How the web view stores a value: its text as UTF-16LE.
std::string utf16le(std::string_view utf8)
{
    const auto text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int>(utf8.size())));
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.length()) * 2);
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
        if (text) {
            keys.push_back(key);
        }
    }
    return keys;
}

std::expected<store_connection, std::string>
store_connection::open(const std::filesystem::path& file, on_close mode)
{
    auto db = open_file(file, SQLITE_OPEN_READWRITE);
    if (!db) {
        return std::unexpected(db.error());
    }
    if (mode == on_close::keep_log) {
        sqlite3_db_config(*db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return store_connection(*db);
}

std::expected<store_connection, std::string>
store_connection::open_read_only(const std::filesystem::path& file)
{
    auto db = open_file(file, SQLITE_OPEN_READONLY);
    if (!db) {
        return std::unexpected(db.error());
    }
    sqlite3_db_config(*db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return store_connection(*db);
}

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
    if (m_db != nullptr) {
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
}

std::expected<store_connection::snapshot, std::string> store_connection::read_snapshot()
{
    // A deferred transaction takes its snapshot at the first read.
    const int code =
        sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        std::string message = message_of(m_db, code);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return std::unexpected(std::move(message));
    }
    return snapshot(m_db);
}

std::expected<store_verdict, std::string> store_connection::check()
{
    std::string answer;
    int code = each_row(m_db, "PRAGMA integrity_check", [&answer](std::string_view line) {
        answer += answer.empty() ? "" : "; ";
        answer += line;
    });
    bool has_items = false;
    if (code == SQLITE_OK && answer == "ok") {
        code = has_item_table(m_db, has_items);
    }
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

std::expected<void, std::string> store_connection::copy_into(const std::filesystem::path& target)
{
    auto opened = open(target, on_close::fold_log);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    sqlite3* copy = opened->m_db;
    // No journal beside the copy: the caller renames it into place only once it is whole.
    sqlite3_exec(copy, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr,
                 nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_db, "main");
    if (backup == nullptr) {
        return std::unexpected(message_of(copy, sqlite3_errcode(copy)));
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        return std::unexpected(message_of(nullptr, stepped));
    }
    if (finished != SQLITE_OK) {
        return std::unexpected(message_of(copy, finished));
    }
    return {};
}

std::expected<std::vector<std::string>, std::string>
store_connection::keys_not_holding(const store_records& records)
{
    auto reading = read_snapshot();
    if (!reading) {
        return std::unexpected(reading.error());
    }
    std::vector<std::string> missing;
    bool has_items = false;
    if (const int code = has_item_table(m_db, has_items); code != SQLITE_OK) {
        return std::unexpected(message_of(m_db, code));
    }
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
        bool as_expected = false;
        if (code == SQLITE_ROW && text) {
            const std::string expected = utf16le(*text);
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
            const void* value = sqlite3_column_blob(statement, 0);
            as_expected = size == expected.size() &&
                          (size == 0 || std::memcmp(value, expected.data(), size) == 0);
        } else if (code == SQLITE_DONE) {
            as_expected = !text;
        }
        if (code == SQLITE_ROW || code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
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
