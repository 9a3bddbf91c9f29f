#pragma once

// Model statistics: per-model success and failure counters of the
// image models, kept in AppState and in "model_stats.json" of the
// application-data folder.

#include <cstdint>
#include <filesystem>
#include <functional>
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

    // The map right after one change, and that change's place in the order of changes.
    struct counted {
        model_stats_map map;
        std::uint64_t version = 0;
    };

    // Adds one outcome of `model` (each counter stops at 4294967295) and
    // answers a copy of the map right after it.
    counted count(const std::string& model, bool success);

    // Runs `write` for the snapshot of `version`, one writer at a time, unless
    // a later snapshot was written already: the file ends with the latest.
    void write_if_latest(std::uint64_t version, const std::function<void()>& write);

private:
    std::mutex m_mutex;
    model_stats_map m_map;
    std::uint64_t m_version = 0;
    std::mutex m_write_mutex;
    std::uint64_t m_written = 0;
};

// "model_stats.json" in the application-data folder; nothing when the folder
// cannot be resolved.
std::optional<std::filesystem::path> model_stats_path(const app_handle& app);

// The strict reading of the file's text: the whole map, or nothing on any fault
// (not one JSON object of ModelStat values followed only by white space).
std::optional<model_stats_map> parse_model_stats(std::string_view text);

// Far more than the file of every model ever used (a few hundred bytes).
inline constexpr std::size_t model_stats_file_limit = 1024 * 1024;

// The map of the file, or an empty map on any fault (as for a damaged file: a
// file over model_stats_file_limit, which is not read whole, a link, which
// is not followed, or no regular file). Never fails.
model_stats_map load_model_stats(const app_handle& app);

// The map as a JSON object, each ModelStat as {"success", "fail"} in this order.
nlohmann::ordered_json model_stats_to_json(const model_stats_map& map);

// Counts one outcome of an image model, writes the whole map to
// "model_stats.json" (two-space indentation, through a temporary file; a
// folder at that name is moved aside) and sends it in the event
// "model-stats". Never fails: a folder that cannot be resolved, created or
// written, or an event that cannot be sent, is ignored.
void record_model_outcome(app_handle& app, model_stats_store& stats, const std::string& model,
                          bool success);

} // namespace quillamo::ai
