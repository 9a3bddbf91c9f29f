#pragma once

// The learner's storage as the program sees it: the gate the desktop window
// passes before its web view opens the storage, and whether saves reach the
// disk while it runs.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "app/diagnostic_log.hpp"
#include "learner_data/saving_room.hpp"
#include "learner_data/store_notice.hpp"

namespace quillamo {

// What the window shows instead of the learner page. Each "{}" is filled:
// the room needed and the room left, in MB (megabytes_text); the cause; the
// folder, in a line of its own after the text.
inline constexpr std::string_view disk_full_text =
    "Ổ đĩa của máy đã đầy nên ứng dụng chưa mở được dữ liệu học tập của bé. Dữ liệu của bé vẫn "
    "được giữ nguyên, chưa bị thay đổi gì. Hãy xoá bớt tệp để ổ đĩa có ít nhất {} MB trống (hiện "
    "còn {} MB), rồi bấm \"Thử lại\".";
inline constexpr std::string_view read_only_text =
    "Thư mục dữ liệu của ứng dụng đang chỉ cho đọc nên ứng dụng chưa mở được dữ liệu học tập của "
    "bé. Dữ liệu của bé vẫn được giữ nguyên, chưa bị thay đổi gì. Hãy cho phép ghi vào thư mục "
    "này rồi bấm \"Thử lại\".";
// The lines after the disk-full text (the data home) and the read-only text
// (the folder found read-only): the folder on a line of its own, which the
// fault screen sets apart for copying.
inline constexpr std::string_view data_folder_line = "Thư mục dữ liệu:\n{}";
// When the helper processes of a run that just ended still hold the storage.
inline constexpr std::string_view store_busy_text =
    "Ứng dụng vừa đóng vẫn đang ghi nốt dữ liệu học tập của bé. Hãy đợi một lát rồi bấm "
    "\"Thử lại\".";
// When the storage could not be checked or put back: the cause, then the
// store's folder on a line of its own.
inline constexpr std::string_view unchecked_text =
    "Chưa kiểm tra được dữ liệu học tập của bé nên chưa mở được ({}). Dữ liệu của bé vẫn được giữ "
    "nguyên. Hãy bấm \"Thử lại\"; nếu vẫn không được, hãy nhờ người rành máy tính xem thư mục:";
// The line a check run again adds, set apart, when it finds the fault it
// found before: "{}" is the time of that check (hh:mm:ss, local time).
inline constexpr std::string_view disk_still_full_line =
    "Đã kiểm tra lại lúc {}: ổ đĩa vẫn chưa đủ chỗ trống.";
inline constexpr std::string_view still_read_only_line =
    "Đã kiểm tra lại lúc {}: thư mục vẫn chỉ cho đọc.";
inline constexpr std::string_view store_still_busy_line =
    "Đã kiểm tra lại lúc {}: ứng dụng vừa đóng vẫn chưa ghi xong.";
inline constexpr std::string_view still_unchecked_line =
    "Đã kiểm tra lại lúc {}: vẫn chưa kiểm tra được dữ liệu.";

// The clock's moment now, in ms since 1970: what copies are dated by.
std::int64_t now_ms();

// `bytes` in MB (MiB) as the fault screen writes it: at most one decimal,
// cut down, after a comma ("0,5", "16").
std::string megabytes_text(std::uint64_t bytes);

// Whether saves reach the disk now, against the running bound
// (learner_data::running_room_bytes).
learner_data::room_report saving_now(const std::filesystem::path& app_data);

enum class storage_fault_kind { disk_full, read_only, busy, unchecked };

// What the window shows instead of the learner page.
struct storage_fault {
    storage_fault_kind kind = storage_fault_kind::unchecked;
    std::string text;
    // The line of this fault's kind saying when this check ran (see
    // disk_still_full_line), for a check that finds the fault found before.
    std::string still_line;
};

// How long a start waits for the storage to be let go by the helper
// processes of a run that just ended, and a run's end for its own.
inline constexpr std::chrono::milliseconds learner_store_release_wait = std::chrono::seconds(10);

// Whether no other process (the web view's helpers) holds the learner
// storage under `app_data` open.
bool learner_store_let_go(const std::filesystem::path& app_data);

// The storage gate: a wait (at most `release_wait`) until no other process
// holds the storage open, the room check against the opening bound, then
// learner_data::prepare_store. Answers the fault to show instead of the
// learner page, or nothing once the page may open. A notice file that is no
// notice is kept aside (learner_data::keep_aside_if_no_notice); a damaged or
// missing store found is recorded as the notice the page shows until the
// family has seen it; when no copy was taken (there was no sound store, or
// its copy failed), one is owed to `state`, whose tries of it (as this
// start's) tell whether a sound store's copy failed. What it finds and does
// goes to `log`.
std::optional<storage_fault>
open_learner_storage(const std::filesystem::path& app_data, app_state& state, diagnostic_log& log,
                     std::chrono::milliseconds release_wait = learner_store_release_wait);

// The window's gate, run again at each "Thử lại": open_learner_storage,
// whose fault keeps its still_line only when it is of the kind this gate
// answered last (a fault of another kind shows its own text instead). Calls
// must not overlap; each may run on a thread of its own.
class learner_storage_gate {
public:
    learner_storage_gate(app_state& state, diagnostic_log& log) : m_state(state), m_log(log) {}

    std::optional<storage_fault> operator()(const std::filesystem::path& app_data);

private:
    app_state& m_state;
    diagnostic_log& m_log;
    std::optional<storage_fault_kind> m_last;
};

// The notice of a damaged or missing store the family has not yet seen,
// from the data home's notice file (learner_data::notice_to_tell): read
// only, so a reading command may ask beside the window.
std::optional<learner_data::store_notice> notice_to_show(const std::filesystem::path& app_data);

} // namespace quillamo
