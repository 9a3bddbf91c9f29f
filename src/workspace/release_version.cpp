/*
 * Finds the application version in a file's text, rewrites it in place and computes the next patch
 * number, without parsing the file as JSON. Reading and replacing share one search, so the
 * characters returned by the first are exactly those the second overwrites. Bumping and checking
 * work on the bare version string and share one number reader, but bumping accepts surrounding
 * whitespace and a leading "+" that the check refuses.
 */
#include "workspace/release_version.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "base/unicode.hpp"

namespace quillamo::workspace {

namespace {

// The colon belongs to the key, so an entry with a space before its colon is not found.
constexpr std::string_view version_key = "\"version\":";

// Where the quoted value of the first version entry begins and ends: the
// offsets of its opening and closing double quotes.
struct quoted_value {
    std::size_t open;
    std::size_t close;
};

// In {"version":"1"} the key starts at offset 1 and is 10 characters long, so the search resumes
// at 11; open is 11 and close is 13.
std::expected<quoted_value, std::string> find_version_value(std::string_view text)
{
    const auto key = text.find(version_key);
    if (key == std::string_view::npos) {
        return std::unexpected(std::string("Không tìm thấy trường \"version\""));
    }
    const auto open = text.find('"', key + version_key.size());
    // A missing opening quote is passed on as npos. Searching from npos + 1 would wrap to offset 0
    // and find the quote of some earlier name.
    const auto close = open == std::string_view::npos ? open : text.find('"', open + 1);
    if (close == std::string_view::npos) {
        return std::unexpected(std::string("Định dạng \"version\" không hợp lệ"));
    }
    return quoted_value{open, close};
}

// An unsigned 32-bit decimal: digits only, an optional "+" in front.
std::optional<std::uint32_t> read_u32(std::string_view part)
{
    // One "+" is dropped by hand because from_chars does not accept it; a second one, or a "-",
    // then fails the parse.
    if (part.starts_with('+')) {
        part.remove_prefix(1);
    }
    std::uint32_t value = 0;
    const auto* end = part.data() + part.size();
    const auto [stop, error] = std::from_chars(part.data(), end, value);
    // The stop test refuses trailing characters such as the ".4" in "3.4", and the error test
    // covers values above 4294967295.
    if (part.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

// An unsigned 32-bit decimal of digits alone.
bool is_plain_u32(std::string_view part)
{
    return !part.empty() && !part.starts_with('+') && read_u32(part).has_value();
}

} // namespace

std::expected<std::string, std::string> read_version_field(std::string_view text)
{
    const auto value = find_version_value(text);
    if (!value) {
        return std::unexpected(value.error());
    }
    return std::string(text.substr(value->open + 1, value->close - value->open - 1));
}

std::expected<std::string, std::string> replace_version_field(std::string_view text,
                                                              std::string_view version)
{
    const auto value = find_version_value(text);
    if (!value) {
        return std::unexpected(value.error());
    }
    // Both quotes are kept: the prefix ends with the opening one and the suffix starts at the
    // closing one. The new version goes between them unescaped.
    std::string out(text.substr(0, value->open + 1));
    out += version;
    out += text.substr(value->close);
    return out;
}

std::expected<std::string, std::string> bump_patch_version(std::string_view version)
{
    // At most three parts: major, minor and the whole rest as the patch.
    std::string_view parts[3];
    std::size_t count = 0;
    std::string_view rest = trim_unicode_whitespace(version);
    for (auto dot = rest.find('.'); count < 2 && dot != std::string_view::npos;
         dot = rest.find('.')) {
        parts[count++] = rest.substr(0, dot);
        rest = rest.substr(dot + 1);
    }
    parts[count++] = rest;

    // Each part is read before the next one is looked for.
    static constexpr std::string_view names[] = {"major", "minor", "patch"};
    std::uint32_t numbers[3] = {};
    // The leftmost problem is reported: "x" fails on major before the missing minor is noticed.
    for (std::size_t i = 0; i < 3; ++i) {
        if (i >= count) {
            return std::unexpected(fmt::format("thiếu {}", names[i]));
        }
        const auto number = read_u32(parts[i]);
        if (!number) {
            return std::unexpected(fmt::format("{} không phải số", names[i]));
        }
        numbers[i] = *number;
    }
    // Checked before adding, since an unsigned maximum plus one would wrap to 0.
    if (numbers[2] == std::numeric_limits<std::uint32_t>::max()) {
        return std::unexpected(fmt::format("patch {} không tăng thêm được", numbers[2]));
    }
    return fmt::format("{}.{}.{}", numbers[0], numbers[1], numbers[2] + 1);
}

bool is_release_version(std::string_view version)
{
    // For "0.1.7" the dots are at 1 and 3, so the middle part is one character from offset 2. A
    // third dot lands in the last part and fails there.
    const auto first = version.find('.');
    const auto second = first == std::string_view::npos ? first : version.find('.', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    return is_plain_u32(version.substr(0, first)) &&
           is_plain_u32(version.substr(first + 1, second - first - 1)) &&
           is_plain_u32(version.substr(second + 1));
}

} // namespace quillamo::workspace
