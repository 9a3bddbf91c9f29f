/*
 * Keeps listener ids by event name under one mutex, and builds the JSON text of an event. The id
 * from listen() must go back to unlisten() with the same event name to remove that registration.
 */
#include "shell/event_hub.hpp"

#include "base/json_text.hpp"

namespace quillamo::shell {

std::uint32_t event_hub::listen(const std::string& event)
{
    std::lock_guard lock(m_mutex);
    const std::uint32_t id = m_next_id++;
    m_listeners.emplace(event, id);
    return id;
}

void event_hub::unlisten(const std::string& event, std::uint32_t id)
{
    std::lock_guard lock(m_mutex);
    auto [first, last] = m_listeners.equal_range(event);
    // Several listeners may share a name, so the id picks the one to erase; an unknown id changes
    // nothing.
    for (auto it = first; it != last; ++it) {
        if (it->second == id) {
            m_listeners.erase(it);
            return;
        }
    }
}

bool event_hub::has_listeners(const std::string& event) const
{
    std::lock_guard lock(m_mutex);
    return m_listeners.contains(event);
}

std::string event_message(std::string_view event, const nlohmann::ordered_json& payload)
{
    const nlohmann::ordered_json message{{"event", event}, {"payload", payload}};
    return tolerant_json_text(message);
}

} // namespace quillamo::shell
