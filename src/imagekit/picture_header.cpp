/*
 * Walks an encoded PNG or JPEG from its signature to its end marker without decoding pixels, and
 * returns the format and size or the first problem met. check_picture chooses the walk by
 * signature and passes it a reader by value, so the walk advances its own cursor over bytes it
 * does not own. Both walks send a size through within_caps as soon as they read it, so an
 * oversized picture is refused before the rest is scanned.
 */
#include "imagekit/picture_header.hpp"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include <fmt/format.h>

namespace quillamo::imagekit {

namespace {

// A cursor over borrowed bytes. Reads and skips are not checked against the end, and left() would
// wrap if the cursor passed it, so callers compare with left() first.
class reader {
public:
    explicit reader(std::span<const std::byte> bytes) : m_bytes(bytes) {}
    std::size_t left() const { return m_bytes.size() - m_at; }
    std::size_t at() const { return m_at; }
    std::uint8_t byte(std::size_t offset = 0) const
    {
        return static_cast<std::uint8_t>(m_bytes[m_at + offset]);
    }
    // Reads big-endian, so bytes 01 02 give 258. `size` may be at most 4.
    std::uint32_t be(std::size_t offset, int size) const
    {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            value = (value << 8) | byte(offset + static_cast<std::size_t>(i));
        }
        return value;
    }
    const std::byte* here() const { return m_bytes.data() + m_at; }
    void skip(std::size_t n) { m_at += n; }

private:
    std::span<const std::byte> m_bytes;
    std::size_t m_at = 0;
};

std::expected<picture_header, std::string> within_caps(picture_header header)
{
    if (header.width <= 0 || header.height <= 0) {
        return std::unexpected(std::string("the picture has no pixels"));
    }
    // One factor is widened first, so the product is computed in 64 bits.
    if (header.width > max_side || header.height > max_side ||
        static_cast<std::int64_t>(header.width) * header.height > max_pixels) {
        return std::unexpected(fmt::format("the picture is {} x {} pixels; at most {} a side and "
                                           "{} pixels are read",
                                           header.width, header.height, max_side, max_pixels));
    }
    return header;
}

std::expected<picture_header, std::string> check_png(reader in)
{
    in.skip(8);
    picture_header header{image_format::png, 0, 0};
    for (bool first = true;; first = false) {
        if (in.left() < 12) {
            return std::unexpected(std::string("truncated PNG data"));
        }
        const std::uint32_t length = in.be(0, 4);
        // At least 12 bytes (length, type and checksum) are known to remain, so the subtraction
        // cannot wrap.
        if (length > 0x7fffffffU || in.left() - 12 < length) {
            return std::unexpected(std::string("truncated PNG data"));
        }
        const std::uint32_t type = in.be(4, 4);
        // The checksum covers type and data but not the length field, hence the 4 in both
        // arguments.
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(in.here() + 4), length + 4);
        if (crc != in.be(8 + length, 4)) {
            return std::unexpected(std::string("a PNG chunk fails its checksum"));
        }
        constexpr std::uint32_t ihdr = 0x49484452;
        constexpr std::uint32_t iend = 0x49454e44;
        if (first) {
            if (type != ihdr || length != 13) {
                return std::unexpected(std::string("a PNG must begin with its IHDR chunk"));
            }
            const std::uint32_t width = in.be(8, 4);
            const std::uint32_t height = in.be(12, 4);
            // A value that does not fit an int becomes -1, which within_caps refuses as having no
            // pixels.
            header.width = width > 0x7fffffffU ? -1 : static_cast<int>(width);
            header.height = height > 0x7fffffffU ? -1 : static_cast<int>(height);
            if (auto capped = within_caps(header); !capped) {
                return capped;
            }
        }
        in.skip(12 + length);
        // Success is possible only here; bytes after IEND are not examined.
        if (type == iend) {
            return header;
        }
    }
}

// C4, C8 and CC fall inside the range but do not start a frame: they are Huffman tables, a
// reserved code and arithmetic coding conditioning.
bool is_frame_marker(std::uint8_t marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::expected<picture_header, std::string> check_jpeg(reader in)
{
    const auto truncated = [] { return std::unexpected(std::string("truncated JPEG data")); };
    in.skip(2);
    std::optional<picture_header> header;
    for (;;) {
        if (in.left() < 2) {
            return truncated();
        }
        if (in.byte() != 0xff) {
            return std::unexpected(std::string("malformed JPEG marker"));
        }
        const std::uint8_t marker = in.byte(1);
        if (marker == 0xff) {
            // Moves one byte only, since the second FF may itself begin the marker.
            in.skip(1); // fill byte
            continue;
        }
        in.skip(2);
        if (marker == 0xd9) {
            if (!header) {
                return std::unexpected(std::string("a JPEG without a frame header"));
            }
            return *header;
        }
        if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            continue; // no length
        }
        if (in.left() < 2) {
            return truncated();
        }
        // The length counts its own two bytes, so less than 2 is impossible.
        const std::uint32_t length = in.be(0, 2);
        if (length < 2 || in.left() < length) {
            return truncated();
        }
        if (is_frame_marker(marker)) {
            // Seven bytes hold the length, precision, height at 3 and width at 5.
            if (length < 7) {
                return std::unexpected(std::string("malformed JPEG frame header"));
            }
            auto capped = within_caps(
                {image_format::jpeg, static_cast<int>(in.be(5, 2)), static_cast<int>(in.be(3, 2))});
            if (!capped) {
                return capped;
            }
            header = *capped;
        }
        in.skip(length);
        if (marker != 0xda) {
            continue;
        }
        // Entropy-coded data runs to the next marker that is not a stuffed
        // zero or a restart marker.
        for (;;) {
            const auto* ff = static_cast<const std::byte*>(std::memchr(in.here(), 0xff, in.left()));
            // The byte after FF must exist too, because it decides whether the data goes on.
            if (ff == nullptr || static_cast<std::size_t>(ff - in.here()) + 2 > in.left()) {
                return truncated();
            }
            in.skip(static_cast<std::size_t>(ff - in.here()));
            const std::uint8_t next = in.byte(1);
            if (next != 0x00 && !(next >= 0xd0 && next <= 0xd7)) {
                // The cursor stays on the FF, so the outer loop reads this marker next; a
                // progressive picture may continue with further scans.
                break;
            }
            in.skip(2);
        }
    }
}

} // namespace

std::expected<picture_header, std::string> check_picture(std::span<const std::byte> bytes)
{
    const auto format = sniff_format(bytes);
    if (!format) {
        return std::unexpected(std::string("not a PNG or JPEG picture"));
    }
    return *format == image_format::png ? check_png(reader(bytes)) : check_jpeg(reader(bytes));
}

} // namespace quillamo::imagekit
