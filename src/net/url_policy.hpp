#pragma once

// What addresses our HTTP clients will fetch.

#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace quillamo::net {

// ASCII comparison that ignores letter case (header and host names).
bool iequals(std::string_view a, std::string_view b);

// localhost, 127.0.0.0/8 in dotted decimal, and [::1].
bool is_loopback_host(std::string_view host);

// `url` up to its query or fragment: the form messages show, since a query
// can carry a signature.
std::string url_without_query(std::string_view url);

// True when `url` is well formed, plain http, and its host neither loopback
// nor one of `loopback_names`: the address check_url refuses as insecure.
bool is_plain_http_to_remote(std::string_view url,
                             std::span<const std::string> loopback_names = {});

// Refuses a malformed address, a scheme other than http/https, and plain http
// to a host that is not loopback. `loopback_names` are host names that this
// request pins to a loopback address (its resolve list).
std::expected<void, std::string> check_url(std::string_view url,
                                           std::span<const std::string> loopback_names = {});

} // namespace quillamo::net
