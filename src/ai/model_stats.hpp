#pragma once

// Model statistics: per-model success and failure counters of the
// image models, kept in AppState and in "model_stats.json" of the
// application-data folder.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "base/app_handle.hpp"

namespace quillamo::ai {

struct model_stat {
    std::uint32_t success = 0;
    std::uint32_t fail = 0;

    bool operator==(const model_stat&) const = default;
};

using model_stats_map = std::unordered_map<std::string, model_stat>;

// The field `model_stats` of AppState: the map behind its own mutex, held only
// inside one operation.
class model_stats_store {
public:
    // Runs `fn(map)` with the store locked.
    template <class Fn> decltype(auto) locked(Fn&& fn)
    {
        std::lock_guard lock(m_mutex);
        return fn(m_map);
    }

    model_stats_map snapshot()
    {
        std::lock_guard lock(m_mutex);
        return m_map;
    }

    void replace(model_stats_map map)
    {
        std::lock_guard lock(m_mutex);
        m_map = std::move(map);
    }

private:
    std::mutex m_mutex;
    model_stats_map m_map;
};

// "model_stats.json" in the application-data folder; nothing when the folder
// cannot be resolved.
std::optional<std::filesystem::path> model_stats_path(const app_handle& app);

// The strict reading of the file's text: the whole map, or nothing on any fault
// (not one JSON object of ModelStat values followed only by white space).
std::optional<model_stats_map> parse_model_stats(std::string_view text);

// The map of the file, or an empty map on any fault. Never fails.
model_stats_map load_model_stats(const app_handle& app);

// The map as a JSON object, each ModelStat as {"success", "fail"} in this order.
nlohmann::ordered_json model_stats_to_json(const model_stats_map& map);

} // namespace quillamo::ai
