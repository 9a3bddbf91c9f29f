#include "app/learner_storage_commands.hpp"

#include "app/learner_storage.hpp"

namespace quillamo {

std::vector<bridge::command_entry> learner_storage_commands(app_handle& app, const app_state& state)
{
    std::vector<bridge::command_entry> rows;
    rows.push_back(bridge::make_command(
        "learner_storage_status", bridge::command_mode::sync, bridge::command_access::learner,
        bridge::answers{"LearnerStorageStatus"}, [&app, &state]() -> bridge::command_result {
            const auto data = app.app_data_dir();
            if (!data) {
                return std::unexpected(data.error());
            }
            nlohmann::ordered_json answer = nlohmann::ordered_json::object();
            answer["saving"] = learner_data::saving_name(saving_now(*data).state);
            answer["restored_at_ms"] =
                state.learner_store_restored_at_ms
                    ? nlohmann::ordered_json(*state.learner_store_restored_at_ms)
                    : nlohmann::ordered_json(nullptr);
            return answer;
        }));
    return rows;
}

} // namespace quillamo
