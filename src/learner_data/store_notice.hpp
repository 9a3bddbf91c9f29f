#pragma once

// The notice of a damaged store found at a start, kept in a small file in
// the data home until the family has seen it, so that a start closed at once
// tells it again at the next.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "learner_data/store_paths.hpp"
#include "learner_data/store_preparation.hpp"

namespace quillamo::learner_data {

struct store_notice {
    std::string id;
    std::optional<std::int64_t> restored_from_ms; // when the copy put back was taken
    std::filesystem::path kept_aside_in;          // the folder the damaged files went to
};

// {"id", "restored_from_ms", "kept_aside_in"}: the file's content and the
// page's answer.
nlohmann::ordered_json notice_json(const store_notice& notice);

// The notice a preparation calls for: a damaged store (put back from a copy
// or not) or a missing one put back. Its id is the time of the start, as
// the kept-aside files carry it; nothing to tell otherwise.
std::optional<store_notice> notice_for(const preparation& done, const store_paths& paths,
                                       std::int64_t now_ms);

// The notice kept in `file`; nothing when there is none, or none that reads.
std::optional<store_notice> read_notice(const std::filesystem::path& file);

// Keeps `notice` in `file` (written whole, 0600), in place of any older one.
std::expected<void, std::string> record_notice(const std::filesystem::path& file,
                                               const store_notice& notice);

// Forgets the notice in `file` when its id is `id`; another id changes nothing.
std::expected<void, std::string> forget_notice(const std::filesystem::path& file,
                                               std::string_view id);

} // namespace quillamo::learner_data
