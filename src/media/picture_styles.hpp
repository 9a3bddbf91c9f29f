#pragma once

// The style suffixes of the picture commands, joined to the author's prompt
// after a full stop: texts authors edit, embedded at build time from
// picture_styles/ (see quillamo_embed_texts in cmake/). Each begins with one
// space.

#include <string_view>

namespace quillamo::media {

// Lesson item pictures: counting flash cards for grade 1.
std::string_view lesson_image_style();

// Shop outfits: the mascot of the reference picture, dressed.
std::string_view shop_look_style();

// Shop backgrounds: a scene without characters, filling the frame.
std::string_view shop_background_style();

// Shop pets: a companion in the reference picture's style.
std::string_view shop_pet_style();

// Story pages: one character throughout, drawn from page 0.
std::string_view story_image_style();

// Encouragement pictures: the mascot cheering.
std::string_view encouragement_image_style();

// The mascot itself, the reference of the shop and encouragement pictures.
std::string_view mascot_image_style();

} // namespace quillamo::media
