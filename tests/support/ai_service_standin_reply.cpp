/*
 * Turns a scripted reply written as JSON into the standin_reply that a server sends. parse_reply()
 * first picks the body from one of five forms, then lays status, headers, delay and connection
 * flags over it, so those combine with whichever form was used. Bodies built as JSON pass through
 * json_reply() and dump_json(), while the "body" form is copied as raw text. A text field of the
 * wrong type ends the parse with a message that names its key.
 */
#include "ai_service_standin_reply.hpp"

namespace quillamo::test_support {

using json = nlohmann::json;

namespace {

json candidate_with(json parts)
{
    return {
        {"candidates", json::array({{{"content", {{"role", "model"}, {"parts", std::move(parts)}}},
                                     {"finishReason", "STOP"}}})}};
}

} // namespace

// Indent -1 keeps everything on one line and `false` leaves non-ASCII text as UTF-8. Invalid UTF-8
// becomes U+FFFD; the library's default handler would throw instead.
std::string dump_json(const json& value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

standin_reply json_reply(int status, const json& body)
{
    standin_reply out;
    out.status = status;
    out.body = dump_json(body);
    return out;
}

std::expected<standin_reply, std::string> parse_reply(const json& spec)
{
    if (!spec.is_object()) {
        return std::unexpected(std::string("a reply must be an object"));
    }
    // Call this only after spec.contains(key): operator[] on a const json must not be given a
    // missing key.
    auto text_of = [&](const char* key) -> std::expected<std::string, std::string> {
        if (!spec[key].is_string()) {
            return std::unexpected(std::string("\"") + key + "\" must be a text");
        }
        return spec[key].get<std::string>();
    };
    standin_reply out;
    // The first key found wins, in the order blocked, text, inline, json, body. For "blocked" its
    // presence is enough; the value is not read.
    if (spec.contains("blocked")) {
        out = json_reply(200, {{"candidates", json::array({{{"finishReason", "SAFETY"}}})},
                               {"promptFeedback", {{"blockReason", "SAFETY"}}}});
    } else if (spec.contains("text")) {
        auto text = text_of("text");
        if (!text) {
            return std::unexpected(text.error());
        }
        out = json_reply(200, candidate_with(json::array({{{"text", *text}}})));
    } else if (spec.contains("inline")) {
        auto data = text_of("inline");
        auto mime = spec.contains("mimeType") ? text_of("mimeType") : std::string("image/png");
        if (!data || !mime) {
            // When both texts are wrong, the error about "inline" is the one reported.
            return std::unexpected(!data ? data.error() : mime.error());
        }
        json parts = json::array();
        if (spec.contains("leadText")) {
            auto lead = text_of("leadText");
            if (!lead) {
                return std::unexpected(lead.error());
            }
            parts.push_back({{"text", *lead}});
        }
        parts.push_back({{"inlineData", {{"mimeType", *mime}, {"data", *data}}}});
        out = json_reply(200, candidate_with(std::move(parts)));
    } else if (spec.contains("json")) {
        out = json_reply(200, spec["json"]);
    } else if (spec.contains("body")) {
        auto body = text_of("body");
        if (!body) {
            return std::unexpected(body.error());
        }
        out.body = std::move(*body);
        // Raw bodies default to plain text, not to the struct's JSON type, unless "contentType"
        // says otherwise.
        out.content_type = "text/plain; charset=UTF-8";
        if (spec.contains("contentType")) {
            auto type = text_of("contentType");
            if (!type) {
                return std::unexpected(type.error());
            }
            out.content_type = std::move(*type);
        }
    } else {
        return std::unexpected(std::string(
            "a reply needs one of \"json\", \"body\", \"text\", \"inline\", \"blocked\""));
    }
    // This has to follow the choice of body, because json_reply() replaces the whole of `out` and
    // would reset these fields. The type test comes first, so the range is only compared for
    // integers.
    if (spec.contains("status")) {
        if (!spec["status"].is_number_integer() || spec["status"] < 100 || spec["status"] > 999) {
            return std::unexpected(std::string("\"status\" must be an integer from 100 to 999"));
        }
        out.status = spec["status"].get<int>();
    }
    if (spec.contains("headers")) {
        if (!spec["headers"].is_object()) {
            return std::unexpected(std::string("\"headers\" must be an object of texts"));
        }
        for (const auto& [name, value] : spec["headers"].items()) {
            if (!value.is_string()) {
                return std::unexpected(std::string("\"headers\" must be an object of texts"));
            }
            out.headers.emplace_back(name, value.get<std::string>());
        }
    }
    if (spec.contains("delayMs")) {
        // The parser stores non-negative whole numbers as unsigned, so 250 passes while -5 and 1.5
        // are refused.
        if (!spec["delayMs"].is_number_unsigned()) {
            return std::unexpected(std::string("\"delayMs\" must be a whole number"));
        }
        out.delay = std::chrono::milliseconds(spec["delayMs"].get<std::uint64_t>());
    }
    out.hang = spec.value("hang", false);
    out.cut_body = spec.value("cutBody", false);
    out.drop = spec.value("drop", false);
    return out;
}

} // namespace quillamo::test_support
