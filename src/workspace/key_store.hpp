#pragma once

// Where the key that seals the settings file's credentials is kept.

#include <expected>
#include <optional>
#include <string>

#include "workspace/secret_box.hpp"

namespace quillamo::workspace {

class key_store {
public:
    virtual ~key_store() = default;
    // The stored key; nothing when none is stored; the reason when the store
    // cannot be reached or the stored key is unusable.
    virtual std::expected<std::optional<secret_key>, std::string> load() = 0;
    virtual std::expected<void, std::string> store(const secret_key& key) = 0;
};

// The user's Secret Service (libsecret), default collection: the key as one
// item of this application. Calls block on D-Bus; every call connects anew.
class secret_service_key_store final : public key_store {
public:
    std::expected<std::optional<secret_key>, std::string> load() override;
    std::expected<void, std::string> store(const secret_key& key) override;
};

} // namespace quillamo::workspace
