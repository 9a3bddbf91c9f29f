#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillamo {

// The application identifier that names the application-data folder.
inline constexpr std::string_view app_identifier = "com.merrowlane.app.release";

// The application-data folder: $XDG_DATA_HOME (when set to an absolute path),
// else $HOME/.local/share, followed by the application identifier. Fails with
// "unknown path" when neither variable gives a folder. Creates nothing.
std::expected<std::filesystem::path, std::string> app_data_dir_from_env();

// The name a desktop program holds on the session bus while it runs, so that
// a second start on the same application-data folder finds the first: the
// application identifier for the default folder ($HOME/.local/share/...),
// else the identifier followed by ".h" and 16 hexadecimal digits of the
// SHA-256 of the folder's real path (links resolved, up to its nearest
// existing parent when it is not made yet), so that every data folder has
// its own, however it is spelled.
std::string desktop_application_id(const std::filesystem::path& data_dir);

// The app folder whose parent is the authoring workspace: the source tree
// this program was built from, or, for tests, $QUILLAMO_APP_DIR when that is
// an absolute path below the root folder (any other value is ignored; release
// builds have no such variable).
std::filesystem::path app_dir_from_env();

// Where an installed program finds the sample packs it ships: share/quillamo/packs
// beside the program's bin folder (/usr/bin/quillamo -> /usr/share/quillamo/packs).
// Empty when the program's own path cannot be read.
std::filesystem::path shipped_packs_dir();

// Test seam: $QUILLAMO_R2_LOOPBACK_PORT (1 to 65535) sends the R2 connection
// test to http://{accountId}.localhost:PORT on 127.0.0.1; anything else, and
// every release build: none.
std::optional<std::uint16_t> r2_loopback_port_from_env();

} // namespace quillamo
