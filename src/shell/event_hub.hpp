#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quillamo::shell {

// The page's event listeners, by event name. Thread-safe: the page listens
// on the main thread, the host emits from any thread.
class event_hub {
public:
    std::uint32_t listen(const std::string& event);
    void unlisten(const std::string& event, std::uint32_t id);
    bool has_listeners(const std::string& event) const;

private:
    mutable std::mutex m_mutex;
    std::uint32_t m_next_id = 1;
    std::multimap<std::string, std::uint32_t> m_listeners;
};

// The text a transport hands to the page for one event: {"event", "payload"}.
std::string event_message(std::string_view event, const nlohmann::ordered_json& payload);

} // namespace quillamo::shell
