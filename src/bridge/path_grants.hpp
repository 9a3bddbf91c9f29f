#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bridge/command.hpp"

namespace quillamo::bridge {

// The paths that file dialogs answered during this run, by dialog kind. The
// page may hand a marked argument (param_description::chosen_by) only a path
// recorded here, exactly as the dialog gave it. Safe to share between threads.
class path_grants {
public:
    // Records each path of a dialog's answer: a path, a list of paths, or
    // null (nothing).
    void grant(dialog_kind kind, const nlohmann::json& answer);

    // "Đường dẫn chưa được chọn qua hộp thoại: {path}" for the first marked
    // argument of `entry` whose path no dialog of its kind answered; nothing
    // when all are granted. A missing or non-text argument is left to the
    // argument reader.
    std::optional<std::string> refusal(const command_entry& entry, const payload& args) const;

private:
    mutable std::mutex m_mutex;
    std::set<std::pair<dialog_kind, std::string>> m_granted;
};

} // namespace quillamo::bridge
