/*
 * Drives the plugin commands both directly and through invoke_router, with a fake shell in place
 * of a window. The fake records what it is asked and answers dialogs before the call returns, and
 * answer_log keeps the outcome, so each test can read its result right after the call. The router
 * tests add a dispatcher with a single command to show which side a name reaches, what the access
 * level changes and how long a granted path lasts.
 */
#include "shell/plugin_commands.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "shell/invoke_router.hpp"

namespace quillamo::shell {
namespace {

// Runs posted work and dialog callbacks inline, so nothing has to be waited for.
class fake_shell final : public shell {
public:
    std::expected<std::filesystem::path, std::string> app_data_dir() const override
    {
        return std::filesystem::path("/tmp");
    }
    void emit(std::string_view, const nlohmann::ordered_json&) override {}
    void post_to_main(std::function<void()> work) override { work(); }
    void show_dialog(dialog_kind kind, const nlohmann::json& options, dialog_done done) override
    {
        dialogs.push_back({kind, options});
        // Called after the request is recorded, with whatever dialog_answer holds at that moment;
        // tests change it between two dialogs.
        done(dialog_answer);
    }
    std::expected<void, std::string> open_url(const std::string& url) override
    {
        opened.push_back(url);
        return {};
    }

    std::vector<std::pair<dialog_kind, nlohmann::json>> dialogs;
    // Null is the answer of a cancelled dialog, and the default here.
    nlohmann::json dialog_answer = nullptr;
    std::vector<std::string> opened;
};

// Empty until the reply is answered, which tells no answer from a rejection. The reply writes
// through `this`, so the log must stay in place until then.
struct answer_log {
    std::optional<bridge::reply::outcome> outcome;
    bridge::reply reply()
    {
        return bridge::reply(
            [this](bridge::reply::outcome result) { outcome = std::move(result); });
    }
};

// A dispatcher whose table holds only `row`.
bridge::dispatcher dispatcher_of(bridge::command_entry row, bridge::task_runner& tasks)
{
    // Filled by moving the row in; an initializer list would copy it.
    std::vector<bridge::command_entry> rows;
    rows.push_back(std::move(row));
    return bridge::dispatcher(std::move(rows), tasks);
}

// What `router` answers to `name` with `args`.
bridge::reply::outcome invoke_through(invoke_router& router, const std::string& name,
                                      nlohmann::json args = nlohmann::json::object())
{
    answer_log log;
    router.invoke(name, std::move(args), log.reply());
    // Needs the reply to have been answered by now. That holds here because the commands are
    // synchronous and the fake shell answers inline.
    return *log.outcome;
}

TEST(PluginCommands, OpenerAllowsOnlyWebMailAndPhoneLinks)
{
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.org/a", true}, {"http://example.org", true},
        {"mailto:a@example.org", true},  {"tel:+84123", true},
        {"file:///etc/passwd", false},   {"javascript:alert(1)", false},
        {"HTTPS://example.org", false},  {"", false},
        {"ftp://example.org", false},
    };
    for (const auto& c : cases) {
        // New for each case, so the count of opened links below belongs to this link alone.
        fake_shell host;
        event_hub events;
        bridge::path_grants grants;
        answer_log log;
        run_plugin_command(host, events, grants, "plugin:opener|open_url", {{"url", c.url}},
                           log.reply());
        ASSERT_TRUE(log.outcome) << c.url;
        EXPECT_EQ(log.outcome->ok, c.allowed) << c.url;
        // A refused link must not reach the shell at all, besides being rejected.
        EXPECT_EQ(host.opened.size(), c.allowed ? 1u : 0u) << c.url;
    }
}

TEST(PluginCommands, DialogsPassOptionsAndAnswerPathOrNull)
{
    fake_shell host;
    event_hub events;
    bridge::path_grants grants;
    answer_log cancelled;
    run_plugin_command(host, events, grants, "plugin:dialog|save",
                       {{"options", {{"defaultPath", "giay-khen-lop-1.png"}}}}, cancelled.reply());
    // The outcome's text is JSON, so a cancelled dialog reads as null without quotes, while the
    // chosen path below keeps its quotes.
    EXPECT_EQ(cancelled.outcome->text, "null");
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].first, dialog_kind::save);
    EXPECT_EQ(host.dialogs[0].second["defaultPath"], "giay-khen-lop-1.png");

    host.dialog_answer = "/home/a/p.png";
    answer_log chosen;
    run_plugin_command(host, events, grants, "plugin:dialog|open", nlohmann::json::object(),
                       chosen.reply());
    EXPECT_EQ(chosen.outcome->text, "\"/home/a/p.png\"");
    // The second entry, since the fake still holds the save dialog from above.
    EXPECT_EQ(host.dialogs[1].first, dialog_kind::open);
}

TEST(PluginCommands, ListenAndUnlistenTrackListeners)
{
    fake_shell host;
    event_hub events;
    bridge::path_grants grants;
    answer_log first;
    answer_log second;
    run_plugin_command(host, events, grants, "plugin:event|listen",
                       {{"event", "download-progress"}}, first.reply());
    run_plugin_command(host, events, grants, "plugin:event|listen",
                       {{"event", "download-progress"}}, second.reply());
    ASSERT_TRUE(first.outcome->ok);
    // Two listeners for one event get different ids, so each can be removed alone.
    EXPECT_NE(first.outcome->text, second.outcome->text);
    // stoul gives an unsigned value, which JSON then stores as unsigned, as unlisten demands; a
    // plain int would be stored as signed and refused.
    const auto id = std::stoul(first.outcome->text);
    answer_log removed;
    run_plugin_command(host, events, grants, "plugin:event|unlisten",
                       {{"event", "download-progress"}, {"eventId", id}}, removed.reply());
    EXPECT_TRUE(removed.outcome->ok);
    // The second listener is still there after the first has gone.
    EXPECT_TRUE(events.has_listeners("download-progress"));
    events.unlisten("download-progress",
                    static_cast<std::uint32_t>(std::stoul(second.outcome->text)));
    EXPECT_FALSE(events.has_listeners("download-progress"));

    answer_log bad;
    // Has an event but no eventId, so it is rejected at the id check.
    run_plugin_command(host, events, grants, "plugin:event|unlisten", {{"event", "x"}},
                       bad.reply());
    EXPECT_FALSE(bad.outcome->ok);
}

TEST(InvokeRouter, PluginNamesGoToTheShellOthersToTheDispatcher)
{
    fake_shell host;
    event_hub events;
    bridge::task_runner tasks;
    const auto commands = dispatcher_of(
        bridge::make_command("authoring_only", bridge::command_mode::sync,
                             bridge::command_access::authoring, bridge::answers{"unknown"},
                             []() -> bridge::command_result { return 7; }),
        tasks);
    // Both routers share the shell, the hub and the dispatcher and differ only in access, so the
    // different answers to "authoring_only" come from that alone.
    invoke_router learner(host, events, commands, bridge::command_access::learner);
    invoke_router authoring(host, events, commands, bridge::command_access::authoring);

    EXPECT_EQ(invoke_through(learner, "nope").text, "Command nope not found");
    // The prefix alone sends this name to the shell, which rejects it because it matches no plugin
    // command.
    EXPECT_EQ(invoke_through(learner, "plugin:fs|read_file").text,
              "Command plugin:fs|read_file not found");
    EXPECT_FALSE(invoke_through(learner, "authoring_only").ok);
    EXPECT_EQ(invoke_through(authoring, "authoring_only").text, "7");
    EXPECT_FALSE(invoke_through(learner, "plugin:event|listen").ok); // no event name
}

TEST(InvokeRouter, APathTheDialogAnsweredOpensTheMarkedArgumentForTheRun)
{
    fake_shell host;
    event_hub events;
    bridge::task_runner tasks;
    const auto commands =
        dispatcher_of(bridge::make_command(
                          "upload", bridge::command_mode::sync, bridge::command_access::learner,
                          bridge::answers{"unknown"},
                          [](std::string path) -> bridge::command_result { return path; },
                          bridge::param<std::string>{"srcPath", dialog_kind::open}),
                      tasks);
    invoke_router router(host, events, commands, bridge::command_access::learner);

    const nlohmann::json upload{{"srcPath", "/home/a/p.png"}};
    // No dialog has answered yet, so even a well-formed path is refused.
    EXPECT_EQ(invoke_through(router, "upload", upload).text,
              "Đường dẫn chưa được chọn qua hộp thoại: /home/a/p.png");
    invoke_through(router, "plugin:dialog|open"); // cancelled: null
    // The null from the cancelled dialog has granted nothing.
    EXPECT_FALSE(invoke_through(router, "upload", upload).ok);
    host.dialog_answer = "/home/a/p.png";
    EXPECT_EQ(invoke_through(router, "plugin:dialog|open").text, "\"/home/a/p.png\"");
    // A second, different choice, to show that grants add up and do not replace each other.
    host.dialog_answer = "/home/a/other.png";
    invoke_through(router, "plugin:dialog|open");
    EXPECT_EQ(invoke_through(router, "upload", upload).text,
              "\"/home/a/p.png\""); // earlier answers stay granted

    // Another run (another router) starts with none.
    invoke_router next(host, events, commands, bridge::command_access::learner);
    answer_log log;
    // Same dispatcher and same path as before; only the router, which holds the grants, is new.
    next.invoke("upload", upload, log.reply());
    EXPECT_FALSE(log.outcome->ok);
}

} // namespace
} // namespace quillamo::shell
