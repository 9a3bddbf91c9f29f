#pragma once

// The studio log's file, kept open between lines: opening it for every line
// was most of a release build's logging cost.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include "base/file_io.hpp"

namespace quillamo::bridge {

class studio_log_file {
public:
    // Appends `line` with one write (so concurrent lines stay whole) to the
    // file at `path`, which is created with its folder, inside the data
    // folder `data` (made private when created). The file is opened
    // anew when the path changes, when it was removed or renamed away, and
    // when it is longer than `limit` (it is deleted first). A failed open or
    // write is ignored.
    void append(const std::filesystem::path& data, const std::filesystem::path& path,
                std::string_view line, std::uintmax_t limit);

    // The one file the whole program appends to.
    static studio_log_file& shared();

private:
    // The descriptor stays alive for a write in progress while another
    // thread reopens the file.
    std::shared_ptr<unique_fd> current(const std::filesystem::path& data,
                                       const std::filesystem::path& path, std::uintmax_t limit);

    std::mutex m_mutex;
    std::filesystem::path m_path;
    std::shared_ptr<unique_fd> m_fd;
};

} // namespace quillamo::bridge
