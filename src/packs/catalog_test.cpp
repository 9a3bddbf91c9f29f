/*
 * Checks the catalog reader at its three entrances: text, an in-memory JSON value and a fetch over
 * HTTP. The first two tests need no server and pin down which shapes are accepted and how each
 * complaint is worded. The catalog_test cases set the fixture server's catalog text or faults
 * first and then call fetch_catalog, so they also cover URL building, status handling and the
 * client's own errors.
 */
#include "packs/catalog.hpp"

#include "packs/testing/test_fixture.hpp"

namespace quillamo::packs {
namespace {

TEST(parse_catalog, table)
{
    struct row {
        std::string text;
        std::string error; // empty: parses
    };
    const std::string e = R"({"grade":"g1","sha256":"s","size":3,"url":"g1.pack"})";
    // The rows cover records written as arrays, unknown keys being skipped, and text after the
    // document. For size, the values 1.5, -1 and "3" each fail with a different complaint, since
    // only an unsigned integer fits.
    const std::vector<row> rows = {
        {R"({"packs":[]})", ""},
        {R"({"packs":[)" + e + "]}\n\n", ""},
        {R"([[["g1","s",3,"g1.pack"]]])", ""},
        {R"({"packs":[{"grade":"g1","sha256":"s","size":3,"url":"u","note":"hi"}],"x":1})", ""},
        {R"({"packs":[{"grade":"g1","sha256":"s","size":1.5,"url":"u"}]})",
         "invalid type: floating point"},
        {R"({"packs":[{"grade":"g1","sha256":"s","size":-1,"url":"u"}]})",
         "invalid value: integer `-1`"},
        {R"({"packs":[{"grade":"g1","sha256":"s","size":"3","url":"u"}]})", "invalid type: string"},
        {R"({"packs":[{"grade":"g1","sha256":"s","size":3}]})", "missing field `url`"},
        {R"({"packs":[{"grade":"g1","grade":"g2","sha256":"s","size":3,"url":"u"}]})",
         "duplicate field `grade`"},
        {R"({"packs":[],"packs":[]})", "duplicate field `packs`"},
        {R"({"packs":[["g1","s",3]]})",
         "invalid length 3, expected struct PackCatalogEntry with 4 elements"},
        {R"({"packs":[]} {"packs":[]})", "end of input"},
        {R"({"packs":[]} x)", "end of input"},
        {"", "end of input"},
        {R"({})", "missing field `packs`"},
    };
    for (const auto& r : rows) {
        auto c = parse_catalog(r.text);
        if (r.error.empty()) {
            // The streamed part is evaluated only when the check fails, so error() is not called
            // on a result that holds a value.
            EXPECT_TRUE(c) << r.text << " -> " << c.error();
        } else {
            ASSERT_FALSE(c) << r.text;
            // Matches a substring, so a row holds just the telling part and the message may carry
            // more around it.
            EXPECT_NE(c.error().find(r.error), std::string::npos)
                << r.text << "\n got: " << c.error();
        }
    }
}

TEST(read_catalog_entry, object_array_and_complaints)
{
    // The array form goes by position: grade, sha256, size, url.
    auto a = read_catalog_entry(nlohmann::json::parse(R"(["g1","s",3,"u"])"));
    ASSERT_TRUE(a) << a.error();
    EXPECT_EQ(*a, (pack_catalog_entry{"g1", "s", 3, "u"}));
    // Keys may come in any order, and the unknown "x" is skipped along with its array value.
    auto o = read_catalog_entry(
        nlohmann::json::parse(R"({"url":"u","size":3,"sha256":"s","grade":"g1","x":[]})"));
    ASSERT_TRUE(o);
    EXPECT_EQ(*o, *a);
    // These compare the whole message, so position text added to entry complaints would break
    // them.
    EXPECT_EQ(read_catalog_entry(nlohmann::json(5)).error(),
              "invalid type: integer `5`, expected struct PackCatalogEntry");
    EXPECT_EQ(read_catalog_entry(nlohmann::json::parse(R"(["g1"])")).error(),
              "invalid length 1, expected struct PackCatalogEntry with 4 elements");
    EXPECT_EQ(read_catalog_entry(nlohmann::json::parse(R"({"grade":"g1"})")).error(),
              "missing field `sha256`");
    // The key order comes from to_json, whichever form the entry was read from.
    EXPECT_EQ(to_json(*a).dump(), R"({"grade":"g1","sha256":"s","size":3,"url":"u"})");
}

class catalog_test : public server_fixture {};

TEST_F(catalog_test, fetches_in_server_order_with_or_without_slashes)
{
    // Mixes both entry forms and repeats grade g3: the reader keeps duplicates and the server's
    // order, and leaves it to callers to choose between them.
    serve_catalog_text(
        R"({"packs":[["g3","a",1,"g3.pack"],{"grade":"g1","sha256":"b","size":2,"url":"g1.pack","note":1},["g3","c",3,"x"]]})");
    for (const std::string& b : {base(), base() + "/", base() + "///"}) {
        auto c = fetch_catalog(*m_http, b);
        ASSERT_TRUE(c) << c.error();
        ASSERT_EQ(c->packs.size(), 3U);
        EXPECT_EQ(c->packs[0].grade, "g3");
        EXPECT_EQ(c->packs[1].grade, "g1");
        EXPECT_EQ(c->packs[2].url, "x");
    }
    // All three bases must lead to the same path, and a catalog request asks for the whole
    // document, with no Range header.
    for (const auto& r : m_server.requests()) {
        EXPECT_EQ(r.path, "/catalog.json");
        EXPECT_FALSE(r.header("Range"));
    }
}

TEST_F(catalog_test, error_statuses_and_bad_bodies_fail)
{
    serve_catalog_text(R"({"packs":[]})");
    // The catalog text served here is valid, so the failure can come only from the status.
    for (int status : {404, 500}) {
        m_server.set_faults({.status = status});
        auto c = fetch_catalog(*m_http, base());
        ASSERT_FALSE(c);
        EXPECT_NE(c.error().find(std::to_string(status)), std::string::npos) << c.error();
        EXPECT_NE(c.error().find(base() + "/catalog.json"), std::string::npos) << c.error();
    }
    // Faults are cleared first, so that the next two failures come from the body alone: one empty,
    // one lacking url. Both give the same text.
    m_server.set_faults({});
    serve_catalog_text("");
    EXPECT_EQ(fetch_catalog(*m_http, base()).error(), "error decoding response body");
    serve_catalog_text(R"({"packs":[{"grade":"g1","sha256":"s","size":3}]})");
    EXPECT_EQ(fetch_catalog(*m_http, base()).error(), "error decoding response body");
    // A body that never ends stops at the document limit.
    m_server.set_faults({.endless = true});
    // The client stops the transfer itself, so its message comes through instead of the decoding
    // text.
    EXPECT_EQ(fetch_catalog(*m_http, base()).error(),
              "Tài liệu tải từ " + base() + "/catalog.json lớn hơn giới hạn 16 MiB");
}

TEST_F(catalog_test, unreachable_and_refused_addresses_fail)
{
    m_server.stop();
    auto down = fetch_catalog(*m_http, base());
    ASSERT_FALSE(down);
    EXPECT_NE(down.error().find("error sending request"), std::string::npos) << down.error();
    // A plain http address outside loopback is turned down with a message that names the rule.
    auto plain = fetch_catalog(*m_http, "http://example.com");
    ASSERT_FALSE(plain);
    EXPECT_NE(plain.error().find("loopback"), std::string::npos) << plain.error();
}

} // namespace
} // namespace quillamo::packs
