#pragma once

#include <filesystem>

namespace quillamo::learner_data {

// Where the learner's local storage lives in the application-data folder:
// the desktop web view's database for the app origin (WAL journal, so
// "-wal" and "-shm" files may lie beside it) and the folder of its copies.
struct store_paths {
    std::filesystem::path database;
    std::filesystem::path copies;
};

store_paths store_paths_in(const std::filesystem::path& app_data);

// The files SQLite keeps beside a database in WAL mode.
std::filesystem::path wal_file(const std::filesystem::path& database);
std::filesystem::path shm_file(const std::filesystem::path& database);

} // namespace quillamo::learner_data
