/*
 * Decides at start whether the learner's store may be opened and turns whatever stands in the way
 * into a storage_fault for the window. open_learner_storage waits, checks the room and prepares
 * the store, and a failure of any of these ends it with a fault; trouble after that point is only
 * logged. What a start leaves undone passes on through app_state, as a task that later callers
 * run. learner_storage_gate wraps the whole for repeated tries and remembers only the kind of the
 * last fault.
 */
#include "app/learner_storage.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include <fmt/format.h>

#include "base/file_io.hpp"
#include "learner_data/store_check.hpp"
#include "learner_data/store_notice.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/store_users.hpp"

namespace quillamo {

namespace {

using learner_data::saving;

constexpr std::uint64_t bytes_per_mb = 1024 * 1024;

#ifdef QUILLAMO_TEST_SEAMS
// Compares with the names saving_name gives, so the seam and the rest of the program share one
// spelling. A name that matches neither fault counts as ok and injects nothing.
saving saving_named(std::string_view name)
{
    for (const saving fault : {saving::disk_full, saving::read_only}) {
        if (name == learner_data::saving_name(fault)) {
            return fault;
        }
    }
    return saving::ok;
}

// Test seam, with QUILLAMO_TEST_SEAMS=1: QUILLAMO_STORAGE_FAULT names the
// fault the checks find ("disk_full" or "read_only"), or is the absolute path
// of a file naming it, read at each check, so that a test can clear the fault
// while the program runs.
saving injected_fault()
{
    const char* seams = std::getenv("QUILLAMO_TEST_SEAMS");
    const char* fault = std::getenv("QUILLAMO_STORAGE_FAULT");
    // The null tests come before the string_view of `seams` is used, since building one from a
    // null pointer is undefined.
    if (seams == nullptr || std::string_view(seams) != "1" || fault == nullptr) {
        return saving::ok;
    }
    if (fault[0] != '/') {
        return saving_named(fault);
    }
    auto named = read_file(fault);
    // Cut at the first space or newline, so a file holding "disk_full" and a line end still
    // matches. With neither in it, the whole text is taken; a file that cannot be read means no
    // fault.
    return named ? saving_named(named->substr(0, named->find_first_of(" \n"))) : saving::ok;
}
#else
// Built without the seams, the checks get a constant ok and the environment is not read.
constexpr saving injected_fault()
{
    return saving::ok;
}
#endif

// "14:05:32": the moment `ms` on the family's clock.
std::string clock_text(std::int64_t ms)
{
    // The division drops the milliseconds: 1999 becomes second 1. localtime_r fills a struct of
    // this call's own, which matters because gate calls may run on different threads.
    const std::time_t seconds = ms / 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    return fmt::format("{:02}:{:02}:{:02}", local.tm_hour, local.tm_min, local.tm_sec);
}

// The line is chosen at run time, hence fmt::runtime, which gives up the compile-time check of the
// format. Each still line must therefore ask for no more than the one time passed here, or fmt
// throws.
storage_fault fault_of(storage_fault_kind kind, std::string text, std::int64_t checked_ms)
{
    std::string_view line = still_unchecked_line;
    switch (kind) {
    case storage_fault_kind::disk_full:
        line = disk_still_full_line;
        break;
    case storage_fault_kind::read_only:
        line = still_read_only_line;
        break;
    case storage_fault_kind::busy:
        line = store_still_busy_line;
        break;
    case storage_fault_kind::unchecked:
        break;
    }
    return {kind, std::move(text), fmt::format(fmt::runtime(line), clock_text(checked_ms))};
}

// Call it only for a state other than ok: whatever is not disk_full is told as read-only.
storage_fault room_fault(const learner_data::room_report& room,
                         const std::filesystem::path& app_data, std::int64_t checked_ms)
{
    if (room.state == saving::disk_full) {
        return fault_of(storage_fault_kind::disk_full,
                        fmt::format(disk_full_text, learner_data::opening_room_bytes / bytes_per_mb,
                                    megabytes_text(room.free_bytes)) +
                            "\n" + fmt::format(data_folder_line, app_data.string()),
                        checked_ms);
    }
    return fault_of(storage_fault_kind::read_only,
                    std::string(read_only_text) + "\n" +
                        fmt::format(data_folder_line, room.folder.string()),
                    checked_ms);
}

// The copy the start at `started_ms` owes when it took none: taken once the
// store is there and sound, while the web view writes it (so timed by when
// the store was last written, not later). True once taken; `failed` tells
// whether the store was sound and its copy could not be taken all the same.
bool take_owed_copy(const learner_data::store_paths& paths, std::int64_t started_ms,
                    diagnostic_log& log, bool& failed)
{
    const auto look = learner_data::look_at_store(
        paths, learner_data::last_written_ms(paths, now_ms()), started_ms);
    // Set anew at each try and before any return, so an old failure does not linger. A look that
    // failed or a store that is not sound gives false; a sound store without a copy gives true.
    failed = look && look->state == learner_data::store_state::sound && !look->copy;
    if (!look) {
        log.warn(fmt::format("[learner_storage] chưa sao lưu được: {}", look.error()));
        return false;
    }
    for (const auto& note : look->notes) {
        log.warn(fmt::format("[learner_storage] {}", note));
    }
    // Damage is logged without returning; the test for a copy below still decides the answer.
    if (look->state == learner_data::store_state::damaged) {
        log.error(fmt::format("[learner_storage] dữ liệu học tập bị hỏng: {}", look->damage));
    }
    if (!look->copy) {
        return false;
    }
    log.info(fmt::format("[learner_storage] đã sao lưu vào {}", look->copy->file.string()));
    return true;
}

} // namespace

std::int64_t now_ms()
{
    // The wall clock rather than a steady one, since clock_text turns the value into a time of
    // day. It can step back when the system clock is set.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string megabytes_text(std::uint64_t bytes)
{
    // Multiplying before dividing keeps one decimal, and the division cuts the rest: 1,600,000
    // bytes give 15 tenths, so "1,5", and 100,000 bytes give "0". The product overflows only above
    // about 1.8 * 10^18 bytes.
    const std::uint64_t tenths = bytes * 10 / bytes_per_mb;
    return tenths % 10 == 0 ? fmt::format("{}", tenths / 10)
                            : fmt::format("{},{}", tenths / 10, tenths % 10);
}

learner_data::room_report saving_now(const std::filesystem::path& app_data)
{
    return learner_data::check_room(learner_data::store_paths_in(app_data),
                                    learner_data::running_room_bytes, injected_fault());
}

bool learner_store_let_go(const std::filesystem::path& app_data)
{
    return !learner_data::store_open_elsewhere(learner_data::store_paths_in(app_data));
}

std::optional<storage_fault> open_learner_storage(const std::filesystem::path& app_data,
                                                  app_state& state, diagnostic_log& log,
                                                  std::chrono::milliseconds release_wait)
{
    const auto paths = learner_data::store_paths_in(app_data);
    // First of the steps, because preparing may restore or copy the store, which must not happen
    // while another process is still using it.
    if (!learner_data::wait_until_store_released(paths, release_wait)) {
        log.warn("[learner_storage] một chương trình khác vẫn đang mở dữ liệu học tập");
        return fault_of(storage_fault_kind::busy, std::string(store_busy_text), now_ms());
    }
    const auto room =
        learner_data::check_room(paths, learner_data::opening_room_bytes, injected_fault());
    // Stops before prepare_store, so a full or read-only disk is met before any restoring or
    // copying begins.
    if (room.state != saving::ok) {
        log.warn(fmt::format("[learner_storage] không lưu được: {}", room.reason));
        return room_fault(room, app_data, now_ms());
    }
    // Read once, after the wait, so that the preparation, the notice and the owed copy all refer
    // to the same start.
    const auto now = now_ms();
    auto done = learner_data::prepare_store(paths, now);
    if (!done) {
        log.error(fmt::format("[learner_storage] {}", done.error()));
        return fault_of(storage_fault_kind::unchecked,
                        fmt::format(unchecked_text, done.error()) + "\n" +
                            paths.database.parent_path().string(),
                        now);
    }
    // From here on the page will open: damage, files kept aside and a restore are logged, not
    // answered as faults.
    if (!done->damage.empty()) {
        log.error(fmt::format("[learner_storage] dữ liệu học tập bị hỏng: {}", done->damage));
    }
    for (const auto& file : done->kept_aside) {
        log.warn(fmt::format("[learner_storage] đã để riêng {}", file.string()));
    }
    for (const auto& note : done->notes) {
        log.warn(fmt::format("[learner_storage] {}", note));
    }
    if (done->restored) {
        log.warn(
            fmt::format("[learner_storage] đã khôi phục từ {}", done->restored->file.string()));
    }
    if (done->copy_taken) {
        log.info(
            fmt::format("[learner_storage] đã sao lưu vào {}", done->copy_taken->file.string()));
    }
    // A file that is no notice is kept, not written over, and read no more.
    if (auto kept = learner_data::keep_aside_if_no_notice(paths.notice, now); !kept) {
        log.warn(
            fmt::format("[learner_storage] chưa để riêng được tệp thông báo lạ: {}", kept.error()));
    } else if (*kept) {
        log.warn(fmt::format("[learner_storage] đã để riêng tệp thông báo lạ {}",
                             paths.notice.string()));
    }
    if (const auto notice = learner_data::notice_for(*done, paths, now)) {
        if (auto recorded = learner_data::record_notice(paths.notice, *notice); !recorded) {
            log.error(
                fmt::format("[learner_storage] không ghi được thông báo: {}", recorded.error()));
        }
    }
    // A start that restored the store owes no copy either, though it took none.
    if (!done->copy_taken && !done->restored) {
        // The task outlives this call, so `paths` and `now` are captured by value. `log` and
        // `state` are held by reference: the log must outlive the task, and the state must stay at
        // its address.
        state.owed_learner_store_copy = [paths, now, &log, &state] {
            return take_owed_copy(paths, now, log, state.learner_store_copy_failed);
        };
        // Kept in a member of its own, so clearing owed_learner_store_copy after a success leaves
        // this one set.
        state.learner_store_copy_at_end = state.owed_learner_store_copy;
    }
    return std::nullopt;
}

std::optional<storage_fault> learner_storage_gate::operator()(const std::filesystem::path& app_data)
{
    auto fault = open_learner_storage(app_data, m_state, m_log);
    // Compared before m_last is updated, and an empty m_last equals no kind. For disk_full,
    // disk_full, read_only the line is cleared, kept, cleared; a successful opening empties
    // m_last, so the next fault counts as a first one.
    if (fault && fault->kind != m_last) {
        fault->still_line.clear();
    }
    m_last = fault ? std::optional(fault->kind) : std::nullopt;
    return fault;
}

std::optional<learner_data::store_notice> notice_to_show(const std::filesystem::path& app_data)
{
    return learner_data::notice_to_tell(learner_data::store_paths_in(app_data).notice);
}

} // namespace quillamo
