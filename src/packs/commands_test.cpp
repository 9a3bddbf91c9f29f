/*
 * Runs the command rows as a caller would, by name and with raw arguments, against the fixture's
 * server. SetUp builds the rows over the fixture's app, pack store and clients, and call() finds a
 * row and runs it. The tests check the table itself, one complete path from an empty cache to a
 * loaded asset, the complaints for a bad entry argument, and the answers of the common-pack
 * update.
 */
#include "packs/commands.hpp"

#include "packs/testing/test_fixture.hpp"

namespace quillamo::packs {
namespace {

class commands_test : public server_fixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, because the rows capture the app, store and clients
        // that it prepares.
        server_fixture::SetUp();
        m_rows = pack_commands(m_app, m_packs, m_http, m_download);
    }
    bridge::command_result call(std::string_view name, const bridge::payload& args)
    {
        for (const auto& row : m_rows) {
            if (row.name == name) {
                return row.run(args);
            }
        }
        // ADD_FAILURE records the failure but does not leave the function, so a result still has
        // to be returned.
        ADD_FAILURE() << "no row " << name;
        return std::unexpected(std::string("no row"));
    }
    std::vector<bridge::command_entry> m_rows;
};

TEST_F(commands_test, six_learner_rows_with_their_modes)
{
    // ASSERT rather than EXPECT: the loop below indexes m_rows by position and must not run past
    // its end.
    ASSERT_EQ(m_rows.size(), 6U);
    const std::vector<std::pair<std::string, bridge::command_mode>> want = {
        {"cached_packs_status", bridge::command_mode::sync},
        {"load_downloaded_pack", bridge::command_mode::sync},
        {"content_asset_exists", bridge::command_mode::sync},
        {"fetch_pack_catalog", bridge::command_mode::task},
        {"download_pack_cmd", bridge::command_mode::task},
        {"check_and_update_common_pack", bridge::command_mode::task},
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(m_rows[i].name, want[i].first);
        EXPECT_EQ(m_rows[i].mode, want[i].second);
        EXPECT_EQ(m_rows[i].access, bridge::command_access::learner);
    }
}

TEST_F(commands_test, full_learner_sequence)
{
    const std::string g1 = test_support::pack_bytes("g1", 1, {{"lessons/a.json", "{}"}});
    const auto entry = serve("g1", g1);
    // Written by hand so that the entry can carry an extra "note" key, which must be gone from the
    // answer compared below.
    serve_catalog_text(R"({"packs":[{"grade":"g1","sha256":")" + entry.sha256 + R"(","size":)" +
                       std::to_string(entry.size) + R"(,"url":"packs/g1.pack","note":"x"}]})");
    // This command takes no parameters, so raw bytes as payload, or null further down, do not
    // disturb it.
    EXPECT_EQ(call("cached_packs_status", std::vector<std::uint8_t>{1, 2}).value(),
              nlohmann::ordered_json::array());
    auto catalog = call("fetch_pack_catalog", nlohmann::json{{"baseUrl", base()}});
    ASSERT_TRUE(catalog) << catalog.error();
    ASSERT_EQ(catalog->size(), 1U);
    EXPECT_EQ(catalog->at(0).dump(), to_json(entry).dump());
    // The catalog answer goes back in unchanged as the entry argument, which shows that the two
    // commands agree on its shape.
    auto done = call("download_pack_cmd",
                     nlohmann::json{{"baseUrl", base()},
                                    {"entry", nlohmann::json::parse(catalog->at(0).dump())}});
    ASSERT_TRUE(done) << done.error();
    EXPECT_TRUE(done->is_null());
    EXPECT_EQ(call("cached_packs_status", nlohmann::json(nullptr)).value(),
              nlohmann::ordered_json::array({"g1"}));
    // The file is in the cache but its pack is not loaded yet, so the asset is still unknown. The
    // same call answers true once load_downloaded_pack has run.
    EXPECT_EQ(
        call("content_asset_exists", nlohmann::json{{"logicalPath", "lessons/a.json"}}).value(),
        false);
    EXPECT_TRUE(call("load_downloaded_pack", nlohmann::json{{"grade", "g1"}}).value().is_null());
    EXPECT_EQ(
        call("content_asset_exists", nlohmann::json{{"logicalPath", "lessons/a.json"}}).value(),
        true);
    // Logical paths are matched without a leading slash.
    EXPECT_EQ(
        call("content_asset_exists", nlohmann::json{{"logicalPath", "/lessons/a.json"}}).value(),
        false);
}

TEST_F(commands_test, entry_argument_complaints)
{
    auto bad = call("download_pack_cmd", nlohmann::json{{"baseUrl", base()}, {"entry", 5}});
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(),
              "invalid args `entry` for command `download_pack_cmd`: invalid type: integer `5`, "
              "expected struct PackCatalogEntry");
    // The inner braces make the two-element array ["g1","s"], so the complaint is about length,
    // not about a missing key.
    auto short_array =
        call("download_pack_cmd", nlohmann::json{{"baseUrl", base()}, {"entry", {"g1", "s"}}});
    ASSERT_FALSE(short_array);
    EXPECT_NE(short_array.error().find("struct PackCatalogEntry with 4 elements"),
              std::string::npos);
    // Here the pairs make an object, and the size given as text "3" is refused rather than
    // converted.
    auto size_text = call(
        "download_pack_cmd",
        nlohmann::json{{"baseUrl", base()},
                       {"entry", {{"grade", "g1"}, {"sha256", "s"}, {"size", "3"}, {"url", "u"}}}});
    ASSERT_FALSE(size_text);
    EXPECT_NE(size_text.error().find("invalid args `entry`"), std::string::npos);
    // All three calls failed while their arguments were being read, so the server saw no request.
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(commands_test, common_update_row_answers_a_word)
{
    const auto entry = serve("common", test_support::pack_bytes("common", 1, {{"a", "b"}}));
    serve_catalog({entry});
    EXPECT_EQ(call("check_and_update_common_pack", nlohmann::json{{"baseUrl", base()}}).value(),
              "updated");
    // The first call left a file whose digest equals the catalog's, so the second has nothing to
    // download.
    EXPECT_EQ(call("check_and_update_common_pack", nlohmann::json{{"baseUrl", base()}}).value(),
              "already_latest");
}

} // namespace
} // namespace quillamo::packs
