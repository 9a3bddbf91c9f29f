// Workspace paths, plain names and the application-data paths.

#include <gtest/gtest.h>

#include <fstream>

#include "bridge/testing/test_app_handle.hpp"
#include "workspace/paths.hpp"

namespace quillamo::workspace {
namespace {

namespace fs = std::filesystem;
using testing::temp_folder;
using testing::test_app_handle;

// Three spellings of one folder must give equal results: plain, with a trailing separator, and
// with a "." component in the middle. The trailing separator is the case that would shift the root
// down by one level.
TEST(WorkspacePaths, RootIsTheParentOfTheAppFolder)
{
    for (const char* app : {"/w/studio/quillamo", "/w/studio/quillamo/", "/w/studio/./quillamo"}) {
        const workspace_paths paths{app};
        EXPECT_EQ(paths.app_dir(), "/w/studio/quillamo") << app;
        EXPECT_EQ(paths.project_root(), "/w/studio") << app;
        EXPECT_EQ(paths.content_dir(), "/w/studio/content") << app;
    }
}

TEST(WorkspacePaths, Builders)
{
    // With this app folder the root is "/w" and the content folder "/w/content", so "app" must not
    // show up in an expected path.
    const workspace_paths p{"/w/app"};
    struct row {
        fs::path got;
        const char* want;
    };
    // Besides the ordinary names, the rows hold edge cases: the largest 32-bit step must print
    // unsigned, pair 0 must still add its "-0", a negative amount keeps its sign, and "Background"
    // with a capital letter falls back to png.
    for (const auto& r : std::initializer_list<row>{
             {p.lessons_dir(), "/w/content/lessons"},
             {p.lesson_file_path("g2-1.1"), "/w/content/lessons/g2-1.1.json"},
             {p.lesson_image_path("g2-1.1", 3, 0, std::nullopt),
              "/w/content/assets/images/g2-1.1/3-0.jpg"},
             {p.lesson_image_path("g2-1.1", 3, 0, 2), "/w/content/assets/images/g2-1.1/3-0-2.jpg"},
             {p.lesson_image_path("l", 4294967295U, 0, 0),
              "/w/content/assets/images/l/4294967295-0-0.jpg"},
             {p.lesson_audio_path("g2-1.1", 3, 0), "/w/content/assets/audio/g2-1.1/3-0.opus"},
             {p.image_asset_path("g2-1.1"), "/w/content/assets/images/g2-1.1"},
             {p.audio_asset_path("g2-1.1"), "/w/content/assets/audio/g2-1.1"},
             {p.money_image_path(500000), "/w/content/assets/money/500000.jpg"},
             {p.money_image_path(-5), "/w/content/assets/money/-5.jpg"},
             {p.shop_image_path("sky", "background"), "/w/content/assets/shop/sky.jpg"},
             {p.shop_image_path("hat", "look"), "/w/content/assets/shop/hat.png"},
             {p.shop_image_path("cat", "pet"), "/w/content/assets/shop/cat.png"},
             {p.shop_image_path("sky", "Background"), "/w/content/assets/shop/sky.png"},
             {p.encouragement_image_path("yay"), "/w/content/assets/encouragement/yay.jpg"},
             {p.sfx_path("celebrate", "WAV"), "/w/content/assets/sfx/celebrate.WAV"},
             {p.mascot_png_path(), "/w/content/assets/mascot/mascot.png"},
             {p.mascot_jpg_path(), "/w/content/assets/mascot/mascot.jpg"},
             {p.tips_file_path(), "/w/content/meo.json"},
             {p.svg_library_path(), "/w/content/svg-library.json"},
             {p.shop_file_path(), "/w/content/shop.json"},
             {p.stories_file_path(), "/w/content/stories.json"},
             {p.dev_app_config_path(), "/w/content/app-config.json"},
             {p.staging_app_config_path(), "/w/.release-staging/app-config.json"},
             {p.releases_dir(), "/w/releases"},
         }) {
        // Paths compare component by component, so a doubled separator would not count as a
        // difference.
        EXPECT_EQ(r.got, fs::path(r.want));
    }
}

TEST(WorkspacePaths, PlainNames)
{
    // Three dots make an ordinary name, unlike "." and "..", which stand for directories. Spaces,
    // a leading dot and letters outside ASCII are accepted too.
    for (const char* ok : {"g2-1.1", "a b", "tiếng việt", "...", ".hidden"}) {
        EXPECT_TRUE(check_plain_name(ok)) << ok;
    }
    struct row {
        std::string name;
        std::string shown; // control characters visible
    };
    // The backslash and the colon are refused although Linux allows them in file names. The name
    // with a zero byte needs its explicit length of 3, since a string made from the bare literal
    // would stop after "a".
    for (const auto& [bad, shown] :
         std::initializer_list<row>{{"", ""},
                                    {".", "."},
                                    {"..", ".."},
                                    {"a/b", "a/b"},
                                    {"a\\b", "a\\b"},
                                    {"c:d", "c:d"},
                                    {std::string("a\0b", 3), "a\\u0000b"},
                                    {"a\nb", "a\\nb"},
                                    {"\x7f", "\\u007f"}}) {
        // Compares the whole message, so the wording and the quotes are fixed as well; the empty
        // name appears as two quotes with nothing between them.
        EXPECT_EQ(check_plain_name(bad).error(),
                  "Tên không hợp lệ để làm tên file: \"" + shown + "\"");
    }
}

} // namespace
} // namespace quillamo::workspace
