#pragma once

#include <expected>
#include <string>

#include "bridge/command.hpp"

namespace quillamo::app_main {

struct launch_options {
    bool serve = false; // --serve: the browser transport instead of the window
    int port = 0;       // --port N (with --serve); 0 picks a free port
    bridge::command_access access = bridge::command_access::learner; // --authoring
};

std::expected<launch_options, std::string> parse_launch_options(int argc, char** argv);

} // namespace quillamo::app_main
