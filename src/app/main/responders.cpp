/*
 * Builds the two responders from the content module's functions; each is a closure that the shell
 * calls with a method and a target.
 */
#include "app/main/responders.hpp"

#include "content/asset_responder.hpp"
#include "content/zeb_responder.hpp"

namespace quillamo::app_main {

shell::responder zeb_responder(app_state& state, diagnostic_log& log)
{
    // Captures by reference: `state` and `log` must outlive the responder.
    return [&state, &log](std::string_view method, std::string_view target) {
        return content::respond_zeb(state.packs, method, target,
                                    [&log](std::string_view line) { log.warn(line); });
    };
}

shell::responder asset_responder(const app_handle& app)
{
    // Resolved once, here; the closure keeps its own copy of the path, not of `app`.
    auto data = app.app_data_dir();
    // Without a data folder nothing is served (an empty path opens no folder).
    const std::filesystem::path home = data ? *data : std::filesystem::path();
    return [home](std::string_view method, std::string_view target) {
        return content::respond_asset(home, method, target);
    };
}

} // namespace quillamo::app_main
