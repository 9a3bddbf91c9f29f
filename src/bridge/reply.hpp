#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace quillamo::bridge {

// The one-shot answer of an invocation. The sink receives either the
// answer's JSON text or a rejection message, exactly once: a reply that is
// destroyed unanswered rejects itself, so no caller ever waits forever.
class reply {
public:
    struct outcome {
        bool ok;
        std::string text; // JSON text when ok, the rejection message otherwise
    };
    using sink = std::function<void(outcome)>;

    explicit reply(sink deliver);
    reply(reply&&) noexcept;
    reply& operator=(reply&&) noexcept;
    reply(const reply&) = delete;
    reply& operator=(const reply&) = delete;
    ~reply();

    void resolve(const nlohmann::ordered_json& answer);
    void reject(std::string message);
    bool answered() const;

private:
    void deliver(outcome result);
    sink m_sink;
};

} // namespace quillamo::bridge
