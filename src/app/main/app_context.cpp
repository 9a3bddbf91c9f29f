/*
 * Gathers the embedded front end for the shells, or an error text when it has no page.
 */
#include "app/main/app_context.hpp"

#include <fmt/format.h>

#include "app/main/startup_failure.hpp"

namespace quillamo::app_main {

std::expected<app_context, std::string> build_app_context()
{
    app_context context{shell::embedded_assets()};
    // Tested before the page lookup, so this failure can be provoked in a complete program.
    if (injected_failure("context")) {
        return std::unexpected(std::string("injected failure"));
    }
    if (shell::find_asset(context.assets, shell::page_path) == nullptr) {
        return std::unexpected(fmt::format("the program carries no {}", shell::page_path));
    }
    return context;
}

} // namespace quillamo::app_main
