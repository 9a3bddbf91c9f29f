/*
 * Builds the table that exposes the pack functions as named commands. Each row pairs a name, mode,
 * access level and answer type with a lambda that calls one function of this namespace and turns
 * its result into JSON or passes its error text on. The lambdas hold app and packs by reference
 * but share ownership of the HTTP clients, so the clients live as long as the rows that use them.
 * The catalog goes through http and pack files through download.
 */
#include "packs/commands.hpp"

#include "packs/cache.hpp"
#include "packs/common_update.hpp"
#include "packs/download.hpp"

namespace quillamo::packs {

using bridge::answers;
using bridge::command_access;
using bridge::command_mode;
using bridge::command_result;
using bridge::make_command;
using bridge::param;

std::vector<bridge::command_entry> pack_commands(app_handle& app, pack_store& packs,
                                                 std::shared_ptr<net::http_client> http,
                                                 std::shared_ptr<net::http_client> download)
{
    std::vector<bridge::command_entry> rows;
    rows.push_back(make_command("cached_packs_status", command_mode::sync, command_access::learner,
                                answers{"string[]"}, [&app]() -> command_result {
                                    auto names = list_cached_packs(app);
                                    if (!names) {
                                        return std::unexpected(names.error());
                                    }
                                    // An empty cache is a success and answers [], not an error.
                                    return nlohmann::ordered_json(*names);
                                }));
    rows.push_back(make_command(
        "load_downloaded_pack", command_mode::sync, command_access::learner, answers{"null"},
        [&app, &packs](std::string grade) -> command_result {
            if (auto loaded = load_downloaded_pack(app, packs, grade); !loaded) {
                return std::unexpected(loaded.error());
            }
            // Success carries no data, so the answer is JSON null, in line with the declared
            // answer type.
            return nlohmann::ordered_json(nullptr);
        },
        param<std::string>{"grade"}));
    rows.push_back(make_command(
        "content_asset_exists", command_mode::sync, command_access::learner, answers{"boolean"},
        [&packs](std::string logical_path) -> command_result {
            // This lookup has no error path: a path that is not found is simply false. It asks the
            // loaded packs, so a pack that is downloaded but not yet loaded does not count.
            return nlohmann::ordered_json(content_asset_exists(packs, logical_path));
        },
        param<std::string>{"logicalPath"}));
    rows.push_back(make_command(
        "fetch_pack_catalog", command_mode::task, command_access::learner,
        answers{"PackCatalogEntry[]"},
        [http](std::string base_url) -> command_result {
            auto catalog = fetch_catalog(*http, base_url);
            if (!catalog) {
                return std::unexpected(catalog.error());
            }
            nlohmann::ordered_json out = nlohmann::ordered_json::array();
            // Answers the bare list without the "packs" wrapper. Each element has the shape that
            // download_pack_cmd takes as its entry argument, so a caller can hand one straight
            // back.
            for (const auto& entry : catalog->packs) {
                out.push_back(to_json(entry));
            }
            return out;
        },
        param<std::string>{"baseUrl"}));
    rows.push_back(make_command(
        "download_pack_cmd", command_mode::task, command_access::learner, answers{"null"},
        [&app, download](std::string base_url, pack_catalog_entry entry) -> command_result {
            if (auto done = download_pack(app, *download, base_url, entry); !done) {
                return std::unexpected(done.error());
            }
            return nlohmann::ordered_json(nullptr);
        },
        param<std::string>{"baseUrl"}, param<pack_catalog_entry>{"entry"}));
    rows.push_back(make_command(
        "check_and_update_common_pack", command_mode::task, command_access::learner,
        answers{"CommonPackUpdate"},
        [&app, &packs, http, download](std::string base_url) -> command_result {
            // Needs both clients: http for the catalog and download for the pack itself. The
            // answer is a plain string, "updated" or "already_latest".
            auto answer = check_and_update_common_pack(app, packs, *http, *download, base_url);
            if (!answer) {
                return std::unexpected(answer.error());
            }
            return nlohmann::ordered_json(*answer);
        },
        param<std::string>{"baseUrl"}));
    return rows;
}

} // namespace quillamo::packs
