#include "app/learner_storage.hpp"

#include <chrono>
#include <cstdlib>

#include <fmt/format.h>

#include "base/file_io.hpp"
#include "learner_data/store_preparation.hpp"

namespace quillamo {

namespace {

using learner_data::saving;

#ifdef QUILLAMO_TEST_SEAMS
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
    if (seams == nullptr || std::string_view(seams) != "1" || fault == nullptr) {
        return saving::ok;
    }
    if (fault[0] != '/') {
        return saving_named(fault);
    }
    auto named = read_file(fault);
    return named ? saving_named(named->substr(0, named->find_first_of(" \n"))) : saving::ok;
}
#else
constexpr saving injected_fault()
{
    return saving::ok;
}
#endif

std::string fault_text(saving fault)
{
    return std::string(fault == saving::disk_full ? disk_full_text : read_only_text);
}

} // namespace

learner_data::room_report saving_now(const std::filesystem::path& app_data)
{
    return learner_data::check_room(learner_data::store_paths_in(app_data).database,
                                    learner_data::running_room_bytes, injected_fault());
}

std::optional<std::string> open_learner_storage(const std::filesystem::path& app_data,
                                                app_state& state, diagnostic_log& log)
{
    const auto paths = learner_data::store_paths_in(app_data);
    const auto room = learner_data::check_room(paths.database, learner_data::opening_room_bytes,
                                               injected_fault());
    if (room.state != saving::ok) {
        log.warn(fmt::format("[learner_storage] không lưu được: {}", room.reason));
        return fault_text(room.state);
    }
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    auto done = learner_data::prepare_store(paths, now);
    if (!done) {
        log.error(fmt::format("[learner_storage] {}", done.error()));
        return fmt::format("{} ({}).", unchecked_text, done.error());
    }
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
        state.learner_store_restored_at_ms = done->restored->taken_at_ms;
    }
    if (done->copy_taken) {
        log.info(
            fmt::format("[learner_storage] đã sao lưu vào {}", done->copy_taken->file.string()));
    }
    return std::nullopt;
}

} // namespace quillamo
