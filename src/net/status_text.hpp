#pragma once

#include <string>
#include <string_view>

namespace quillamo::net {

// The standard reason phrase of every registered status code, else "".
std::string_view reason_phrase(long status);

// "403 Forbidden"; "599 <unknown status code>" for a code without a phrase.
std::string status_text(long status);

} // namespace quillamo::net
