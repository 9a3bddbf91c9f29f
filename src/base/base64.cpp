/*
 * Encodes bytes as Base64 text and decodes it back strictly. Both directions work through a 24-bit
 * number that holds three bytes or four 6-bit symbols. The decoder uses a reverse table built at
 * compile time from the standard alphabet, while the encoder can also write the URL one. Decoding
 * goes over the text twice: the first pass settles symbols and padding, and the second can then
 * index and shift without checking them again.
 */
#include "base/base64.hpp"

#include <array>

#include <fmt/format.h>

namespace quillamo {

namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view url_alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Symbol values end at 63, so this mark cannot be mistaken for one.
constexpr std::uint8_t invalid = 0xff;

// Indexed by the whole unsigned byte, so any char has an entry. "=" stays invalid here, which is
// why the decoder deals with it before the lookup.
constexpr std::array<std::uint8_t, 256> make_table()
{
    std::array<std::uint8_t, 256> table{};
    table.fill(invalid);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr auto decode_table = make_table();

// The symbol is given as its byte number, so a line break reads as 10 and the message stays
// printable.
std::string invalid_symbol(std::size_t offset, char c)
{
    return fmt::format("Invalid symbol {}, offset {}.", static_cast<unsigned char>(c), offset);
}

} // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes, base64_form form)
{
    const std::string_view symbols =
        form.alphabet == base64_alphabet::url ? url_alphabet : alphabet;
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. Unpadded text may
    // need fewer.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += symbols[(n >> 18) & 63];
        out += symbols[(n >> 12) & 63];
        out += symbols[(n >> 6) & 63];
        out += symbols[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes remain, placed at the top with zero bits below. "fo" gives 0x666f00,
        // whose first three symbols are 25, 38 and 60, "Zm8"; one "=" then fills the group.
        std::uint32_t n = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) {
            n |= std::uint32_t{bytes[i + 1]} << 8;
        }
        out += symbols[(n >> 18) & 63];
        out += symbols[(n >> 12) & 63];
        if (rest == 2) {
            out += symbols[(n >> 6) & 63];
        }
        if (form.padding) {
            out.append(3 - rest, '=');
        }
    }
    return out;
}

std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text)
{
    // Symbols first, so the description names the first bad character.
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // Padding may only close the text, at most two characters long.
            const std::size_t from_end = text.size() - i;
            // In "Zg=a" the "=" is two from the end but "a" follows it, so offset 2 is refused.
            if (from_end > 2 || (from_end == 2 && text[i + 1] != '=')) {
                return std::unexpected(invalid_symbol(i, c));
            }
            padding = from_end;
            break;
        }
        if (decode_table[static_cast<unsigned char>(c)] == invalid) {
            return std::unexpected(invalid_symbol(i, c));
        }
    }
    // A single symbol left over carries 6 bits, too few for a byte, so no padding could complete
    // it.
    if (text.size() % 4 == 1) {
        return std::unexpected(std::string("Invalid input length."));
    }
    // From here on the length is a multiple of four, so text[i + k] below stays in range. Empty
    // text passes and gives no bytes.
    if (text.size() % 4 != 0) {
        return std::unexpected(std::string("Invalid padding"));
    }

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t pad = last ? padding : 0;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // The shift happens for padding places too, so the data bits end up at the same height
            // in each group.
            n <<= 6;
            if (k < 4 - pad) {
                n |= decode_table[static_cast<unsigned char>(text[i + k])];
            }
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad == 2) {
            // In "Zh==" the "h" is 33, binary 100001. Its top two bits finish the byte 0x66 and
            // the rest leave 0x1000 here, so the text is refused. Otherwise several texts would
            // decode to the same bytes.
            if ((n & 0xffff) != 0) {
                return std::unexpected(fmt::format("Invalid last symbol {}, offset {}.",
                                                   static_cast<unsigned char>(text[i + 1]), i + 1));
            }
            break;
        }
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad == 1) {
            // Here the third symbol has two spare bits: "Zm9=" leaves 0x40 and is refused.
            if ((n & 0xff) != 0) {
                return std::unexpected(fmt::format("Invalid last symbol {}, offset {}.",
                                                   static_cast<unsigned char>(text[i + 2]), i + 2));
            }
            break;
        }
        out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

} // namespace quillamo
