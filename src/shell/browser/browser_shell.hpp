#pragma once

#include <deque>
#include <mutex>

#include "shell/browser/event_stream.hpp"
#include "shell/event_hub.hpp"
#include "shell/shell.hpp"
#include "shell/work_queue.hpp"

namespace quillamo::shell::browser {

// The shell of `quillamo --serve`: events go to the page's event streams,
// dialogs answer what the test seam queued (null when nothing is queued),
// and links are not launched on a machine that may have no display.
class browser_shell final : public shell {
public:
    browser_shell(std::expected<std::filesystem::path, std::string> app_data, work_queue& loop,
                  event_hub& listeners, event_stream& streams);

    std::expected<std::filesystem::path, std::string> app_data_dir() const override;
    void emit(std::string_view event, const nlohmann::ordered_json& payload) override;
    void post_to_main(std::function<void()> work) override;
    void show_dialog(dialog_kind kind, const nlohmann::json& options, dialog_done done) override;
    std::expected<void, std::string> open_url(const std::string& url) override;

    // Test seam: the answer of the next dialog.
    void queue_dialog_answer(nlohmann::json answer);

private:
    std::expected<std::filesystem::path, std::string> m_app_data;
    work_queue& m_loop;
    event_hub& m_listeners;
    event_stream& m_streams;
    std::mutex m_mutex;
    std::deque<nlohmann::json> m_dialog_answers;
};

} // namespace quillamo::shell::browser
