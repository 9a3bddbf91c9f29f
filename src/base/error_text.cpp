/*
 * Turns error codes into text, adding the number where the category is the generic or the system
 * one.
 */
#include "base/error_text.hpp"

namespace quillamo {

std::string errno_text(int err)
{
    return std::generic_category().message(err) + " (os error " + std::to_string(err) + ")";
}

std::string error_text(const std::error_code& ec)
{
    if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
        return errno_text(ec.value());
    }
    return ec.message();
}

} // namespace quillamo
