#pragma once

#include <array>
#include <filesystem>

namespace quillamo::learner_data {

// Where the learner's local storage lives in the application-data folder:
// the desktop web view's database for the app origin (WAL journal, so
// "-wal" and "-shm" files may lie beside it), the folder of its copies, and
// the file telling of a damaged store the family has not yet been shown.
struct store_paths {
    std::filesystem::path home; // the application-data folder
    std::filesystem::path database;
    std::filesystem::path copies;
    std::filesystem::path notice;
};

// The data home may be a link (the family's choice): the paths start from
// where it leads, so that no path below passes a link unnoticed (SQLite is
// asked to follow none).
store_paths store_paths_in(const std::filesystem::path& app_data);

// The folders from the data home down to the database: "webview",
// "webview/data" and "webview/data/localstorage", outermost first.
std::array<std::filesystem::path, 3> store_folders(const store_paths& paths);

// The files SQLite keeps beside a database in WAL mode.
std::filesystem::path wal_file(const std::filesystem::path& database);
std::filesystem::path shm_file(const std::filesystem::path& database);

// The database and the two files beside it.
std::array<std::filesystem::path, 3> store_files(const std::filesystem::path& database);

} // namespace quillamo::learner_data
