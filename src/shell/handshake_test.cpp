// The page's copy of the handshake names (web/src/bridge/handshake.ts) and the
// shell's link-click script name what src/shell/handshake.hpp names.

#include "shell/handshake.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/file_io.hpp"

namespace quillamo::shell::handshake {
namespace {

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failure it
// goes on with the current directory or an empty text, in which the callers' searches then fail
// too.
std::string source_file(const char* relative)
{
    const char* root = std::getenv("QUILLAMO_SOURCE_DIR");
    EXPECT_NE(root, nullptr) << "QUILLAMO_SOURCE_DIR names the source tree";
    auto text = read_file(std::filesystem::path(root != nullptr ? root : ".") / relative);
    EXPECT_TRUE(text.has_value()) << relative;
    return text.value_or("");
}

TEST(Handshake, ThePageModuleQuotesEveryNameItShares)
{
    const std::string page = source_file("web/src/bridge/handshake.ts");
    for (const std::string_view name :
         {ipc_handler, host_event, ipc_host, zeb_host, asset_host, events_path, token_meta,
          asset_token_meta, mode_meta, double_click_meta}) {
        // The quotes are part of the search, so 'ipc.localhost' does not pass for 'ipc'.
        EXPECT_NE(page.find("'" + std::string(name) + "'"), std::string::npos) << name;
    }
}

TEST(Handshake, TheLinkClickScriptNamesTheChannelsItUses)
{
    const std::string script = source_file("src/shell/page/link-click.js");
    for (const std::string_view name : {ipc_handler, ipc_host, token_meta}) {
        // Searched without quotes, so a name also counts inside a longer string.
        EXPECT_NE(script.find(name), std::string::npos) << name;
    }
}

} // namespace
} // namespace quillamo::shell::handshake
