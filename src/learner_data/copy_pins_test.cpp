// The copy from before a record was found damaged, kept while the damaged
// text is, through the store's preparation at start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/open_beneath.hpp"
#include "base/sha256.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/copy_pins.hpp"
#include "learner_data/copy_records.hpp"
#include "learner_data/testing/page_start.hpp"
#include "learner_data/testing/pins_home.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"
#include "learner_data/testing/used_descriptors.hpp"

namespace quillamo::learner_data {
namespace {

using namespace testing;

const std::string aside_key = progress_key + ":unreadable:2026-12-15T13:00:00.000Z";

class copy_pins_test : public pins_home_test {
protected:
    // The names in the copies folder that a folder at `name` was moved aside to.
    std::set<std::string> asides_of(std::string_view name)
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(paths.copies)) {
            const auto file = entry.path().filename().string();
            if (file.starts_with(std::string(name) + ".folder-")) {
                found.insert(file);
            }
        }
        return found;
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
            remove_items(paths.database, {aside.front()});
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
// record, and each record, changed to a new text each time, has one pin.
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

// The registry removed between two starts of one day, and one start more
// before the page asks (a window closed at once): the copy holding it stays,
// so the page puts it back with every name. Its pin goes once the registry
// holds a text again and no text of it is kept aside.
TEST_F(copy_pins_test, ARecordRemovedKeepsTheCopyThatHoldsItThatDay)
{
    const std::string registry_key = "quillamo-profiles-raw";
    for (const auto& names :
         {std::vector<std::string>{"An", "Binh"}, {"An", "Binh", "Chi", "Dung"}}) {
        SCOPED_TRACE(names.size());
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        std::string listed;
        items family;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto id = "c" + std::to_string(i);
            listed += std::string(i == 0 ? "" : ",") + R"({"id":")" + id + R"(","name":")" +
                      names[i] + R"("})";
            family["profile:" + id + ":quillamo-lop1-progress"] =
                progress(100 * static_cast<int>(i + 1));
        }
        const std::string registry = R"({"profiles":[)" + listed + "]}";
        family[registry_key] = registry;
        store(family);
        start(first_start);
        remove_items(paths.database, {registry_key});
        start(first_start + hour_ms);
        start(first_start + 2 * hour_ms);
        EXPECT_EQ(text_put_back(paths, registry_key, first_start + 2 * hour_ms), registry);

        page_start(paths, registry_key, first_start + 2 * hour_ms);
        EXPECT_EQ(read_items(paths.database).at(registry_key), registry);
        start(first_start + 3 * hour_ms);
        const auto pinned = pinned_copies(paths);
        ASSERT_EQ(pinned.size(), 1U);
        EXPECT_EQ(pinned[0].key, registry_key);
        // The page lets its text aside go: so does the pin.
        remove_items(paths.database, {registry_key + ":unreadable:1"});
        start(first_start + 4 * hour_ms);
        EXPECT_TRUE(pinned_copies(paths).empty());
        EXPECT_EQ(copy_times(), std::vector<std::int64_t>{first_start + 4 * hour_ms});
    }
}

// 27 records, two starts a day for four weeks: before each day's second
// start a record is damaged (the page puts it back) on the first seven
// days, and one changes on the others. The copies stay few whatever the
// number of records, and a change is still undone from the copy before it.
TEST_F(copy_pins_test, ManyRecordsChangingKeepTheCopiesBounded)
{
    const auto key = [](int i) { return "profile:c" + std::to_string(i % 27) + ":progress"; };
    items values;
    for (int i = 0; i < 27; ++i) {
        values[key(i)] = progress(i);
    }
    store(values);
    start(first_start);
    // The fresh copy, the newest copy of each of the two days before, and the
    // pinned copies: each a day's first copy, which the keep rule lets go.
    constexpr std::size_t bound = 1 + 2 + most_pinned_copies;
    std::size_t most = 0;
    const auto start_counted = [&](std::int64_t at) {
        start(at);
        most = std::max(most, copy_times().size());
        EXPECT_LE(copy_times().size(), bound);
        std::set<std::string> pinned;
        for (const auto& copy : pinned_copies(paths)) {
            pinned.insert(std::to_string(copy.taken_at_ms));
        }
        EXPECT_LE(pinned.size(), most_pinned_copies);
    };
    for (int day = 1; day <= 28; ++day) {
        SCOPED_TRACE(day);
        start_counted(first_start + day * day_ms);
        const bool damage = day <= 7;
        store({{key(day), damage ? progress(day).substr(0, 30) : progress(1000 + day)}});
        const std::int64_t second = first_start + day * day_ms + hour_ms;
        start_counted(second);
        if (damage) {
            page_start(paths, key(day), second);
            EXPECT_EQ(read_items(paths.database).at(key(day)), progress(day));
        }
    }
    EXPECT_EQ(most, bound);
    store({{key(28), cut_record}});
    start(first_start + 29 * day_ms);
    EXPECT_EQ(text_put_back(paths, key(28), first_start + 29 * day_ms), progress(1028));
}

// A record cut again before each start (the page puts it back each time,
// but every later copy is taken before it does) while another record
// changes at each start: the pins are bounded, and the copy from before the
// first cut, the only one holding the record whole, is kept over the copies
// whose change has stood in place since.
TEST_F(copy_pins_test, ARecordDamagedAgainAndAgainKeepsItsCopyAmongManyChanges)
{
    store_progress_and_others(6);
    start(first_start);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        store({{progress_key, cut_record}, {other_progress_key(i), progress(1000 + i)}});
        const std::int64_t at = first_start + (i + 1) * hour_ms;
        start(at);
        EXPECT_EQ(text_put_back(paths, progress_key, at), progress(100));
        page_start(paths, progress_key, at);
    }
    EXPECT_LE(copy_times().size(), 1 + most_pinned_copies);
}

// A folder put at the pins file's name before each of 12 starts, one a day
// and the record changing each day: each start moves it aside and writes the
// pins anew, dropping what the newest few and the keep rule leave; only the
// newest folders aside are kept.
TEST_F(copy_pins_test, AFolderAtThePinsNameBeforeEveryStartKeepsTheCopiesBounded)
{
    const auto file = paths.copies / pins_file_name;
    store({{progress_key, progress(0)}});
    start(first_start);
    for (int day = 1; day <= 12; ++day) {
        std::filesystem::remove(file);
        std::filesystem::create_directories(file / "inside");
        store({{progress_key, progress(day)}});
        start(first_start + day * day_ms);
    }
    EXPECT_LE(copy_times().size(), 3 + most_pinned_copies);
    EXPECT_EQ(asides_of(pins_file_name),
              (std::set<std::string>{"kept-copies.json.folder-10", "kept-copies.json.folder-11",
                                     "kept-copies.json.folder-12"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// Past a thousand folders aside, one of those names a link to a folder
// elsewhere: the pins are written, the older folders aside removed with all
// they hold, and the link removed without being followed.
TEST_F(copy_pins_test, FoldersAsideAreRemovedNeverFollowingALink)
{
    const auto file = paths.copies / pins_file_name;
    store({{progress_key, progress(0)}});
    start(first_start);
    const auto aside = [](int n) { return "kept-copies.json.folder-" + std::to_string(n); };
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::create_directory(paths.copies / aside(n));
    }
    std::filesystem::create_directories(paths.copies / aside(1) / "a" / "b");
    write_bytes(paths.copies / aside(1) / "a" / "b" / "c.json", "{}");
    const auto outside = dir.path() / "outside";
    std::filesystem::create_directories(outside);
    write_bytes(outside / "keep.json", "{}");
    std::filesystem::remove(paths.copies / aside(500));
    std::filesystem::create_directory_symlink(outside, paths.copies / aside(500));
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);

    store({{progress_key, progress(1)}});
    start(first_start + day_ms);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(asides_of(pins_file_name),
              (std::set<std::string>{aside(999), aside(1000), aside(1001)}));
    EXPECT_EQ(file_bytes(outside / "keep.json"), "{}");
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
    EXPECT_EQ(large.error().kind, copies_file_fault_kind::foreign);
    EXPECT_EQ(large.error().reason, "larger than 1048576 bytes");
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    ASSERT_FALSE(read_pins(folder->get()));
    EXPECT_EQ(read_pins(folder->get()).error().kind, copies_file_fault_kind::foreign);
    std::filesystem::remove(file);

    // Every descriptor in use (in a child of its own): a failing read, not a foreign file.
    ASSERT_TRUE(write_pins(folder->get(), pins));
    EXPECT_TRUE(holds_without_descriptors([&folder] {
        const auto read = read_pins(folder->get());
        return !read && read.error().kind == copies_file_fault_kind::failed &&
               read.error().reason == "Too many open files (os error 24)";
    }));
}

} // namespace
} // namespace quillamo::learner_data
