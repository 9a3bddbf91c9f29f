#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

store_paths store_paths_in(const std::filesystem::path& app_data)
{
    return {app_data / "webview" / "data" / "localstorage" / "app_localhost_0.localstorage",
            app_data / "learner-backups"};
}

std::filesystem::path wal_file(const std::filesystem::path& database)
{
    return database.string() + "-wal";
}

std::filesystem::path shm_file(const std::filesystem::path& database)
{
    return database.string() + "-shm";
}

} // namespace quillamo::learner_data
