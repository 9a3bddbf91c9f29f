#pragma once

// Test support: a file that cannot be opened, for root too.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

namespace quillamo::learner_data::testing {

// A socket bound at `file` (in place of whatever is there): opening it
// fails with ENXIO, as a failing disk's EIO or another owner's EACCES do.
inline void plant_socket(const std::filesystem::path& file)
{
    std::filesystem::remove(file);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(file.native().size(), sizeof address.sun_path);
    std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

} // namespace quillamo::learner_data::testing
