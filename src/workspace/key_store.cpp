/*
 * Reads and writes one secret through libsecret and puts a deadline on both operations. load and
 * store each hand a lambda to bounded_call, which runs it on a detached thread and waits for its
 * result for up to m_limit. The key travels as base64 text, because libsecret takes passwords as C
 * strings, and read_stored_key turns that text back into bytes. GLib errors and the timeout both
 * reach the caller as the error string of a std::expected.
 */
#include "workspace/key_store.hpp"

#include <libsecret/secret.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "base/base64.hpp"

namespace quillamo::workspace {

namespace {

constexpr const char* attribute = "purpose";
constexpr const char* purpose = "backend-settings";

const SecretSchema* secret_schema()
{
    // Static storage matters here: a detached call may still be using the schema after its waiter
    // has returned. The entry with a null name ends the attribute list.
    static const SecretSchema value = {
        "com.merrowlane.app.release.SettingsKey",
        SECRET_SCHEMA_NONE,
        {{attribute, SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &value;
}

struct error_free {
    void operator()(GError* error) const { g_error_free(error); }
};
struct password_free {
    // secret_password_free wipes the text before releasing it, which a plain g_free would not do.
    void operator()(gchar* text) const { secret_password_free(text); }
};

struct object_unref {
    void operator()(GCancellable* object) const { g_object_unref(object); }
};

std::string message_of(GError* error)
{
    return error != nullptr && error->message != nullptr ? error->message : "Secret Service error";
}

// The key of a lookup's answer; nothing when none is stored.
std::expected<std::optional<secret_key>, std::string> read_stored_key(const gchar* stored,
                                                                      GError* error)
{
    // The error has to be tested first. A lookup returns null both when it fails and when there is
    // no such item, so null means "no key" only once an error is ruled out.
    if (error != nullptr) {
        return std::unexpected(message_of(error));
    }
    if (stored == nullptr) {
        return std::nullopt;
    }
    auto bytes = base64_decode(stored);
    secret_key key{};
    // The size is checked before the copy because std::ranges::copy does not know where the key's
    // array ends.
    if (!bytes || bytes->size() != key.size()) {
        return std::unexpected(std::string("the stored key is damaged"));
    }
    std::ranges::copy(*bytes, key.begin());
    return key;
}

// What one call and its waiter share: the call's thread may outlive a waiter
// that gave up on it.
template <class T> struct pending_call {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<T> result;
    std::unique_ptr<GCancellable, object_unref> cancel{g_cancellable_new()};
};

// Runs `call` (given the cancellable) on a thread of its own and waits for it
// at most `limit`; past it the call is cancelled and left to end alone.
template <class T, class Call>
T bounded_call(std::chrono::milliseconds limit, Call call, T on_timeout)
{
    auto pending = std::make_shared<pending_call<T>>();
    std::thread([pending, call = std::move(call)] {
        // Runs without the mutex, so the waiter can time out and cancel while the call is still
        // blocked.
        T result = call(pending->cancel.get());
        std::lock_guard lock(pending->mutex);
        pending->result = std::move(result);
        pending->done.notify_all();
    }).detach();
    std::unique_lock lock(pending->mutex);
    // The predicate covers a result that arrives before the wait begins as well as spurious
    // wake-ups.
    if (!pending->done.wait_for(lock, limit, [&] { return pending->result.has_value(); })) {
        g_cancellable_cancel(pending->cancel.get());
        return on_timeout;
    }
    return std::move(*pending->result);
}

} // namespace

std::string secret_service_timeout_message(std::chrono::milliseconds limit)
{
    // Rounds up to whole seconds: 300 ms gives 1299 / 1000 = 1 rather than 0, and 30000 ms stays
    // 30.
    const auto seconds = (limit.count() + 999) / 1000;
    return fmt::format("Secret Service (keyring) không trả lời sau {} giây — kiểm tra keyring đã "
                       "mở khoá chưa rồi thử lại.",
                       seconds);
}

std::expected<std::optional<secret_key>, std::string> secret_service_key_store::load()
{
    using answer = std::expected<std::optional<secret_key>, std::string>;
    return bounded_call<answer>(
        m_limit,
        [](GCancellable* cancel) -> answer {
            GError* raw_error = nullptr;
            const std::unique_ptr<gchar, password_free> stored(secret_password_lookup_sync(
                secret_schema(), cancel, &raw_error, attribute, purpose, nullptr));
            const std::unique_ptr<GError, error_free> error(raw_error);
            return read_stored_key(stored.get(), error.get());
        },
        std::unexpected(secret_service_timeout_message(m_limit)));
}

std::expected<void, std::string> secret_service_key_store::store(const secret_key& key)
{
    using answer = std::expected<void, std::string>;
    return bounded_call<answer>(
        m_limit,
        [text = base64_encode(key)](GCancellable* cancel) -> answer {
            GError* raw_error = nullptr;
            const gboolean stored =
                secret_password_store_sync(secret_schema(), SECRET_COLLECTION_DEFAULT,
                                           "Quillamo: khoá bảo vệ cài đặt back-end", text.c_str(),
                                           cancel, &raw_error, attribute, purpose, nullptr);
            const std::unique_ptr<GError, error_free> error(raw_error);
            if (error || stored == FALSE) {
                return std::unexpected(message_of(error.get()));
            }
            return {};
        },
        std::unexpected(secret_service_timeout_message(m_limit)));
}

} // namespace quillamo::workspace
