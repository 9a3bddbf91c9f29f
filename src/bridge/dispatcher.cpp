/*
 * Finds the row whose name equals the invocation's, checks the caller's access and then the path
 * grants, and runs the handler on the calling thread or in a spawned task. Both modes end in one
 * noexcept helper that turns a result, an error value or an exception into an answer. The table is
 * not changed after construction, and tasks point into it, so the dispatcher must outlive the
 * tasks it spawned.
 */
#include "bridge/dispatcher.hpp"

#include <exception>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "base/quoted_text.hpp"
namespace quillamo::bridge {

namespace {

constexpr const char* generic_failure = "Lệnh gặp lỗi không xác định";

// Reads the arguments, runs the handler and answers; nothing escapes.
void run_and_answer(const command_entry& entry, const payload& args, reply& answer) noexcept
{
    try {
        command_result result = entry.run(args);
        if (result) {
            answer.resolve(*result);
        } else {
            answer.reject(std::move(result.error()));
        }
    } catch (const std::exception& error) {
        answer.reject(error.what());
    } catch (...) {
        answer.reject(generic_failure);
    }
}

} // namespace

dispatcher::dispatcher(std::vector<command_entry> commands, task_runner& tasks)
    : m_commands(std::move(commands)), m_tasks(tasks)
{
}

void dispatcher::dispatch(invocation call, command_access allowed, const path_grants* grants) const
{
    try {
        const command_entry* entry = nullptr;
        for (const auto& candidate : m_commands) {
            if (candidate.name == call.name) {
                entry = &candidate;
                break;
            }
        }
        if (entry == nullptr) {
            call.answer.reject(fmt::format("Command {} not found", quoted_text(call.name)));
            return;
        }
        // One pairing is refused: an authoring row with a learner caller. Learner rows stay open
        // to both kinds of caller.
        if (entry->access == command_access::authoring && allowed == command_access::learner) {
            call.answer.reject(fmt::format("Lệnh {} chỉ dùng được trong chế độ soạn nội dung, "
                                           "trang học không được gọi lệnh này",
                                           call.name));
            return;
        }
        // Checked before the mode split, so a refused task command is answered here and no task
        // starts.
        if (grants != nullptr) {
            if (auto refused = grants->refusal(*entry, call.args)) {
                call.answer.reject(std::move(*refused));
                return;
            }
        }
        if (entry->mode == command_mode::sync) {
            run_and_answer(*entry, call.args, call.answer);
            return;
        }
        // The task owns the whole invocation; the arguments are read inside it.
        auto owned = std::make_shared<invocation>(std::move(call));
        // The reply is move-only, so the invocation sits behind a shared_ptr to keep this closure
        // copyable. The raw entry pointer refers into m_commands.
        m_tasks.spawn([entry, owned = std::move(owned)]() {
            run_and_answer(*entry, owned->args, owned->answer);
        });
    } catch (const std::exception& error) {
        // The reply (wherever it now lies) rejects itself when dropped unanswered;
        // answer here when it is still ours.
        call.answer.reject(error.what());
    } catch (...) {
        call.answer.reject(generic_failure);
    }
}

} // namespace quillamo::bridge
