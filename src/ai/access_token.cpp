#include "ai/access_token.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ai/credentials.hpp"
#include "ai/service_account.hpp"
#include "base/file_io.hpp"
#include "base/json_text.hpp"
#include "base/quoted_text.hpp"
#include "net/status_text.hpp"

namespace quillamo::ai {

namespace {

constexpr std::string_view no_key_message =
    "Chưa cấu hình service-account JSON. Vào Cài đặt Vertex để chọn file.";

std::unexpected<std::string> token_failure(std::string_view why)
{
    return std::unexpected(fmt::format("Không lấy được access token: {}", why));
}

// Printable ASCII only: anything else could not travel in a header.
bool is_header_safe(std::string_view token)
{
    return std::ranges::all_of(token, [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// The token service's own words for a refusal ("error", "error_description"),
// without the assertion a service may repeat.
std::string refusal_of(const post_reply& reply, std::string_view assertion)
{
    std::string out = fmt::format("the token service answered {}", net::status_text(reply.status));
    const auto body =
        nlohmann::json::parse(without_secrets(*reply.body, {assertion}), nullptr, false);
    if (body.is_object()) {
        for (const char* member : {"error", "error_description"}) {
            if (const auto it = body.find(member); it != body.end() && it->is_string()) {
                out += ": " + quoted_text(it->get_ref<const std::string&>());
            }
        }
    }
    return out;
}

} // namespace

std::expected<std::string, std::string>
access_token_for_key_file(const std::filesystem::path& path, const post_fn& post, std::int64_t now)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || ec) {
        return std::unexpected(std::string(no_key_message));
    }
    const auto text = read_file(path);
    if (!text) {
        return std::unexpected(fmt::format("Không đọc được service-account key: {}", text.error()));
    }
    const auto key = parse_service_account_key(*text);
    if (!key) {
        return std::unexpected(fmt::format("Không đọc được service-account key: {}", key.error()));
    }
    const auto signer = rsa_signing_key::from_pem(key->private_key);
    if (!signer) {
        return std::unexpected(
            fmt::format("Không khởi tạo được authenticator: {}", signer.error()));
    }
    const auto assertion = build_assertion(*signer, *key, cloud_platform_scope, now);
    if (!assertion) {
        return token_failure(assertion.error());
    }

    const auto reply = post(
        {key->token_uri, {}, "application/x-www-form-urlencoded", jwt_bearer_form(*assertion)});
    if (!reply) {
        return token_failure(reply.error());
    }
    if (!reply->body) {
        return token_failure(reply->body.error());
    }
    if (reply->status < 200 || reply->status > 299) {
        return token_failure(refusal_of(*reply, *assertion));
    }
    const auto answer = parse_json_redacted(*reply->body);
    if (!answer) {
        return token_failure("the token answer is not JSON: " + answer.error());
    }
    const auto token = answer->find("access_token"); // end() for anything but an object
    if (token == answer->end() || token->is_null() ||
        (token->is_string() && token->get_ref<const std::string&>().empty())) {
        return std::unexpected(std::string("Access token rỗng"));
    }
    if (!token->is_string()) {
        return token_failure("the token answer's access_token is not a text");
    }
    if (!is_header_safe(token->get_ref<const std::string&>())) {
        return token_failure("the access token holds characters other than printable ASCII");
    }
    return token->get<std::string>();
}

std::expected<std::string, std::string> get_access_token(const app_handle& app)
{
    const auto path = credentials_path(app);
    if (!path) {
        return std::unexpected(path.error());
    }
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    return access_token_for_key_file(
        *path, net_poster(token_request_timeout, max_token_answer_bytes), now);
}

} // namespace quillamo::ai
