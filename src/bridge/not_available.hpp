#pragma once

// The answer of a command whose subsystem has not landed in this build yet.

#include <string>
#include <string_view>

#include "bridge/command.hpp"

namespace quillamo::bridge {

inline constexpr std::string_view not_available_message =
    "Chức năng này chưa có trong bản dựng này";

inline command_result not_available()
{
    return std::unexpected(std::string(not_available_message));
}

} // namespace quillamo::bridge
