// The rows of the command table: names, modes, access, and the reading of a few rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/command_table.hpp"
#include "bridge/testing/test_app_handle.hpp"

namespace quillamo {
namespace {

using bridge::command_access;
using bridge::command_mode;
using testing::temp_folder;
using testing::test_app_handle;
using json = nlohmann::json;

// Rows with learner access. The comparison goes both ways, so giving a row this access, or taking
// it away, means changing this list too.
const std::set<std::string> learner_rows{"cached_packs_status",
                                         "load_downloaded_pack",
                                         "content_asset_exists",
                                         "upload_avatar",
                                         "write_binary_file",
                                         "learner_storage_status",
                                         "learner_storage_notice_seen",
                                         "learner_storage_holds",
                                         "learner_storage_record_copies",
                                         "fetch_pack_catalog",
                                         "download_pack_cmd",
                                         "check_and_update_common_pack"};

// Rows that run in task mode. The three that fetch the catalog, download a pack or update the
// common pack are on the learner list as well; access and mode are independent.
const std::set<std::string> task_rows{"fetch_pack_catalog",
                                      "download_pack_cmd",
                                      "check_and_update_common_pack",
                                      "run_release_build",
                                      "load_backend_config",
                                      "save_backend_config",
                                      "upload_image_asset",
                                      "upload_money_image",
                                      "test_r2_connection",
                                      "test_supabase_connection",
                                      "generate_image_asset",
                                      "generate_audio_asset",
                                      "generate_story_image",
                                      "generate_shop_image",
                                      "generate_encouragement_image",
                                      "generate_mascot_image",
                                      "generate_lesson_json",
                                      "test_vertex_connection",
                                      "suggest_kham_pha_image_prompt",
                                      "suggest_doc_can_image_prompt",
                                      "suggest_bar_model_image_prompt",
                                      "suggest_shop_items",
                                      "suggest_story_topics",
                                      "suggest_story_text",
                                      "suggest_meo_cards"};

// Every expected name, whatever its access or mode. A new command must be entered here, and in the
// two lists above when it has learner access or runs as a task.
const std::set<std::string> all_rows{
    // learner
    "cached_packs_status", "load_downloaded_pack", "content_asset_exists", "upload_avatar",
    "write_binary_file", "learner_storage_status", "learner_storage_notice_seen",
    "learner_storage_holds", "learner_storage_record_copies", "fetch_pack_catalog",
    "download_pack_cmd", "check_and_update_common_pack",
    // workspace and release
    "write_dev_app_config", "write_app_config", "delete_shop_item", "check_asset",
    "delete_audio_asset", "delete_image_asset", "list_release_history", "write_text_file",
    "save_svg_library", "save_story_catalog", "save_meo_catalog", "save_shop_catalog",
    "delete_lesson_content", "delete_lesson_media", "delete_content_file", "check_money_image",
    "delete_money_image", "upload_money_image", "load_backend_config", "save_backend_config",
    "upload_sfx", "upload_image_asset", "save_lesson", "open_release_folder", "run_release_build",
    "test_r2_connection", "test_supabase_connection",
    // generative AI
    "save_credentials", "get_model_stats", "generate_image_asset", "generate_audio_asset",
    "generate_story_image", "generate_shop_image", "generate_encouragement_image",
    "generate_mascot_image",
    // generation
    "generate_lesson_json", "test_vertex_connection", "suggest_kham_pha_image_prompt",
    "suggest_doc_can_image_prompt", "suggest_bar_model_image_prompt", "suggest_shop_items",
    "suggest_story_topics", "suggest_story_text", "suggest_meo_cards"};

// Builds the real table over a temporary folder. The members depend on their order of declaration:
// the folder, then the variable that names the app folder inside it, then the handle and state,
// and last the table, which reads the variable and refers to both.
class command_table_test : public ::testing::Test {
protected:
    // Clears the variable so that later tests do not see this folder. The body runs before the
    // members are destroyed, so the variable is gone before the folder object.
    ~command_table_test() override { ::unsetenv("QUILLAMO_APP_DIR"); }

    temp_folder dir;
    // The workspace rows write below a temporary app folder, never the checkout.
    int seam = ::setenv("QUILLAMO_APP_DIR", (dir.path() / "app").c_str(), 1);
    test_app_handle app{dir.path()};
    app_state state;
    // Declared after app and state, so it is destroyed before them; the handlers refer to both.
    std::vector<bridge::command_entry> table = command_table(app, state);

    // Runs a row by name on JSON text, as the page would call it. A missing name is recorded as a
    // test failure and answered with an error.
    bridge::command_result run(const std::string& name, const std::string& args)
    {
        const auto row =
            std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.name == name; });
        if (row == table.end()) {
            ADD_FAILURE() << name;
            return std::unexpected(std::string("no row"));
        }
        return row->run(bridge::payload{json::parse(args)});
    }
};

TEST_F(command_table_test, HoldsExactlyTheFiftySixRows)
{
    // Checks the list itself first: a name written twice would collapse in the set and leave 55.
    ASSERT_EQ(all_rows.size(), 56u);
    ASSERT_EQ(table.size(), 56u);
    std::set<std::string> names;
    for (const auto& row : table) {
        // insert answers false in second when the name is already there, which points at the
        // duplicate by name.
        EXPECT_TRUE(names.insert(row.name).second) << "duplicate " << row.name;
        // Compares two truth values, so a row fails both when it has learner access without being
        // listed and when it is listed without having it.
        EXPECT_EQ(row.access == command_access::learner, learner_rows.contains(row.name))
            << row.name;
        EXPECT_EQ(row.mode == command_mode::task, task_rows.contains(row.name)) << row.name;
    }
    // Equal sizes alone would not notice one command swapped for another; this shows which names
    // differ.
    EXPECT_EQ(names, all_rows);
}

TEST_F(command_table_test, PathsFromThePageMustComeFromADialog)
{
    // Each value is the parameter's key and the kind of dialog that must have chosen it: open for
    // files read, save for files written.
    const std::map<std::string, std::string> expected{
        {"upload_avatar", "srcPath open"},      {"write_binary_file", "path save"},
        {"upload_image_asset", "srcPath open"}, {"upload_money_image", "srcPath open"},
        {"upload_sfx", "srcPath open"},         {"save_credentials", "path open"},
        {"write_text_file", "path save"}};
    std::map<std::string, std::string> marked;
    for (const auto& row : table) {
        for (const auto& path : row.params) {
            // Only parameters tied to a dialog are collected; the others have no value in
            // chosen_by.
            if (path.chosen_by) {
                marked[row.name] =
                    path.key + (*path.chosen_by == bridge::dialog_kind::open ? " open" : " save");
            }
        }
    }
    // Whole maps are compared, so a path that loses its mark fails the test just as a newly marked
    // one does.
    EXPECT_EQ(marked, expected);
}

TEST_F(command_table_test, RowsReadTheirArgumentsFirst)
{
    // 4294967295 is the largest u32 and is accepted, and a null pairIndex counts as none given.
    // Nothing has been stored for the lesson, so both answers are false.
    EXPECT_EQ(run("check_asset", R"({"lessonId":"l","stepIndex":0,"itemIndex":4294967295,
                                     "pairIndex":null})")
                  ->dump(),
              R"({"has_image":false,"has_audio":false})");
    // Deleting an image that does not exist succeeds with null, and pairIndex may be left out
    // altogether.
    EXPECT_EQ(run("delete_image_asset", R"({"lessonId":"l","stepIndex":1,"itemIndex":2})")->dump(),
              "null");
    // A negative number is refused while the arguments are read, and the message names the
    // parameter, the command and the expected type.
    EXPECT_EQ(run("check_asset", R"({"lessonId":"l","stepIndex":-1,"itemIndex":0})").error(),
              "invalid args `stepIndex` for command `check_asset`: invalid value: integer `-1`, "
              "expected u32");
    // `models` is no key of this row: its body runs and finds no key file.
    EXPECT_EQ(run("generate_audio_asset", R"({"lessonId":"l","stepIndex":1,"itemIndex":2,
                  "text":"t","models":7})")
                  .error(),
              "Không đọc được file: No such file or directory (os error 2)");
    // The same value 7 as in the call above, but this row does have a models parameter, so it is
    // refused before the body looks for a key file.
    EXPECT_EQ(run("generate_image_asset", R"({"lessonId":"l","stepIndex":1,"itemIndex":2,
                  "prompt":"p","models":7})")
                  .error(),
              "invalid args `models` for command `generate_image_asset`: invalid type: "
              "integer `7`, expected a sequence");
    // A string of digits is not turned into a number. The unknown key in the same call draws no
    // complaint.
    EXPECT_EQ(run("suggest_bar_model_image_prompt",
                  R"({"partALabel":"a","partBLabel":"b","audio":"x","model":"m","partA":"12",
                      "partB":1,"unknown":"u","answer":3})")
                  .error(),
              "invalid args `partA` for command `suggest_bar_model_image_prompt`: invalid type: "
              "string \"12\", expected i64");
    // 256 is one more than a u8 can hold, so the reader refuses it instead of wrapping it to 0.
    EXPECT_EQ(run("suggest_story_text", R"({"grade":256,"topicHint":"t","pageCount":1})").error(),
              "invalid args `grade` for command `suggest_story_text`: invalid value: integer "
              "`256`, expected u8");
    // 255 is the largest u8 and passes the reader. The body then runs and fails on the missing key
    // file, which shows that the arguments were accepted.
    EXPECT_EQ(run("suggest_story_text", R"({"grade":255,"topicHint":"t","pageCount":1})").error(),
              "Không đọc được file: No such file or directory (os error 2)"); // no key stored
    // This row has no parameters to read, so even an array is accepted as its payload; with no
    // releases made the list is empty.
    EXPECT_EQ(run("list_release_history", "[1,2,3]")->dump(), "[]");
    // Extra keys are ignored; with no key stored the test answers ok false.
    EXPECT_EQ(run("test_vertex_connection", R"({"anything":1})").value().at("ok"), false);
    // A config that is present but null is a value and is written; only a missing key is refused,
    // as the last call shows.
    EXPECT_EQ(run("write_dev_app_config", R"({"config":null})")->dump(), "null");
    // The app folder is "app" inside the temporary folder and the workspace is its parent, so
    // content lies beside "app", not in it.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "content" / "app-config.json"));
    EXPECT_EQ(run("write_dev_app_config", R"({})").error(),
              "invalid args `config` for command `write_dev_app_config`: command "
              "write_dev_app_config missing required key config");
}

TEST_F(command_table_test, BackendConfigRecordNeedsAllSevenStrings)
{
    // One field out of seven is given, and the message names a single missing field rather than
    // all six.
    EXPECT_EQ(run("save_backend_config", R"({"config":{"supabaseUrl":"u"}})").error(),
              "invalid args `config` for command `save_backend_config`: missing field "
              "`supabaseServiceKey`");
    // null is no record at all, so the complaint is about the type and not about a missing field.
    EXPECT_EQ(run("save_backend_config", R"({"config":null})").error(),
              "invalid args `config` for command `save_backend_config`: invalid type: null, "
              "expected struct BackendConfig");
}

TEST_F(command_table_test, GetModelStatsReadsTheState)
{
    // The table was built before this change, so the row must read the shared state when it is
    // called, not a copy taken while building. The pair {1, 2} comes out as success 1 and fail 2.
    state.model_stats.replace({{"m", {1, 2}}});
    EXPECT_EQ(run("get_model_stats", "null")->dump(), R"({"m":{"success":1,"fail":2}})");
}

} // namespace
} // namespace quillamo
