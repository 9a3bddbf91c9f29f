// The workspace writers, the mascot reader and read_project_id.

#include <gtest/gtest.h>

#include <fstream>

#include "base/file_io.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "workspace/project_id.hpp"
#include "workspace/testing/test_files.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::workspace {
namespace {

namespace fs = std::filesystem;
using testing::put;
using testing::temp_folder;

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

TEST(WriteJsonPretty, CreatesFoldersAndReplacesWhole)
{
    temp_folder dir;
    const auto target = dir.path() / "content" / "lessons" / "l.json";
    ASSERT_TRUE(write_json_pretty(target, nlohmann::json::parse(R"({"long":"xxxxxxxxxxxx"})")));
    ASSERT_TRUE(write_json_pretty(target, nlohmann::json::object()));
    EXPECT_EQ(read_file(target).value(), "{}");
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()),
              1);
}

TEST(WriteFileWithDirs, FailuresKeepTheOldContent)
{
    temp_folder dir;
    put(dir.path() / "plain", "x");
    EXPECT_EQ(write_file_with_dirs(dir.path() / "plain" / "a" / "f", "y").error(),
              "Not a directory (os error 20)");
    const auto target = dir.path() / "f.bin";
    ASSERT_TRUE(write_file_with_dirs(target, "old"));
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir.path().c_str(), W_OK) != 0) { // root writes anyway
        EXPECT_FALSE(write_file_with_dirs(target, "new"));
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(read_file(target).value(), "old");
}

TEST(ReadMascotImage, PngThenJpegThenTheSecondError)
{
    temp_folder dir;
    const workspace_paths paths{dir.path() / "app"};
    EXPECT_EQ(read_mascot_image(paths).error(), "No such file or directory (os error 2)");
    put(paths.mascot_jpg_path(), "jpg");
    EXPECT_EQ(read_mascot_image(paths).value(), "jpg");
    put(paths.mascot_png_path(), "png");
    EXPECT_EQ(read_mascot_image(paths).value(), "png");
}

TEST(ReadProjectId, Table)
{
    temp_folder dir;
    const auto key = dir.path() / "credentials.json";
    struct row {
        std::string text;
        std::string answer; // "!" + message for a failure
    };
    for (const auto& r : std::initializer_list<row>{
             {R"({"project_id":"p-1","private_key":"k"})", "p-1"},
             {R"({"project_id":""})", ""},
             {R"({"project_id":5})", "!File JSON không có trường project_id"},
             {R"({"projectId":"p"})", "!File JSON không có trường project_id"},
             {R"(["project_id"])", "!File JSON không có trường project_id"},
             {"", "!File không phải JSON hợp lệ: parse error at line 1, column 1: syntax error "
                  "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
             {"{\"private_key\":\"-----BEGIN PRIVATE KEY-----\nMIIE\"}",
              "!File không phải JSON hợp lệ: parse error at line 2, column 0: syntax error while "
              "parsing value - invalid string: control character U+000A (LF) must be escaped to "
              "\\u000A or \\n"},
             {"{\"project_id\":\"p\"} MIIEsecret",
              "!File không phải JSON hợp lệ: parse error at line 1, column 20: syntax error while "
              "parsing value - invalid literal"},
             {"{\"project_id\":\"\xff\"}",
              "!Không đọc được file: stream did not contain valid UTF-8"},
         }) {
        put(key, r.text);
        auto got = read_project_id(key);
        if (r.answer.starts_with("!")) {
            ASSERT_FALSE(got) << r.text;
            EXPECT_EQ(got.error(), r.answer.substr(1)) << r.text;
        } else {
            ASSERT_TRUE(got) << got.error();
            EXPECT_EQ(*got, r.answer);
        }
    }
    EXPECT_EQ(read_project_id(dir.path() / "none").error(),
              "Không đọc được file: No such file or directory (os error 2)");
}

} // namespace
} // namespace quillamo::workspace
