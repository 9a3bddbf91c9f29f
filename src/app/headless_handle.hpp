#pragma once

// The application handle of the headless tools (quillamo-invoke,
// quillamo-ai): the data folder from the environment, events on standard
// error as JSON lines {"event": ..., "payload": ...}.

#include <cstdio>
#include <mutex>
#include <string>

#include "base/app_handle.hpp"

namespace quillamo {

// Writes `text` and a line feed to `stream` at once, then flushes it.
void write_line(std::FILE* stream, const std::string& text);

class headless_handle final : public app_handle {
public:
    std::expected<std::filesystem::path, std::string> app_data_dir() const override;
    void emit(std::string_view event, const nlohmann::ordered_json& payload) override;

private:
    std::mutex m_mutex;
};

} // namespace quillamo
