#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "bridge/command.hpp"

namespace quillamo::app_main {

struct launch_options {
    // --help or --version: print the usage or the version and start nothing.
    enum class query { none, help, version };

    query asked = query::none;
    bool serve = false; // --serve: the browser transport instead of the window
    int port = 0;       // --port N (with --serve); 0 picks a free port
    bridge::command_access access = bridge::command_access::learner; // --authoring
};

// The first of --help and --version ends the reading; an unknown argument
// before it is still refused.
std::expected<launch_options, std::string> parse_launch_options(int argc, char** argv);

// The usage the man page gives (its synopsis and options).
std::string_view usage_text();
// "quillamo " and the project version.
std::string version_text();

} // namespace quillamo::app_main
