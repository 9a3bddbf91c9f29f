#include "ai/speech.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "ai/answer_walk.hpp"
#include "ai/text_generation.hpp"
#include "base/base64.hpp"
#include "base/json_text.hpp"
#include "base/quoted_text.hpp"

namespace quillamo::ai {

namespace {

constexpr std::string_view rate_marker = "rate=";

// An unsigned 32-bit decimal: an optional "+", then digits only.
std::optional<std::uint32_t> read_u32(std::string_view text)
{
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string speech_request_body(std::string_view text)
{
    const nlohmann::json config = {
        {"responseModalities", {"AUDIO"}},
        {"speechConfig",
         {{"voiceConfig", {{"prebuiltVoiceConfig", {{"voiceName", speech_voice}}}}}}}};
    return text_request_body(fmt::format("{}{}", speech_prompt_prefix, text), config);
}

std::uint32_t sample_rate_from_mime_type(std::string_view mime_type)
{
    const auto at = mime_type.find(rate_marker);
    if (at == std::string_view::npos) {
        return default_speech_sample_rate;
    }
    auto piece = mime_type.substr(at + rate_marker.size());
    piece = piece.substr(0, piece.find(rate_marker));
    return read_u32(piece).value_or(default_speech_sample_rate);
}

std::expected<speech_clip, std::string> speech_clip_from_answer(const nlohmann::json& answer)
{
    auto parts = answer_parts(answer);
    if (!parts) {
        return std::unexpected(std::move(parts.error()));
    }
    const auto part = std::ranges::find_if(
        **parts, [](const nlohmann::json& p) { return p.is_object() && p.contains("inlineData"); });
    if (part == (*parts)->end()) {
        return std::unexpected(fmt::format("Không tìm thấy audio (inlineData) trong phản hồi: {}",
                                           quoted_text(tolerant_json_text(answer))));
    }
    const auto& inline_data = (*part)["inlineData"];
    const auto data = inline_data.is_object() ? inline_data.find("data") : inline_data.end();
    if (data == inline_data.end() || !data->is_string()) {
        return std::unexpected(std::string("inlineData thiếu trường data"));
    }
    auto pcm = base64_decode(data->get_ref<const std::string&>());
    if (!pcm) {
        return std::unexpected(fmt::format("Không giải mã được base64 audio: {}", pcm.error()));
    }
    speech_clip clip{std::move(*pcm)};
    if (const auto mime = inline_data.find("mimeType");
        mime != inline_data.end() && mime->is_string()) {
        clip.sample_rate = sample_rate_from_mime_type(mime->get_ref<const std::string&>());
    }
    return clip;
}

} // namespace quillamo::ai
