// Reading of the model statistics file and get_model_stats.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "bench_measure.hpp"

#include "base/file_io.hpp"

#include "ai/commands.hpp"
#include "ai/model_stats.hpp"
#include "ai/testing/test_helpers.hpp"
#include "bridge/testing/test_app_handle.hpp"

namespace quillamo::ai {
namespace {

using quillamo::testing::temp_folder;
using quillamo::testing::test_app_handle;

TEST(ModelStats, ReadsObjectsAndPairs)
{
    // Both forms appear side by side, with the largest counter that is accepted. "extra" mixes
    // unknown members, one of them nested, with the known ones in reverse order.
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
    // The two entries use different forms, so the array must replace the whole earlier object, not
    // be added to it.
    const auto map = parse_model_stats(R"({"m":{"success":1,"fail":1},"m":[5,6]})");
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->at("m"), (model_stat{5, 6}));
}

TEST(ModelStats, AnyFaultRejectsTheWholeFile)
{
    // Some rows are refused for their spelling rather than their value: 1.0 and 1e2 reach the
    // reader as floating-point numbers and -0 as a signed integer, and only unsigned integers
    // count.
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
    // An empty path stands for an application without a data folder.
    test_app_handle lost{std::filesystem::path{}};
    EXPECT_TRUE(load_model_stats(lost).empty());

    temp_folder dir;
    test_app_handle app(dir.path());
    EXPECT_TRUE(load_model_stats(app).empty()); // no file

    // The object itself is valid; the text after it must discard the entry for "a" as well.
    std::ofstream(dir.path() / "model_stats.json") << R"({"a":{"success":1,"fail":2}} trailing)";
    EXPECT_TRUE(load_model_stats(app).empty());

    // Opening the stream again truncates the file, so nothing of the faulty text remains.
    std::ofstream(dir.path() / "model_stats.json") << "{\n  \"a\": {\n    \"success\": 1,\n"
                                                      "    \"fail\": 2\n  }\n}";
    const auto map = load_model_stats(app);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at("a"), (model_stat{1, 2}));
}

// A statistics file over its bound, a link or no regular file is no
// statistics, as a damaged one is: the next record writes the file anew.
TEST(ModelStats, OnlyASmallRegularFileIsRead)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    const auto file = dir.path() / "model_stats.json";
    const std::string stats = R"({"a":{"success":1,"fail":2}})";
    // Spaces after the object are allowed by the parser, so the length alone decides whether the
    // text is read.
    const auto padded = [&stats](std::size_t size) {
        return stats + std::string(size - stats.size(), ' ');
    };
    // The limit is inclusive: a file of exactly that many bytes is read, one byte more is not.
    for (const auto& [size, read] :
         {std::pair{model_stats_file_limit, true}, std::pair{model_stats_file_limit + 1, false}}) {
        std::ofstream(file) << padded(size);
        EXPECT_EQ(load_model_stats(app).size(), read ? 1u : 0u) << size;
    }
    // The name must be free before the link can be created there.
    std::filesystem::remove(file);
    const auto outside = dir.path() / "outside.json";
    std::ofstream(outside) << stats;
    std::filesystem::create_symlink(outside, file);
    EXPECT_TRUE(load_model_stats(app).empty());
    std::filesystem::remove(file);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_TRUE(load_model_stats(app).empty()); // and no wait on the pipe

    model_stats_store store;
    record_model_outcome(app, store, "m", true);
    EXPECT_FALSE(std::filesystem::is_fifo(file));
    // The store began empty, so only "m" is in the file: recording writes the map in memory and
    // merges nothing from disk.
    EXPECT_EQ(load_model_stats(app), (model_stats_map{{"m", {1, 0}}}));
    EXPECT_EQ(read_file(outside).value_or(""), stats);
}

// A folder at the file's name is no statistics: the next record moves it
// aside, kept whole, and writes the file; a folder there again goes beside it.
TEST(ModelStats, AFolderAtTheFileIsMovedAside)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    const auto file = dir.path() / "model_stats.json";
    model_stats_store store;
    // In the second round the first aside name is taken, so the folder has to go to the next
    // number.
    for (const auto* aside : {"model_stats.json.folder-1", "model_stats.json.folder-2"}) {
        // Removes the file that the previous round wrote; in the first round there is nothing to
        // remove and that is no error.
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
        std::ofstream(file / "inside") << "kept";
        EXPECT_TRUE(load_model_stats(app).empty());
        record_model_outcome(app, store, "m", true);
        // The same store serves both rounds, so "m" has 1 success after the first and 2 after the
        // second.
        EXPECT_EQ(load_model_stats(app), store.snapshot()) << aside;
        EXPECT_EQ(read_file(dir.path() / aside / "inside").value_or(""), "kept");
    }
}

// A statistics file of 200 MB (sparse) is refused by its size: the read
// holds no more than a small file. The figure is printed.
TEST(ModelStats, AHugeFileIsNotReadWhole)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    const auto file = dir.path() / "model_stats.json";
    std::ofstream(file) << R"({"a":{"success":1,"fail":2}})";
    // Growing the file fills it with zero bytes that read as such but need not take up disk space.
    std::filesystem::resize_file(file, 200'000'000);
    // Starts with an entry, so the empty map checked below must come from the load.
    model_stats_map loaded{{"x", {1, 1}}};
    const double growth = test_support::peak_growth_mib([&] { loaded = load_model_stats(app); });
    std::printf("A 200 MB statistics file: peak memory grew by %.2f MiB\n", growth);
    EXPECT_TRUE(loaded.empty());
    // Leaves room for a buffer of the 1 MiB limit and stays far below the size of the file.
    EXPECT_LT(growth, 4.0);
}

TEST(ModelStats, GetModelStatsAnswersACopyInFieldOrder)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    model_stats_store store;
    // The rows are built before the store is filled, so the later answer shows that the command
    // reads the store when it runs.
    auto rows = ai_commands(app, store);
    const auto* row = quillamo::testing::find_row(rows, "get_model_stats");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mode, bridge::command_mode::sync);

    EXPECT_EQ(row->run(bridge::payload{nlohmann::json::object()})->dump(), "{}");
    store.replace({{"m", {4, 5}}});
    // Any payload, even one that is not an object, behaves as none.
    EXPECT_EQ(row->run(bridge::payload{nlohmann::json(17)})->dump(),
              R"({"m":{"success":4,"fail":5}})");
}

// Keeps the payloads of "model-stats" events in the order in which they were sent.
std::vector<nlohmann::ordered_json> stats_events(test_app_handle& app)
{
    std::vector<nlohmann::ordered_json> out;
    for (const auto& event : app.events()) {
        if (event.name == "model-stats") {
            out.push_back(event.payload);
        }
    }
    return out;
}

TEST(ModelStats, RecordingCreatesTheFileAndSendsTheWholeMap)
{
    temp_folder dir;
    test_app_handle app(dir.path() / "missing" / "data"); // created on the first record
    model_stats_store store;
    // Sets counts that were never recorded here; they must appear in the file and in the events
    // along with the new ones.
    store.replace({{"old", {7, 1}}});

    record_model_outcome(app, store, "img-a", false);
    const auto path = dir.path() / "missing" / "data" / "model_stats.json";
    EXPECT_EQ(load_model_stats(app), (model_stats_map{{"old", {7, 1}}, {"img-a", {0, 1}}}));
    record_model_outcome(app, store, "img-b", true);
    EXPECT_EQ(store.snapshot().at("img-a"), (model_stat{0, 1}));
    EXPECT_EQ(store.snapshot().at("img-b"), (model_stat{1, 0}));

    // The file reads back to the map; every event carries every model.
    EXPECT_EQ(load_model_stats(app), store.snapshot());
    const auto events = stats_events(app);
    ASSERT_EQ(events.size(), 2u);
    // One outcome was recorded for "img-b", yet the payload also holds "old" and "img-a".
    EXPECT_EQ(events[1].size(), 3u);
    EXPECT_EQ(events[1]["img-b"].dump(), R"({"success":1,"fail":0})");

    // A further member of an entry is gone after the next record.
    std::ofstream(path) << R"({"m":{"success":1,"note":"x","fail":2}})";
    // Reading skips "note", so the map never holds it, and the next record rewrites the file from
    // that map with success raised from 1 to 2.
    store.replace(load_model_stats(app));
    record_model_outcome(app, store, "m", true);
    EXPECT_EQ(read_file(path).value_or(""),
              "{\n  \"m\": {\n    \"success\": 2,\n    \"fail\": 2\n  }\n}");
}

TEST(ModelStats, CountersStopAtTheirLargestValue)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    model_stats_store store;
    // Success starts at the limit and failure one below it. The first failure reaches the limit
    // and the second must leave it there instead of wrapping to 0.
    store.replace({{"m", {4294967295u, 4294967294u}}});
    record_model_outcome(app, store, "m", true);
    record_model_outcome(app, store, "m", false);
    record_model_outcome(app, store, "m", false);
    EXPECT_EQ(store.snapshot().at("m"), (model_stat{4294967295u, 4294967295u}));
    EXPECT_EQ(load_model_stats(app).at("m"), (model_stat{4294967295u, 4294967295u}));
}

TEST(ModelStats, WithoutADataFolderOutcomesAreStillCountedAndSent)
{
    test_app_handle lost{std::filesystem::path{}};
    model_stats_store store;
    record_model_outcome(lost, store, "m", true);
    // Neither the count nor the event depends on the file.
    EXPECT_EQ(store.snapshot().at("m"), (model_stat{1, 0}));
    EXPECT_EQ(stats_events(lost).size(), 1u);

    // Nor does an event sink that fails stop the counting.
    temp_folder dir;
    test_app_handle app(dir.path());
    app.throw_on_emit(true);
    record_model_outcome(app, store, "m", false);
    // The success comes from the call without a folder, as the store is shared; the failure
    // reached the file because writing comes before sending.
    EXPECT_EQ(load_model_stats(app).at("m"), (model_stat{1, 1}));
}

TEST(ModelStats, ManyThreadsCountExactlyAndLeaveTheLatestSnapshot)
{
    temp_folder dir;
    test_app_handle app(dir.path());
    model_stats_store store;
    constexpr int threads = 8;
    constexpr int per_thread = 30;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < per_thread; ++i) {
                // Each thread records every model 10 times, and since i grows by 3 between those
                // calls the outcomes alternate: 5 successes and 5 failures. Over 8 threads that
                // makes 40 of each.
                record_model_outcome(app, store, "m" + std::to_string(i % 3), (t + i) % 2 == 0);
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    // Taken after all threads have joined, so no count can still change.
    const auto final_map = store.snapshot();
    std::uint64_t total = 0;
    for (const auto& [model, stat] : final_map) {
        total += stat.success + stat.fail;
    }
    EXPECT_EQ(total, std::uint64_t{threads * per_thread});
    EXPECT_EQ(final_map.at("m0"), (model_stat{40, 40}));
    // Threads may reach the write in any order; the file matches only if older snapshots never
    // replace a newer one.
    EXPECT_EQ(load_model_stats(app), final_map); // whole, and the latest
    // An outcome whose file write was dropped as outdated still sends its event, so there are 8 ×
    // 30 = 240.
    EXPECT_EQ(stats_events(app).size(), std::size_t{threads * per_thread});
    std::size_t files = 0; // model_stats.json alone: no temporary file left behind
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

} // namespace
} // namespace quillamo::ai
