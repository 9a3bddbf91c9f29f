// The attempt loop and the model fall-back: lines, waits, messages, hooks.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ai/attempt_loop.hpp"
#include "ai/testing/test_helpers.hpp"
#include "bridge/testing/test_app_handle.hpp"

namespace quillamo::ai {
namespace {

using line = std::pair<std::string, std::string>;
using logged_lines = quillamo::testing::log_lines;

// A scripted kind: each call of a model's attempt takes the next outcome of
// that model's script ("" for success, else the failure message; a leading
// "check:" marks a failure of the answer check).
struct fixture {
    // Members are built in declaration order: app takes dir's path, and ctx binds a reference to
    // app, so this order has to stay. The lambdas in ctx and in kind() hold the raw this pointer,
    // so a copied or moved fixture would still record into the old object.
    quillamo::testing::temp_folder dir;
    quillamo::testing::test_app_handle app{dir.path()};
    std::vector<std::chrono::milliseconds> waits;
    // Records the delay and returns at once, so a run with four waits of 4000 ms costs no real
    // time.
    loop_context ctx{app, [this](std::chrono::milliseconds d) { waits.push_back(d); }};
    // Keyed by model name, not by position in the model list, so two equal entries draw from one
    // shared script.
    std::map<std::string, std::vector<std::string>> scripts;
    std::vector<std::string> calls;

    generation_kind<std::string> kind()
    {
        generation_kind<std::string> out;
        // The loop runs the inner lambda after this call has returned, so it keeps its own copy of
        // the model name instead of the reference.
        out.for_model = [this](const std::string& model) {
            return [this, model]() -> attempt_outcome<std::string> {
                calls.push_back(model);
                auto& script = scripts[model];
                // Copied before the erase below removes the front element. A used-up script, or a
                // model without one, fails with "no script", so an attempt too many shows up in
                // the lines and the message instead of passing as a success.
                const std::string next = script.empty() ? "no script" : script.front();
                if (!script.empty()) {
                    script.erase(script.begin());
                }
                if (next.empty()) {
                    return "result of " + model;
                }
                // The prefix is six characters long, so "check:Prompt sinh ra rỗng" becomes the
                // message "Prompt sinh ra rỗng" with from_check set.
                if (next.starts_with("check:")) {
                    return std::unexpected(attempt_failure{next.substr(6), true});
                }
                return std::unexpected(attempt_failure{next});
            };
        };
        return out;
    }

    logged_lines logged() { return quillamo::testing::studio_lines(app); }
};

TEST(AttemptLoop, DerivesOptionsAndModels)
{
    struct option_case {
        std::optional<std::uint32_t> retries;
        std::optional<std::uint64_t> delay;
        std::uint32_t attempts;
        std::uint64_t delay_ms;
    };
    // An absent value and a zero differ. Absent retries give 4 attempts while 0 gives 1, and an
    // absent delay gives 4000 ms while 0 stays 0.
    const option_case cases[] = {{std::nullopt, std::nullopt, 4, 4000},
                                 {0, 0, 1, 0},
                                 {1, 7, 1, 7},
                                 {9, std::nullopt, 9, 4000}};
    for (const auto& c : cases) {
        const auto options = derive_attempt_options(c.retries, c.delay);
        EXPECT_EQ(options.max_attempts, c.attempts);
        EXPECT_EQ(options.retry_delay_ms, c.delay_ms);
    }
    const std::array<std::string_view, 2> defaults = {"a", "b"};
    EXPECT_EQ(models_or_default({}, defaults), (std::vector<std::string>{"a", "b"}));
    // "x" twice and "X" between them would expose any sorting, removal of duplicates or case
    // folding of the given list.
    const std::vector<std::string> given = {"x", "X", "x"};
    EXPECT_EQ(models_or_default(given, defaults), given);
    EXPECT_EQ(model_label("Bài g4-7.3", "gemini-2.5-pro"), "Bài g4-7.3 [model: gemini-2.5-pro]");
}

TEST(AttemptLoop, SecondAttemptOfSecondModelWithDefaults)
{
    fixture f;
    // m1 uses up all four default attempts and m2 passes on its second, so the run covers retry,
    // hand-over and success in one go.
    f.scripts["m1"] = {"e1", "e2", "e3", "e4"};
    f.scripts["m2"] = {"f1", ""};
    const std::vector<std::string> models = {"m1", "m2"};
    const auto result = run_model_fallback(f.ctx, "L", models, attempt_options{}, f.kind());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, "result of m2");
    const std::string a = "L [model: m1]";
    const std::string b = "L [model: m2]";
    // 17 lines in order: 11 for m1 (four attempts, four errors, three waits), one hand-over, then
    // five for m2. The fourth error has no wait line after it, because no attempt of that model
    // follows.
    const logged_lines want = {
        {"info", a + ": gọi Vertex (lần 1/4)..."},
        {"error", a + ": lỗi lần 1: e1"},
        {"warn", a + ": chờ 4000ms rồi thử lại..."},
        {"info", a + ": gọi Vertex (lần 2/4)..."},
        {"error", a + ": lỗi lần 2: e2"},
        {"warn", a + ": chờ 4000ms rồi thử lại..."},
        {"info", a + ": gọi Vertex (lần 3/4)..."},
        {"error", a + ": lỗi lần 3: e3"},
        {"warn", a + ": chờ 4000ms rồi thử lại..."},
        {"info", a + ": gọi Vertex (lần 4/4)..."},
        {"error", a + ": lỗi lần 4: e4"},
        {"warn", "L: model m1 thất bại hoàn toàn (" + a +
                     ": thất bại sau 4 lần thử. Lỗi cuối: e4) -> chuyển sang model kế tiếp m2"},
        {"info", b + ": gọi Vertex (lần 1/4)..."},
        {"error", b + ": lỗi lần 1: f1"},
        {"warn", b + ": chờ 4000ms rồi thử lại..."},
        {"info", b + ": gọi Vertex (lần 2/4)..."},
        {"info", b + ": thành công"},
    };
    EXPECT_EQ(f.logged(), want);
    // Three waits between m1's four attempts and one between m2's two. Changing the model adds
    // none.
    EXPECT_EQ(f.waits, std::vector<std::chrono::milliseconds>(4, std::chrono::milliseconds(4000)));
}

TEST(AttemptLoop, EveryModelFailingNestsTheMessages)
{
    fixture f;
    f.scripts["m1"] = {"e1"};
    // Only the last model's last attempt decides from_check, so the check failure sits on m2 and a
    // plain failure on m1.
    f.scripts["m2"] = {"check:Prompt sinh ra rỗng"};
    const std::vector<std::string> models = {"m1", "m2"};
    const auto result =
        run_model_fallback(f.ctx, "L", models, derive_attempt_options(0, 0), f.kind());
    ASSERT_FALSE(result.has_value());
    // The fall-back wraps the message of m2's attempt loop, which in turn wraps the attempt's own
    // text. m1's error is absent here and appears just in the log.
    EXPECT_EQ(result.error().message,
              "L: cả 2 model đều thất bại. Lỗi cuối: L [model: m2]: thất bại sau 1 lần thử. Lỗi "
              "cuối: Prompt sinh ra rỗng");
    EXPECT_TRUE(result.error().from_check);
    EXPECT_TRUE(f.waits.empty()); // one attempt per model: no wait, no wait line
    // The list ends with m2's attempt error: the nested final message goes back to the caller and
    // is not logged.
    const logged_lines want = {
        {"info", "L [model: m1]: gọi Vertex (lần 1/1)..."},
        {"error", "L [model: m1]: lỗi lần 1: e1"},
        {"warn", "L: model m1 thất bại hoàn toàn (L [model: m1]: thất bại sau 1 lần thử. Lỗi cuối: "
                 "e1) -> chuyển sang model kế tiếp m2"},
        {"info", "L [model: m2]: gọi Vertex (lần 1/1)..."},
        {"error", "L [model: m2]: lỗi lần 1: Prompt sinh ra rỗng"},
    };
    EXPECT_EQ(f.logged(), want);
}

TEST(AttemptLoop, OneModelAndAZeroDelay)
{
    fixture f;
    f.scripts["only"] = {"e1", "e2"};
    const std::vector<std::string> models = {"only"};
    const auto result =
        run_model_fallback(f.ctx, "L", models, derive_attempt_options(2, 0), f.kind());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message,
              "L: cả 1 model đều thất bại. Lỗi cuối: L [model: only]: thất bại sau 2 lần thử. Lỗi "
              "cuối: e2");
    EXPECT_FALSE(result.error().from_check);
    // A delay of 0 does not skip the waiting step: the "0ms" line is written and the sleeper is
    // called with zero.
    const logged_lines want = {{"info", "L [model: only]: gọi Vertex (lần 1/2)..."},
                               {"error", "L [model: only]: lỗi lần 1: e1"},
                               {"warn", "L [model: only]: chờ 0ms rồi thử lại..."},
                               {"info", "L [model: only]: gọi Vertex (lần 2/2)..."},
                               {"error", "L [model: only]: lỗi lần 2: e2"}};
    EXPECT_EQ(f.logged(), want); // no hand-over line after the last model
    EXPECT_EQ(f.waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(0)});
}

TEST(AttemptLoop, DuplicatesAreTriedAgainAndZeroAttemptsSendNothing)
{
    fixture f;
    // Both entries share this script. The first "m" takes e1 and e2 with its two attempts, and the
    // second takes "" and succeeds at once, which makes three calls in all.
    f.scripts["m"] = {"e1", "e2", ""};
    const std::vector<std::string> models = {"m", "m"};
    const auto twice =
        run_model_fallback(f.ctx, "L", models, derive_attempt_options(2, 1), f.kind());
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(f.calls, (std::vector<std::string>{"m", "m", "m"}));

    fixture zero;
    // The options are built by hand because derive_attempt_options would raise 0 to 1. With no
    // attempt run there is no last error, so the message ends right after "Lỗi cuối: ". The result
    // type is spelled out since it cannot be deduced from a lambda.
    const auto none = generate_content_with_retry<std::string>(
        zero.ctx, "L [model: m]", attempt_options{0, 5},
        [] { return attempt_outcome<std::string>("never"); });
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error().message, "L [model: m]: thất bại sau 0 lần thử. Lỗi cuối: ");
    EXPECT_TRUE(zero.logged().empty());

    fixture empty;
    // The braces give an empty span. The fall-back still answers a failure, counting 0 models, and
    // does not touch the kind's attempt.
    const auto no_models = run_model_fallback(empty.ctx, "L", {}, attempt_options{}, empty.kind());
    ASSERT_FALSE(no_models.has_value());
    EXPECT_EQ(no_models.error().message, "L: cả 0 model đều thất bại. Lỗi cuối: ");
    EXPECT_TRUE(empty.calls.empty());
}

TEST(AttemptLoop, PostSuccessStepFailsTheModelAtOnceAndOutcomesComeFirst)
{
    fixture f;
    f.scripts["m1"] = {""};
    f.scripts["m2"] = {""};
    auto kind = f.kind();
    // Rejects m1's result and changes m2's, so the test sees both ways out of the hook: a failed
    // model, and a replaced result.
    kind.after_success = [](std::string&& result) -> std::expected<std::string, std::string> {
        if (result == "result of m1") {
            return std::unexpected(std::string("Không giải mã được base64 ảnh: Invalid padding"));
        }
        return result + " (decoded)";
    };
    std::vector<std::string> outcomes;
    // Stores how many lines were logged when the hook ran, which fixes its place among them. m1
    // has written its attempt and success lines (2). The hand-over and m2's two lines then make 5.
    kind.on_model_outcome = [&](const std::string& model, bool success) {
        outcomes.push_back(fmt::format("{} {} after {} lines", model, success, f.logged().size()));
    };
    const std::vector<std::string> models = {"m1", "m2"};
    const auto result = run_model_fallback(f.ctx, "L", models, attempt_options{}, kind);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, "result of m2 (decoded)");
    EXPECT_EQ(f.calls, (std::vector<std::string>{"m1", "m2"})); // no second attempt of m1
    EXPECT_TRUE(f.waits.empty());                               // and no wait
    // m1's failure is counted after its success line and before the hand-over line.
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"m1 false after 2 lines", "m2 true after 5 lines"}));
    // The hook's error stands in the parentheses as it is, without the "thất bại sau {n} lần thử"
    // wrapping that a failed attempt loop adds.
    EXPECT_EQ(
        f.logged()[2],
        (line{"warn", "L: model m1 thất bại hoàn toàn (Không giải mã được base64 ảnh: Invalid "
                      "padding) -> chuyển sang model kế tiếp m2"}));

    fixture last;
    last.scripts["m"] = {""};
    auto failing = last.kind();
    // The same hook failure on the last model: its bare text becomes the last error of the final
    // message, and from_check stays false because the attempt itself had passed.
    failing.after_success = [](std::string&&) -> std::expected<std::string, std::string> {
        return std::unexpected(std::string("post"));
    };
    const std::vector<std::string> one = {"m"};
    const auto failed = run_model_fallback(last.ctx, "L", one, attempt_options{}, failing);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message, "L: cả 1 model đều thất bại. Lỗi cuối: post");
    EXPECT_FALSE(failed.error().from_check);
}

TEST(AttemptLoop, SuccessLineCanBeLeftOut)
{
    fixture f;
    f.scripts["m"] = {""};
    auto kind = f.kind();
    // Leaves out just the success line; the line that announces the attempt is still written.
    kind.success_line = false;
    const std::vector<std::string> models = {"m"};
    ASSERT_TRUE(run_model_fallback(f.ctx, "L", models, attempt_options{}, kind).has_value());
    EXPECT_EQ(f.logged(), (logged_lines{{"info", "L [model: m]: gọi Vertex (lần 1/4)..."}}));
}

} // namespace
} // namespace quillamo::ai
