/*
 * Writes the command table out as JSON, one object per row, with describe_param filling each row's
 * parameter list. Keys are kept in the order they are assigned, so moving an assignment changes
 * the output.
 */
#include "bridge/command_contract.hpp"

namespace quillamo::bridge {

namespace {

nlohmann::ordered_json describe_param(const param_description& param)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["key"] = param.key;
    out["type"] = param.type;
    out["optional"] = param.optional;
    // The key is left out, not set to null, when no dialog is required.
    if (param.chosen_by) {
        out["dialog"] = *param.chosen_by == dialog_kind::open ? "open" : "save";
    }
    return out;
}

} // namespace

nlohmann::ordered_json describe_commands(const std::vector<command_entry>& table)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& entry : table) {
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        row["name"] = entry.name;
        row["access"] = entry.access == command_access::learner ? "learner" : "authoring";
        row["mode"] = entry.mode == command_mode::sync ? "sync" : "task";
        // Made an array explicitly so that a command without parameters gives [] and not null.
        nlohmann::ordered_json params = nlohmann::ordered_json::array();
        for (const auto& param : entry.params) {
            params.push_back(describe_param(param));
        }
        row["params"] = std::move(params);
        row["answer"] = entry.answer;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace quillamo::bridge
