/*
 * Turns a text into an Ogg Opus file in stages: check the lesson id, open the service, request
 * speech with retries, encode the samples, write the file. A stage that fails returns its message
 * at once and the later ones do not run, so nothing is written unless a complete stream has been
 * encoded.
 */
#include "media/audio_asset.hpp"

#include <fmt/format.h>

#include "ai/speech.hpp"
#include "media/ogg_opus.hpp"
#include "workspace/paths.hpp"

namespace quillamo::media {

saved_path generate_audio_asset(const media_context& media, std::string_view lesson_id,
                                std::uint32_t step_index, std::uint32_t item_index,
                                std::string_view text, std::optional<std::uint32_t> max_retries,
                                std::optional<std::uint64_t> retry_delay_ms)
{
    if (auto plain = workspace::check_plain_name(lesson_id); !plain) {
        return std::unexpected(std::move(plain.error()));
    }
    auto vertex = ai::open_vertex(media.app, media.service);
    if (!vertex) {
        return std::unexpected(std::move(vertex.error().message));
    }
    const std::string label = fmt::format("Âm [{} · bước {} · câu {}] {}", lesson_id, step_index,
                                          item_index, quoted_excerpt(text));
    const std::string body = ai::speech_request_body(text);
    ai::loop_context ctx{media.app, media.sleep};
    auto clip = ai::generate_content_with_retry<ai::speech_clip>(
        ctx, label, ai::derive_attempt_options(max_retries, retry_delay_ms),
        [&]() -> ai::attempt_outcome<ai::speech_clip> {
            auto answer = vertex->exchange(ai::speech_model, body);
            if (!answer) {
                return std::unexpected(ai::attempt_failure{std::move(answer.error())});
            }
            // Reading the clip is part of the attempt, so an answer without usable audio is
            // retried like a failed exchange.
            auto found = ai::speech_clip_from_answer(*answer);
            if (!found) {
                return std::unexpected(ai::attempt_failure{std::move(found.error())});
            }
            return std::move(*found);
        });
    if (!clip) {
        return std::unexpected(std::move(clip.error().message));
    }
    // Encoding comes after the retry loop: a sample rate the encoder refuses, such as 22050 Hz,
    // ends the command without another request.
    auto stream = encode_pcm_to_ogg_opus(clip->pcm, clip->sample_rate);
    if (!stream) {
        return std::unexpected(std::move(stream.error()));
    }
    return write_media_file(media.paths.lesson_audio_path(lesson_id, step_index, item_index),
                            std::as_bytes(std::span(*stream)));
}

} // namespace quillamo::media
