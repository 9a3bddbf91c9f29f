/*
 * Keeps a set of dialog kind and path pairs and checks a command's marked arguments against it by
 * exact text. Grants are added and not removed, so a path stays usable as long as the object
 * lives. Both methods take the same mutex.
 */
#include "bridge/path_grants.hpp"

#include <fmt/format.h>

#include "base/quoted_text.hpp"
namespace quillamo::bridge {

void path_grants::grant(dialog_kind kind, const nlohmann::json& answer)
{
    std::lock_guard lock(m_mutex);
    if (answer.is_string()) {
        m_granted.emplace(kind, answer.get<std::string>());
    } else if (answer.is_array()) {
        for (const auto& path : answer) {
            if (path.is_string()) {
                m_granted.emplace(kind, path.get<std::string>());
            }
        }
    }
}

std::optional<std::string> path_grants::refusal(const command_entry& entry,
                                                const payload& args) const
{
    const auto* json = std::get_if<nlohmann::json>(&args);
    // Arguments that are not a JSON object have no keys to check and pass on to the command.
    if (json == nullptr || !json->is_object()) {
        return std::nullopt;
    }
    std::lock_guard lock(m_mutex);
    for (const auto& marked : entry.params) {
        if (!marked.chosen_by) {
            continue;
        }
        const auto found = json->find(marked.key);
        if (found == json->end() || !found->is_string()) {
            continue;
        }
        const auto& path = found->get_ref<const std::string&>();
        // The kind is part of the key: a path from an open dialog does not satisfy an argument
        // marked for save.
        if (!m_granted.contains({*marked.chosen_by, path})) {
            return fmt::format("Đường dẫn chưa được chọn qua hộp thoại: {}", quoted_text(path));
        }
    }
    return std::nullopt;
}

} // namespace quillamo::bridge
