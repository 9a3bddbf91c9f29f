// The version inside the version files: finding, replacing and bumping it.

#include <gtest/gtest.h>

#include <string>

#include "workspace/release_version.hpp"

namespace quillamo::workspace {
namespace {

// One row of the tables below, used by the bump, read and replace tests alike.
struct text_case {
    std::string input;
    std::string want; // the answer, or the message
    // Chooses the side of the result that is compared with want: the value when true, the error
    // message when false.
    bool ok;
};

// The rows cover what is normalised (whitespace, leading zeros, "+"), which part is blamed first,
// and both sides of the 32-bit limit. 4294967294 can still be bumped, 4294967295 parses but has no
// successor, and 4294967296 does not parse at all. The last row shows that the message prints the
// number read, not its original spelling.
TEST(ReleaseVersion, BumpPatchVersion)
{
    for (const auto& [input, want, ok] : std::initializer_list<text_case>{
             {"1.0.9", "1.0.10", true},
             {"  1.2.3\n", "1.2.4", true},
             {"1.02.3", "1.2.4", true},
             {"+1.+2.+3", "1.2.4", true},
             {"1.2.4294967294", "1.2.4294967295", true},
             {"1.2", "thiếu patch", false},
             {"1", "thiếu minor", false},
             {"x", "major không phải số", false},
             {"1.x", "minor không phải số", false},
             {"1.2.", "patch không phải số", false},
             {"1.2.3.4", "patch không phải số", false},
             {"a.b.c", "major không phải số", false},
             {"", "major không phải số", false},
             {"1.-2.3", "minor không phải số", false},
             {"4294967296.0.0", "major không phải số", false},
             {"1.2.4294967296", "patch không phải số", false},
             {"1.2.4294967295", "patch 4294967295 không tăng thêm được", false},
             {"1.2.+04294967295", "patch 4294967295 không tăng thêm được", false},
         }) {
        const auto bumped = bump_patch_version(input);
        // This must be fatal: going on with the wrong outcome would read a value or an error that
        // the result does not hold. It ends the whole test, so later rows are not run.
        ASSERT_EQ(bumped.has_value(), ok) << input;
        EXPECT_EQ(ok ? *bumped : bumped.error(), want) << input;
    }
}

// What the version files hold: digits alone, where the bump is more lenient.
TEST(ReleaseVersion, IsReleaseVersion)
{
    // The maximum is accepted in any part, as nothing is added here.
    for (const auto* good : {"0.1.7", "1.02.3", "4294967295.0.4294967295"}) {
        EXPECT_TRUE(is_release_version(good)) << good;
    }
    // " 1.2.3", "1.2.3\n" and "+1.2.3" would all pass the bump. The last entry holds a quote,
    // which would end the value early if it were written into a version file.
    for (const auto* bad : {"", "1.2", "1.2.3.4", " 1.2.3", "1.2.3\n", "+1.2.3", "1..3", "1.2.x",
                            "1.2.4294967296", "0.1.7\"; x"}) {
        EXPECT_FALSE(is_release_version(bad)) << bad;
    }
}

TEST(ReleaseVersion, ReadVersionField)
{
    for (const auto& [input, want, ok] : std::initializer_list<text_case>{
             {R"({"name": "q", "version": "0.1.7"})", "0.1.7", true},
             {R"({"version" : "0.1.7"})", "Không tìm thấy trường \"version\"", false},
             {R"({"version": 3, "name": "q"})", "name", true},
             {R"({"version":"a\"b"})", "a\\", true},
             {R"({"version": 3})", "Định dạng \"version\" không hợp lệ", false},
             {R"({"version": ")", "Định dạng \"version\" không hợp lệ", false},
             {R"({"version":"1.0.0","version":"2.0.0"})", "1.0.0", true},
         }) {
        const auto read = read_version_field(input);
        ASSERT_EQ(read.has_value(), ok) << input;
        EXPECT_EQ(ok ? *read : read.error(), want) << input;
    }
    // "3" then "name": the bump then refuses it.
    EXPECT_EQ(bump_patch_version(*read_version_field(R"({"version": 3, "name": "q"})")).error(),
              "major không phải số");
}

// The first row has CRLF line ends, extra spaces and a nested version, all of which must survive
// unchanged. An empty value has its quotes side by side and is simply filled, and the key is
// matched with its exact case.
TEST(ReleaseVersion, ReplaceVersionField)
{
    for (const auto& [input, want, ok] : std::initializer_list<text_case>{
             {"{\r\n  \"version\":   \"0.1.7\",\r\n  \"dep\": {\"version\": \"9.9.9\"}\r\n}\r\n",
              "{\r\n  \"version\":   \"0.1.8\",\r\n  \"dep\": {\"version\": \"9.9.9\"}\r\n}\r\n",
              true},
             {R"({"version":""})", R"({"version":"0.1.8"})", true},
             {R"({"Version": "1"})", "Không tìm thấy trường \"version\"", false},
             {R"({"version": 0)", "Định dạng \"version\" không hợp lệ", false},
         }) {
        const auto replaced = replace_version_field(input, "0.1.8");
        ASSERT_EQ(replaced.has_value(), ok) << input;
        EXPECT_EQ(ok ? *replaced : replaced.error(), want) << input;
    }
}

} // namespace
} // namespace quillamo::workspace
