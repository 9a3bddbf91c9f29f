/*
 * Works out folders, the session-bus name and a test port from environment variables, /proc and a
 * path recorded at build time. The functions share no state and cache nothing, so each call reads
 * its sources again. Nothing is created on disk.
 */
#include "app/app_paths.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "base/sha256.hpp"

namespace quillamo {

std::expected<std::filesystem::path, std::string> app_data_dir_from_env()
{
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative value is passed over and HOME is tried, so the data folder does not
    // depend on the current directory through this variable.
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            return std::unexpected(std::string("unknown path"));
        }
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / app_identifier;
}

namespace {

// The folder as the file system finds it: links resolved, and for a folder
// not made yet, its nearest existing parent resolved and the rest appended.
// Spelled as given when even that cannot be read.
std::filesystem::path real_folder(const std::filesystem::path& folder)
{
    // With the error code a failing lookup does not throw; the cleaned-up spelling is used
    // instead.
    std::error_code error;
    auto real = std::filesystem::weakly_canonical(folder, error);
    return error ? folder.lexically_normal() : real;
}

} // namespace

std::string desktop_application_id(const std::filesystem::path& data_dir)
{
    const char* home = std::getenv("HOME");
    const auto folder = real_folder(data_dir);
    // Both sides go through real_folder, so a path that reaches the default folder by a link still
    // gets the plain identifier.
    if (home != nullptr && *home != '\0' &&
        folder == real_folder(std::filesystem::path(home) / ".local" / "share" / app_identifier)) {
        return std::string(app_identifier);
    }
    return fmt::format("{}.h{}", app_identifier, sha256_hex(folder.string()).substr(0, 16));
}

std::filesystem::path app_dir_from_env()
{
#ifdef QUILLAMO_TEST_SEAMS
    if (const char* seam = std::getenv("QUILLAMO_APP_DIR"); seam != nullptr) {
        const auto folder = std::filesystem::path(seam).lexically_normal();
        // Checked after normalising, so "/a/.." has already become "/" and is refused for having
        // nothing below the root.
        if (folder.is_absolute() && folder.has_relative_path()) {
            return folder;
        }
    }
#endif
    return QUILLAMO_RECORDED_APP_DIR;
}

std::filesystem::path shipped_packs_dir()
{
    std::error_code error;
    // On Linux this link names the running executable, however the program was started.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return (program.parent_path() / ".." / "share" / "quillamo" / "packs").lexically_normal();
}

std::optional<std::uint16_t> r2_loopback_port_from_env()
{
#ifdef QUILLAMO_TEST_SEAMS
    const char* text = std::getenv("QUILLAMO_R2_LOOPBACK_PORT");
#else
    const char* text = nullptr;
#endif
    if (text == nullptr) {
        return std::nullopt;
    }
    unsigned port = 0;
    const std::string_view digits(text);
    // from_chars takes no leading space or plus sign, and the end check refuses "80x". The number
    // is read into a wider type, so 65536 is seen and refused instead of wrapping to 0.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc{} || end != digits.data() + digits.size() || port == 0 || port > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(port);
}

} // namespace quillamo
