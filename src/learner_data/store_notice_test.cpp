// The notice of a damaged store: which starts call for one, and how it is
// kept until seen.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/store_notice.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"

namespace quillamo::learner_data {
namespace {

using quillamo::testing::temp_folder;

using testing::first_start;

TEST(store_notice, ADamagedOrMissingStoreCallsForANotice)
{
    const auto paths = store_paths_in("/data");
    const store_copy copy{paths.copies / copy_name(3, first_start), 3, first_start, 0};
    const auto aside = paths.database.string() + ".damaged-x";
    const auto folder_aside = (paths.home / "webview.damaged-x").string();
    const struct {
        std::string what;
        preparation done;
        std::optional<std::string> notice;
    } cases[] = {
        {"a sound store", {"", {}, std::nullopt, copy, {}}, std::nullopt},
        {"a first start", {"", {}, std::nullopt, std::nullopt, {}}, std::nullopt},
        {"damaged and put back",
         {"d", {aside}, copy, std::nullopt, {}},
         R"({"id":"2026-12-15T12-00-01.000Z","restored_from_ms":1797336000000,"kept_aside_in":"/data/webview/data/localstorage"})"},
        {"damaged with no copy",
         {"d", {aside}, std::nullopt, std::nullopt, {}},
         R"({"id":"2026-12-15T12-00-01.000Z","restored_from_ms":null,"kept_aside_in":"/data/webview/data/localstorage"})"},
        {"a link kept aside",
         {"d", {folder_aside}, copy, std::nullopt, {}},
         R"({"id":"2026-12-15T12-00-01.000Z","restored_from_ms":1797336000000,"kept_aside_in":"/data"})"},
        {"missing and put back",
         {"", {}, copy, std::nullopt, {}},
         R"({"id":"2026-12-15T12-00-01.000Z","restored_from_ms":1797336000000,"kept_aside_in":"/data/webview/data/localstorage"})"},
    };
    for (const auto& [what, done, expected] : cases) {
        SCOPED_TRACE(what);
        const auto notice = notice_for(done, paths, first_start + 1000);
        EXPECT_EQ(notice ? std::optional(notice_json(*notice).dump()) : std::nullopt, expected);
    }
}

TEST(store_notice, ANoticeIsKeptUntilItsIdIsSeen)
{
    const temp_folder dir;
    const auto file = dir.path() / "notice.json";
    EXPECT_FALSE(read_notice(file));
    EXPECT_TRUE(forget_notice(file, "a")); // nothing to forget

    const store_notice older{"a", first_start, "/data/aside"};
    const store_notice newer{"b", std::nullopt, "/data/aside"};
    ASSERT_TRUE(record_notice(file, older));
    ASSERT_TRUE(record_notice(file, newer)); // a newer damage replaces it
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    for (const std::string_view other : {"a", "", "B"}) {
        ASSERT_TRUE(forget_notice(file, other));
        const auto kept = read_notice(file);
        ASSERT_TRUE(kept) << other;
        EXPECT_EQ(notice_json(*kept), notice_json(newer));
    }
    ASSERT_TRUE(forget_notice(file, "b"));
    EXPECT_FALSE(std::filesystem::exists(file));

    // A file that does not read as a notice tells nothing.
    for (const std::string text : {"", "{", "[]", R"({"id":"a","kept_aside_in":"/x"})",
                                   R"({"id":1,"restored_from_ms":null,"kept_aside_in":"/x"})",
                                   R"({"id":"a","restored_from_ms":1.5,"kept_aside_in":"/x"})"}) {
        testing::write_bytes(file, text);
        EXPECT_FALSE(read_notice(file)) << text;
    }
}

} // namespace
} // namespace quillamo::learner_data
