/*
 * Runs the validator and the lossy converter over the same kinds of bad input: stray bytes,
 * overlong forms, surrogates and characters cut short.
 */
#include <gtest/gtest.h>

#include "base/utf8.hpp"

namespace quillamo {
namespace {

TEST(Utf8, WellFormedOnly)
{
    EXPECT_TRUE(is_valid_utf8(""));
    EXPECT_TRUE(is_valid_utf8("ascii"));
    EXPECT_TRUE(is_valid_utf8("Tiếng Việt — 😀"));
    EXPECT_TRUE(is_valid_utf8("\xF4\x8F\xBF\xBF")); // U+10FFFF
    const char* refused[] = {
        "\xff",         "\x80",         "\xC0\xAF",         // lone, continuation, overlong
        "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", // overlong, surrogate, past U+10FFFF
        "\xE1\x80",     "a\xC3",        "\xF0\x9F\x98",     // cut short
    };
    // Rows go in as C strings, so each ends at its first NUL byte and none can test an embedded
    // one.
    for (const char* text : refused) {
        EXPECT_FALSE(is_valid_utf8(text)) << text;
    }
}

// Bytes that begin a possible character count as one part, so F0 9F 98 gives one U+FFFD. A0 cannot
// follow ED, so ED A0 80 gives three.
TEST(Utf8, LossyReplacesEachMaximalIllFormedPart)
{
    struct row {
        const char* in;
        const char* out;
    };
    for (const auto& r : std::initializer_list<row>{
             {"Tiếng Việt", "Tiếng Việt"},
             {"a\xff!", "a\uFFFD!"},
             {"\xF0\x9F\x98", "\uFFFD"},             // one cut-short character
             {"\xC0\xAF", "\uFFFD\uFFFD"},           // overlong: each byte
             {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"}, // surrogate: each byte
             {"\xE1\x80z", "\uFFFDz"},
             {"<Code>\x80</Code>", "<Code>\uFFFD</Code>"},
         }) {
        EXPECT_EQ(to_utf8_lossy(r.in), r.out) << r.in;
    }
}

} // namespace
} // namespace quillamo
