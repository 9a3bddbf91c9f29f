#pragma once

// Test support: a learner store of a given size, for the memory bounds of
// its copy and restore.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sqlite3.h>

namespace quillamo::learner_data::testing {

// A store in the web view's form (WAL journal, its ItemTable) holding `mib`
// MiB of records of 64 KiB that do not compress; aborts when it cannot.
inline void write_large_store(const std::filesystem::path& database, int mib)
{
    constexpr int record_kib = 64;
    std::filesystem::create_directories(database.parent_path());
    sqlite3* db = nullptr;
    const std::string sql =
        "PRAGMA journal_mode = WAL; CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, "
        "value BLOB NOT NULL ON CONFLICT FAIL); BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < " +
        std::to_string(mib * 1024 / record_kib) +
        ") INSERT INTO ItemTable SELECT 'record-' || i, randomblob(" +
        std::to_string(record_kib * 1024) + ") FROM n; COMMIT;";
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot write %s: %s\n", database.c_str(), sqlite3_errmsg(db));
        std::abort();
    }
    sqlite3_close(db);
}

} // namespace quillamo::learner_data::testing
