/*
 * Streams a GET through libcurl and follows redirects by hand, so that each new address passes
 * check_url before it is requested. Every hop gets a fresh easy handle and transfer record.
 * header_cb and write_cb fill that record while curl_easy_perform runs, and stream reads it
 * afterwards to tell a caller's refusal, a transport failure, a redirect and a finished answer
 * apart. get sits on top of stream and gathers the chunks into one string under a size cap.
 */
#include "net/http_client.hpp"

#include "net/curl_error.hpp"
#include "net/curl_handle.hpp"
#include "net/head_line.hpp"
#include "net/status_text.hpp"
#include "net/url_policy.hpp"

#include <fmt/format.h>

namespace quillamo::net {

namespace {

constexpr int max_redirects = 10;
constexpr long buffer_size = 256 * 1024;

// The state of one transfer (one hop of a request).
struct transfer {
    CURL* handle = nullptr;
    const http_client::head_fn* on_head = nullptr;
    const http_client::chunk_fn* on_chunk = nullptr;
    response_head head;
    // Set before on_head runs; it lets stream word a later failure as a body error instead of a
    // request error.
    bool head_done = false;
    bool redirecting = false;
    std::optional<std::string> abort_reason; // set by a callback's error
};

std::size_t header_cb(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<transfer*>(user);
    const std::size_t n = size * count;
    const auto status = read_final_head(t->handle, std::string_view(data, n), t->head.headers);
    if (!status) {
        return n;
    }
    t->head.status = *status;
    // A 3xx without a Location, as 304 usually is, is not followed and goes to on_head like any
    // final answer.
    if (*status >= 300 && *status < 400 && t->head.header("location")) {
        t->redirecting = true;
        return n;
    }
    t->head_done = true;
    if (t->on_head != nullptr && *t->on_head) {
        auto verdict = (*t->on_head)(t->head);
        if (!verdict) {
            // libcurl can report only a generic write error, so the callback's own text is kept
            // here for stream to return.
            t->abort_reason = std::move(verdict.error());
            return 0; // aborts the transfer
        }
    }
    return n;
}

std::size_t write_cb(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<transfer*>(user);
    const std::size_t n = size * count;
    if (t->redirecting) {
        return n; // the body of a redirect is discarded
    }
    // A null pointer and an empty std::function both mean that the caller does not want the
    // chunks.
    if (t->on_chunk != nullptr && *t->on_chunk && n > 0) {
        auto verdict = (*t->on_chunk)(std::as_bytes(std::span(data, n)));
        if (!verdict) {
            t->abort_reason = std::move(verdict.error());
            return CURL_WRITEFUNC_ERROR;
        }
    }
    return n;
}

} // namespace

std::optional<std::string_view> response_head::header(std::string_view name) const
{
    return find_field(headers, name);
}

std::optional<std::string> status_error(const response_head& head)
{
    if (head.status < 400 || head.status > 599) {
        return std::nullopt;
    }
    const std::string_view kind = head.status < 500 ? "client" : "server";
    const std::string_view reason = reason_phrase(head.status);
    // An empty reason drops its leading space too, leaving only the number in the brackets.
    return fmt::format("HTTP status {} error ({}{}{}) for url ({})", kind, head.status,
                       reason.empty() ? "" : " ", reason, head.url);
}

std::expected<std::shared_ptr<http_client>, std::string>
http_client::create(const client_options& options)
{
    curl_init_once();
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<http_client>(new http_client(options));
}

std::expected<void, std::string> http_client::check_url(std::string_view url)
{
    return net::check_url(url);
}

std::expected<response_head, std::string>
http_client::stream(const request& req, const head_fn& on_head, const chunk_fn& on_chunk) const
{
    curl_init_once();
    std::string url = req.url;
    for (int hop = 0;; ++hop) {
        if (auto ok = check_url(url); !ok) {
            return std::unexpected(ok.error());
        }
        easy_handle easy(curl_easy_init());
        if (!easy) {
            return std::unexpected(
                fmt::format("error sending request for url ({}): out of memory", url));
        }
        CURL* h = easy.get();
        transfer t;
        t.handle = h;
        t.on_head = &on_head;
        t.on_chunk = &on_chunk;
        // Set anew on each hop, so the returned head names the address that answered, not the one
        // first asked for.
        t.head.url = url;
        char error_buffer[CURL_ERROR_SIZE] = {0};
        std::string range;
        set_transfer_basics(h, url.c_str(), error_buffer);
        curl_easy_setopt(h, CURLOPT_BUFFERSIZE, buffer_size);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, header_cb);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write_cb);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
        // Both limits start afresh on each hop because the handle is new; an unset one leaves
        // libcurl's default.
        if (m_options.connect_timeout) {
            curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(m_options.connect_timeout->count()));
        }
        if (m_options.total_timeout) {
            curl_easy_setopt(h, CURLOPT_TIMEOUT_MS,
                             static_cast<long>(m_options.total_timeout->count()));
        }
        // A start of 0 sends no Range header, so the whole file is requested in the ordinary way.
        if (req.range_start && *req.range_start > 0) {
            range = fmt::format("{}-", *req.range_start);
            curl_easy_setopt(h, CURLOPT_RANGE, range.c_str());
        }
        const CURLcode rc = curl_easy_perform(h);
        // Tested before rc, because a callback's abort also makes rc an error and curl's text
        // would hide the real reason.
        if (t.abort_reason) {
            return std::unexpected(std::move(*t.abort_reason));
        }
        if (rc != CURLE_OK) {
            const std::string detail = curl_error_text(rc, error_buffer);
            if (t.head_done) {
                return std::unexpected(
                    fmt::format("error reading a body from connection: {}", detail));
            }
            return std::unexpected(
                fmt::format("error sending request for url ({}): {}", url, detail));
        }
        if (t.redirecting) {
            char* next = nullptr;
            // libcurl resolves a relative Location against the current address. The string belongs
            // to the handle, so it must be copied into `url` before this hop's handle is
            // destroyed.
            curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &next);
            if (next == nullptr) {
                return std::unexpected(
                    fmt::format("error following redirect for url ({}): no usable Location", url));
            }
            // Hop 0 is the original request. A redirect met at hop 9 is still followed (10 > 10 is
            // false); one met at hop 10 fails, so at most 11 requests are made.
            if (hop + 1 > max_redirects) {
                return std::unexpected(
                    fmt::format("error following redirect for url ({}): too many redirects", url));
            }
            url = next;
            continue;
        }
        if (!t.head_done) {
            return std::unexpected(
                fmt::format("error sending request for url ({}): no response", url));
        }
        return std::move(t.head);
    }
}

std::expected<response, std::string> http_client::get(const std::string& url) const
{
    const auto too_large = [&url] {
        return std::unexpected(fmt::format("Tài liệu tải từ {} lớn hơn giới hạn {} MiB", url,
                                           max_document_bytes / (1024 * 1024)));
    };
    response out;
    auto head = stream(
        request{url, std::nullopt},
        [&](const response_head& h) -> std::expected<void, std::string> {
            // Refuses on the announced length before any body is read; the chunk callback covers
            // bodies that announce none.
            if (announces_more_than(h.headers, max_document_bytes)) {
                return too_large();
            }
            return {};
        },
        [&](std::span<const std::byte> chunk) -> std::expected<void, std::string> {
            // The body never exceeds the cap, so this subtraction cannot wrap. With 16777000 of
            // 16777216 bytes held, a chunk of 216 fits and one of 217 is refused.
            if (chunk.size() > max_document_bytes - out.body.size()) {
                return too_large();
            }
            out.body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
            return {};
        });
    // Chunks gathered before a failure are dropped with `out`; callers never see a partial body.
    if (!head) {
        return std::unexpected(head.error());
    }
    out.head = std::move(*head);
    return out;
}

} // namespace quillamo::net
