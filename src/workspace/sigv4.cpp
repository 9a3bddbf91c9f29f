/*
 * Builds a presigned URL by assembling the canonical request, hashing it into the text to sign,
 * and signing that with a key derived from the secret. The path and query strings go into both the
 * signed text and the final URL, so the two cannot differ. One time stamp supplies the date
 * everywhere it is needed.
 */
#include "workspace/sigv4.hpp"

#include <algorithm>
#include <ctime>
#include <utility>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "base/sha256.hpp"

namespace quillamo::workspace {

namespace {

using digest = std::array<std::uint8_t, 32>;

digest hmac(std::span<const std::uint8_t> key, std::string_view data)
{
    digest out{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(), &length);
    return out;
}

std::string hex(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const auto b : bytes) {
        fmt::format_to(std::back_inserter(out), "{:02x}", b);
    }
    return out;
}

std::string utc_stamp(std::chrono::system_clock::time_point now)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    // 16 characters, as in 20240102T030405Z, and the closing NUL.
    char text[17];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

} // namespace

std::string uri_encode(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // char may be signed; as an unsigned byte, each byte of a UTF-8 character gives two hex
        // digits, so "é" becomes %C3%A9.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            fmt::format_to(std::back_inserter(out), "%{:02X}", u);
        }
    }
    return out;
}

// Each step's raw 32 bytes, not their hex form, are the key of the next, so the order of the four
// inputs is fixed.
std::array<std::uint8_t, 32> signing_key(std::string_view secret, std::string_view date,
                                         std::string_view region, std::string_view service)
{
    const std::string seed = "AWS4" + std::string(secret);
    const auto seed_bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
    const digest dated = hmac(seed_bytes, date);
    const digest regional = hmac(dated, region);
    const digest serviced = hmac(regional, service);
    return hmac(serviced, "aws4_request");
}

std::expected<std::string, std::string> presign_url(const presign_request& request)
{
    // The pairs hold references into the request, so no field is copied.
    const std::pair<std::string_view, const std::string&> raw_fields[] = {
        {"method", request.method},
        {"scheme", request.scheme},
        {"host", request.host},
        {"region", request.region},
        {"service", request.service}};
    for (const auto& [name, value] : raw_fields) {
        // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7f). An
        // empty field passes.
        if (!std::ranges::all_of(value, [](char c) { return c > ' ' && c < 0x7f; })) {
            return std::unexpected(
                fmt::format("Không ký được địa chỉ: {} có ký tự không hợp lệ", name));
        }
    }
    const std::string stamp = utc_stamp(request.now);
    // Taken from the stamp, not from a second clock reading, so the scope, the key and X-Amz-Date
    // agree on the day.
    const std::string date = stamp.substr(0, 8);
    // The slashes stay plain in the text to sign but are encoded as %2F inside the credential of
    // the query.
    const std::string scope =
        fmt::format("{}/{}/{}/aws4_request", date, request.region, request.service);

    // The separators are added outside the encoding, so a slash within a segment stays part of it:
    // "a/b" and "c d" give /a%2Fb/c%20d.
    std::string path;
    for (const auto& segment : request.segments) {
        path += "/" + uri_encode(segment);
    }
    if (path.empty()) {
        path = "/";
    }
    // Already in the byte order of the names.
    const std::string query = fmt::format(
        "X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential={}&X-Amz-Date={}&X-Amz-Expires={}"
        "&X-Amz-SignedHeaders=host",
        uri_encode(request.access_key_id + "/" + scope), stamp, request.expires.count());
    // The empty line after the host entry closes the header list; the next line names the signed
    // headers. A changed line break changes the hash and so the signature.
    const std::string canonical = fmt::format("{}\n{}\n{}\nhost:{}\n\nhost\nUNSIGNED-PAYLOAD",
                                              request.method, path, query, request.host);
    const std::string to_sign = fmt::format("AWS4-HMAC-SHA256\n{}\n{}\n{}", stamp, scope,
                                            sha256_hex(std::string_view(canonical)));
    const auto key = signing_key(request.secret_access_key, date, request.region, request.service);
    // The signature is appended last because it cannot be part of the query it signs.
    return fmt::format("{}://{}{}?{}&X-Amz-Signature={}", request.scheme, request.host, path, query,
                       hex(hmac(key, to_sign)));
}

} // namespace quillamo::workspace
