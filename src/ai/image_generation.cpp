/*
 * Turns a prompt and an optional reference picture into finished picture bytes. The request text
 * is built first, then handed to the model fallback loop as three callbacks: one makes the
 * attempts for a model, one post-processes the found picture, one records each model's outcome. An
 * attempt yields Base64 text only; the second callback swaps it for decoded bytes, so the two
 * fields of `found_picture` are filled in turn.
 */
#include "ai/image_generation.hpp"

#include <fmt/format.h>

#include "ai/answer_walk.hpp"
#include "ai/magenta_key.hpp"
#include "base/base64.hpp"
#include "base/json_text.hpp"

namespace quillamo::ai {

namespace {

constexpr std::array<std::uint8_t, 8> png_signature = {0x89, 0x50, 0x4E, 0x47,
                                                       0x0D, 0x0A, 0x1A, 0x0A};

// What an attempt found (the Base64 text), then what it decodes to.
struct found_picture {
    std::string base64;
    std::vector<std::uint8_t> bytes;
};

// UTF-8 continuation bytes have the form 10xxxxxx; each other byte starts a character.
bool is_continuation_byte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// Counts lead bytes and cuts just before the one that would be character n + 1, so a multi-byte
// character is never split. "abcd" with n = 3 stops at 'd' (seen = 3) and gives "abc…"; "abc" runs
// to the end and comes back whole.
std::string truncate_with_ellipsis(std::string_view text, std::size_t n)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_continuation_byte(text[i])) {
            continue;
        }
        // Tested before counting: the ellipsis appears only when a further character really
        // exists.
        if (seen == n) {
            return std::string(text.substr(0, i)) + "…";
        }
        ++seen;
    }
    return std::string(text);
}

std::string_view reference_mime_type(std::span<const std::uint8_t> bytes)
{
    // The length test must come first, since `std::equal` reads eight bytes from `bytes` whatever
    // its size.
    if (bytes.size() >= png_signature.size() &&
        std::equal(png_signature.begin(), png_signature.end(), bytes.begin())) {
        return "image/png";
    }
    return "image/jpeg";
}

std::string full_image_prompt(std::string_view prompt, std::string_view style_suffix,
                              bool transparent_background)
{
    // The period is added as is, with no blank after it, so a suffix that needs one must bring its
    // own.
    std::string out = fmt::format("{}.{}", prompt, style_suffix);
    if (transparent_background) {
        out += magenta_background_rule();
    }
    return out;
}

std::string image_request_body(std::string_view full_prompt,
                               std::optional<std::span<const std::uint8_t>> reference,
                               bool transparent_background)
{
    nlohmann::json parts = nlohmann::json::array();
    // The reference picture, when there is one, goes ahead of the text part.
    if (reference) {
        parts.push_back({{"inlineData",
                          {{"mimeType", reference_mime_type(*reference)},
                           {"data", base64_encode(*reference)}}}});
    }
    parts.push_back({{"text", full_prompt}});
    // Keying measures each pixel's distance from pure magenta, and lossy JPEG would shift those
    // colours, so PNG is asked for when the background is to be removed.
    const nlohmann::json output =
        transparent_background
            ? nlohmann::json{{"mimeType", "image/png"}}
            : nlohmann::json{{"mimeType", "image/jpeg"}, {"compressionQuality", 85}};
    nlohmann::json body = {
        {"contents", nlohmann::json::array({{{"role", "USER"}, {"parts", std::move(parts)}}})},
        {"generationConfig",
         {{"responseModalities", {"TEXT", "IMAGE"}},
          {"candidateCount", 1},
          {"imageConfig",
           {{"aspectRatio", "1:1"}, {"imageSize", "1K"}, {"imageOutputOptions", output}}}}},
        {"safetySettings", nlohmann::json::array({{{"method", "PROBABILITY"},
                                                   {"category", "HARM_CATEGORY_DANGEROUS_CONTENT"},
                                                   {"threshold", "BLOCK_MEDIUM_AND_ABOVE"}}})}};
    return tolerant_json_text(body);
}

std::expected<std::vector<std::uint8_t>, std::string>
generate_image_with_fallback(loop_context& ctx, const vertex_exchange& vertex,
                             model_stats_store& stats, const image_request& request)
{
    const auto models = models_or_default(request.models, default_image_models);
    const std::string prompt =
        full_image_prompt(request.prompt, request.style_suffix, request.transparent_background);
    // A view into `request`, not a copy; `request` must stay alive until the fallback loop
    // returns.
    std::optional<std::span<const std::uint8_t>> reference;
    if (request.reference_image) {
        reference = *request.reference_image;
    }

    // The attempts find the Base64 text; decoding and keying follow once.
    generation_kind<found_picture> kind;
    kind.for_model = [&](const std::string& model) {
        // The body is built once for each call of `for_model` and kept in the returned callable,
        // so repeated attempts send the same text. `model` is held by reference and must outlive
        // that callable.
        return [&vertex, &model,
                body = image_request_body(prompt, reference, request.transparent_background)]()
                   -> attempt_outcome<found_picture> {
            auto data = vertex.exchange_and_walk(model, body, first_inline_picture);
            if (!data) {
                return std::unexpected(attempt_failure{std::move(data.error())});
            }
            return found_picture{std::move(*data), {}};
        };
    };
    kind.after_success = [&](found_picture&& found) -> std::expected<found_picture, std::string> {
        auto bytes = base64_decode(found.base64);
        if (!bytes) {
            // A decoding or keying failure ends up as a message, like a failed exchange.
            return std::unexpected(fmt::format("Không giải mã được base64 ảnh: {}", bytes.error()));
        }
        if (request.transparent_background) {
            auto keyed = remove_magenta_background(*bytes);
            if (!keyed) {
                return std::unexpected(std::move(keyed.error()));
            }
            *bytes = std::move(*keyed);
        }
        // The Base64 text is dropped here; only the bytes travel on.
        return found_picture{{}, std::move(*bytes)};
    };
    kind.on_model_outcome = [&](const std::string& model, bool success) {
        record_model_outcome(ctx.app, stats, model, success);
    };
    auto result = run_model_fallback(ctx, request.label, models, request.options, kind);
    if (!result) {
        return std::unexpected(std::move(result.error().message));
    }
    return std::move(result->bytes);
}

} // namespace quillamo::ai
