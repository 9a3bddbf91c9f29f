#pragma once

// Test support: learner stores written the way the web view writes them (WAL
// journal, its ItemTable, values as UTF-16LE text), and read back.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "base/file_io.hpp"

namespace quillamo::learner_data::testing {

using items = std::map<std::string, std::string>;

inline std::string utf16le(const std::string& ascii)
{
    std::string bytes;
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Opens `db` (created when missing, with its folder) in WAL mode with the web view's table.
inline sqlite3* open_store(const std::filesystem::path& db)
{
    std::filesystem::create_directories(db.parent_path());
    sqlite3* handle = nullptr;
    if (sqlite3_open(db.c_str(), &handle) != SQLITE_OK ||
        sqlite3_exec(handle,
                     "PRAGMA journal_mode = WAL; CREATE TABLE IF NOT EXISTS ItemTable (key TEXT "
                     "UNIQUE ON CONFLICT REPLACE, value BLOB NOT NULL ON CONFLICT FAIL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << db << ": " << sqlite3_errmsg(handle);
    }
    return handle;
}

// Any text as UTF-16LE, from the compiler's own UTF-16 literal.
inline std::string utf16le(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xff);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Stores `bytes` as the value of `key`, as they are.
inline void put_value(sqlite3* handle, const std::string& key, const std::string& bytes)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "INSERT INTO ItemTable VALUES (?, ?)", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(handle);
    sqlite3_finalize(statement);
}

inline void put_items(sqlite3* handle, const items& values)
{
    for (const auto& [key, value] : values) {
        put_value(handle, key, utf16le(value));
    }
}

// Adds `values` to the store at `db` and closes it, which folds the log into the file.
inline void write_items(const std::filesystem::path& db, const items& values)
{
    sqlite3* handle = open_store(db);
    put_items(handle, values);
    sqlite3_close(handle);
}

// Removes the records under `keys` from the store at `db` and closes it.
inline void remove_items(const std::filesystem::path& db, const std::vector<std::string>& keys)
{
    sqlite3* handle = open_store(db);
    for (const auto& key : keys) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, "DELETE FROM ItemTable WHERE key = ?", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(handle);
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
}

// Adds `values` in a child process that is then killed with SIGKILL, as a
// window killed mid-run: the log and its index stay beside the file.
inline void write_items_then_kill(const std::filesystem::path& db, const items& values)
{
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* handle = open_store(db);
        put_items(handle, values);
        ::raise(SIGKILL);
        std::_Exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// The store's items (values decoded from UTF-16LE ASCII); fails the test when unreadable.
inline items read_items(const std::filesystem::path& db)
{
    items found;
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(handle, "SELECT key, value FROM ItemTable", -1, &statement, nullptr) !=
            SQLITE_OK) {
        ADD_FAILURE() << "cannot read " << db << ": " << sqlite3_errmsg(handle);
    }
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 1));
        std::string value;
        for (int i = 0; i + 1 < sqlite3_column_bytes(statement, 1); i += 2) {
            value += bytes[i];
        }
        found[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = value;
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return found;
}

// The file's bytes; "" when it cannot be read.
inline std::string file_bytes(const std::filesystem::path& file)
{
    return read_file(file).value_or("");
}

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes)
{
    ASSERT_TRUE(write_file_in_place(file, std::as_bytes(std::span(bytes.data(), bytes.size()))));
}

} // namespace quillamo::learner_data::testing
