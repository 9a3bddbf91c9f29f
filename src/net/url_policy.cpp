/*
 * Decides which addresses may be fetched. libcurl's URL parser splits an address into scheme and
 * host, and the decision rests on those parts rather than on the raw text. check_url and the
 * public is_plain_http_to_remote share one private rule for insecure http, so they cannot
 * disagree. Messages show addresses only after url_without_query has cut them.
 */
#include "net/url_policy.hpp"

#include <curl/curl.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

namespace quillamo::net {

namespace {

struct url_deleter {
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
};

bool is_ipv4_loopback(std::string_view host)
{
    // Four decimal octets, the first 127.
    int parts = 0;
    int first = -1;
    std::size_t pos = 0;
    // The bound includes host.size() so that a trailing dot is seen as an empty last part:
    // "127.0.0." is refused there, as is an empty host.
    while (pos <= host.size()) {
        const std::size_t dot = std::min(host.find('.', pos), host.size());
        const std::string_view part = host.substr(pos, dot - pos);
        // At most three digits keeps the value under 1000, so the conversion below cannot fail or
        // overflow and its result needs no check.
        if (part.empty() || part.size() > 3 ||
            !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        int value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value);
        if (value > 255) {
            return false;
        }
        if (parts == 0) {
            first = value;
        }
        ++parts;
        pos = dot + 1;
        if (dot == host.size()) {
            break;
        }
    }
    // Short forms such as "127.1" have only two parts and do not count as loopback.
    return parts == 4 && first == 127;
}

struct url_parts {
    std::string scheme;
    std::string host;
};

std::expected<url_parts, std::string> parse_url(std::string_view url)
{
    std::unique_ptr<CURLU, url_deleter> h(curl_url());
    if (!h) {
        return std::unexpected(std::string("builder error: out of memory"));
    }
    // curl needs a zero-terminated string, which a string_view does not promise.
    const std::string owned(url);
    // curl reads the address up to a zero byte, which would check less than was given.
    if (const CURLUcode rc = owned.find('\0') == std::string::npos
                                 ? curl_url_set(h.get(), CURLUPART_URL, owned.c_str(), 0)
                                 : CURLUE_MALFORMED_INPUT;
        rc != CURLUE_OK) {
        return std::unexpected(fmt::format("builder error for url ({}): {}", url_without_query(url),
                                           curl_url_strerror(rc)));
    }
    // curl allocates both strings for the caller. They are copied into url_parts and then released
    // with curl_free; a part that could not be read stays null and becomes "".
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(h.get(), CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(h.get(), CURLUPART_HOST, &host, 0);
    url_parts out{scheme ? scheme : "", host ? host : ""};
    curl_free(scheme);
    curl_free(host);
    return out;
}

bool is_plain_http_to_remote(const url_parts& url, std::span<const std::string> loopback_names)
{
    const bool pinned = std::ranges::any_of(
        loopback_names, [&](const std::string& name) { return iequals(name, url.host); });
    return iequals(url.scheme, "http") && !pinned && !is_loopback_host(url.host);
}

} // namespace

bool iequals(std::string_view a, std::string_view b)
{
    // Sizes are compared first because std::equal would otherwise read past a shorter b. The casts
    // matter since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool is_loopback_host(std::string_view host)
{
    // curl reports an IPv6 host with its brackets; the bare form is accepted as well.
    return iequals(host, "localhost") || host == "[::1]" || host == "::1" || is_ipv4_loopback(host);
}

std::string url_without_query(std::string_view url)
{
    return std::string(url.substr(0, std::min(url.find_first_of("?#"), url.size())));
}

bool is_plain_http_to_remote(std::string_view url, std::span<const std::string> loopback_names)
{
    const auto parts = parse_url(url);
    return parts && is_plain_http_to_remote(*parts, loopback_names);
}

std::expected<void, std::string> check_url(std::string_view url,
                                           std::span<const std::string> loopback_names)
{
    const auto parts = parse_url(url);
    if (!parts) {
        return std::unexpected(parts.error());
    }
    const std::string shown = url_without_query(url);
    if (is_plain_http_to_remote(*parts, loopback_names)) {
        return std::unexpected(fmt::format(
            "refused url ({}): plain http is allowed only for loopback hosts, use https", shown));
    }
    // Any http address that gets this far is loopback or pinned, because the check above has
    // already turned the others away.
    if (iequals(parts->scheme, "https") || iequals(parts->scheme, "http")) {
        return {};
    }
    return std::unexpected(
        fmt::format("refused url ({}): scheme \"{}\" is not http or https", shown, parts->scheme));
}

} // namespace quillamo::net
