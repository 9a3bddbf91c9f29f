/*
 * Exercises the pack cache against real files in a temporary folder, with a test application
 * handle pointing at it. The tests cover creating and listing the folder, joining addresses,
 * refusing names, and loading packs into a store. Those on loading also check the store
 * afterwards, since a failed load must not change it.
 */
#include "packs/cache.hpp"

#include "bridge/testing/test_app_handle.hpp"
#include "pack_builder.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace quillamo::packs {
namespace {

namespace fs = std::filesystem;
using test_support::pack_bytes;
using test_support::write_file;

class cache_test : public ::testing::Test {
protected:
    // Spelled out instead of using cache_folder_name, so a changed constant fails the tests.
    fs::path cache() const { return m_dir.path() / "content_packs"; }
    void put(const std::string& name, std::string_view bytes)
    {
        fs::create_directories(cache());
        ASSERT_TRUE(write_file(cache() / name, bytes));
    }
    // Declared before m_app, which is built from its path; members are initialized in declaration
    // order.
    testing::temp_folder m_dir;
    testing::test_app_handle m_app{m_dir.path()};
    pack_store m_packs;
};

TEST_F(cache_test, packs_dir_creates_the_folder)
{
    auto dir = packs_dir(m_app);
    ASSERT_TRUE(dir);
    EXPECT_EQ(*dir, cache());
    EXPECT_TRUE(fs::is_directory(cache()));
    // A handle that cannot resolve its folder must have its own message passed on unchanged.
    testing::test_app_handle broken{fs::path(), "resolver says no"};
    EXPECT_EQ(packs_dir(broken).error(), "resolver says no");
}

// Reading the cache creates nothing: a reading command runs beside the window.
TEST_F(cache_test, new_cache_lists_nothing_and_creates_nothing)
{
    auto names = list_cached_packs(m_app);
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->empty());
    EXPECT_FALSE(fs::exists(cache()));
}

TEST_F(cache_test, lists_pack_stems_only)
{
    put("g1.pack", "x");
    put("g2.pack.partial", "x");
    put("G3.PACK", "x");
    put("notes.txt", "x");
    put(".pack", "x");
    put("a.b.pack", "x");
    // The byte 0xff never occurs in valid UTF-8, so this stem is dropped from the list without
    // failing the others.
    put("bad\xff.pack", "x");
    fs::create_directories(cache() / "folder.pack");
    auto names = list_cached_packs(m_app);
    ASSERT_TRUE(names);
    std::vector<std::string> sorted = *names;
    // Directory order is unspecified, so the names are sorted before comparing.
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, (std::vector<std::string>{"a.b", "folder", "g1"}));
}

TEST_F(cache_test, only_dot_pack_lists_nothing)
{
    put(".pack", "x");
    EXPECT_TRUE(list_cached_packs(m_app)->empty());
}

TEST(join_url, cases)
{
    EXPECT_EQ(join_url("http://h/base///", "//g1.pack"), "http://h/base/g1.pack");
    // The separator is added even when a side is empty, so two empty parts still give "/".
    EXPECT_EQ(join_url("", "x"), "/x");
    EXPECT_EQ(join_url("", ""), "/");
    EXPECT_EQ(join_url("http://h", "a/b%20c?x=1"), "http://h/a/b%20c?x=1");
}

TEST(grade_names, refused)
{
    // The explicit length 2 keeps the NUL in the string; built from the literal alone it would end
    // as "g", a valid name.
    for (const std::string& bad :
         {std::string(""), std::string("."), std::string(".."), std::string("../g1"),
          std::string("..\\evil"), std::string("C:g1"), std::string("a/b"), std::string("g\0", 2),
          std::string("g\n"), std::string("g\x7f")}) {
        auto ok = check_grade_name(bad);
        ASSERT_FALSE(ok) << bad;
        EXPECT_NE(ok.error().find("Tên gói không hợp lệ"), std::string::npos);
    }
    EXPECT_TRUE(check_grade_name("g1"));
    EXPECT_TRUE(check_grade_name("common"));
}

TEST_F(cache_test, load_downloaded_pack_inserts_and_replaces)
{
    put("g1.pack", pack_bytes("g1", 1, {{"a.json", "1"}}));
    ASSERT_TRUE(load_downloaded_pack(m_app, m_packs, "g1"));
    EXPECT_TRUE(content_asset_exists(m_packs, "a.json"));
    // The second pack holds a different entry, so a.json disappearing shows that the old pack was
    // replaced, not merged with the new one.
    put("g1.pack", pack_bytes("g1", 2, {{"b.json", "2"}}));
    ASSERT_TRUE(load_downloaded_pack(m_app, m_packs, "g1"));
    EXPECT_EQ(m_packs.names(), std::vector<std::string>{"g1"});
    EXPECT_FALSE(content_asset_exists(m_packs, "a.json"));
    EXPECT_TRUE(content_asset_exists(m_packs, "b.json"));
}

TEST_F(cache_test, load_downloaded_pack_failures_leave_the_map)
{
    put("g1.pack", pack_bytes("g1", 1, {{"a.json", "1"}}));
    ASSERT_TRUE(load_downloaded_pack(m_app, m_packs, "g1"));
    // The three failures come from different steps: no file for g2, unreadable content in g3, and
    // a name refused before any file is opened.
    auto missing = load_downloaded_pack(m_app, m_packs, "g2");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
    put("g3.pack", "garbage!");
    EXPECT_EQ(load_downloaded_pack(m_app, m_packs, "g3").error(),
              "file không đúng format ZEBPACK1 (magic không khớp)");
    auto refused = load_downloaded_pack(m_app, m_packs, "../g1");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("../g1"), std::string::npos);
    // g1 is still the only name, so none of the failed loads left an entry behind.
    EXPECT_EQ(m_packs.names(), std::vector<std::string>{"g1"});
}

TEST_F(cache_test, content_asset_exists_does_not_read_entries)
{
    std::string bytes = pack_bytes("g1", 1, {{"shop.json", "[1,2,3]"}});
    bytes.back() ^= 0x01; // damage the entry's bytes
    put("g1.pack", bytes);
    // Loading succeeds despite the damaged byte, so opening a pack does not verify the entry's
    // content either.
    ASSERT_TRUE(load_downloaded_pack(m_app, m_packs, "g1"));
    EXPECT_TRUE(content_asset_exists(m_packs, "shop.json"));
    // The lookup takes the path exactly as given; a leading "/" is not stripped as it is in
    // join_url.
    EXPECT_FALSE(content_asset_exists(m_packs, "/shop.json"));
    pack_store empty;
    EXPECT_FALSE(content_asset_exists(empty, "shop.json"));
}

} // namespace
} // namespace quillamo::packs
