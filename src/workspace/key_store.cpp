#include "workspace/key_store.hpp"

#include <libsecret/secret.h>

#include <algorithm>
#include <memory>

#include "base/base64.hpp"

namespace quillamo::workspace {

namespace {

constexpr const char* attribute = "purpose";
constexpr const char* purpose = "backend-settings";

const SecretSchema* schema()
{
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
    void operator()(gchar* text) const { secret_password_free(text); }
};

std::string message_of(GError* error)
{
    return error != nullptr && error->message != nullptr ? error->message : "Secret Service error";
}

} // namespace

std::expected<std::optional<secret_key>, std::string> secret_service_key_store::load()
{
    GError* raw_error = nullptr;
    const std::unique_ptr<gchar, password_free> stored(
        secret_password_lookup_sync(schema(), nullptr, &raw_error, attribute, purpose, nullptr));
    const std::unique_ptr<GError, error_free> error(raw_error);
    if (error) {
        return std::unexpected(message_of(error.get()));
    }
    if (!stored) {
        return std::nullopt;
    }
    auto bytes = base64_decode(stored.get());
    secret_key key{};
    if (!bytes || bytes->size() != key.size()) {
        return std::unexpected(std::string("the stored key is damaged"));
    }
    std::ranges::copy(*bytes, key.begin());
    return key;
}

std::expected<void, std::string> secret_service_key_store::store(const secret_key& key)
{
    const std::string text = base64_encode(key);
    GError* raw_error = nullptr;
    const gboolean stored = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, "Quillamo: khoá bảo vệ cài đặt back-end", text.c_str(),
        nullptr, &raw_error, attribute, purpose, nullptr);
    const std::unique_ptr<GError, error_free> error(raw_error);
    if (error || stored == FALSE) {
        return std::unexpected(message_of(error.get()));
    }
    return {};
}

} // namespace quillamo::workspace
