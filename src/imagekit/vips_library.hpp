#pragma once
// libvips, loaded by name at first use. Linked, the library and the dozens of
// decoder libraries it needs would load with the program and hold back the
// window's first frame; only picture commands need it.

#include <expected>
#include <string>

#include <vips/vips.h>

namespace quillamo::imagekit {

// The functions the image kit calls, each under its name without "vips_".
#define QUILLAMO_VIPS_FUNCTIONS(X)                                                                 \
    X(init)                                                                                        \
    X(version)                                                                                     \
    X(error_buffer_copy)                                                                           \
    X(pngload_buffer)                                                                              \
    X(jpegload_buffer)                                                                             \
    X(pngsave_buffer)                                                                              \
    X(jpegsave_buffer)                                                                             \
    X(image_new_from_memory)                                                                       \
    X(image_get_width)                                                                             \
    X(image_get_height)                                                                            \
    X(image_get_bands)                                                                             \
    X(image_get_format)                                                                            \
    X(image_get_interpretation)                                                                    \
    X(image_hasalpha)                                                                              \
    X(format_sizeof_unsafe)                                                                        \
    X(extract_band)                                                                                \
    X(colourspace)                                                                                 \
    X(cast_uchar)                                                                                  \
    X(bandjoin_const1)                                                                             \
    X(region_new)                                                                                  \
    X(region_prepare)                                                                              \
    X(shutdown)

struct vips_library {
#define QUILLAMO_VIPS_POINTER(name) decltype(&::vips_##name) name = nullptr;
    QUILLAMO_VIPS_FUNCTIONS(QUILLAMO_VIPS_POINTER)
#undef QUILLAMO_VIPS_POINTER
};

/** The library, loaded and started once per run; or why it cannot be. */
std::expected<const vips_library*, std::string> load_vips();

} // namespace quillamo::imagekit
