// The strict RFC 4648 Base64 decoder and its encoder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/base64.hpp"

namespace quillamo {
namespace {

// Copies the characters without a terminating zero, so "" becomes an empty vector.
std::vector<std::uint8_t> bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST(Base64, Rfc4648Vectors)
{
    // Lengths 0 to 6 reach each remainder of a division by three, and so padding of none, one and
    // two characters, after no full group as well as after one.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(base64_encode(bytes(plain)), encoded);
        const auto decoded = base64_decode(encoded);
        // Ends the test on a failure, because the next line dereferences the result.
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, bytes(plain));
    }
}

TEST(Base64, EveryByteRoundTrips)
{
    std::vector<std::uint8_t> all;
    // The counter is an int because a std::uint8_t would wrap to 0 before reaching 256.
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<std::uint8_t>(i));
    }
    // Lengths run 0, 37, 74 and on to 222. As 37 leaves 1 when divided by 3, successive lengths
    // take turns at ending in a full group, one spare byte and two.
    for (std::size_t n = 0; n <= all.size(); n += 37) {
        std::vector<std::uint8_t> part(all.begin(), all.begin() + static_cast<long>(n));
        EXPECT_EQ(base64_decode(base64_encode(part)).value(), part);
    }
    // The symbols 62, 63, 62, 63 are the bits 111110 111111 111110 111111, regrouped as fb ff bf.
    // This covers the two symbols in which the alphabets differ.
    EXPECT_EQ(base64_decode("+/+/").value(), (std::vector<std::uint8_t>{0xfb, 0xff, 0xbf}));
}

TEST(Base64, RefusesWhatIsNotCanonical)
{
    // The exact message is compared, which also fixes the order of the checks. "Zg===" has five
    // characters, yet it is reported for the "=" at offset 2 and not for its length, since symbols
    // are examined first.
    const std::pair<const char*, const char*> refused[] = {
        {"Zg", "Invalid padding"}, // padding missing
        {"Zm8", "Invalid padding"},
        {"Z", "Invalid input length."},
        {"Zm9v\nYmFy", "Invalid symbol 10, offset 4."}, // line break
        {"Zm9v YmFy", "Invalid symbol 32, offset 4."},  // space
        {"data:image/png;base64,Zm9v", "Invalid symbol 58, offset 4."},
        {"Zm9v-_", "Invalid symbol 45, offset 4."}, // URL-safe alphabet
        {"Zg=a", "Invalid symbol 61, offset 2."},   // "=" inside
        {"Z===", "Invalid symbol 61, offset 1."},
        {"====", "Invalid symbol 61, offset 0."},
        {"Zg==Zm9v", "Invalid symbol 61, offset 2."},   // padding not at the end
        {"Zh==", "Invalid last symbol 104, offset 1."}, // trailing bits set
        {"Zm9=", "Invalid last symbol 57, offset 2."},
        {"Zg===", "Invalid symbol 61, offset 2."},
    };
    for (const auto& [text, reason] : refused) {
        const auto decoded = base64_decode(text);
        ASSERT_FALSE(decoded.has_value()) << text;
        EXPECT_EQ(decoded.error(), reason) << text;
    }
}

} // namespace
} // namespace quillamo
