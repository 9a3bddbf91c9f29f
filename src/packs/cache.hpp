#pragma once

// The pack cache folder and the learner pack operations on it: listing the
// cached packs, loading one, and asking whether a loaded pack holds an asset.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/app_handle.hpp"
#include "packs/pack_store.hpp"

namespace quillamo::packs {

inline constexpr std::string_view cache_folder_name = "content_packs";

// "content_packs" in the application-data folder, created with any missing parents.
std::expected<std::filesystem::path, std::string> packs_dir(const app_handle& app);

// Where the cache folder is, without creating anything: what readers use, so
// that reading the cache writes nothing in the data folder.
std::expected<std::filesystem::path, std::string> cached_packs_folder(const app_handle& app);

// The stems of "*.pack" names in the cache folder, in listing order.
std::expected<std::vector<std::string>, std::string> list_cached_packs(const app_handle& app);

// base without its trailing "/" + "/" + path without its leading "/".
std::string join_url(std::string_view base, std::string_view path);

// Refuses a grade that cannot be a file-name stem (empty, "." or "..", "/",
// "\", ":", NUL or another control character), with a message naming it.
std::expected<void, std::string> check_grade_name(std::string_view grade);

// Opens "{grade}.pack" from the cache and puts it under `grade`.
std::expected<void, std::string> load_downloaded_pack(const app_handle& app, pack_store& packs,
                                                      std::string_view grade);

// True when a loaded pack's manifest names `logical_path` exactly (never fails).
bool content_asset_exists(pack_store& packs, std::string_view logical_path);

} // namespace quillamo::packs
