/*
 * Turns a subsystem's outcome into a command's answer: the failure's message goes through
 * unchanged, and success becomes JSON null or an object holding the path.
 */
#include "bridge/answers.hpp"

namespace quillamo::bridge {

command_result null_answer(const std::expected<void, std::string>& done)
{
    if (!done) {
        return std::unexpected(done.error());
    }
    return nullptr;
}

command_result saved_path_answer(const std::expected<std::filesystem::path, std::string>& saved)
{
    if (!saved) {
        return std::unexpected(saved.error());
    }
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    answer["path"] = saved->string();
    return answer;
}

} // namespace quillamo::bridge
