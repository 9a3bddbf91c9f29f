#pragma once

// Checking from the Vertex settings that the stored key works and a model
// answers: one short request along the lesson generation path.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ai/attempt_loop.hpp"
#include "ai/vertex_service.hpp"

namespace quillamo::generation {

inline constexpr std::string_view connection_test_prompt = "Trả lời đúng 1 chữ: OK";
inline constexpr std::string_view connection_test_label = "Test connection";
inline constexpr std::string_view connection_test_model = "gemini-2.5-pro";
inline constexpr std::size_t max_connection_answer_bytes = 1024 * 1024;

struct connection_test_result {
    bool ok = false;
    std::string message;
};

// {"ok": …, "message": …} in that order.
nlohmann::ordered_json to_json(const connection_test_result& result);

// One attempt on connection_test_model, no wait. The service counts as reached
// when a lesson was accepted or the answer failed the lesson check (the usual
// case: the prompt asks for one word); every other failure is reported with
// ok false and its message, and so are a missing key, project id or token.
// Fails only when the key file's place cannot be determined.
std::expected<connection_test_result, std::string>
test_vertex_connection(ai::loop_context& ctx, const ai::vertex_service& service);

} // namespace quillamo::generation
