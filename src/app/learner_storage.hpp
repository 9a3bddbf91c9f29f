#pragma once

// The learner's storage as the program sees it: the gate the desktop window
// passes before its web view opens the storage, and whether saves reach the
// disk while it runs.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "app/diagnostic_log.hpp"
#include "learner_data/saving_room.hpp"

namespace quillamo {

// What the window shows instead of the learner page.
inline constexpr std::string_view disk_full_text =
    "Máy đã hết chỗ trống nên chưa mở được dữ liệu học tập của bé. Hãy giải phóng ổ đĩa rồi "
    "mở lại ứng dụng.";
inline constexpr std::string_view read_only_text =
    "Thư mục dữ liệu đang ở chế độ chỉ đọc nên chưa mở được dữ liệu học tập của bé. Hãy cho "
    "phép ghi vào thư mục dữ liệu rồi mở lại ứng dụng.";
// When the storage could not be checked or put back: the cause follows.
inline constexpr std::string_view unchecked_text =
    "Chưa kiểm tra được dữ liệu học tập của bé nên chưa mở được";

// Whether saves reach the disk now, against the running bound
// (learner_data::running_room_bytes).
learner_data::room_report saving_now(const std::filesystem::path& app_data);

// The storage gate: the room check against the opening bound, then
// learner_data::prepare_store. Answers the text to show instead of the
// learner page, or nothing once the page may open; a copy put back is
// recorded in `state`. What it finds and does goes to `log`.
std::optional<std::string> open_learner_storage(const std::filesystem::path& app_data,
                                                app_state& state, diagnostic_log& log);

} // namespace quillamo
