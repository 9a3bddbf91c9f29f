#pragma once

// The picture kind: image models tried in order, each with its attempts; the
// first picture found in an answer is decoded (strict Base64) and, for a
// transparent background, keyed (magenta removal) once, outside the attempts.
// Every model's outcome is counted in the model statistics.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ai/attempt_loop.hpp"
#include "ai/embedded_texts.hpp"
#include "ai/model_stats.hpp"
#include "ai/vertex_exchange.hpp"

namespace quillamo::ai {

inline constexpr std::array<std::string_view, 4> default_image_models = {
    "gemini-3.1-flash-lite-image", "gemini-3.1-flash-image", "gemini-3-pro-image",
    "gemini-2.5-flash-image"};

// The first `n` characters (Unicode scalar values) of `text` and "…" when it
// has more, else `text` unchanged.
std::string truncate_with_ellipsis(std::string_view text, std::size_t n);

// "image/png" for bytes that begin with the PNG signature, else "image/jpeg".
std::string_view reference_mime_type(std::span<const std::uint8_t> bytes);

// prompt + "." + style suffix (+ magenta_background_rule(), when a
// transparent background is asked for: it names the key colour that the
// magenta removal takes out and begins with one space).
std::string full_image_prompt(std::string_view prompt, std::string_view style_suffix,
                              bool transparent_background);

// The picture request body, members in byte order.
std::string image_request_body(std::string_view full_prompt,
                               std::optional<std::span<const std::uint8_t>> reference,
                               bool transparent_background);

struct image_request {
    std::string prompt;
    std::string style_suffix;
    std::string label;
    std::vector<std::string> models; // empty: default_image_models
    std::optional<std::vector<std::uint8_t>> reference_image;
    attempt_options options;
    bool transparent_background = false;
};

// The picture's bytes (PNG when keyed), or the final failure message.
std::expected<std::vector<std::uint8_t>, std::string>
generate_image_with_fallback(loop_context& ctx, const vertex_exchange& vertex,
                             model_stats_store& stats, const image_request& request);

} // namespace quillamo::ai
