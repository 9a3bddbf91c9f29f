#include "learner_data/store_connection.hpp"

#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>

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

} // namespace

std::expected<store_connection, std::string>
store_connection::open(const std::filesystem::path& file, on_close mode)
{
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    store_connection connection(db);
    if (code != SQLITE_OK) {
        return std::unexpected(message_of(db, code));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busy_wait_ms);
    if (mode == on_close::keep_log) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return connection;
}

store_connection::store_connection(store_connection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
{
}

store_connection::~store_connection()
{
    sqlite3_close_v2(m_db);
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
        code = each_row(
            m_db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'ItemTable'",
            [&has_items](std::string_view) { has_items = true; });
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

} // namespace quillamo::learner_data
