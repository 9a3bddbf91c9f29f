// The storage gate of the desktop window and the learner_storage_status row.

#include <gtest/gtest.h>

#include <fstream>

#include "app/learner_storage.hpp"
#include "app/learner_storage_commands.hpp"
#include "app/testing/scoped_env.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/store_copies.hpp"
#include "learner_data/store_paths.hpp"
#include "learner_data/testing/store_fixture.hpp"

namespace quillamo {
namespace {

using testing::scoped_env;
using testing::temp_folder;
using testing::test_app_handle;

class learner_storage_test : public ::testing::Test {
protected:
    temp_folder dir;
    test_app_handle app{dir.path() / "data"};
    app_state state;
    diagnostic_log log;
    learner_data::store_paths paths = learner_data::store_paths_in(dir.path() / "data");
    scoped_env seams{"QUILLAMO_TEST_SEAMS", "1"};

    std::string status()
    {
        return learner_storage_commands(app, state).at(0).run(bridge::payload{nullptr})->dump();
    }
};

TEST_F(learner_storage_test, TheStatusNamesWhatTheCheckFinds)
{
    const auto fault_file = dir.path() / "fault";
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases{
        {std::nullopt, "ok"},    {"disk_full", "disk_full"},  {"read_only", "read_only"},
        {"anything else", "ok"}, {fault_file.string(), "ok"}, // no such file yet
    };
    for (const auto& [fault, saving] : cases) {
        const scoped_env seam("QUILLAMO_STORAGE_FAULT", fault);
        EXPECT_EQ(status(), R"({"saving":")" + saving + R"(","restored_at_ms":null})")
            << fault.value_or("none");
    }
    // The file form is read at each call, so a test clears the fault while the program runs.
    const scoped_env seam("QUILLAMO_STORAGE_FAULT", fault_file.string());
    std::ofstream(fault_file) << "read_only\n";
    EXPECT_EQ(status(), R"({"saving":"read_only","restored_at_ms":null})");
    std::filesystem::remove(fault_file);
    EXPECT_EQ(status(), R"({"saving":"ok","restored_at_ms":null})");
    // Without QUILLAMO_TEST_SEAMS=1 the seam is not there.
    const scoped_env no_seams("QUILLAMO_TEST_SEAMS", std::nullopt);
    const scoped_env disk_full("QUILLAMO_STORAGE_FAULT", "disk_full");
    EXPECT_EQ(status(), R"({"saving":"ok","restored_at_ms":null})");
}

TEST_F(learner_storage_test, TheGateKeepsThePageClosedAndWritesNothingWhileAFaultStands)
{
    learner_data::testing::write_items(paths.database, {{"quillamo-profiles-raw", "{}"}});
    const std::string before = learner_data::testing::file_bytes(paths.database);
    for (const auto& [fault, text] :
         {std::pair{"disk_full", disk_full_text}, std::pair{"read_only", read_only_text}}) {
        const scoped_env seam("QUILLAMO_STORAGE_FAULT", fault);
        EXPECT_EQ(open_learner_storage(dir.path() / "data", state, log), text);
    }
    EXPECT_FALSE(std::filesystem::exists(paths.copies));
    EXPECT_EQ(learner_data::testing::file_bytes(paths.database), before);
    EXPECT_FALSE(std::filesystem::exists(learner_data::wal_file(paths.database)));

    EXPECT_EQ(open_learner_storage(dir.path() / "data", state, log), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(paths.copies));
}

TEST_F(learner_storage_test, TheCopyPutBackIsTold)
{
    learner_data::testing::write_items(paths.database, {{"quillamo-profiles-raw", "{}"}});
    ASSERT_EQ(open_learner_storage(dir.path() / "data", state, log), std::nullopt);
    const auto copies = learner_data::list_copies(paths.copies);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(status(), R"({"saving":"ok","restored_at_ms":null})");

    learner_data::testing::write_bytes(paths.database, "");
    ASSERT_EQ(open_learner_storage(dir.path() / "data", state, log), std::nullopt);
    EXPECT_EQ(status(),
              R"({"saving":"ok","restored_at_ms":)" + std::to_string(copies[0].taken_at_ms) + "}");
}

TEST_F(learner_storage_test, AStoreThatCannotBeCheckedIsShownWithItsCause)
{
    std::filesystem::create_directories(paths.database.parent_path());
    std::filesystem::create_symlink(dir.path() / "gone", paths.database);
    EXPECT_EQ(open_learner_storage(dir.path() / "data", state, log),
              std::string(unchecked_text) + " (No such file or directory (os error 2)).");
    EXPECT_TRUE(std::filesystem::is_symlink(paths.database));
}

} // namespace
} // namespace quillamo
