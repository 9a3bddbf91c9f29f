#include "app/main/responders.hpp"

#include "content/asset_responder.hpp"
#include "content/zeb_responder.hpp"

namespace quillamo::app_main {

shell::responder zeb_responder(app_state& state)
{
    return [&state](std::string_view method, std::string_view target) {
        return content::respond_zeb(state.packs, method, target);
    };
}

shell::responder asset_responder(const app_handle& app)
{
    auto data = app.app_data_dir();
    // Without a data folder nothing is served (an empty root never matches).
    const std::filesystem::path root = data ? content::avatar_dir(*data) : std::filesystem::path();
    return [root](std::string_view method, std::string_view target) {
        return content::respond_asset(root, method, target);
    };
}

} // namespace quillamo::app_main
