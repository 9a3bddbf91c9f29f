#include "bridge/reply.hpp"

#include <utility>

#include "base/json_text.hpp"

namespace quillamo::bridge {

namespace {

// What the page receives when an invocation is dropped without an answer.
constexpr const char* dropped_message = "Lệnh đã kết thúc mà không trả lời";

} // namespace

reply::reply(sink deliver) : m_sink(std::move(deliver)) {}

reply::reply(reply&& other) noexcept : m_sink(std::exchange(other.m_sink, nullptr)) {}

reply& reply::operator=(reply&& other) noexcept
{
    if (this != &other) {
        if (m_sink) {
            deliver({false, dropped_message});
        }
        m_sink = std::exchange(other.m_sink, nullptr);
    }
    return *this;
}

reply::~reply()
{
    if (m_sink) {
        deliver({false, dropped_message});
    }
}

void reply::resolve(const nlohmann::ordered_json& answer)
{
    if (!m_sink) {
        return;
    }
    std::string text;
    try {
        // Ill-formed UTF-8 (a path's bytes) must not turn an answer into a throw.
        text = tolerant_json_text(answer);
    } catch (const std::exception& error) {
        deliver({false, error.what()});
        return;
    }
    deliver({true, std::move(text)});
}

void reply::reject(std::string message)
{
    if (!m_sink) {
        return;
    }
    deliver({false, std::move(message)});
}

bool reply::answered() const
{
    return !m_sink;
}

void reply::deliver(outcome result)
{
    // Take the sink first: whatever happens inside it, this reply is answered.
    sink target = std::exchange(m_sink, nullptr);
    try {
        target(std::move(result));
    } catch (...) {
        // A failing sink cannot be answered again; the invocation counts as answered.
    }
}

} // namespace quillamo::bridge
