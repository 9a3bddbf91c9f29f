#pragma once

// Where the generative-AI service is, and the first three steps of every
// generation command: credentials_path, read_project_id, get_access_token.
// Their result is the exchange the command uses for all its requests.

#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "ai/vertex_exchange.hpp"
#include "base/app_handle.hpp"

namespace quillamo::ai {

// The service's global endpoint; tests set QUILLAMO_AI_BASE_URL to a stand-in.
inline constexpr std::string_view default_vertex_base_url = "https://aiplatform.googleapis.com";
inline constexpr std::string_view vertex_base_url_variable = "QUILLAMO_AI_BASE_URL";

struct vertex_service {
    std::string base_url = std::string(default_vertex_base_url);
    // One exchange, from sending to the end of the body (the general client's total).
    std::chrono::milliseconds timeout{std::chrono::seconds(120)};
    std::size_t max_answer_bytes = max_content_answer_bytes;
};

// The setting's value as given at start-up (unset or empty: the default
// endpoint). Plain http is accepted only for loopback hosts when a request
// is made.
vertex_service vertex_service_from(std::optional<std::string_view> base_url,
                                   std::chrono::milliseconds timeout);

enum class frame_step { credentials_path, project_id, access_token };

struct frame_failure {
    frame_step step;
    std::string message; // the step's message, unchanged
};

// The three steps in order; the first failure ends them.
std::expected<vertex_exchange, frame_failure> open_vertex(const app_handle& app,
                                                          const vertex_service& service);

} // namespace quillamo::ai
