// The workspace writers and the mascot reader.

#include <gtest/gtest.h>

#include <fstream>

#include "base/file_io.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "workspace/testing/test_files.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::workspace {
namespace {

namespace fs = std::filesystem;
using testing::put;
using testing::temp_folder;

// The input's keys are out of order on purpose. "Z" comes before "a", and "é" comes last because
// its first byte, 0xC3, is compared as unsigned. The text also pins 1.0 keeping its fraction,
// while "/" and "ý" stay unescaped.
TEST(WriteJsonPretty, TheByteForm)
{
    const auto value = nlohmann::json::parse(
        R"({"b":1,"a":[],"é":{},"Z":[1.0,2.5,-3,"x/\"ý\n"],"n":null,"t":true,"o":{"d":{"c":[{}]}}})");
    EXPECT_EQ(pretty_json_text(value), R"({
  "Z": [
    1.0,
    2.5,
    -3,
    "x/\"ý\n"
  ],
  "a": [],
  "b": 1,
  "n": null,
  "o": {
    "d": {
      "c": [
        {}
      ]
    }
  },
  "t": true,
  "é": {}
})");
    EXPECT_EQ(pretty_json_text(nlohmann::json::array()), "[]");
    EXPECT_EQ(pretty_json_text(nlohmann::json("s")), "\"s\"");
}

// The length of the pretty form without writing it, for every kind of value;
// a walk past its bound stops there.
TEST(PrettyJsonSize, TheLengthOfThePrettyForm)
{
    // Wrapping 500 times puts [0, 1] at depth 500, where its elements are indented by 2 * 501 =
    // 1002 spaces. An error in the indent sum would show here.
    nlohmann::json deep = nlohmann::json::array({0, 1});
    for (int level = 0; level < 500; ++level) {
        deep = nlohmann::json::array({deep, nlohmann::json::object({{"k", level}})});
    }
    for (const auto& value : std::initializer_list<nlohmann::json>{
             nlohmann::json::parse(R"({"b":1,"a":[],"é":{},"Z":[1.0,2.5,-3,"x/\"ý\n"],"n":null,)"
                                   R"("t":true,"o":{"d":{"c":[{}]}},"\u0001\"":"\u001f"})"),
             nlohmann::json::object(), nlohmann::json::array(), nlohmann::json(nullptr),
             nlohmann::json("bad \xff byte"), nlohmann::json::array({nlohmann::json::array()}),
             deep}) {
        const auto size = pretty_json_text(value).size();
        // A bound equal to the length is not passed, so the answer must be exact. One byte lower,
        // the walk may stop early, and only an answer above the bound is promised.
        EXPECT_EQ(pretty_json_size(value, size), size) << value.dump().substr(0, 80);
        EXPECT_GT(pretty_json_size(value, size - 1), size - 1);
    }
}

TEST(WriteJsonPretty, CreatesFoldersAndReplacesWhole)
{
    temp_folder dir;
    const auto target = dir.path() / "content" / "lessons" / "l.json";
    ASSERT_TRUE(write_json_pretty(target, nlohmann::json::parse(R"({"long":"xxxxxxxxxxxx"})")));
    // The second text is shorter than the first, so any leftover of the old content would show
    // after "{}".
    ASSERT_TRUE(write_json_pretty(target, nlohmann::json::object()));
    EXPECT_EQ(read_file(target).value(), "{}");
    // A single entry in the folder means that no temporary file was left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()),
              1);
}

TEST(WriteFileWithDirs, FailuresKeepTheOldContent)
{
    temp_folder dir;
    put(dir.path() / "plain", "x");
    // "plain" is a file, so no folder can be created beneath it and the call fails before any
    // write.
    EXPECT_EQ(write_file_with_dirs(dir.path() / "plain" / "a" / "f", "y").error(),
              "Not a directory (os error 20)");
    const auto target = dir.path() / "f.bin";
    ASSERT_TRUE(write_file_with_dirs(target, "old"));
    // The file itself stays writable; what is taken away is the right to create or rename entries
    // in its folder, which replacing through a temporary file needs.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir.path().c_str(), W_OK) != 0) { // root writes anyway
        EXPECT_FALSE(write_file_with_dirs(target, "new"));
    }
    // Given back before `dir` goes out of scope, as removing f.bin needs write permission on the
    // folder.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(read_file(target).value(), "old");
}

TEST(ReadMascotImage, PngThenJpegThenTheSecondError)
{
    temp_folder dir;
    const workspace_paths paths{dir.path() / "app"};
    // With neither picture there, the error comes from the jpg read.
    EXPECT_EQ(read_mascot_image(paths).error(), "No such file or directory (os error 2)");
    put(paths.mascot_jpg_path(), "jpg");
    EXPECT_EQ(read_mascot_image(paths).value(), "jpg");
    // Both files exist from here on, so this shows that png is preferred and not merely found.
    put(paths.mascot_png_path(), "png");
    EXPECT_EQ(read_mascot_image(paths).value(), "png");
}

} // namespace
} // namespace quillamo::workspace
