// libFuzzer target: the SigV4 presigner on any request. The input's lines are
// method, scheme, host, region, service, access key id, secret, time (seconds,
// decimal), validity (seconds, decimal) and then one path segment per line.
// Properties: the same request always gives the same answer, and an address
// given carries no CR or LF (nothing that could start another header line).

#include "fuzz_input.hpp"
#include "workspace/sigv4.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using quillamo::fuzz::check;

namespace {

std::string_view next_line(std::string_view& rest)
{
    const auto end = std::min(rest.find('\n'), rest.size());
    const auto line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return line;
}

std::int64_t number_of(std::string_view text, std::int64_t below)
{
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value < 0 ? 0 : value % below;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillamo::workspace;
    auto rest = quillamo::fuzz::text_of(data, size);
    presign_request request;
    request.method = next_line(rest);
    request.scheme = next_line(rest);
    request.host = next_line(rest);
    request.region = next_line(rest);
    request.service = next_line(rest);
    request.access_key_id = next_line(rest);
    request.secret_access_key = next_line(rest);
    // Up to the year 2255, within the clock's range of nanoseconds.
    request.now = std::chrono::system_clock::time_point(
        std::chrono::seconds(number_of(next_line(rest), 9'000'000'000)));
    request.expires = std::chrono::seconds(number_of(next_line(rest), 1 << 30));
    while (!rest.empty()) {
        request.segments.emplace_back(next_line(rest));
    }
    const auto url = presign_url(request);
    check(presign_url(request) == url);
    check(!url || url->find_first_of("\r\n") == std::string::npos);
    return 0;
}
