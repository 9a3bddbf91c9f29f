#pragma once

// The picture commands: a lesson item's picture, a shop item, a story page,
// an encouragement picture and the mascot. Each checks the names it is given
// before anything else (a refused name reads no file and sends no request),
// opens the service, reads its reference picture, has the image models draw,
// post-processes in memory and writes one file at the very end, answering its
// path. Bytes that are not a whole PNG or JPEG are refused with
// "File không phải ảnh hợp lệ: {}". A failed command writes nothing.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ai/generation_options.hpp"
#include "media/media_frame.hpp"

namespace quillamo::media {

// assets/images/{lessonId}/{step}-{item}[-{pair}].jpg, the picture as delivered.
saved_path generate_image_asset(const media_context& media, std::string_view lesson_id,
                                std::uint32_t step_index, std::uint32_t item_index,
                                std::string_view prompt, std::optional<std::uint32_t> pair_index,
                                const ai::generation_options& args);

// assets/shop/{itemId}.png ("look", "pet": keyed, drawn from the mascot) or
// .jpg ("background"). Any other category: "Category cửa hàng không hợp lệ: {}".
saved_path generate_shop_image(const media_context& media, std::string_view item_id,
                               std::string_view category, std::string_view prompt,
                               const ai::generation_options& args);

// The page's picture at step {page}, item 0 of the lesson {storyAssetId}, as a
// 640 x 640 JPEG; pages after 0 are drawn from page 0's picture.
saved_path generate_story_image(const media_context& media, std::string_view story_asset_id,
                                std::uint32_t page_index, std::string_view prompt,
                                const ai::generation_options& args);

// assets/encouragement/{milliseconds since 1970}.jpg, drawn from the mascot;
// never replaces an earlier picture.
saved_path generate_encouragement_image(const media_context& media, std::string_view prompt,
                                        const ai::generation_options& args);

// assets/mascot/mascot.png, keyed to a transparent background.
saved_path generate_mascot_image(const media_context& media, std::string_view prompt,
                                 const ai::generation_options& args);

} // namespace quillamo::media
