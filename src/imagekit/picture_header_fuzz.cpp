// libFuzzer target: the whole-file header walk that runs before libvips sees
// a picture. Properties: an accepted picture has the signature of its format
// and a size within the caps; a refusal says what is wrong.

#include "fuzz_input.hpp"
#include "imagekit/picture_header.hpp"

#include <cstddef>
#include <cstdint>

using quillamo::fuzz::check;
using namespace quillamo::imagekit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto header = check_picture(std::as_bytes(std::span(data, size)));
    if (!header) {
        check(!header.error().empty());
        return 0;
    }
    const auto text = quillamo::fuzz::text_of(data, size);
    check(header->format == image_format::png ? text.starts_with("\x89PNG\r\n\x1a\n")
                                              : text.starts_with("\xFF\xD8"));
    check(header->width >= 1 && header->width <= max_side && header->height >= 1 &&
          header->height <= max_side && std::int64_t{header->width} * header->height <= max_pixels);
    return 0;
}
