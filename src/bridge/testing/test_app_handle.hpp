#pragma once

// Test support: an application handle that records events and resolves its
// data folder to a fresh temporary folder (or fails, when asked to).

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/app_handle.hpp"

namespace quillamo::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class temp_folder {
public:
    temp_folder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillamo-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
    }
    ~temp_folder()
    {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

class test_app_handle final : public app_handle {
public:
    struct event {
        std::string name;
        nlohmann::ordered_json payload;
    };

    // Data folder: `data`, or a failure with `error` when `data` is empty.
    explicit test_app_handle(std::filesystem::path data, std::string error = "no data folder")
        : m_data(std::move(data)), m_error(std::move(error))
    {
    }

    std::expected<std::filesystem::path, std::string> app_data_dir() const override
    {
        if (m_data.empty()) {
            return std::unexpected(m_error);
        }
        return m_data;
    }

    void emit(std::string_view name, const nlohmann::ordered_json& payload) override
    {
        std::lock_guard lock(m_mutex);
        if (m_throw_on_emit) {
            throw std::runtime_error("emit failed");
        }
        m_events.push_back({std::string(name), payload});
    }

    std::vector<event> events()
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

    void throw_on_emit(bool value)
    {
        std::lock_guard lock(m_mutex);
        m_throw_on_emit = value;
    }

private:
    std::filesystem::path m_data;
    std::string m_error;
    std::mutex m_mutex;
    std::vector<event> m_events;
    bool m_throw_on_emit = false;
};

} // namespace quillamo::testing
