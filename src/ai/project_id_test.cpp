// read_project_id: the project id of a service-account key file.

#include "ai/project_id.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "bridge/testing/test_app_handle.hpp"

namespace quillamo::ai {
namespace {

using quillamo::testing::temp_folder;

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
        std::ofstream(key, std::ios::binary) << r.text;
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
} // namespace quillamo::ai
