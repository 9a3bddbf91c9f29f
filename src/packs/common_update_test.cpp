/*
 * Checks what the common-pack update leaves behind in the answer, the pack store and the cache
 * directory. Each test arranges a catalog and, where needed, a cached file or a server fault,
 * calls run(), and then reads an asset back from the store. Because old and new packs hold
 * different text under the same name, the text read tells which of them is loaded.
 */
#include "packs/common_update.hpp"

#include "packs/cache.hpp"
#include "packs/testing/test_fixture.hpp"

namespace quillamo::packs {
namespace {

class common_update_test : public server_fixture {
protected:
    std::expected<std::string, std::string> run()
    {
        return check_and_update_common_pack(m_app, m_packs, *m_http, *m_download, base());
    }
    // Looks the pack up and reads it while the store is locked. The two marker strings keep a
    // missing pack apart from an entry that cannot be read.
    std::string read_common(const std::string& name)
    {
        return m_packs.locked([&](pack_store::map_type& map) -> std::string {
            auto it = map.find("common");
            if (it == map.end()) {
                return "<unloaded>";
            }
            return read_pack_entry(*it->second, name).value_or("<error>");
        });
    }
    void put_cache(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(cache());
        // ASSERT_TRUE returns from this helper only, so a failed write is recorded but the calling
        // test goes on.
        ASSERT_TRUE(test_support::write_file(cache() / name, bytes));
    }
};

TEST_F(common_update_test, without_a_cached_pack_downloads_and_loads)
{
    const auto entry =
        serve("common", test_support::pack_bytes("common", 2, {{"shop.json", "new"}}));
    // The common entry stands second, so the update has to pass over g1 to find it.
    serve_catalog({{"g1", std::string(64, 'a'), 1, "g1.pack"}, entry});
    auto r = run();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, "updated");
    EXPECT_EQ(read_common("shop.json"), "new");
}

// Runs the update twice, first with the pack unloaded and then loaded. A matching digest leaves
// the store as it is in both cases.
TEST_F(common_update_test, matching_cache_is_already_latest_loaded_or_not)
{
    const std::string bytes = test_support::pack_bytes("common", 1, {{"shop.json", "x"}});
    const auto entry = serve("common", bytes);
    serve_catalog({entry});
    put_cache("common.pack", bytes);
    EXPECT_EQ(run().value(), "already_latest");
    EXPECT_FALSE(m_packs.holds("common"));
    ASSERT_TRUE(load_downloaded_pack(m_app, m_packs, "common"));
    EXPECT_EQ(run().value(), "already_latest");
    EXPECT_EQ(read_common("shop.json"), "x");
    // Two runs, but no request for a pack file: the digest of the cached file settled it.
    for (const auto& req : m_server.requests()) {
        EXPECT_EQ(req.path, "/catalog.json");
    }
}

// Two entries named "common" point at different files, and the first wins. "Common" ahead of them
// does not match, since the comparison is exact.
TEST_F(common_update_test, first_common_entry_counts_and_case_matters)
{
    const auto first =
        serve("common", test_support::pack_bytes("common", 1, {{"a", "first"}}), "c1.pack");
    const auto second =
        serve("common", test_support::pack_bytes("common", 1, {{"a", "second"}}), "c2.pack");
    serve_catalog({{"Common", std::string(64, 'a'), 1, "x"}, first, second});
    EXPECT_EQ(run().value(), "updated");
    EXPECT_EQ(read_common("a"), "first");
    // With no exact match left, the update fails before it touches the store.
    serve_catalog({{"Common", std::string(64, 'a'), 1, "x"}, {"COMMON", "s", 1, "y"}});
    EXPECT_EQ(run().error(), "Không tìm thấy gói nội dung phụ trợ trên máy chủ");
}

TEST_F(common_update_test, failed_download_reloads_the_previous_pack)
{
    const std::string old_bytes = test_support::pack_bytes("common", 1, {{"shop.json", "old"}});
    put_cache("common.pack", old_bytes);
    ASSERT_TRUE(load_downloaded_pack(m_app, m_packs, "common"));
    const auto entry =
        serve("common", test_support::pack_bytes("common", 2, {{"shop.json", "new"}}));
    serve_catalog({entry});
    // The corrupt fault makes the received bytes miss the catalog's digest, so the partial file is
    // never renamed over common.pack. That is why the old bytes are still there to reload.
    m_server.set_faults({.corrupt = true});
    auto r = run();
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("sha256 không khớp sau khi tải 'common'"), std::string::npos)
        << r.error();
    EXPECT_EQ(read_common("shop.json"), "old");
    EXPECT_EQ(cached("common.pack"), old_bytes);
}

TEST_F(common_update_test, unreachable_pack_after_catalog_keeps_previous_loaded)
{
    const std::string old_bytes = test_support::pack_bytes("common", 1, {{"shop.json", "old"}});
    put_cache("common.pack", old_bytes);
    ASSERT_TRUE(load_downloaded_pack(m_app, m_packs, "common"));
    // The catalog loads but the pack file is not served. The 404 arrives after the old pack was
    // unloaded, so this covers the reload after a failure in mid-update.
    serve_catalog({{"common", std::string(64, 'b'), 10, "missing.pack"}});
    auto r = run();
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("404"), std::string::npos) << r.error();
    EXPECT_EQ(read_common("shop.json"), "old");
}

TEST_F(common_update_test, new_file_that_is_no_pack_leaves_common_unloaded)
{
    // The catalog's digest belongs to these very bytes, so the download succeeds and the failure
    // comes from opening the file. By then the cached file has been replaced, so there is no
    // earlier pack to go back to.
    const auto entry = serve("common", "this is not a pack");
    serve_catalog({entry});
    auto r = run();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "file không đúng format ZEBPACK1 (magic không khớp)");
    EXPECT_FALSE(m_packs.holds("common"));
}

TEST_F(common_update_test, catalog_failures_change_nothing)
{
    m_server.set_faults({.status = 503});
    auto r = run();
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("503"), std::string::npos);
    // This handle fails when asked for its data directory. That step comes after the catalog
    // lookup, so the fault must be cleared and a common entry served before "no data" can appear.
    testing::test_app_handle broken{std::filesystem::path(), "no data"};
    m_server.set_faults({});
    serve_catalog({{"common", std::string(64, 'a'), 1, "c.pack"}});
    EXPECT_EQ(check_and_update_common_pack(broken, m_packs, *m_http, *m_download, base()).error(),
              "no data");
}

} // namespace
} // namespace quillamo::packs
