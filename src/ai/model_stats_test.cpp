// Reading of the model statistics file and get_model_stats.

#include <gtest/gtest.h>

#include <fstream>

#include "ai/commands.hpp"
#include "ai/model_stats.hpp"
#include "bridge/test_app_handle.hpp"

namespace quillamo::ai {
namespace {

using testing::temp_folder;
using testing::test_app_handle;

TEST(ModelStats, ReadsObjectsAndPairs)
{
    const auto map = parse_model_stats(R"( {
  "gemini-3.1-flash-image": {
    "success": 3,
    "fail": 4294967295
  },
  "imagen": [0, 7],
  "extra": {"note": {"deep": [1, {"x": null}]}, "fail": 1, "more": -2.5, "success": 2}
}
  )");
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->size(), 3u);
    EXPECT_EQ(map->at("gemini-3.1-flash-image"), (model_stat{3, 4294967295u}));
    EXPECT_EQ(map->at("imagen"), (model_stat{0, 7}));
    EXPECT_EQ(map->at("extra"), (model_stat{2, 1}));
    EXPECT_EQ(parse_model_stats("{}")->size(), 0u);
}

TEST(ModelStats, LaterDuplicateModelWins)
{
    const auto map = parse_model_stats(R"({"m":{"success":1,"fail":1},"m":[5,6]})");
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->at("m"), (model_stat{5, 6}));
}

TEST(ModelStats, AnyFaultRejectsTheWholeFile)
{
    const char* refused[] = {
        "",
        "[]",
        "null",
        R"({"m":{"success":1}})",                   // a missing member
        R"({"m":{"success":1,"fail":2,"fail":3}})", // a member given twice
        R"({"m":{"success":-1,"fail":0}})",
        R"({"m":{"success":1.5,"fail":0}})",
        R"({"m":{"success":1.0,"fail":0}})",
        R"({"m":{"success":1e2,"fail":0}})",
        R"({"m":{"success":-0,"fail":0}})",
        R"({"m":{"success":4294967296,"fail":0}})",
        R"({"m":{"success":"1","fail":0}})",
        R"({"m":{"success":null,"fail":0}})",
        R"({"m":[1]})",
        R"({"m":[1,2,3]})",
        R"({"m":[1,[2]]})",
        R"({"m":3})",
        R"({"m":null})",
        R"({"m":[0,0]} x)", // text after the object
        R"({"m":[0,0]}{})",
        "\xEF\xBB\xBF{}",    // a byte-order mark
        "{\"m\xff\":[0,0]}", // not UTF-8
        R"({"m":[0,0])",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(parse_model_stats(text).has_value()) << text;
    }
}

TEST(ModelStats, LoadGivesEmptyMapOnEveryFault)
{
    test_app_handle lost{std::filesystem::path{}};
    EXPECT_TRUE(load_model_stats(lost).empty());

    temp_folder dir;
    test_app_handle app(dir.path());
    EXPECT_TRUE(load_model_stats(app).empty()); // no file

    std::ofstream(dir.path() / "model_stats.json") << R"({"a":{"success":1,"fail":2}} trailing)";
    EXPECT_TRUE(load_model_stats(app).empty());

    std::ofstream(dir.path() / "model_stats.json") << "{\n  \"a\": {\n    \"success\": 1,\n"
                                                      "    \"fail\": 2\n  }\n}";
    const auto map = load_model_stats(app);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at("a"), (model_stat{1, 2}));
}

TEST(ModelStats, GetModelStatsAnswersACopyInFieldOrder)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    model_stats_store store;
    auto rows = ai_commands(app, store, nullptr);
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [](const auto& r) { return r.name == "get_model_stats"; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->mode, bridge::command_mode::sync);

    EXPECT_EQ(row->run(bridge::payload{nlohmann::json::object()})->dump(), "{}");
    store.replace({{"m", {4, 5}}});
    // Any payload, even one that is not an object, behaves as none.
    EXPECT_EQ(row->run(bridge::payload{nlohmann::json(17)})->dump(),
              R"({"m":{"success":4,"fail":5}})");
}

} // namespace
} // namespace quillamo::ai
