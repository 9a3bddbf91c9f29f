#pragma once

// A loopback stand-in for the generative-AI service and its token endpoint,
// for tests and scripts. 127.0.0.1 only.
//
//   POST /token: the jwt-bearer grant. The assertion must carry a valid RS256
//     signature of the configured public key, "alg" RS256, "typ" JWT, "aud" this
//     server's /token address, a "scope" ending in "/auth/cloud-platform",
//     exp = iat + 3600 and an iat within 5 minutes of now. A valid grant gets
//     the next scripted "token" reply, else {"access_token":"tok-N",...}; an
//     invalid one 400 {"error":"invalid_grant","error_description":...}.
//   POST /v1beta1/projects/{p}/locations/global/publishers/google/models/{m}:generateContent:
//     401 for a bearer token this server did not issue; else the next reply
//     queued for m, else for "*", else 500 "no scripted reply".
//   POST /__control/replies {"token"|model|"*": [reply, ...]} appends replies;
//   GET /__control/requests lists the requests (control ones excepted) as
//     {method, path (as sent), headers (lower-case names), body, jwt};
//   POST /__control/reset forgets replies, requests and issued tokens.
//
// Replies: {"status", "json"}; {"status", "body", "contentType"}; {"text": T};
// {"inline": B64, "mimeType": M, "leadText"?: T}; {"blocked": true}. Any may add
// "headers" (object of texts), "delayMs" (wait before answering), "hang" (never
// answer: the request ends when the client gives up), "cutBody" (half the body,
// then close) or "drop" (close before the status).

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace quillamo::test_support {

class ai_service_standin {
public:
    // `public_key_pem`: the key that verifies grant assertions (PEM "PUBLIC KEY",
    // or a private key, whose public half is used).
    explicit ai_service_standin(std::string public_key_pem);
    ~ai_service_standin();
    ai_service_standin(const ai_service_standin&) = delete;
    ai_service_standin& operator=(const ai_service_standin&) = delete;

    // Binds 127.0.0.1:`port` (0 = a free port) and serves on threads of its own.
    // Fails when the key cannot be read or the port cannot be bound.
    std::expected<void, std::string> start(int port = 0);
    // Releases hanging and delayed requests, then stops serving.
    void stop();

    int port() const;
    std::string base_url() const;  // http://127.0.0.1:PORT
    std::string token_url() const; // base_url() + "/token"

    // What the control endpoints do.
    std::expected<void, std::string> add_replies(const nlohmann::json& script);
    nlohmann::json requests() const;
    void reset();

    // Called (from server threads) with each logged request as it arrives.
    void on_request(std::function<void(const nlohmann::json&)> listener);

private:
    struct impl;
    std::unique_ptr<impl> m_impl;
};

} // namespace quillamo::test_support
