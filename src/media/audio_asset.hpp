#pragma once

// The narration command: the speech model reads an item's text aloud; its raw
// PCM is encoded as Ogg Opus and written at the item's audio path.

#include <cstdint>
#include <optional>
#include <string_view>

#include "media/media_frame.hpp"

namespace quillamo::media {

// The command: assets/audio/{lessonId}/{step}-{item}.opus.
saved_path generate_audio_asset(const media_context& media, std::string_view lesson_id,
                                std::uint32_t step_index, std::uint32_t item_index,
                                std::string_view text, std::optional<std::uint32_t> max_retries,
                                std::optional<std::uint64_t> retry_delay_ms);

} // namespace quillamo::media
