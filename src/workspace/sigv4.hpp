#pragma once

// AWS Signature Version 4 in the query-string form (presigned URLs), as S3
// and R2 read it: only the host header signed, an unsigned payload, the
// path's segments encoded once each.

#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::workspace {

struct presign_request {
    std::string method;
    std::string scheme;                // "https", or "http" for a loopback stand-in
    std::string host;                  // with ":port" when the port is not the scheme's default
    std::vector<std::string> segments; // the path, each segment encoded here
    std::string region;
    std::string service = "s3";
    std::string access_key_id;
    std::string secret_access_key;
    std::chrono::system_clock::time_point now;
    std::chrono::seconds expires{0};
};

// The full presigned URL, X-Amz-Signature last. The method, scheme, host,
// region and service go into the address and the signed header lines as they
// are: one holding a byte outside printable ASCII (a space, CR, LF, ...) is
// refused with "Không ký được địa chỉ: {field} có ký tự không hợp lệ".
std::expected<std::string, std::string> presign_url(const presign_request& request);

// HMAC chain of "AWS4" + secret over the date (YYYYMMDD), region, service
// and "aws4_request".
std::array<std::uint8_t, 32> signing_key(std::string_view secret, std::string_view date,
                                         std::string_view region, std::string_view service);

// RFC 3986 percent-encoding of everything but unreserved characters
// (upper-case hex), as SigV4 encodes path segments and query values.
std::string uri_encode(std::string_view text);

} // namespace quillamo::workspace
