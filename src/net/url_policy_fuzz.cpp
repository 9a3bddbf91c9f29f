// libFuzzer target: the URL policy on any address, with the lines after the
// first as the request's loopback-pinned names. Properties: an accepted
// address carries no control character or space (nothing that could end a
// request line); a refusal never shows the query, which can carry a signature.

#include "fuzz_input.hpp"
#include "net/url_policy.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using quillamo::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = quillamo::fuzz::text_of(data, size);
    const auto cut = std::min(text.find('\n'), text.size());
    const auto url = text.substr(0, cut);
    std::vector<std::string> pinned;
    for (auto rest = text.substr(cut); !rest.empty();) {
        rest.remove_prefix(1);
        const auto end = std::min(rest.find('\n'), rest.size());
        pinned.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    const auto checked = quillamo::net::check_url(url, pinned);
    if (checked) {
        check(std::ranges::none_of(
            url, [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }));
    } else {
        const auto query = url.find('?');
        check(query == std::string_view::npos || url.size() - query < 12 ||
              checked.error().find(url.substr(query)) == std::string::npos);
    }
    const auto shown = quillamo::net::url_without_query(url);
    check(url.starts_with(shown) && shown.find_first_of("?#") == std::string::npos);
    (void)quillamo::net::is_loopback_host(url);
    return 0;
}
