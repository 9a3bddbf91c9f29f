// The dispatcher: name match, access, sync and task modes, and
// the exactly-once answer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bridge/dispatcher.hpp"

namespace quillamo::bridge {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

// Collects the outcomes of invocations; counts how often each was answered.
struct received_answers {
    // Guards received, because sinks of task commands run on other threads than the test's.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<reply::outcome> received;

    // The sink captures this collector by pointer, so the collector must still exist when the
    // reply is answered or dropped.
    reply make()
    {
        return reply([this](reply::outcome result) {
            std::lock_guard lock(mutex);
            received.push_back(std::move(result));
            changed.notify_all();
        });
    }

    // Returns true once at least count answers are in, also when they came before the call. After
    // 10 seconds it returns false, so a lost answer fails the test instead of hanging it.
    bool wait_for(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return received.size() >= count; });
    }

    // Returns a copy made under the lock, so a test can inspect it while tasks may still be adding
    // answers.
    std::vector<reply::outcome> all()
    {
        std::lock_guard lock(mutex);
        return received;
    }
};

// A row without parameters whose handler succeeds with the string "done", for tests that care
// about lookup, mode or access and not about the work.
command_entry ok_row(std::string name, command_mode mode, command_access access)
{
    return make_command(std::move(name), mode, access, answers{"unknown"},
                        []() -> command_result { return nlohmann::ordered_json("done"); });
}

class dispatcher_test : public ::testing::Test {
protected:
    task_runner tasks;
    received_answers got;

    // Passes no grants, so the path check is skipped. The default access lets authoring rows run
    // unless a test asks for learner.
    void dispatch(const dispatcher& d, std::string name, json args,
                  command_access allowed = command_access::authoring)
    {
        d.dispatch(invocation{std::move(name), payload{std::move(args)}, got.make()}, allowed);
    }
};

// Each name misses the one row by case, an outer space, a shorter length, emptiness or being
// another name altogether. Refusals are delivered before dispatch returns, so the six outcomes
// stand in call order and need no wait.
TEST_F(dispatcher_test, UnknownNamesAreNotFound)
{
    std::vector<command_entry> rows;
    rows.push_back(ok_row("get_model_stats", command_mode::sync, command_access::authoring));
    const dispatcher d(std::move(rows), tasks);
    for (const char* name : {"Get_model_stats", " get_model_stats", "get_model_stats ", "get_model",
                             "", "plugin:dialog|open"}) {
        dispatch(d, name, json::object());
    }
    const auto all = got.all();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].text, "Command Get_model_stats not found");
    // Two spaces follow "Command": one from the message format and one that belongs to the name,
    // which shows that the name is reported untrimmed.
    EXPECT_EQ(all[1].text, "Command  get_model_stats not found");
    EXPECT_EQ(all[2].text, "Command get_model_stats  not found");
    EXPECT_EQ(all[4].text, "Command  not found");
    for (const auto& outcome : all) {
        EXPECT_FALSE(outcome.ok);
    }
}

TEST_F(dispatcher_test, SyncAnswersBeforeReturning)
{
    std::vector<command_entry> rows;
    rows.push_back(ok_row("sync_cmd", command_mode::sync, command_access::authoring));
    const dispatcher d(std::move(rows), tasks);
    dispatch(d, "sync_cmd", json::object());
    const auto all = got.all(); // no waiting
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].ok);
    // The outcome carries JSON text, so a string answer keeps its quotes.
    EXPECT_EQ(all[0].text, "\"done\"");
}

// Covers three pairings in call order: a learner calling an authoring row is refused, a learner
// calling a learner row passes, and an authoring caller passes. All rows are sync, so the indexes
// below match that order.
TEST_F(dispatcher_test, AuthoringCommandsRefusedToLearnerCallers)
{
    std::vector<command_entry> rows;
    rows.push_back(ok_row("save_lesson", command_mode::sync, command_access::authoring));
    rows.push_back(ok_row("upload_avatar", command_mode::sync, command_access::learner));
    const dispatcher d(std::move(rows), tasks);
    dispatch(d, "save_lesson", json::object(), command_access::learner);
    dispatch(d, "upload_avatar", json::object(), command_access::learner);
    dispatch(d, "save_lesson", json::object(), command_access::authoring);
    const auto all = got.all();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FALSE(all[0].ok);
    EXPECT_NE(all[0].text.find("save_lesson"), std::string::npos);
    EXPECT_TRUE(all[1].ok);
    EXPECT_TRUE(all[2].ok);
}

TEST_F(dispatcher_test, ThrowingHandlersAreAnswered)
{
    std::vector<command_entry> rows;
    rows.push_back(make_command("throws", command_mode::sync, command_access::authoring,
                                answers{"unknown"},
                                []() -> command_result { throw std::runtime_error("boom"); }));
    // Throws an int, which is no std::exception, to reach the catch-all handler from inside a
    // task.
    rows.push_back(make_command("throws_int", command_mode::task, command_access::authoring,
                                answers{"unknown"}, []() -> command_result { throw 42; }));
    const dispatcher d(std::move(rows), tasks);
    // The sync row goes first: its answer is stored before the task is even spawned, so index 0 is
    // certain to be "boom".
    dispatch(d, "throws", json::object());
    dispatch(d, "throws_int", json::object());
    ASSERT_TRUE(got.wait_for(2));
    tasks.wait_idle();
    const auto all = got.all();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[0].ok);
    EXPECT_EQ(all[0].text, "boom");
    EXPECT_FALSE(all[1].ok);
    // An int carries no message of its own, so the test asks just for some text and not for its
    // wording.
    EXPECT_FALSE(all[1].text.empty());
}

// The first argument is valid in both calls and the second is not, which proves that the handler
// waits until the whole argument list has been read. The mode must make no difference, so the same
// row is built once as sync and once as task.
TEST_F(dispatcher_test, BadSecondArgumentRunsNothing)
{
    std::atomic<int> calls = 0;
    std::vector<command_entry> rows;
    for (auto mode : {command_mode::sync, command_mode::task}) {
        rows.push_back(make_command(
            mode == command_mode::sync ? "s" : "t", mode, command_access::authoring,
            answers{"unknown"},
            [&calls](std::string, std::uint32_t) -> command_result {
                ++calls;
                return nullptr;
            },
            param<std::string>{"a"}, param<std::uint32_t>{"b"}));
    }
    const dispatcher d(std::move(rows), tasks);
    // Numbers are not coerced: 2.0 is refused although its value is whole, and "3" although its
    // digits would parse. The sync call comes first to fix the order of the two answers.
    dispatch(d, "s", json::parse(R"({"a":"x","b":2.0})"));
    dispatch(d, "t", json::parse(R"({"a":"x","b":"3"})"));
    ASSERT_TRUE(got.wait_for(2));
    // Lets the task finish before the counter is read, so a handler call made after the answer
    // would be counted too.
    tasks.wait_idle();
    EXPECT_EQ(calls.load(), 0);
    const auto all = got.all();
    EXPECT_EQ(all[0].text,
              "invalid args `b` for command `s`: invalid type: floating point `2.0`, expected u32");
    EXPECT_EQ(all[1].text,
              "invalid args `b` for command `t`: invalid type: string \"3\", expected u32");
}

TEST_F(dispatcher_test, TaskCommandsReadArgumentsInTheirTask)
{
    const auto main_thread = std::this_thread::get_id();
    std::promise<std::thread::id> reader;
    auto read_on = reader.get_future();
    std::vector<command_entry> rows;
    // Built by hand instead of with make_command, so that the row's run function gets the raw
    // payload. The thread that enters run is the one where argument reading would take place.
    rows.push_back(command_entry{"t",
                                 command_mode::task,
                                 command_access::authoring,
                                 [&reader](const payload&) -> command_result {
                                     reader.set_value(std::this_thread::get_id());
                                     return nullptr;
                                 },
                                 {},
                                 "null"});
    const dispatcher d(std::move(rows), tasks);
    dispatch(d, "t", json::object());
    ASSERT_TRUE(got.wait_for(1));
    // Had the dispatcher called run before spawning, both ids would be equal.
    EXPECT_NE(read_on.get(), main_thread);
}

TEST_F(dispatcher_test, TwoTaskInvocationsRunSideBySide)
{
    // Each invocation waits until both have started: only concurrent tasks finish.
    std::mutex mutex;
    std::condition_variable cv;
    int started = 0;
    std::vector<command_entry> rows;
    rows.push_back(make_command(
        "slow", command_mode::task, command_access::authoring, answers{"unknown"},
        [&](std::uint32_t n) -> command_result {
            std::unique_lock lock(mutex);
            ++started;
            cv.notify_all();
            // Waiting releases the mutex, which lets the second handler in. The first call sets
            // started to 1 and sleeps; the second sets it to 2, wakes the first and passes its own
            // check at once. If the tasks ran one after the other, the first would time out and
            // answer with an error.
            if (!cv.wait_for(lock, 10s, [&] { return started >= 2; })) {
                return std::unexpected(std::string("not concurrent"));
            }
            return nlohmann::ordered_json(n);
        },
        param<std::uint32_t>{"n"}));
    const dispatcher d(std::move(rows), tasks);
    dispatch(d, "slow", json::parse(R"({"n":1})"));
    dispatch(d, "slow", json::parse(R"({"n":2})"));
    ASSERT_TRUE(got.wait_for(2));
    tasks.wait_idle();
    auto all = got.all();
    ASSERT_EQ(all.size(), 2u);
    std::vector<std::string> texts{all[0].text, all[1].text};
    // Either task may answer first, so the texts are sorted before they are compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_TRUE(all[0].ok && all[1].ok);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2"}));
}

// The chosen keys are not in alphabetical order: a plain nlohmann::json object would sort them and
// put has_audio before has_image. The expected text therefore fails if an answer is converted to
// the sorting type on its way out.
TEST_F(dispatcher_test, RecordsKeepDeclaredFieldOrder)
{
    std::vector<command_entry> rows;
    rows.push_back(make_command("rec", command_mode::sync, command_access::authoring,
                                answers{"unknown"}, []() -> command_result {
                                    nlohmann::ordered_json out;
                                    out["has_image"] = true;
                                    out["has_audio"] = false;
                                    return out;
                                }));
    const dispatcher d(std::move(rows), tasks);
    dispatch(d, "rec", json::object());
    EXPECT_EQ(got.all().at(0).text, R"({"has_image":true,"has_audio":false})");
}

TEST_F(dispatcher_test, DialogChosenPathsNeedAGrantFromTheirDialogKind)
{
    std::vector<std::string> ran;
    // Builds a learner row with one path argument marked with the dialog kind that must have
    // answered it. The handler records the path it received, so an empty ran means that it did not
    // run.
    auto row = [&ran](const char* name, command_mode mode, const char* key, dialog_kind kind) {
        return make_command(
            name, mode, command_access::learner, answers{"unknown"},
            [&ran](std::string path) -> command_result {
                ran.push_back(path);
                return nullptr;
            },
            param<std::string>{key, kind});
    };
    std::vector<command_entry> rows;
    rows.push_back(row("copy", command_mode::sync, "srcPath", dialog_kind::open));
    rows.push_back(row("save", command_mode::task, "path", dialog_kind::save));
    const dispatcher d(std::move(rows), tasks);
    path_grants grants;
    grants.grant(dialog_kind::open, "/home/a/p.png");
    // A dialog with multiple selection answers with a list, and each of its paths becomes a grant
    // of its own.
    grants.grant(dialog_kind::open, json::array({"/m/1.png", "/m/2.png"}));
    grants.grant(dialog_kind::save, "/home/a/cert.png");
    // The answer null records nothing and must leave the earlier grants in place.
    grants.grant(dialog_kind::open, nullptr);

    const struct {
        const char* command;
        json args;
        const char* refusal; // nullptr: the handler runs
    } cases[] = {
        {"copy", {{"srcPath", "/home/a/p.png"}}, nullptr},
        {"copy", {{"srcPath", "/m/2.png"}}, nullptr},
        {"copy", {{"srcPath", "/home/a//p.png"}}, "/home/a//p.png"},     // exact text only
        {"copy", {{"srcPath", "/home/a/cert.png"}}, "/home/a/cert.png"}, // a save answer
        {"copy", {{"srcPath", "/data/service-account.json"}}, "/data/service-account.json"},
        {"save", {{"path", "/home/a/cert.png"}}, nullptr},
        {"save", {{"path", "/home/a/p.png"}}, "/home/a/p.png"}, // an open answer
    };
    for (const auto& c : cases) {
        ran.clear();
        // The cases run one at a time, so waiting for one answer more than before makes the last
        // outcome the one of this case, for the sync row and the task row alike.
        const std::size_t before = got.all().size();
        d.dispatch(invocation{c.command, payload{c.args}, got.make()}, command_access::learner,
                   &grants);
        ASSERT_TRUE(got.wait_for(before + 1)) << c.args;
        const auto outcome = got.all().back();
        if (c.refusal == nullptr) {
            EXPECT_TRUE(outcome.ok) << c.args << outcome.text;
            // The handler records its path before the answer is delivered, and both delivery and
            // waiting take the collector's mutex. That makes reading ran here well ordered even
            // when the handler ran in a task.
            EXPECT_EQ(ran.size(), 1u) << c.args;
        } else {
            EXPECT_EQ(outcome.text,
                      std::string("Đường dẫn chưa được chọn qua hộp thoại: ") + c.refusal);
            EXPECT_TRUE(ran.empty()) << c.args;
        }
    }

    // A missing or mistyped argument is the reader's to refuse; without grants
    // (the headless runner) every path passes.
    d.dispatch(invocation{"copy", payload{json{{"srcPath", 5}}}, got.make()},
               command_access::learner, &grants);
    // The value 5 is not text, so the grant check skips it and the argument reader names the key
    // in its own message.
    EXPECT_TRUE(got.all().back().text.starts_with("invalid args `srcPath`"));
    ran.clear();
    // The helper hands over no grants, so a path that no dialog answered reaches the handler.
    dispatch(d, "copy", {{"srcPath", "/anywhere"}}, command_access::learner);
    EXPECT_EQ(ran, std::vector<std::string>{"/anywhere"});
}

// The inner scope ends before the count is checked, so the one outcome also shows that the
// destructor of an answered reply stays silent, as do the late reject and resolve.
TEST(Reply, AnswersExactlyOnce)
{
    std::vector<reply::outcome> seen;
    {
        reply r([&](reply::outcome o) { seen.push_back(std::move(o)); });
        EXPECT_FALSE(r.answered());
        r.resolve(nlohmann::ordered_json(nullptr));
        EXPECT_TRUE(r.answered());
        r.reject("again");
        r.resolve(nlohmann::ordered_json(1));
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].ok);
    EXPECT_EQ(seen[0].text, "null");
}

TEST(Reply, DroppedReplyRejects)
{
    std::vector<reply::outcome> seen;
    {
        reply r([&](reply::outcome o) { seen.push_back(std::move(o)); });
        reply moved = std::move(r); // the moved-from reply answers nothing
    }
    // Both objects are gone by now. The rejection came from the one that was moved into, since the
    // move left the source without a sink.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].ok);
    EXPECT_FALSE(seen[0].text.empty());
}

TEST(Reply, HandlerDroppingItsReplyInATaskStillAnswers)
{
    task_runner tasks;
    std::promise<reply::outcome> answered;
    auto outcome = answered.get_future();
    {
        // The scope drops the test's own pointer, which leaves the task's closure as the last
        // owner. When the throwing task lets go of its closure, the reply's destructor sends the
        // rejection.
        reply r([&](reply::outcome o) { answered.set_value(std::move(o)); });
        auto owned = std::make_shared<reply>(std::move(r));
        tasks.spawn([owned]() { throw std::runtime_error("lost"); });
    }
    // A bounded wait, so a reply that is lost shows up as a failure and not as a hang.
    ASSERT_EQ(outcome.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(outcome.get().ok);
}

TEST(Reply, IllFormedUtf8InAnAnswerIsReplaced)
{
    std::vector<reply::outcome> seen;
    reply r([&](reply::outcome o) { seen.push_back(std::move(o)); });
    r.resolve(nlohmann::ordered_json{{"path", std::string("/tmp/\xff.png")}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].ok);
    // The byte FF cannot occur in UTF-8, so it becomes U+FFFD, written as EF BF BD. The rest of
    // the path is kept and the answer still counts as a success.
    EXPECT_EQ(seen[0].text, "{\"path\":\"/tmp/\xEF\xBF\xBD.png\"}");
}

} // namespace
} // namespace quillamo::bridge
