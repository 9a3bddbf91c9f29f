#pragma once

#include <cstdint>

#include "base/file_io.hpp"
#include "content/response.hpp"

namespace quillamo::content {

// A body read from an open file, which it owns, as the transport takes it.
class file_stream final : public body_stream {
public:
    file_stream(unique_fd fd, std::uint64_t size) : m_fd(std::move(fd)), m_size(size) {}

    std::uint64_t size() const override { return m_size; }
    // A file that ends before `size` bytes fails.
    std::expected<std::size_t, std::string> read(std::span<char> out) override;

private:
    unique_fd m_fd;
    std::uint64_t m_size;
    std::uint64_t m_done = 0;
};

} // namespace quillamo::content
