// A Secret Service that never answers: its calls run as tasks and fail after
// the injected limit, while other commands are answered meanwhile.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "bridge/dispatcher.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "workspace/commands.hpp"
#include "workspace/key_store.hpp"

namespace quillamo::workspace {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::temp_folder;
using testing::test_app_handle;

// A bus address whose socket takes connections and never says a word.
class silent_bus {
public:
    // Binds and listens but does not accept. The kernel completes the connection by itself, so a
    // client connects successfully and then waits for a reply that does not come.
    explicit silent_bus(const fs::path& path)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the array holds, so the zeroed struct keeps the path
        // terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_fd, 64), 0); // connections wait in the backlog, unanswered
    }
    ~silent_bus() { ::close(m_fd); }
    silent_bus(const silent_bus&) = delete;
    silent_bus& operator=(const silent_bus&) = delete;

private:
    int m_fd;
};

// The outcomes of invocations by command name.
class outcomes {
public:
    // The callback holds this object's address, so the object must outlive the replies it makes.
    // It may run on another thread, hence the lock.
    bridge::reply make(std::string name)
    {
        return bridge::reply([this, name](bridge::reply::outcome result) {
            std::lock_guard lock(m_mutex);
            // emplace keeps the first outcome under a name; a second one for the same name would
            // be ignored.
            m_received.emplace(name, std::move(result));
            m_changed.notify_all();
        });
    }
    // Does not block, unlike wait, so it can show that an answer has already arrived.
    bool has(const std::string& name)
    {
        std::lock_guard lock(m_mutex);
        return m_received.contains(name);
    }
    bridge::reply::outcome wait(const std::string& name)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_received.contains(name); });
        // Returns a copy made while the lock is still held.
        return m_received.at(name);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, bridge::reply::outcome> m_received;
};

TEST(SilentSecretService, CallsEndAfterTheLimitWhileOtherCommandsAnswer)
{
    // With this variable set the test is skipped before it replaces the session bus address for
    // the whole process.
    if (std::getenv("QUILLAMO_TEST_KEYRING") != nullptr) {
        GTEST_SKIP() << "this process has a Secret Service";
    }
    temp_folder dir;
    // The socket must be listening before the address is published and the first command is sent;
    // otherwise the connection would be refused at once instead of hanging.
    const silent_bus bus(dir.path() / "bus");
    ::setenv("DBUS_SESSION_BUS_ADDRESS",
             fmt::format("unix:path={}", (dir.path() / "bus").string()).c_str(), 1);
    test_app_handle app(dir.path() / "data");
    constexpr auto limit = 300ms;
    bridge::task_runner tasks;
    const bridge::dispatcher commands(
        workspace_commands(app, {.paths = workspace_paths(dir.path() / "studio" / "app"),
                                 .r2_loopback_port = {},
                                 .keyring_limit = limit}),
        tasks);
    outcomes got;
    const auto dispatch = [&](std::string name, nlohmann::json args) {
        commands.dispatch({name, bridge::payload{std::move(args)}, got.make(name)},
                          bridge::command_access::authoring);
    };

    nlohmann::json config = nlohmann::json::object();
    for (const auto* key : {"supabaseUrl", "supabaseServiceKey", "r2AccountId", "r2AccessKeyId",
                            "r2SecretAccessKey", "r2Bucket", "r2PublicBaseUrl"}) {
        config[key] = "x";
    }
    // The save goes first so that its keyring call is already waiting when the history is asked
    // for. In the opposite order the test would not show that a hanging call leaves other commands
    // free.
    dispatch("save_backend_config", {{"config", config}});
    dispatch("list_release_history", nlohmann::json::object());
    // Answered before dispatch returned, the keyring call still pending.
    ASSERT_TRUE(got.has("list_release_history"));
    // The workspace has no releases folder, so the history is an empty JSON array.
    EXPECT_EQ(got.wait("list_release_history").text, "[]");

    const auto saved = got.wait("save_backend_config");
    EXPECT_FALSE(saved.ok);
    // Compares the end alone, which leaves the command free to put its own words before the key
    // store's message.
    EXPECT_TRUE(saved.text.ends_with(secret_service_timeout_message(limit))) << saved.text;
    // A save that could not get its key must not leave a settings file behind.
    EXPECT_FALSE(fs::exists(dir.path() / "data" / "backend_config.json"));
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(SilentSecretService, TheMessageNamesTheLimitInSeconds)
{
    EXPECT_EQ(secret_service_timeout_message(secret_service_limit),
              "Secret Service (keyring) không trả lời sau 30 giây — kiểm tra keyring đã mở khoá "
              "chưa rồi thử lại.");
    // 300 ms is less than a second, so this pins the rounding up: the message says 1, not 0.
    EXPECT_NE(secret_service_timeout_message(300ms).find(" sau 1 giây "), std::string::npos);
}

} // namespace
} // namespace quillamo::workspace
