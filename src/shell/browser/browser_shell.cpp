/*
 * Passes events to the page's streams and work to the loop's queue, and answers dialogs from
 * answers queued beforehand, first in, first out. show_dialog() and queue_dialog_answer() share
 * that queue under m_mutex, so they may run on different threads. Opening a link only prints it
 * and reports success.
 */
#include "shell/browser/browser_shell.hpp"

#include <fmt/format.h>

namespace quillamo::shell::browser {

browser_shell::browser_shell(std::expected<std::filesystem::path, std::string> app_data,
                             work_queue& loop, event_hub& listeners, event_stream& streams)
    : m_app_data(std::move(app_data)), m_loop(loop), m_listeners(listeners), m_streams(streams)
{
}

std::expected<std::filesystem::path, std::string> browser_shell::app_data_dir() const
{
    return m_app_data;
}

void browser_shell::emit(std::string_view event, const nlohmann::ordered_json& payload)
{
    const std::string name(event);
    // Without a listener the payload is not even turned into a message.
    if (m_listeners.has_listeners(name)) {
        m_streams.publish(event_message(name, payload));
    }
}

void browser_shell::post_to_main(std::function<void()> work)
{
    m_loop.post(std::move(work));
}

void browser_shell::show_dialog(dialog_kind, const nlohmann::json&, dialog_done done)
{
    nlohmann::json answer = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!m_dialog_answers.empty()) {
            answer = std::move(m_dialog_answers.front());
            m_dialog_answers.pop_front();
        }
    }
    // Runs after the lock is released, so the callback may queue another answer without
    // deadlocking on m_mutex.
    done(std::move(answer));
}

std::expected<void, std::string> browser_shell::open_url(const std::string& url)
{
    fmt::print(stderr, "open_url (not launched in --serve mode): {}\n", url);
    return {};
}

void browser_shell::queue_dialog_answer(nlohmann::json answer)
{
    std::lock_guard lock(m_mutex);
    m_dialog_answers.push_back(std::move(answer));
}

} // namespace quillamo::shell::browser
