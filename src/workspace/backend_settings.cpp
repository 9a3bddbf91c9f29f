/*
 * Loads and saves the settings file, keeping its two credentials sealed on disk and plain in
 * memory. Loading reads, checks and parses the text, then unseal() opens the marked values in
 * place. Saving gets a key from sealing_key(), seals a copy of the settings and writes that as the
 * last step, so an earlier failure leaves the old file as it was.
 */
#include "workspace/backend_settings.hpp"

#include <array>
#include <sys/stat.h>

#include "base/atomic_write.hpp"
#include "base/data_folder.hpp"
#include "base/file_io.hpp"
#include "base/utf8.hpp"
#include "workspace/paths.hpp"

namespace quillamo::workspace {

namespace {

constexpr std::string_view file_name = "backend_config.json";
constexpr std::string_view cannot_open = "Không mở được khoá bí mật: ";
constexpr std::string_view cannot_seal = "Không bảo vệ được khoá bí mật: ";
constexpr std::string_view sealed_elsewhere =
    "giá trị được bảo vệ bởi tài khoản hoặc máy khác — hãy nhập lại rồi lưu.";

struct credential {
    std::string_view member;
    std::string backend_config::*field;
};

// The member name is handed to both seal() and open_sealed(), so a value sealed for one member
// does not open as the other. Renaming one here would shut out files already saved.
constexpr std::array<credential, 2> credentials{{
    {"supabaseServiceKey", &backend_config::supabase_service_key},
    {"r2SecretAccessKey", &backend_config::r2_secret_access_key},
}};

std::expected<void, std::string> unseal(backend_config& config, key_store& keys)
{
    std::optional<secret_key> key;
    for (const auto& [member, field] : credentials) {
        std::string& value = config.*field;
        if (!is_sealed(value)) {
            continue; // a plain secret from an older file
        }
        // Loaded at the first sealed value and kept for the next, so a file with plain secrets
        // opens even when the store cannot be reached.
        if (!key) {
            auto loaded = keys.load();
            if (!loaded) {
                return std::unexpected(std::string(cannot_open) + loaded.error());
            }
            // The store answered but holds no key, so the values were sealed with one that is not
            // here.
            if (!*loaded) {
                return std::unexpected(std::string(cannot_open) + std::string(sealed_elsewhere));
            }
            key = **loaded;
        }
        auto plain = open_sealed(*key, member, value);
        if (!plain) {
            return std::unexpected(std::string(cannot_open) + std::string(sealed_elsewhere));
        }
        value = std::move(*plain);
    }
    return {};
}

// A key is made only when the store answers that it has none. A failed load is returned as an
// error, since a fresh key would not open what an earlier one sealed.
std::expected<secret_key, std::string> sealing_key(key_store& keys)
{
    auto loaded = keys.load();
    if (!loaded) {
        return std::unexpected(loaded.error());
    }
    if (*loaded) {
        return **loaded;
    }
    auto made = make_secret_key();
    if (!made) {
        return std::unexpected(std::string("no random bytes"));
    }
    // Stored before it seals anything, so no file is written under a key that was not kept.
    if (auto stored = keys.store(*made); !stored) {
        return std::unexpected(stored.error());
    }
    return *made;
}

} // namespace

std::expected<std::optional<backend_config>, std::string> load_backend_config(const app_handle& app,
                                                                              key_store& keys)
{
    auto data = app.app_data_dir();
    if (!data) {
        return std::unexpected(data.error());
    }
    const auto path = *data / file_name;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    auto text = read_file(path);
    if (!text) {
        return std::unexpected(text.error());
    }
    // Checked before parsing, so bad bytes give this fixed message instead of a parser error.
    if (!is_valid_utf8(*text)) {
        return std::unexpected(std::string(invalid_utf8_text));
    }
    auto config = parse_backend_config(*text);
    if (!config) {
        return std::unexpected(config.error());
    }
    if (auto opened = unseal(*config, keys); !opened) {
        return std::unexpected(opened.error());
    }
    return std::move(*config);
}

std::expected<void, std::string> save_backend_config(const app_handle& app,
                                                     const backend_config& config, key_store& keys)
{
    auto data = app.app_data_dir();
    if (!data) {
        return std::unexpected(data.error());
    }
    if (auto made = create_data_folder(*data); !made) {
        return made;
    }
    auto key = sealing_key(keys);
    if (!key) {
        return std::unexpected(std::string(cannot_seal) + key.error());
    }
    // Sealing works on a copy; the caller's settings stay in plain text.
    backend_config sealed = config;
    for (const auto& [member, field] : credentials) {
        auto value = seal(*key, member, config.*field);
        if (!value) {
            return std::unexpected(std::string(cannot_seal) + value.error());
        }
        sealed.*field = std::move(*value);
    }
    return atomic_write(*data / file_name, settings_text(sealed), 0600);
}

} // namespace quillamo::workspace
