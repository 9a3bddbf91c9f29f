/*
 * Builds the command table by joining the rows of each command group into one vector. Every group
 * function gets app, and those that need more get parts of state, so commands from different
 * groups work on the same stores and clients. Rows stand in the order of the calls; names are not
 * checked for duplicates here.
 */
#include "app/command_table.hpp"

#include <iterator>

#include "ai/commands.hpp"
#include "app/app_paths.hpp"
#include "app/learner_file_commands.hpp"
#include "app/learner_storage_commands.hpp"
#include "generation/commands.hpp"
#include "media/commands.hpp"
#include "packs/commands.hpp"
#include "workspace/commands.hpp"

namespace quillamo {

namespace {

// Takes the rows by value and moves them out, so the entries and their handlers are not copied.
void append(std::vector<bridge::command_entry>& table, std::vector<bridge::command_entry> rows)
{
    table.insert(table.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
}

} // namespace

std::vector<bridge::command_entry> command_table(app_handle& app, app_state& state)
{
    std::vector<bridge::command_entry> table;
    table.reserve(55);
    append(table, packs::pack_commands(app, state.packs, state.http_client, state.download_client));
    append(table, learner_file_commands(app));
    append(table, learner_storage_commands(app, state));
    // The app folder is read from the environment once, here, and the workspace, media and
    // generation rows share it. A later change of the variable does not reach a table already
    // built.
    const workspace::workspace_paths paths(app_dir_from_env());
    append(table,
           workspace::workspace_commands(app, {.paths = paths,
                                               .r2_loopback_port = r2_loopback_port_from_env(),
                                               .release_builds = state.release_builds}));
    append(table, ai::ai_commands(app, state.model_stats));
    append(table, media::media_commands(app, state.model_stats, state.ai_service, paths));
    append(table, generation::generation_commands(app, state.ai_service, paths));
    return table;
}

} // namespace quillamo
