#pragma once

// The application version inside the version files, found as text so that
// every other byte of a file stays as it was.

#include <expected>
#include <string>
#include <string_view>

namespace quillamo::workspace {

// The characters between the double quotes that first follow the first
// `"version":` (escapes are not interpreted).
std::expected<std::string, std::string> read_version_field(std::string_view text);

// `text` with the value read_version_field finds replaced by `version`.
std::expected<std::string, std::string> replace_version_field(std::string_view text,
                                                              std::string_view version);

// major.minor.patch + 1 of a trimmed "major.minor.patch" (each an unsigned
// 32-bit decimal, "+" allowed in front; the patch is everything after the
// second "."), written in plain decimal.
std::expected<std::string, std::string> bump_patch_version(std::string_view version);

// Whether `version` is "major.minor.patch" as the version files hold it:
// three unsigned 32-bit decimals of digits alone, nothing around them.
bool is_release_version(std::string_view version);

} // namespace quillamo::workspace
