// RS256 signing, the grant assertion and its form.

#include <gtest/gtest.h>

#include "ai/jwt.hpp"
#include "ai/service_account.hpp"
#include "ai_service_standin_jwt.hpp"
#include "ai_service_standin_test_key.hpp"

namespace quillamo::ai {
namespace {

using test_support::rfc7515_private_pem;
using test_support::rfc7515_public_pem;

TEST(Jwt, Base64UrlIsUnpadded)
{
    // Inputs of one, two and three bytes give two, three and four characters, with no '=' to fill
    // up. The last case yields the six-bit values 62, 63, 62, 63, which are '-' and '_' in the URL
    // alphabet instead of '+' and '/'.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},        {"f", "Zg"},        {"fo", "Zm8"},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg"}, {"\xfb\xff\xbf", "-_-_"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64url_encode(bytes), text) << text;
    }
}

// PKCS#1 v1.5 signing uses no randomness, so the same key and input give the same bytes each time
// and can be compared with a fixed text.
TEST(Jwt, Rfc7515AppendixA2KnownAnswer)
{
    auto key = rsa_signing_key::from_pem(rfc7515_private_pem);
    ASSERT_TRUE(key.has_value()) << key.error();
    // The appendix's JWS Signing Input (its payload holds CR LF line breaks).
    const std::string_view input =
        "eyJhbGciOiJSUzI1NiJ9."
        "eyJpc3MiOiJqb2UiLA0KICJleHAiOjEzMDA4MTkzODAsDQogImh0dHA6Ly9leGFtcGxlLmNvbS9pc19yb290Ijp0"
        "cnVlfQ";
    const auto signature = key->sign_sha256(input);
    ASSERT_TRUE(signature.has_value()) << signature.error();
    EXPECT_EQ(
        base64url_encode(*signature),
        "cC4hiUPoj9Eetdgtv3hF80EGrhuB__dzERat0XF9g2VtQgr9PJbu3XOiZj5RZmh7AAuHIm4Bh-0Qc_lF5YKt_"
        "O8W2Fp5jujGbds9uJdbF9CUAr7t1dnZcAcQjbKBYNX4BAynRFdiuB--f_nZLgrnbyTyWzO75vRK5h6xBArLI"
        "ARNPvkSjtQBMHlb1L07Qe7K0GarZRmB_eSN9383LcOLn6_dO--xi12jzDwusC-eOkHWEsqtFZESc6BfI7noO"
        "PqvhJ1phCnvWh6IeYI2w9QOYEUipUTI8np6LbgGY9Fs98rqVt5AXLIhWkWywlVmtVrBp0igcN_IoypGlUPQG"
        "e77Rw");

    // Feeds the raw JSON texts instead of the encoded input. The CR LF pairs and the blanks after
    // them must survive untouched, as one altered byte would change the encoded claims and the
    // signature with them.
    const auto jws = sign_jws_rs256(*key, "{\"alg\":\"RS256\"}",
                                    "{\"iss\":\"joe\",\r\n \"exp\":1300819380,\r\n "
                                    "\"http://example.com/is_root\":true}");
    ASSERT_TRUE(jws.has_value());
    EXPECT_TRUE(jws->starts_with(std::string(input) + ".cC4hiUPoj9E"));
}

TEST(Jwt, UnreadableKeysAreRefusedWithoutQuotingThem)
{
    const std::string pem(rfc7515_private_pem);
    // The first 64 characters after the "BEGIN" line, that is, real key material to look for in
    // the error texts.
    const std::string body_line = pem.substr(pem.find('\n') + 1, 64);
    const std::string cases[] = {
        "",
        "not a key",
        pem.substr(0, pem.size() / 2),              // cut short
        std::string(rfc7515_public_pem),            // no private half
        pem.substr(0, 200) + "!" + pem.substr(201), // a damaged byte
    };
    for (const auto& text : cases) {
        const auto key = rsa_signing_key::from_pem(text);
        ASSERT_FALSE(key.has_value()) << text;
        EXPECT_FALSE(key.error().empty());
        // Sixteen characters are enough to notice a quoted key, even when a message cites only the
        // start of the line.
        EXPECT_EQ(key.error().find(body_line.substr(0, 16)), std::string::npos) << key.error();
    }
}

// Signs with the private half and checks with the public half through the test support's verifier,
// so an error in the signing code is not simply mirrored by the check.
TEST(Jwt, AssertionPassesAnIndependentCheck)
{
    auto signer = rsa_signing_key::from_pem(rfc7515_private_pem);
    ASSERT_TRUE(signer.has_value());
    const service_account_key key{std::string(rfc7515_private_pem), "sa@p.example",
                                  "http://127.0.0.1:9/token", "kid-1"};
    // A fixed time keeps the expected claims exact: `exp` must be 1,700,003,600, one hour later.
    const std::int64_t iat = 1'700'000'000;
    const auto assertion = build_assertion(*signer, key, cloud_platform_scope, iat);
    ASSERT_TRUE(assertion.has_value()) << assertion.error();

    auto verifier = test_support::assertion_verifier::from_pem(rfc7515_public_pem);
    ASSERT_TRUE(verifier.has_value());
    // Ten seconds after issue, well inside the five minutes the verifier allows; the audience
    // expected is the key's own token address.
    const auto verdict = verifier->check(*assertion, key.token_uri, iat + 10);
    EXPECT_TRUE(verdict.valid) << verdict.problem;
    EXPECT_EQ(verdict.header, (nlohmann::json{{"alg", "RS256"}, {"kid", "kid-1"}, {"typ", "JWT"}}));
    EXPECT_EQ(verdict.claims, (nlohmann::json{{"aud", key.token_uri},
                                              {"exp", iat + 3600},
                                              {"iat", iat},
                                              {"iss", "sa@p.example"},
                                              {"scope", cloud_platform_scope}}));

    // The same check refuses what is off: another audience, a stale iat, a touched signature.
    EXPECT_EQ(verifier->check(*assertion, "http://127.0.0.1:9/other", iat).problem,
              "aud is not http://127.0.0.1:9/other");
    // 301 seconds is one past the limit of 300.
    EXPECT_EQ(verifier->check(*assertion, key.token_uri, iat + 301).problem,
              "iat is more than 5 minutes away from now");
    std::string touched = *assertion;
    // The last character of a 256-byte signature carries only two bits of data, so changing it
    // might leave the decoded bytes alike; the one before it counts with all six. Choosing between
    // 'A' and 'B' makes sure the character really differs.
    touched[touched.size() - 2] = touched[touched.size() - 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(verifier->check(touched, key.token_uri, iat).problem, "bad signature");

    // Without a key id the header has no "kid".
    auto no_kid = key;
    // Done on a copy, so `key` keeps its id; the member must then be left out of the header
    // altogether, not written as null or empty.
    no_kid.private_key_id.reset();
    const auto plain = build_assertion(*signer, no_kid, cloud_platform_scope, iat);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(verifier->check(*plain, key.token_uri, iat).header,
              (nlohmann::json{{"alg", "RS256"}, {"typ", "JWT"}}));
}

TEST(Jwt, GrantForm)
{
    // The colons of the grant type are escaped as %3A, while the dots between the assertion's
    // parts need no escaping in a form and stay.
    EXPECT_EQ(jwt_bearer_form("a.b.c"),
              "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer&assertion=a.b.c");
}

} // namespace
} // namespace quillamo::ai
