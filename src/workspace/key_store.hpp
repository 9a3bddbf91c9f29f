#pragma once

// Where the key that seals the settings file's credentials is kept.

#include <chrono>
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

// How long a Secret Service call may take before it is given up; a locked
// keyring's unlock prompt counts against it.
inline constexpr std::chrono::milliseconds secret_service_limit{30'000};

// The answer of a call given up after `limit`.
std::string secret_service_timeout_message(std::chrono::milliseconds limit);

// The user's Secret Service (libsecret), default collection: the key as one
// item of this application. Every call connects anew, runs on a thread of its
// own and is cancelled after `limit`, so a bus that never answers costs the
// caller at most `limit`.
class secret_service_key_store final : public key_store {
public:
    explicit secret_service_key_store(std::chrono::milliseconds limit = secret_service_limit)
        : m_limit(limit)
    {
    }
    std::expected<std::optional<secret_key>, std::string> load() override;
    std::expected<void, std::string> store(const secret_key& key) override;

private:
    std::chrono::milliseconds m_limit;
};

} // namespace quillamo::workspace
