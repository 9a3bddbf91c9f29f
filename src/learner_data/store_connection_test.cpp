// Reading the live store while the web view writes it: what it holds, and a
// check and a copy from one snapshot.

#include <gtest/gtest.h>

#include <cstdlib>

#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/store_check.hpp"
#include "learner_data/store_connection.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"

namespace quillamo::learner_data {
namespace {

using quillamo::testing::temp_folder;
using namespace testing;

class store_connection_test : public ::testing::Test {
protected:
    temp_folder dir;
    store_paths paths = store_paths_in(dir.path());

    std::vector<std::string> not_held(const store_records& records)
    {
        auto store = store_connection::open_read_only(paths.database);
        EXPECT_TRUE(store) << store.error();
        auto missing = store->keys_not_holding(records);
        EXPECT_TRUE(missing) << missing.error();
        return missing.value_or(std::vector<std::string>{"(failed)"});
    }
};

TEST_F(store_connection_test, KeysAreHeldWhenTheirValueIsTheirTextInUtf16)
{
    sqlite3* webview = open_store(paths.database);
    put_items(webview,
              {{"same", R"({"coins":480})"}, {"other", R"({"coins":480})"}, {"empty", ""}});
    put_value(webview, "profile:p1:name", utf16le(u"Bé Na – lớp 1 ✓ 🎉"));
    // What a UTF-8 store of the same text would hold: not the web view's form.
    put_value(webview, "utf8", "Bé Na");

    EXPECT_EQ(not_held({{"same", R"({"coins":480})"},
                        {"other", R"({"coins":481})"},
                        {"empty", ""},
                        {"absent", "x"},
                        {"profile:p1:name", "Bé Na – lớp 1 ✓ 🎉"},
                        {"utf8", "Bé Na"}}),
              (std::vector<std::string>{"absent", "other", "utf8"}));
    // A key removed must be absent: one still stored, even empty, is not as expected.
    EXPECT_EQ(not_held({{"same", std::nullopt},
                        {"empty", std::nullopt},
                        {"never-stored", std::nullopt},
                        {"other", R"({"coins":480})"}}),
              (std::vector<std::string>{"empty", "same"}));
    EXPECT_EQ(not_held({}), std::vector<std::string>{});
    sqlite3_close(webview);
}

TEST_F(store_connection_test, AStoreWithoutItsTableHoldsNothing)
{
    std::filesystem::create_directories(paths.database.parent_path());
    sqlite3* other = nullptr;
    sqlite3_open(paths.database.c_str(), &other);
    sqlite3_exec(other, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(not_held({{"a", "1"}, {"b", "2"}, {"removed", std::nullopt}}),
              (std::vector<std::string>{"a", "b"}));
}

// The web view keeps its connection open and writes while the host reads:
// the host sees what is committed, never waits on the write, and holds no
// lock once the call is done (a truncating checkpoint needs every reader gone).
TEST_F(store_connection_test, ReadingNeitherWaitsOnTheWriterNorHoldsALock)
{
    sqlite3* webview = open_store(paths.database);
    put_items(webview, {{"saved", "1"}});
    ASSERT_EQ(sqlite3_exec(webview, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    put_items(webview, {{"saved", "2"}, {"pending", "3"}});

    EXPECT_EQ(not_held({{"saved", "1"}, {"pending", "3"}}), std::vector<std::string>{"pending"});
    ASSERT_EQ(sqlite3_exec(webview, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(not_held({{"saved", "2"}, {"pending", "3"}}), std::vector<std::string>{});
    EXPECT_EQ(
        sqlite3_wal_checkpoint_v2(webview, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(webview);
}

// Even as the only connection, after a window was killed, reading folds
// nothing back and writes nothing: the log stays for the web view.
TEST_F(store_connection_test, ReadingLeavesTheStoreAndItsLogAsTheyWere)
{
    write_items(paths.database, {{"saved", "1"}});
    write_items_then_kill(paths.database, {{"saved", "2"}});
    const std::string database = file_bytes(paths.database);
    const std::string log = file_bytes(wal_file(paths.database));
    ASSERT_FALSE(log.empty());

    EXPECT_EQ(not_held({{"saved", "2"}}), std::vector<std::string>{});
    EXPECT_EQ(file_bytes(paths.database), database);
    EXPECT_EQ(file_bytes(wal_file(paths.database)), log);
}

TEST_F(store_connection_test, ACopyOfTheLiveStoreHoldsWhatWasCommittedWhenItWasTaken)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    sqlite3* webview = open_store(paths.database);
    put_items(webview, {{"saved", "1"}});
    ASSERT_EQ(sqlite3_exec(webview, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    put_items(webview, {{"pending", "2"}});

    const auto look = look_at_store(paths, first_start);
    ASSERT_EQ(sqlite3_exec(webview, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(look) << look.error();
    EXPECT_EQ(look->state, store_state::sound);
    ASSERT_TRUE(look->copy);
    EXPECT_EQ(read_items(look->copy->file), (items{{"saved", "1"}}));
    EXPECT_EQ(read_items(paths.database), (items{{"saved", "1"}, {"pending", "2"}}));
    sqlite3_close(webview);
}

} // namespace
} // namespace quillamo::learner_data
