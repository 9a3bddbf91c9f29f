#pragma once

// The release build's log: the studio log, written one read of the
// toolchain's output at a time.

#include "base/app_handle.hpp"
#include "bridge/studio_log.hpp"
#include "workspace/release_runner.hpp"

namespace quillamo::workspace {

inline release_log studio_release_log(app_handle& app)
{
    return {[&app](std::string_view level, std::string_view line) {
                bridge::studio_log(app, level, line);
            },
            [&app](std::string_view level, std::span<const std::string> lines) {
                bridge::studio_log_lines(app, level, lines);
            }};
}

} // namespace quillamo::workspace
