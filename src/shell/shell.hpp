#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/app_handle.hpp"
#include "bridge/command.hpp"

namespace quillamo::shell {

using dialog_kind = bridge::dialog_kind;

// A dialog's answer: a path, a list of paths, or null when cancelled.
using dialog_done = std::function<void(nlohmann::json answer)>;

// What a platform layer (desktop window or browser transport) provides to the
// host: the application handle, the main loop, dialogs and the opener.
class shell : public app_handle {
public:
    // Queues `work` on the main thread; never waits, callable from any thread.
    virtual void post_to_main(std::function<void()> work) = 0;
    // Runs on the main thread; `done` is called once, on the main thread.
    virtual void show_dialog(dialog_kind kind, const nlohmann::json& options, dialog_done done) = 0;
    // Hands an already-checked URL to the system; the error text on failure.
    virtual std::expected<void, std::string> open_url(const std::string& url) = 0;
};

} // namespace quillamo::shell
