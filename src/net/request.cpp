/*
 * Sends one HTTP request and returns either the whole answer or a failure that records how far it
 * got. send_request first checks the address, method and headers, then builds libcurl's lists and
 * a handle, and runs a single transfer without following redirects. Meanwhile on_header and
 * on_body fill one exchange record. Its flags, together with curl's result code, decide which
 * failure stage is reported.
 */
#include "net/request.hpp"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "net/curl_error.hpp"
#include "net/curl_handle.hpp"
#include "net/head_line.hpp"
#include "net/url_policy.hpp"

namespace quillamo::net {

namespace {

struct slist_deleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using slist = std::unique_ptr<curl_slist, slist_deleter>;

// Accepts ASCII letters, digits and the listed marks, whatever the locale. "X-Id" passes; "X Id",
// "X:Id" and an empty text fail, so a name or method cannot break up the line it is written into.
bool is_token(std::string_view text)
{
    static constexpr std::string_view marks = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
               marks.find(c) != std::string_view::npos;
    });
}

bool is_header_value(std::string_view text)
{
    return std::ranges::none_of(text, [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters. Tab is allowed; CR and LF are not, since they would end
        // the header line early.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t') || u == 0x7f;
    });
}

bool append(slist& list, const std::string& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    // On failure curl_slist_append leaves the old list untouched, so `list` still owns it.
    if (grown == nullptr) {
        return false;
    }
    (void)list.release();
    // The grown list contains the old nodes, so ownership had to be released first; otherwise
    // reset would free nodes still in use.
    list.reset(grown);
    return true;
}

// Host names that a resolve entry "host:port:address[,address…]" pins to
// loopback addresses only.
std::vector<std::string> loopback_pins(const std::vector<std::string>& resolve)
{
    std::vector<std::string> names;
    for (const std::string& entry : resolve) {
        const auto host_end = entry.find(':');
        const auto port_end = entry.find(':', host_end == std::string::npos ? 0 : host_end + 1);
        if (host_end == std::string::npos || port_end == std::string::npos) {
            continue;
        }
        std::string_view addresses = std::string_view(entry).substr(port_end + 1);
        // An entry with no address at all pins nothing either.
        bool all_loopback = !addresses.empty();
        while (!addresses.empty()) {
            // For the last address find returns npos; both min calls clamp to the text's length,
            // so the loop ends on an empty view.
            const auto comma = std::min(addresses.find(','), addresses.size());
            all_loopback = all_loopback && is_loopback_host(addresses.substr(0, comma));
            addresses.remove_prefix(std::min(comma + 1, addresses.size()));
        }
        if (all_loopback) {
            names.push_back(entry.substr(0, host_end));
        }
    }
    return names;
}

struct exchange {
    CURL* handle = nullptr;
    http_answer answer;
    // Tells a body that broke off from a request that got no final answer.
    bool status_received = false;
    bool expect_body = true; // false for HEAD, whose Content-Length announces nothing
    std::size_t max_body_bytes = 0;
    // Raised by a callback just before it aborts the transfer, because curl's code alone would not
    // give the cause.
    bool too_large = false;
};

std::string cap_text(std::size_t bytes)
{
    // A cap of 3 * mebibyte reads "3 MiB"; one byte more falls back to the exact count in bytes.
    if (bytes % mebibyte == 0) {
        return fmt::format("{} MiB", bytes / mebibyte);
    }
    return fmt::format("{} byte", bytes);
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* x = static_cast<exchange*>(user);
    const std::size_t n = size * count;
    if (const auto status =
            read_final_head(x->handle, std::string_view(data, n), x->answer.headers)) {
        // Stored before the size check, so a too_large failure can still report the status.
        x->answer.status = *status;
        x->status_received = true;
        if (x->expect_body && announces_more_than(x->answer.headers, x->max_body_bytes)) {
            x->too_large = true;
            return 0; // ends the transfer before the body
        }
    }
    return n;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* x = static_cast<exchange*>(user);
    const std::size_t n = size * count;
    // The body never outgrows the cap, so the subtraction cannot wrap. With a cap of 10 and 8
    // bytes held, a chunk of 2 fits and one of 3 ends the transfer.
    if (n > x->max_body_bytes - x->answer.body.size()) {
        x->too_large = true;
        return CURL_WRITEFUNC_ERROR;
    }
    x->answer.body.append(data, n);
    return n;
}

request_failure not_sent(std::string description)
{
    // Status 0 stands for no answer received.
    return {failure_stage::not_sent, 0, std::move(description)};
}

request_failure no_handle(std::string description)
{
    return {failure_stage::no_handle, 0, std::move(description)};
}

} // namespace

std::optional<std::string_view> http_answer::header(std::string_view name) const
{
    return find_field(headers, name);
}

request_result send_request(const http_request& request)
{
    return send_request(request, curl_easy_init);
}

// Taking the maker as a parameter lets a caller supply the handle; a null one ends in a no_handle
// failure.
request_result send_request(const http_request& request, handle_maker make_handle)
{
    curl_init_once();
    const auto pins = loopback_pins(request.resolve);
    // A refused address ends the call here, before any list or handle is built.
    if (auto allowed = check_url(request.url, pins); !allowed) {
        return std::unexpected(not_sent(allowed.error()));
    }
    const std::string shown = url_without_query(request.url);
    if (!is_token(request.method)) {
        return std::unexpected(not_sent("builder error: the method is not a token"));
    }
    // libcurl keeps pointers to this list and to `resolve` without copying them. Both are declared
    // before the handle, so they are destroyed after it.
    slist headers;
    bool has_content_type = false;
    for (const auto& [name, value] : request.headers) {
        if (!is_token(name)) {
            return std::unexpected(not_sent("builder error: a header name is not a token"));
        }
        if (!is_header_value(value)) {
            return std::unexpected(not_sent(fmt::format(
                "builder error: the value of header {} holds a control character", name)));
        }
        // A caller's own content type is kept; otherwise the bare "Content-Type:" entry below
        // makes libcurl leave out its default.
        has_content_type = has_content_type || iequals(name, "content-type");
        // "Name;" is libcurl's way of sending a header with an empty value.
        if (!append(headers, value.empty() ? name + ";" : name + ": " + value)) {
            return std::unexpected(no_handle("builder error: out of memory"));
        }
    }
    // libcurl would add "Content-Type: application/x-www-form-urlencoded" to a
    // body, and "Expect: 100-continue" to a large one.
    if ((request.body && !has_content_type && !append(headers, "Content-Type:")) ||
        !append(headers, "Expect:")) {
        return std::unexpected(no_handle("builder error: out of memory"));
    }
    slist resolve;
    for (const std::string& entry : request.resolve) {
        if (!append(resolve, entry)) {
            return std::unexpected(no_handle("builder error: out of memory"));
        }
    }

    easy_handle easy(static_cast<CURL*>(make_handle()));
    if (!easy) {
        return std::unexpected(
            no_handle(fmt::format("error sending request for url ({}): out of memory", shown)));
    }
    CURL* h = easy.get();
    exchange x;
    x.handle = h;
    x.expect_body = request.method != "HEAD";
    x.max_body_bytes = request.max_body_bytes;
    char error_buffer[CURL_ERROR_SIZE] = {0};
    set_transfer_basics(h, request.url.c_str(), error_buffer);
    // Only this address has passed check_url, so a 3xx is returned as an ordinary answer instead
    // of being followed.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // libcurl reads a timeout of 0 as no limit.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &x);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &x);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (resolve) {
        curl_easy_setopt(h, CURLOPT_RESOLVE, resolve.get());
    }
    if (request.body) {
        // With an explicit size the body may hold zero bytes; libcurl would otherwise stop at the
        // first one.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body->size()));
        // The body is not copied, so `request` must stay unchanged until the transfer ends.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body->data());
        // POSTFIELDS already implies POST; for PUT, say, only the method word is replaced and the
        // body goes out the same way.
        if (request.method != "POST") {
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
    } else if (request.method == "HEAD") {
        // CUSTOMREQUEST would change only the word and leave libcurl waiting for a body that a
        // HEAD answer never carries.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (request.method != "GET") {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode rc = curl_easy_perform(h);
    // Tested before rc, since the abort makes rc an error too and would pass for an unreadable
    // body.
    if (x.too_large) {
        return std::unexpected(
            request_failure{failure_stage::too_large, x.answer.status,
                            fmt::format("Phản hồi từ {} vượt quá giới hạn {}.", shown,
                                        cap_text(request.max_body_bytes))});
    }
    if (rc != CURLE_OK) {
        const std::string detail = curl_error_text(rc, error_buffer);
        if (x.status_received) {
            return std::unexpected(
                request_failure{failure_stage::body_unreadable, x.answer.status,
                                fmt::format("error reading a body from connection: {}", detail)});
        }
        return std::unexpected(
            not_sent(fmt::format("error sending request for url ({}): {}", shown, detail)));
    }
    if (!x.status_received) {
        return std::unexpected(
            not_sent(fmt::format("error sending request for url ({}): no response", shown)));
    }
    // Any final status counts as success here, 4xx and 5xx included.
    return std::move(x.answer);
}

} // namespace quillamo::net
