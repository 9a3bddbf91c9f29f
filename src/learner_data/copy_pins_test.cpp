// The copy from before a record was found damaged, kept while the damaged
// text is, through the store's preparation at start-up.

#include <gtest/gtest.h>

#include <set>

#include "base/open_beneath.hpp"
#include "base/sha256.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/copy_pins.hpp"
#include "learner_data/copy_records.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"
#include "learner_data/testing/store_home_test.hpp"
#include "learner_data/testing/used_descriptors.hpp"

namespace quillamo::learner_data {
namespace {

using namespace testing;

const std::string progress_key = "profile:p1:quillamo-lop1-progress";
const std::string aside_key = progress_key + ":unreadable:2026-12-15T13:00:00.000Z";
constexpr std::int64_t hour_ms = 3600'000;

std::string progress(int coins)
{
    return R"({"state":{"coins":)" + std::to_string(coins) +
           R"(,"lessons":{"g1-l1":{"stars":3}}},"version":0})";
}

const std::string cut_record = progress(100).substr(0, 40);

class copy_pins_test : public store_home_test {
protected:
    void start(std::int64_t at)
    {
        auto done = prepare_store(paths, at);
        ASSERT_TRUE(done && done->copy_taken) << (done ? "no copy" : done.error());
    }

    void store(const items& values) { write_items(paths.database, values); }

    void remove_key(const std::string& key)
    {
        sqlite3* handle = open_store(paths.database);
        sqlite3_exec(handle, ("DELETE FROM ItemTable WHERE key = '" + key + "'").c_str(), nullptr,
                     nullptr, nullptr);
        sqlite3_close(handle);
    }

    std::vector<std::int64_t> copy_times()
    {
        std::vector<std::int64_t> times;
        for (const auto& copy : list_copies(paths.copies)) {
            times.push_back(copy.taken_at_ms);
        }
        return times;
    }

    std::vector<std::int64_t> pinned_times()
    {
        std::vector<std::int64_t> times;
        for (const auto& copy : pinned_copies(paths)) {
            EXPECT_EQ(copy.key, progress_key);
            EXPECT_EQ(copy.folder, paths.copies);
            times.push_back(copy.taken_at_ms);
        }
        return times;
    }
};

// A child at 100 coins whose record comes back of the wrong shape (still a
// JSON object, which only the page's reader refuses), five starts that day:
// the copy holding it whole stays while the store holds that text (one
// space after it too, as a stop in a re-store leaves it), and goes once the
// record is written again, which pins the copy before that write instead.
TEST_F(copy_pins_test, TheCopyFromBeforeAChangeStaysUntilTheRecordIsWrittenAgain)
{
    store({{"quillamo-profiles-raw", R"({"profiles":[]})"},
           {"start-url", "https://x.test/a"},
           {progress_key, progress(100)}});
    start(first_start);
    EXPECT_TRUE(pinned_times().empty());

    const std::string wrong_shape = R"({"state":{"coins":"many"},"version":0})";
    store({{progress_key, wrong_shape}, {"start-url", "https://x.test/b"}});
    start(first_start + hour_ms);
    EXPECT_EQ(pinned_times(), std::vector<std::int64_t>{first_start});

    start(first_start + 2 * hour_ms);
    store({{aside_key, wrong_shape}}); // the page's copy aside pins nothing
    start(first_start + 3 * hour_ms);
    store({{progress_key, wrong_shape + " "}});
    start(first_start + 4 * hour_ms);
    EXPECT_EQ(pinned_times(), std::vector<std::int64_t>{first_start});
    EXPECT_EQ(copy_times(), (std::vector<std::int64_t>{first_start + 4 * hour_ms, first_start}));
    EXPECT_EQ(read_items(paths.copies / copy_name(1, first_start)).at(progress_key), progress(100));

    // Put back: the copy from before goes, and the one taken before this
    // write is pinned in its place.
    store({{progress_key, progress(100)}});
    start(first_start + 5 * hour_ms);
    EXPECT_EQ(pinned_times(), std::vector<std::int64_t>{first_start + 4 * hour_ms});
    EXPECT_EQ(copy_times(),
              (std::vector<std::int64_t>{first_start + 5 * hour_ms, first_start + 4 * hour_ms}));
}

// A page that keeps the cut text aside and starts the record again: the copy
// from before the cut stays while the text is kept aside, until the record
// changes again, which pins the copy before that change in its place.
TEST_F(copy_pins_test, TheCopyFromBeforeACutStaysWhileThePageKeepsTheTextAside)
{
    store({{progress_key, progress(100)}});
    start(first_start);
    store({{progress_key, cut_record}});
    start(first_start + hour_ms);
    store({{aside_key, cut_record + " "}, {progress_key, progress(0)}});
    start(first_start + 2 * hour_ms);
    start(first_start + 3 * hour_ms);
    EXPECT_EQ(pinned_times(), std::vector<std::int64_t>{first_start});
    EXPECT_EQ(copy_times(), (std::vector<std::int64_t>{first_start + 3 * hour_ms, first_start}));

    store({{progress_key, progress(5)}});
    start(first_start + 4 * hour_ms);
    EXPECT_EQ(pinned_times(), std::vector<std::int64_t>{first_start + 3 * hour_ms});
    EXPECT_EQ(copy_times(),
              (std::vector<std::int64_t>{first_start + 4 * hour_ms, first_start + 3 * hour_ms}));
}

// The record cut at a new place before each of six starts of one day, the
// page keeping each cut text aside (three at most, the oldest dropped) and
// putting back the newest copy that holds the record whole: the copy from
// before the first cut stays for every start, while the copies stay few.
TEST_F(copy_pins_test, SixCutsInARowStillFindTheCopyFromBeforeTheFirst)
{
    store({{progress_key, progress(100)}});
    start(first_start);
    std::vector<std::string> aside;
    for (int cut = 1; cut <= 6; ++cut) {
        SCOPED_TRACE(cut);
        const std::int64_t at = first_start + cut * hour_ms;
        store({{progress_key, progress(100).substr(0, 20 + 5 * cut)}});
        start(at);
        aside.push_back(progress_key + ":unreadable:" + std::to_string(cut));
        store({{aside.back(), progress(100).substr(0, 20 + 5 * cut)}});
        if (aside.size() > 3) {
            remove_key(aside.front());
            aside.erase(aside.begin());
        }
        const auto copies = records_in_copies(paths, {progress_key}, at);
        ASSERT_TRUE(copies);
        EXPECT_TRUE(std::ranges::any_of(*copies, [](const copy_records& copy) {
            return copy.records.at(progress_key) == progress(100);
        }));
        EXPECT_LE(copies->size(), 2U);
        store({{progress_key, progress(100)}});
    }
}

// Three records changed at every start, several starts a day over a week:
// the copies are the keep rule's three and at most one more for each
// record, and each record has one pin at most.
TEST_F(copy_pins_test, TheCopiesKeptStayBounded)
{
    const std::vector<std::string> keys{progress_key, "profile:p2:quillamo-lop1-progress",
                                        "quillamo-profiles-raw"};
    int coins = 0;
    for (int day = 0; day < 7; ++day) {
        for (int start_of_day = 0; start_of_day < 4; ++start_of_day) {
            items values;
            for (const auto& key : keys) {
                values[key] = progress(++coins);
            }
            store(values);
            start(first_start + day * day_ms + start_of_day * hour_ms);
            EXPECT_LE(copy_times().size(), 3 + keys.size());
        }
    }
    std::set<std::string> pinned_keys;
    for (const auto& copy : pinned_copies(paths)) {
        EXPECT_TRUE(pinned_keys.insert(copy.key).second) << copy.key;
    }
    EXPECT_EQ(pinned_keys.size(), keys.size());
}

TEST_F(copy_pins_test, AKeptCopyDeletedByHandDropsItsPin)
{
    store({{progress_key, progress(100)}});
    start(first_start);
    store({{progress_key, cut_record}});
    start(first_start + hour_ms);
    ASSERT_EQ(pinned_times(), std::vector<std::int64_t>{first_start});

    std::filesystem::remove(paths.copies / copy_name(1, first_start));
    EXPECT_TRUE(pinned_times().empty());
    start(first_start + 2 * hour_ms);
    EXPECT_EQ(file_bytes(paths.copies / pins_file_name), R"({"pins":[]})");
}

TEST(copy_pins, AChangedRecordPinsItsCopyWhenItHeldAnObjectThere)
{
    const struct {
        std::string key, before;
        bool pins;
    } cases[] = {
        {"k", R"({"a":1})", true},
        {"k", R"( {"a":2} )", true},
        {"k", "https://x.test/a", false}, // no JSON
        {"k", "[1]", false},
        {"k", R"({"a":)", false},
        {"k", "", false},
        {"k:unreadable:2026-12-15T13:00:00.000Z", R"({"a":1})", false},
    };
    for (const auto& [key, before, pins] : cases) {
        EXPECT_EQ(pins_on_change(key, before), pins) << key << " " << before;
    }
}

// A pins file that is no pins file keeps every copy at the start that finds
// it, which writes its own pins over it: the next start drops by them. A
// link there is replaced, never followed; a folder there is moved aside whole.
TEST_F(copy_pins_test, APinsFileThatIsNoneIsWrittenOverAndDropsNothingThatStart)
{
    const auto pin_file = [&](const std::string& copy, const std::string& sha) {
        return R"({"pins":[{"copy":")" + copy + R"(","key":")" + progress_key +
               R"(","damaged_sha256":")" + sha + R"("}]})";
    };
    const std::string first_copy = copy_name(1, first_start);
    const auto digest = sha256_hex(progress(100));
    enum class kind { file, link, folder };
    const struct {
        std::string what, text;
        kind is = kind::file;
    } cases[] = {
        {"not JSON", "{\"pins\":[{"},
        {"another form", R"({"pins":{}})"},
        {"no copy's name", pin_file("../" + first_copy, digest)},
        {"no digest", pin_file(first_copy, "abc")},
        {"binary", std::string("\0\xff\xfe{", 4)},
        {"over its bound", pin_file(first_copy, digest) + std::string(1024 * 1024, ' ')},
        {"a link to a pins file", pin_file(first_copy, digest), kind::link},
        {"a folder holding a pins file", pin_file(first_copy, digest), kind::folder},
    };
    for (const auto& [what, text, is] : cases) {
        SCOPED_TRACE(what);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        store({{progress_key, progress(100)}});
        start(first_start);
        const auto file = paths.copies / pins_file_name;
        const auto outside =
            is == kind::folder ? file / "inside.json" : home.path() / "outside.json";
        if (is == kind::folder) {
            std::filesystem::create_directory(file);
        }
        write_bytes(is == kind::file ? file : outside, text);
        if (is == kind::link) {
            std::filesystem::create_symlink(outside, file);
        }
        start(first_start + hour_ms);
        EXPECT_EQ(copy_times(), (std::vector<std::int64_t>{first_start + hour_ms, first_start}));
        EXPECT_FALSE(std::filesystem::is_symlink(file));
        EXPECT_EQ(file_bytes(file), R"({"pins":[]})");
        start(first_start + 2 * hour_ms);
        EXPECT_EQ(copy_times(), std::vector<std::int64_t>{first_start + 2 * hour_ms});
        if (is == kind::link) {
            EXPECT_EQ(file_bytes(outside), text);
        }
        if (is == kind::folder) {
            EXPECT_EQ(file_bytes(paths.copies / "kept-copies.json.folder-1" / "inside.json"), text);
        }
    }
}

// What makes the pins file no pins file, and what is a failing read.
TEST_F(copy_pins_test, APinsFileIsReadWholeOrTellsWhyNot)
{
    store({{progress_key, progress(100)}});
    start(first_start);
    const auto file = paths.copies / pins_file_name;
    const auto folder = open_folder_beneath(paths.copies, {});
    ASSERT_TRUE(folder);
    EXPECT_EQ(read_pins(folder->get()), std::vector<copy_pin>{}); // no file: no pins
    const std::vector<copy_pin> pins{
        {copy_name(1, first_start), progress_key, sha256_hex(progress(100))}};
    ASSERT_TRUE(write_pins(folder->get(), pins));
    EXPECT_EQ(read_pins(folder->get()), pins);

    // A sparse file far over the bound is refused without being read.
    std::filesystem::resize_file(file, 300'000'000);
    const auto large = read_pins(folder->get());
    ASSERT_FALSE(large);
    EXPECT_EQ(large.error().kind, pins_fault_kind::foreign);
    EXPECT_EQ(large.error().reason, "larger than 1048576 bytes");
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    ASSERT_FALSE(read_pins(folder->get()));
    EXPECT_EQ(read_pins(folder->get()).error().kind, pins_fault_kind::foreign);
    std::filesystem::remove(file);

    // Every descriptor in use (in a child of its own): a failing read, not a foreign file.
    ASSERT_TRUE(write_pins(folder->get(), pins));
    EXPECT_TRUE(holds_without_descriptors([&folder] {
        const auto read = read_pins(folder->get());
        return !read && read.error().kind == pins_fault_kind::failed &&
               read.error().reason == "Too many open files (os error 24)";
    }));
}

} // namespace
} // namespace quillamo::learner_data
