/*
 * Tries out R2 and Supabase credentials with live requests and turns each failure into a message
 * for the user. Both tests refuse unusable input first, then send through exchange, which applies
 * the time and size limits and sorts transport failures from real answers; the tests themselves
 * judge the HTTP status. The R2 path also builds an endpoint, signs a URL for each method and
 * reads the XML error body for detail. No state is kept between calls: clock, sender, timeout and
 * port come from the options.
 */
#include "workspace/connection_tests.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/quoted_text.hpp"
#include "net/status_text.hpp"
#include "net/url_policy.hpp"
#include "workspace/sigv4.hpp"

namespace quillamo::workspace {

namespace {

constexpr std::string_view r2_domain = "r2.cloudflarestorage.com";
// The key is the same for every test, so a probe left behind is overwritten by the next PUT and
// leftovers do not pile up.
constexpr std::string_view probe_key = "__zeb_connection_test_probe__";
constexpr std::string_view probe_body = "zeb-probe";
// Longer than the default 10-second timeout, so a URL signed just before sending covers its
// request. Keep this in mind when raising the timeout.
constexpr std::chrono::seconds presign_validity{30};

constexpr std::string_view check_account = "Không kết nối được — kiểm tra lại Account ID.";
constexpr std::string_view check_project_url =
    "Không kết nối được tới URL này — kiểm tra lại Project URL.";
constexpr std::string_view check_bucket = "Không tìm thấy bucket — kiểm tra lại tên bucket.";
constexpr std::string_view https_only =
    "Project URL phải dùng https (http chỉ dùng được với máy này).";

// One DNS label: what an account id must be to stand in a host name (no
// hyphen at either end).
bool is_host_label(std::string_view text)
{
    // The empty check matters because all_of accepts an empty range. "ab-1" passes; "a.b" fails,
    // since a dot would start another label and change the host the request goes to.
    return !text.empty() && text.size() <= 63 && !text.starts_with('-') && !text.ends_with('-') &&
           std::ranges::all_of(text, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-';
           });
}

// A bucket that would stand as a path segment of its own: an empty one, "."
// and ".." would send the request to another path than the one signed.
bool is_bucket_segment(std::string_view bucket)
{
    return !bucket.empty() && bucket != "." && bucket != "..";
}

struct r2_endpoint {
    std::string scheme;
    std::string host;
    std::vector<std::string> resolve;
};

r2_endpoint endpoint_of(std::string_view account_id, const connection_options& options)
{
    if (options.r2_loopback_port) {
        const std::string host = fmt::format("{}.localhost", account_id);
        return {"http",
                fmt::format("{}:{}", host, *options.r2_loopback_port),
                {fmt::format("{}:{}:127.0.0.1", host, *options.r2_loopback_port)}};
    }
    return {"https", fmt::format("{}.{}", account_id, r2_domain), {}};
}

// The status, and the body as text (empty when it could not be read).
struct answer {
    long status = 0;
    std::string body;
};

// The answer, or the test's message: `unreachable` when no answer came, the
// cap's message for an over-long one.
std::expected<answer, std::string>
exchange(net::http_request request, const connection_options& options, std::string_view unreachable)
{
    // The request is this function's own copy, and the limits are set here so that no caller can
    // forget them.
    request.timeout = options.timeout;
    request.max_body_bytes = max_connection_answer_bytes;
    auto got = options.send(request);
    if (got) {
        return answer{got->status, std::move(got->body)};
    }
    switch (got.error().stage) {
    // The status did arrive, so this still counts as an answer: a 403 with an unreadable body gets
    // the credentials message, merely without detail.
    case net::failure_stage::body_unreadable:
        return answer{got.error().status, {}};
    case net::failure_stage::too_large:
        return std::unexpected(std::move(got.error().description));
    case net::failure_stage::no_handle:
        return std::unexpected(fmt::format("Không khởi tạo được HTTP client để test kết nối: {}",
                                           got.error().description));
    // Leaves the switch for the caller's `unreachable` text, which names the field the user should
    // look at.
    case net::failure_stage::not_sent:
        break;
    }
    return std::unexpected(std::string(unreachable));
}

bool is_success(long status)
{
    return status >= 200 && status <= 299;
}

} // namespace

// A plain text search, not an XML parser: a tag with attributes does not match, and entities stay
// as written. In "<Code>NoSuchBucket</Code>" the open tag is at 0, inner is 6 and end is 18, which
// gives the 12 characters between. An empty element yields an empty string, not nullopt.
std::optional<std::string> xml_tag_text(std::string_view text, std::string_view name)
{
    const std::string open = fmt::format("<{}>", name);
    const std::string close = fmt::format("</{}>", name);
    const auto start = text.find(open);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const auto inner = start + open.size();
    const auto end = text.find(close, inner);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(text.substr(inner, end - inner));
}

std::optional<std::string> s3_error_detail(std::string_view body)
{
    const auto code = xml_tag_text(body, "Code");
    const auto message = xml_tag_text(body, "Message");
    if (code && message) {
        return fmt::format("{}: {}", *code, *message);
    }
    // With at most one of the two found, this gives the code if there is one, else the message,
    // which may itself be nullopt.
    return code ? code : message;
}

std::expected<void, std::string> test_r2_connection(std::string_view account_id,
                                                    std::string_view access_key_id,
                                                    std::string_view secret_access_key,
                                                    std::string_view bucket,
                                                    const connection_options& options)
{
    if (!is_host_label(account_id)) {
        return std::unexpected(std::string(check_account));
    }
    if (!is_bucket_segment(bucket)) {
        return std::unexpected(std::string(check_bucket));
    }
    const r2_endpoint endpoint = endpoint_of(account_id, options);
    // Everything but the method is the same for PUT and DELETE. The clock is read on each call, so
    // the DELETE URL gets its own 30 seconds instead of what the PUT left over.
    const auto presigned = [&](std::string_view method) {
        return presign_url({std::string(method),
                            endpoint.scheme,
                            endpoint.host,
                            {std::string(bucket), std::string(probe_key)},
                            "auto",
                            "s3",
                            std::string(access_key_id),
                            std::string(secret_access_key),
                            options.now(),
                            presign_validity});
    };
    const auto put_url = presigned("PUT");
    if (!put_url) {
        return std::unexpected(std::string(check_account));
    }
    const auto put = exchange({"PUT", *put_url, {}, std::string(probe_body), {}, endpoint.resolve},
                              options, check_account);
    if (!put) {
        return std::unexpected(put.error());
    }
    if (is_success(put->status)) {
        // The probe is removed on a best-effort basis: a failed DELETE leaves
        // it for the next check, and the check has passed.
        if (const auto delete_url = presigned("DELETE")) {
            (void)exchange({"DELETE", *delete_url, {}, std::nullopt, {}, endpoint.resolve}, options,
                           check_account);
        }
        return {};
    }
    // 403 points to the keys or their rights and 404 to the bucket name; any other status outside
    // 2xx gets the general text. The status is appended in each case, so the user can still tell
    // such failures apart.
    const std::string_view base = put->status == 403
                                      ? "Sai Access Key/Secret hoặc token không có quyền trên "
                                        "bucket này."
                                  : put->status == 404 ? check_bucket
                                                       : "R2 trả về lỗi không mong đợi.";
    const std::string status = net::status_text(put->status);
    // The detail is text from the server, so it goes through quoted_text before it joins the
    // message. An empty or non-XML body gives no detail and leaves the status alone in the
    // brackets.
    if (const auto detail = s3_error_detail(put->body)) {
        return std::unexpected(fmt::format("{} ({}: {})", base, status, quoted_text(*detail)));
    }
    return std::unexpected(fmt::format("{} ({})", base, status));
}

std::expected<void, std::string> test_supabase_connection(std::string_view url,
                                                          std::string_view service_key,
                                                          const connection_options& options)
{
    // Strips every trailing slash, so a URL ending in "//" still gives a single slash before
    // "rest/v1/". An empty URL ends the loop at once.
    while (!url.empty() && url.back() == '/') {
        url.remove_suffix(1);
    }
    // The service key must not travel in clear.
    if (net::is_plain_http_to_remote(url)) {
        return std::unexpected(std::string(https_only));
    }
    // The same key goes into both the apikey and the Authorization header, which Supabase's REST
    // gateway reads for the project key and the role.
    const auto got = exchange({"GET",
                               fmt::format("{}/rest/v1/", url),
                               {{"apikey", std::string(service_key)},
                                {"Authorization", fmt::format("Bearer {}", service_key)}},
                               std::nullopt,
                               {},
                               {}},
                              options, check_project_url);
    if (!got) {
        return std::unexpected(got.error());
    }
    if (is_success(got->status)) {
        return {};
    }
    if (got->status == 401 || got->status == 403) {
        return std::unexpected(std::string("Sai Project URL hoặc service_role key."));
    }
    // Unlike the R2 test, this reports the status alone and leaves the answer's body out of the
    // message.
    return std::unexpected(
        fmt::format("Supabase trả về lỗi không mong đợi: {}", net::status_text(got->status)));
}

} // namespace quillamo::workspace
