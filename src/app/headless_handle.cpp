/*
 * Takes the data folder from the environment and turns each emitted event into one JSON line on
 * standard error, built before the mutex is taken and written under it.
 */
#include "app/headless_handle.hpp"

#include "app/app_paths.hpp"
#include "base/json_text.hpp"

namespace quillamo {

void write_line(std::FILE* stream, const std::string& text)
{
    // Joined first, so text and line feed go out in a single fwrite.
    const std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

std::expected<std::filesystem::path, std::string> headless_handle::app_data_dir() const
{
    return app_data_dir_from_env();
}

void headless_handle::emit(std::string_view event, const nlohmann::ordered_json& payload)
{
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = std::string(event);
    line["payload"] = payload;
    const std::string text = tolerant_json_text(line);
    std::lock_guard lock(m_mutex);
    write_line(stderr, text);
}

} // namespace quillamo
