/*
 * Turns HTTP status numbers into the text shown in messages. The phrases sit in a constant table
 * sorted by code; reason_phrase searches it, and status_text puts the number in front of what was
 * found or of a fixed placeholder. An empty phrase is the signal for an unknown code between the
 * two, so no table entry may have an empty text. New entries must go in at their numeric place.
 */
#include "net/status_text.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

namespace quillamo::net {

namespace {

using phrase = std::pair<long, std::string_view>;

// The registered codes, ascending.
constexpr std::array phrases{
    phrase{100, "Continue"},
    phrase{101, "Switching Protocols"},
    phrase{102, "Processing"},
    phrase{103, "Early Hints"},
    phrase{200, "OK"},
    phrase{201, "Created"},
    phrase{202, "Accepted"},
    phrase{203, "Non-Authoritative Information"},
    phrase{204, "No Content"},
    phrase{205, "Reset Content"},
    phrase{206, "Partial Content"},
    phrase{207, "Multi-Status"},
    phrase{208, "Already Reported"},
    phrase{226, "IM Used"},
    phrase{300, "Multiple Choices"},
    phrase{301, "Moved Permanently"},
    phrase{302, "Found"},
    phrase{303, "See Other"},
    phrase{304, "Not Modified"},
    phrase{305, "Use Proxy"},
    phrase{307, "Temporary Redirect"},
    phrase{308, "Permanent Redirect"},
    phrase{400, "Bad Request"},
    phrase{401, "Unauthorized"},
    phrase{402, "Payment Required"},
    phrase{403, "Forbidden"},
    phrase{404, "Not Found"},
    phrase{405, "Method Not Allowed"},
    phrase{406, "Not Acceptable"},
    phrase{407, "Proxy Authentication Required"},
    phrase{408, "Request Timeout"},
    phrase{409, "Conflict"},
    phrase{410, "Gone"},
    phrase{411, "Length Required"},
    phrase{412, "Precondition Failed"},
    phrase{413, "Payload Too Large"},
    phrase{414, "URI Too Long"},
    phrase{415, "Unsupported Media Type"},
    phrase{416, "Range Not Satisfiable"},
    phrase{417, "Expectation Failed"},
    phrase{421, "Misdirected Request"},
    phrase{422, "Unprocessable Entity"},
    phrase{423, "Locked"},
    phrase{424, "Failed Dependency"},
    phrase{425, "Too Early"},
    phrase{426, "Upgrade Required"},
    phrase{428, "Precondition Required"},
    phrase{429, "Too Many Requests"},
    phrase{431, "Request Header Fields Too Large"},
    phrase{451, "Unavailable For Legal Reasons"},
    phrase{500, "Internal Server Error"},
    phrase{501, "Not Implemented"},
    phrase{502, "Bad Gateway"},
    phrase{503, "Service Unavailable"},
    phrase{504, "Gateway Timeout"},
    phrase{505, "HTTP Version Not Supported"},
    phrase{506, "Variant Also Negotiates"},
    phrase{507, "Insufficient Storage"},
    phrase{508, "Loop Detected"},
    phrase{510, "Not Extended"},
    phrase{511, "Network Authentication Required"},
};

} // namespace

// The returned view points at a string literal in the table, or is empty, so it stays valid for
// the whole run of the program.
std::string_view reason_phrase(long status)
{
    // A binary search by code, which works only while the table is ascending; an entry out of
    // order could make other codes unfindable.
    const auto found = std::ranges::lower_bound(phrases, status, {}, &phrase::first);
    // lower_bound yields the first code not less than the one asked for, so 418 lands on 421 and
    // must be rejected by the comparison. 599 lands on end(), which has to be tested before the
    // entry is read.
    return found != phrases.end() && found->first == status ? found->second : std::string_view{};
}

std::string status_text(long status)
{
    const std::string_view reason = reason_phrase(status);
    return fmt::format("{} {}", status, reason.empty() ? "<unknown status code>" : reason);
}

} // namespace quillamo::net
