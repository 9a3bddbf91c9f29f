#pragma once

#include <string>
#include <system_error>

namespace quillamo {

// The system's description of an error, as the page is shown it.
std::string errno_text(int err);
std::string error_text(const std::error_code& ec);

} // namespace quillamo
