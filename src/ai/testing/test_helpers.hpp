#pragma once

// Small helpers shared by the AI client's tests.

#include <algorithm>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/command.hpp"
#include "bridge/testing/test_app_handle.hpp"

namespace quillamo::testing {

// The failure's message, or "" when there is none.
template <class T> std::string error_of(const std::expected<T, std::string>& result)
{
    return result ? std::string() : result.error();
}

using log_lines = std::vector<std::pair<std::string, std::string>>;

// The studio-log events sent so far, as (level, message).
inline log_lines studio_lines(test_app_handle& app)
{
    log_lines out;
    for (const auto& event : app.events()) {
        if (event.name == "studio-log") {
            out.emplace_back(event.payload["level"], event.payload["message"]);
        }
    }
    return out;
}

// The row of that name; nullptr when there is none.
inline const bridge::command_entry* find_row(const std::vector<bridge::command_entry>& rows,
                                             std::string_view name)
{
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.name == name; });
    return it == rows.end() ? nullptr : &*it;
}

// An answer whose first candidate holds `parts`.
inline nlohmann::json answer_with(nlohmann::json parts)
{
    return {{"candidates", {{{"content", {{"parts", std::move(parts)}}}}}}};
}

} // namespace quillamo::testing
