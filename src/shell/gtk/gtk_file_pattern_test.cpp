/*
 * Checks the pattern's exact text, then what it matches when fnmatch reads it, so that both the
 * spelling and its effect are pinned.
 */
#include "shell/gtk/gtk_file_pattern.hpp"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <string>

namespace quillamo::shell::gtk {
namespace {

// GTK 3 matches filter patterns with fnmatch semantics.
bool matches(const std::string& pattern, const char* name)
{
    // No flags are set, so case must be ignored by the pattern itself.
    return fnmatch(pattern.c_str(), name, 0) == 0;
}

TEST(CaseInsensitivePattern, BuildsOneBracketPerLetter)
{
    EXPECT_EQ(case_insensitive_pattern("jpg"), "*.[jJ][pP][gG]");
    EXPECT_EQ(case_insensitive_pattern("JPEG"), "*.[jJ][pP][eE][gG]");
    EXPECT_EQ(case_insensitive_pattern("mp3"), "*.[mM][pP]3");
    // Inside brackets the star matches only a star, not a run of characters.
    EXPECT_EQ(case_insensitive_pattern("a*"), "*.[aA][*]");
}

TEST(CaseInsensitivePattern, MatchesTheExtensionInAnyCase)
{
    struct row {
        const char* extension;
        const char* name;
        bool shown;
    };
    // The false rows catch a pattern that is too loose: "jpeg" must not match ".jpg".
    for (const row& r : {
             row{"jpg", "IMG_0001.JPG", true},
             row{"jpg", "holiday.jpg", true},
             row{"jpg", "mixed.JpG", true},
             row{"png", "IMG_0001.JPG", false},
             row{"jpeg", "photo.jpg", false},
             row{"webp", "sticker.WEBP", true},
         }) {
        EXPECT_EQ(matches(case_insensitive_pattern(r.extension), r.name), r.shown)
            << r.extension << " " << r.name;
    }
}

} // namespace
} // namespace quillamo::shell::gtk
