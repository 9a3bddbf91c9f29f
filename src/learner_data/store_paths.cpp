/*
 * Derives the places of the store, its copies and its notice from one resolved data home, and from
 * the database path the folders above it and the "-wal" and "-shm" files beside it.
 */
#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

store_paths store_paths_in(const std::filesystem::path& app_data)
{
    std::error_code ec;
    auto home = std::filesystem::weakly_canonical(app_data, ec);
    // A home that does not exist yet is no error for weakly_canonical. When resolving does fail,
    // the path is used as given.
    if (ec) {
        home = app_data;
    }
    return {.home = home,
            .database = home / "webview" / "data" / "localstorage" / "app_localhost_0.localstorage",
            .copies = home / "learner-backups",
            .notice = home / "learner-storage-notice.json"};
}

std::array<std::filesystem::path, 3> store_folders(const store_paths& paths)
{
    const auto localstorage = paths.database.parent_path();
    const auto data = localstorage.parent_path();
    return {data.parent_path(), data, localstorage};
}

std::filesystem::path wal_file(const std::filesystem::path& database)
{
    return database.string() + "-wal";
}

std::filesystem::path shm_file(const std::filesystem::path& database)
{
    return database.string() + "-shm";
}

std::array<std::filesystem::path, 3> store_files(const std::filesystem::path& database)
{
    return {database, wal_file(database), shm_file(database)};
}

} // namespace quillamo::learner_data
