// The two lesson rows read their arguments by name and answer as the page expects.

#include "generation/commands.hpp"

#include <gtest/gtest.h>

#include "ai/standin_fixture.hpp"
#include "base/file_io.hpp"
#include "generation/lesson_prompt.hpp"

namespace quillamo::generation {
namespace {

using ai::testing::json;
using quillamo::testing::find_row;

class GenerationRows : public ai::testing::standin_test {
protected:
    ai::vertex_service vertex;
    workspace::workspace_paths paths{dir.path() / "ws" / "app"};
    std::vector<bridge::command_entry> rows;

    void SetUp() override
    {
        standin_test::SetUp();
        vertex = service(); // the stand-in listens from here on
        rows = generation_commands(app, vertex, paths);
    }

    bridge::command_result invoke(std::string_view name, const json& args)
    {
        const auto* row = find_row(rows, name);
        EXPECT_NE(row, nullptr) << name;
        return row ? row->run(args) : std::unexpected(std::string("no row"));
    }
};

TEST_F(GenerationRows, GenerateLessonJson)
{
    const std::string lesson =
        R"({"cac_buoc":[{"loai":"kham_pha","noi_dung":{"audio":"a","visual":"v","giai_thich":"g"}}],"b":1,"a":2})";
    store_key(key_json());
    script({{"m-x", {{{"text", lesson}}}}});

    const auto answer = invoke("generate_lesson_json", {{"lessonId", "g2-3.1"},
                                                        {"tenBai", "Cộng"},
                                                        {"mucTieu", {"Cộng có nhớ"}},
                                                        {"baiTienQuyet", "g2-3.0"},
                                                        {"models", {"m-x"}},
                                                        {"maxRetries", 1},
                                                        {"retryDelayMs", nullptr}});
    ASSERT_TRUE(answer.has_value()) << answer.error();
    const auto file = read_file(paths.lesson_file_path("g2-3.1")).value_or("");
    EXPECT_EQ(answer->dump(2), file); // members in the file's order
    EXPECT_TRUE(file.starts_with("{\n  \"a\": 2,\n  \"b\": 1,")) << file;

    const auto requests = content_requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::vector<std::string> objectives = {"Cộng có nhớ"};
    EXPECT_EQ(
        json::parse(requests[0]["body"].get<std::string>())["contents"][0]["parts"][0]["text"],
        build_lesson_prompt("g2-3.1", "Cộng", objectives, "g2-3.0"));
}

TEST_F(GenerationRows, TestVertexConnection)
{
    store_key(key_json());
    script({{"gemini-2.5-pro", {{{"text", "OK"}}}}});
    const auto answer = invoke("test_vertex_connection", json::object());
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(answer->dump(), R"({"ok":true,"message":"Kết nối thành công tới project p-123"})");
}

} // namespace
} // namespace quillamo::generation
