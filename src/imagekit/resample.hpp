#pragma once

// Separable Lanczos-3 (three-lobe) resampling of our own: libvips's
// Lanczos kernel only reduces, and pictures are enlarged as often.

#include "imagekit/image.hpp"

namespace quillamo::imagekit {

struct window {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The part `part` of `source` scaled to scaled_width x scaled_height (pixel
// centres aligned, edges repeated, samples rounded and clamped). Only the
// pixels of the part are computed.
pixel_image lanczos3_scale(const pixel_image& source, int scaled_width, int scaled_height,
                           window part);

// The smallest size that covers width x height keeping the proportions of
// `source` (each side rounded, at least 1), then its centred width x height part.
pixel_image cover_crop(const pixel_image& source, int width, int height);

} // namespace quillamo::imagekit
