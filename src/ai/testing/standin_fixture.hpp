#pragma once

// Test fixture: the AI service stand-in on loopback, a data folder holding a
// service-account key whose token_uri is the stand-in's, and a check, after
// every test, that no key material, assertion or token reached the studio
// log, an event or a message the test saw.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ai/attempt_loop.hpp"
#include "ai/http_post.hpp"
#include "ai/testing/test_helpers.hpp"
#include "ai/vertex_exchange.hpp"
#include "ai/vertex_service.hpp"
#include "ai_service_standin.hpp"
#include "ai_service_standin_test_key.hpp"
#include "base/file_io.hpp"
#include "bridge/studio_log.hpp"
#include "bridge/testing/test_app_handle.hpp"

namespace quillamo::ai::testing {

using json = nlohmann::json;
using quillamo::testing::log_lines;

class standin_test : public ::testing::Test {
protected:
    quillamo::testing::temp_folder dir;
    std::filesystem::path data = dir.path() / "data";
    quillamo::testing::test_app_handle app{data};
    test_support::ai_service_standin standin{std::string(test_support::rfc7515_public_pem)};
    std::vector<std::chrono::milliseconds> waits;
    loop_context ctx{app, [this](std::chrono::milliseconds d) { waits.push_back(d); }};
    std::vector<std::string> messages; // every message a test saw, for the secrets check

    void SetUp() override
    {
        auto started = standin.start();
        ASSERT_TRUE(started.has_value()) << started.error();
        std::filesystem::create_directories(data);
    }

    void TearDown() override
    {
        const auto found = secrets();
        std::vector<std::string> haystacks = messages;
        for (const auto& event : app.events()) {
            haystacks.push_back(event.payload.dump());
        }
        haystacks.push_back(read_file(bridge::studio_log_path(data)).value_or(""));
        for (const auto& secret : found) {
            for (const auto& text : haystacks) {
                EXPECT_EQ(text.find(secret), std::string::npos) << "a secret leaked into: " << text;
            }
        }
    }

    // The key file as the service hands it out, token_uri at the stand-in.
    json key_json() const
    {
        return {{"type", "service_account"},
                {"project_id", "p-123"},
                {"private_key_id", "kid-1"},
                {"private_key", test_support::rfc7515_private_pem},
                {"client_email", "author@p-123.example"},
                {"client_id", "1"},
                {"token_uri", standin.token_url()}};
    }

    void store_key(const std::string& text) const
    {
        std::ofstream(data / "credentials.json", std::ios::binary) << text;
    }
    void store_key(const json& key) const { store_key(key.dump(2)); }

    vertex_service service(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const
    {
        return {standin.base_url(), timeout};
    }

    // An exchange with a token the stand-in issued.
    vertex_exchange exchange(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        store_key(key_json());
        auto opened = open_vertex(app, service(timeout));
        EXPECT_TRUE(opened.has_value()) << (opened ? "" : opened.error().message);
        return std::move(*opened);
    }

    void script(const json& replies)
    {
        auto added = standin.add_replies(replies);
        ASSERT_TRUE(added.has_value()) << added.error();
    }

    // The generateContent requests the stand-in received, in order.
    std::vector<json> content_requests() const
    {
        std::vector<json> out;
        for (const auto& request : standin.requests()) {
            if (request["path"].get<std::string>() != "/token") {
                out.push_back(request);
            }
        }
        return out;
    }

    // The model named in each generateContent request, in order.
    std::vector<std::string> requested_models() const
    {
        std::vector<std::string> out;
        for (const auto& request : content_requests()) {
            const std::string path = request["path"];
            const auto from = path.find("/models/") + 8;
            out.push_back(path.substr(from, path.find(':', from) - from));
        }
        return out;
    }

    log_lines logged() { return quillamo::testing::studio_lines(app); }

    // Remembers a message for the secrets check and hands it back.
    const std::string& seen(const std::string& message)
    {
        messages.push_back(message);
        return message;
    }

private:
    // The PEM's body lines, and every assertion and bearer token the stand-in saw.
    std::vector<std::string> secrets() const
    {
        std::vector<std::string> out;
        const std::string pem(test_support::rfc7515_private_pem);
        for (std::size_t at = pem.find('\n'); at + 65 < pem.size(); at = pem.find('\n', at + 1)) {
            const std::string line = pem.substr(at + 1, 64);
            if (!line.starts_with("-----")) {
                out.push_back(line);
            }
        }
        for (const auto& request : standin.requests()) {
            const std::string body = request["body"];
            if (const auto at = body.find("assertion="); at != std::string::npos) {
                out.push_back(body.substr(at + 10));
            }
            const auto& headers = request["headers"];
            if (headers.contains("authorization")) {
                out.push_back(headers["authorization"].get<std::string>().substr(7));
            }
        }
        out.push_back("tok-"); // the stand-in's own tokens, used or not
        return out;
    }
};

} // namespace quillamo::ai::testing
