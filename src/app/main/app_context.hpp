#pragma once

#include <expected>
#include <span>
#include <string>

#include "shell/app_assets.hpp"

namespace quillamo::app_main {

// What the shells are built from: the embedded front end (whose page,
// policy, window and schemes the shells fix).
struct app_context {
    std::span<const shell::embedded_asset> assets;
};

// Fails when the program carries no page.
std::expected<app_context, std::string> build_app_context();

} // namespace quillamo::app_main
