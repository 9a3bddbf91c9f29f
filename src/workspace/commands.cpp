/*
 * Builds the table of commands through which the workspace's files, settings, releases and
 * connections are handled. A row joins a command name, a run mode (sync or task), the name of its
 * answer type and its named parameters to a lambda that calls workspace code and turns the result
 * into a command_result. workspace_commands collects the rows in one vector: add_file_rows appends
 * the file rows first, then come release history, backend settings, release builds and connection
 * tests. Lambdas own copies of the paths and options they need, but those that use the app hold a
 * reference, so the app must outlive the table.
 */
#include "workspace/commands.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "bridge/answers.hpp"
#include "bridge/row_kit.hpp"
#include "workspace/backend_config.hpp"
#include "workspace/backend_settings.hpp"
#include "workspace/connection_tests.hpp"
#include "workspace/content_files.hpp"
#include "workspace/release_builder.hpp"
#include "workspace/release_history.hpp"
#include "workspace/release_studio_log.hpp"
#include "workspace/removals.hpp"
#include "workspace/uploads.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::workspace {

namespace {

using namespace bridge::row_kit;
using bridge::command_result;
using bridge::make_command;
using bridge::null_answer;
using bridge::param;
using bridge::saved_path_answer;

// A row that writes its JSON argument `key` to the file `target` gives.
template <class Target>
bridge::command_entry saving_row(std::string name, std::string_view key, Target target)
{
    // The key is a view, and the callers here pass string literals, so it stays valid for as long
    // as the row lives.
    return make_command(
        std::move(name), sync, authoring, answers{"null"},
        [target](json value) -> command_result {
            // The target is called when the command runs, not when the table is built; it is a
            // lambda with its own copy of the paths, so it depends on nothing that add_file_rows
            // leaves behind.
            return null_answer(write_json_pretty(target(), value));
        },
        param<json>{key});
}

// The rows outlive this call and the setup the paths come from, so the lambdas capture p by value;
// a reference would dangle once workspace_commands returns. In each row the param list follows the
// order of the lambda's parameters: swapping two of the same type, such as stepIndex and
// itemIndex, would still compile but address the wrong item.
void add_file_rows(std::vector<bridge::command_entry>& rows, const workspace_paths& p)
{
    rows.push_back(make_command(
        "save_lesson", sync, authoring, answers{"null"},
        [p](std::string lesson_id, json lesson) -> command_result {
            return null_answer(save_lesson(p, lesson_id, lesson));
        },
        param<std::string>{"lessonId"}, param<json>{"lesson"}));
    rows.push_back(
        saving_row("write_dev_app_config", "config", [p] { return p.dev_app_config_path(); }));
    // The command without "dev" in its name writes the staging config, so the two config rows
    // write through different path functions.
    rows.push_back(
        saving_row("write_app_config", "config", [p] { return p.staging_app_config_path(); }));
    rows.push_back(saving_row("save_meo_catalog", "catalog", [p] { return p.tips_file_path(); }));
    rows.push_back(saving_row("save_svg_library", "entries", [p] { return p.svg_library_path(); }));
    rows.push_back(saving_row("save_shop_catalog", "catalog", [p] { return p.shop_file_path(); }));
    rows.push_back(
        saving_row("save_story_catalog", "catalog", [p] { return p.stories_file_path(); }));
    // The path comes whole from the caller, marked as one from a save dialog, so this lambda
    // captures no workspace paths.
    rows.push_back(make_command(
        "write_text_file", sync, authoring, answers{"null"},
        [](std::string path, std::string content) -> command_result {
            return null_answer(write_text_file(path, content));
        },
        param<std::string>{"path", bridge::dialog_kind::save}, param<std::string>{"content"}));
    rows.push_back(make_command(
        "check_asset", sync, authoring, answers{"AssetPresence"},
        [p](std::string lesson_id, u32 step, u32 item, opt_u32 pair) -> command_result {
            const auto found = check_asset(p, lesson_id, step, item, pair);
            // An ordered object keeps its keys in the order they are added, so has_image comes
            // before has_audio. The key names are part of the AssetPresence answer the caller
            // reads.
            nlohmann::ordered_json answer = nlohmann::ordered_json::object();
            answer["has_image"] = found.has_image;
            answer["has_audio"] = found.has_audio;
            return answer;
        },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"},
        param<opt_u32>{"pairIndex"}));
    rows.push_back(make_command(
        "check_money_image", sync, authoring, answers{"boolean"},
        [p](i64 denomination) -> command_result { return check_money_image(p, denomination); },
        param<i64>{"denomination"}));
    // This row and upload_money_image run as tasks, while upload_sfx is sync. All three mark
    // srcPath as an open-dialog path and answer with the saved path instead of null.
    rows.push_back(make_command(
        "upload_image_asset", task, authoring, answers{"SavedPath"},
        [p](std::string lesson_id, u32 step, u32 item, opt_u32 pair,
            std::string src) -> command_result {
            return saved_path_answer(upload_image_asset(p, lesson_id, step, item, pair, src));
        },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"},
        param<opt_u32>{"pairIndex"}, param<std::string>{"srcPath", bridge::dialog_kind::open}));
    rows.push_back(make_command(
        "upload_money_image", task, authoring, answers{"SavedPath"},
        [p](i64 denomination, std::string src) -> command_result {
            return saved_path_answer(upload_money_image(p, denomination, src));
        },
        param<i64>{"denomination"}, param<std::string>{"srcPath", bridge::dialog_kind::open}));
    rows.push_back(make_command(
        "upload_sfx", sync, authoring, answers{"SavedPath"},
        [p](std::string kind, std::string src) -> command_result {
            return saved_path_answer(upload_sfx(p, kind, src));
        },
        param<std::string>{"kind"}, param<std::string>{"srcPath", bridge::dialog_kind::open}));
    rows.push_back(make_command(
        "delete_image_asset", sync, authoring, answers{"null"},
        [p](std::string lesson_id, u32 step, u32 item, opt_u32 pair) -> command_result {
            return null_answer(delete_image_asset(p, lesson_id, step, item, pair));
        },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"},
        param<opt_u32>{"pairIndex"}));
    // Audio is addressed by lesson, step and item alone; unlike the image rows, this one takes no
    // pairIndex.
    rows.push_back(make_command(
        "delete_audio_asset", sync, authoring, answers{"null"},
        [p](std::string lesson_id, u32 step, u32 item) -> command_result {
            return null_answer(delete_audio_asset(p, lesson_id, step, item));
        },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"}));
    rows.push_back(make_command(
        "delete_money_image", sync, authoring, answers{"null"},
        [p](i64 denomination) -> command_result {
            return null_answer(delete_money_image(p, denomination));
        },
        param<i64>{"denomination"}));
    rows.push_back(make_command(
        "delete_shop_item", sync, authoring, answers{"null"},
        [p](std::string item_id) -> command_result {
            return null_answer(delete_shop_item(p, item_id));
        },
        param<std::string>{"itemId"}));
    // The removal code is handed sleep_for as an argument, so how it waits is decided here;
    // delete_lesson_content gets the same one.
    rows.push_back(make_command(
        "delete_lesson_media", sync, authoring, answers{"null"},
        [p](std::string lesson_id) -> command_result {
            return null_answer(delete_lesson_media(p, lesson_id, sleep_for));
        },
        param<std::string>{"lessonId"}));
    rows.push_back(make_command(
        "delete_lesson_content", sync, authoring, answers{"null"},
        [p](std::string lesson_id) -> command_result {
            return null_answer(delete_lesson_content(p, lesson_id, sleep_for));
        },
        param<std::string>{"lessonId"}));
    rows.push_back(make_command(
        "delete_content_file", sync, authoring, answers{"null"},
        [p](std::string path) -> command_result {
            return null_answer(delete_content_file(p, path));
        },
        param<std::string>{"path"}));
}

// make_release_context is given the paths alone, so the stopper is set afterwards. It is the
// setup's own shared object, which lets the program's exit reach a build started from the table; a
// setup without one leaves it null.
release_context release_context_of(const workspace_setup& setup)
{
    auto context = make_release_context(setup.paths);
    context.stopper = setup.release_builds;
    return context;
}

} // namespace

// The setup is taken by value and ends with this call, so whatever a row needs from it must be
// copied into its lambda. The app is held by reference instead.
std::vector<bridge::command_entry> workspace_commands(app_handle& app, workspace_setup setup)
{
    std::vector<bridge::command_entry> rows;
    add_file_rows(rows, setup.paths);

    // Worked out once and copied into both the history row and the open_release_folder row, so
    // they look in the same directory.
    const auto releases = setup.paths.releases_dir();
    rows.push_back(make_command("list_release_history", sync, authoring, answers{"ReleaseRecord[]"},
                                [releases]() -> command_result {
                                    // Starting from an explicit array makes an empty history
                                    // answer [] and not null, as the declared ReleaseRecord[]
                                    // requires.
                                    nlohmann::ordered_json answer = nlohmann::ordered_json::array();
                                    for (const auto& record : load_release_history(releases)) {
                                        answer.push_back(to_json(record));
                                    }
                                    return answer;
                                }));
    // The Secret Service may never answer (a locked keyring, a stuck bus): its
    // calls run as tasks, each bounded.
    const auto limit = setup.keyring_limit;
    rows.push_back(make_command("load_backend_config", task, authoring,
                                answers{"BackendConfig | null"}, [&app, limit]() -> command_result {
                                    // The key store is a local of each call, so a load and a save
                                    // running at the same time share no store object; both use the
                                    // same limit.
                                    secret_service_key_store keys(limit);
                                    auto loaded = load_backend_config(app, keys);
                                    if (!loaded) {
                                        return std::unexpected(loaded.error());
                                    }
                                    // The result has two layers: the outer one tells failure from
                                    // success, the inner one whether a config exists. A failed
                                    // load returns its error above, a load that finds nothing
                                    // answers null here, and only then is the double dereference
                                    // below valid.
                                    if (!*loaded) {
                                        return nullptr;
                                    }
                                    return to_json(**loaded);
                                }));
    rows.push_back(make_command(
        "save_backend_config", task, authoring, answers{"null"},
        [&app, limit](backend_config config) -> command_result {
            secret_service_key_store keys(limit);
            return null_answer(save_backend_config(app, config, keys));
        },
        param<backend_config>{"config"}));
    rows.push_back(make_command(
        "open_release_folder", sync, authoring, answers{"null"},
        [releases](std::string version) -> command_result {
            return null_answer(open_release_folder(releases, version));
        },
        param<std::string>{"version"}));
    // The context is built once, with the table, and kept in the lambda, so each build started
    // from this row uses the same paths and the same stopper. The log is made anew for each run
    // from the app reference.
    rows.push_back(make_command(
        "run_release_build", task, authoring, answers{"ReleaseRecord"},
        [&app, context = release_context_of(setup)](std::string note) -> command_result {
            auto record = run_release_build(context, note, studio_release_log(app));
            if (!record) {
                return std::unexpected(record.error());
            }
            // Uses the same ReleaseRecord type name as the entries of list_release_history, so a
            // caller can treat a finished build like a listed one.
            return to_json(*record);
        },
        param<std::string>{"note"}));
    // Only the port is taken from the setup; the other options keep their defaults, which are a
    // 10-second timeout, the system clock and the general request sender. With no port set, the R2
    // test goes to the real service over https.
    const connection_options connections{.r2_loopback_port = setup.r2_loopback_port};
    rows.push_back(make_command(
        "test_r2_connection", task, authoring, answers{"null"},
        [connections](std::string account_id, std::string access_key_id, std::string secret,
                      std::string bucket) -> command_result {
            // The test's own message passes through as the command's error, and a passed test
            // answers null. The credentials arrive as arguments of this call and are not kept in
            // the row.
            return null_answer(
                test_r2_connection(account_id, access_key_id, secret, bucket, connections));
        },
        param<std::string>{"accountId"}, param<std::string>{"accessKeyId"},
        param<std::string>{"secretAccessKey"}, param<std::string>{"bucket"}));
    // Shares the options with the R2 row, but the loopback port has no effect here: the Supabase
    // test goes to the URL it is given.
    rows.push_back(make_command(
        "test_supabase_connection", task, authoring, answers{"null"},
        [connections](std::string url, std::string service_key) -> command_result {
            return null_answer(test_supabase_connection(url, service_key, connections));
        },
        param<std::string>{"url"}, param<std::string>{"serviceKey"}));
    return rows;
}

} // namespace quillamo::workspace
