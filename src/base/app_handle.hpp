#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quillamo {

// Receives host events ("download-progress", "studio-log", "model-stats").
// Implementations must accept calls from any thread and never block on the UI.
class event_sink {
public:
    virtual ~event_sink() = default;
    virtual void emit(std::string_view event, const nlohmann::ordered_json& payload) = 0;
};

// What a command handler may ask of the running application: where its data
// lives and how to reach the page. Shells and the headless runner provide it.
class app_handle : public event_sink {
public:
    // The application-data folder, or the resolver's error text.
    virtual std::expected<std::filesystem::path, std::string> app_data_dir() const = 0;
};

} // namespace quillamo
