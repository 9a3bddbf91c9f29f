#pragma once

// Narration: one speech model reads a text aloud as raw PCM. No fall-back
// over models and no statistics: the attempts of the one model only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quillamo::ai {

inline constexpr std::string_view speech_model = "gemini-2.5-flash-preview-tts";
inline constexpr std::string_view speech_voice = "Kore";
inline constexpr std::string_view speech_prompt_prefix =
    "Hãy đọc với tốc độ tự nhiên như người bình thường, phát âm rõ ràng, giọng ấm áp thân "
    "thiện, phù hợp cho bé 6 tuổi: ";
inline constexpr std::uint32_t default_speech_sample_rate = 24000;

// What one successful attempt yields: 16-bit little-endian mono PCM.
struct speech_clip {
    std::vector<std::uint8_t> pcm;
    std::uint32_t sample_rate = default_speech_sample_rate;
};

// The request for the prompt `speech_prompt_prefix + text`, members in byte order.
std::string speech_request_body(std::string_view text);

// The rate a "mimeType" names after its first "rate=" (up to a further
// "rate=" or the end, read as an unsigned 32-bit decimal with an optional
// "+"), else the default.
std::uint32_t sample_rate_from_mime_type(std::string_view mime_type);

// The first part that has "inlineData": its Base64 "data" decoded, its rate
// from "mimeType". Fails with "Không tìm thấy parts trong phản hồi: {}",
// "Không tìm thấy audio (inlineData) trong phản hồi: {}", "inlineData thiếu
// trường data" or "Không giải mã được base64 audio: {}".
std::expected<speech_clip, std::string> speech_clip_from_answer(const nlohmann::json& answer);

} // namespace quillamo::ai
