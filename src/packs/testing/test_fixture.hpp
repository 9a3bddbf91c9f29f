/*
 * Gives a test a running content server over one temporary folder and an application handle over
 * another, so downloads can be tried without outside hosts. A test first puts packs in the served
 * folder with serve, then publishes the returned entries with serve_catalog, and later looks at
 * the cache folder through cached.
 */
#pragma once

// Test-only: a content-server stand-in over a temporary folder, an
// application handle on another temporary folder, and the two clients.

#include "base/file_io.hpp"
#include "base/sha256.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "content_server.hpp"
#include "net/http_client.hpp"
#include "pack_builder.hpp"
#include "packs/catalog.hpp"
#include "packs/pack_store.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillamo::packs {

class server_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body, so no
        // test runs with null clients.
        ASSERT_TRUE(m_server.start());
        m_http = net::http_client::create({std::nullopt, std::chrono::seconds(120)}).value();
        m_download =
            net::http_client::create({std::chrono::seconds(15), std::chrono::seconds(600)}).value();
    }

    std::filesystem::path served() const { return m_served.path(); }
    std::filesystem::path cache() const { return m_data.path() / "content_packs"; }
    std::string base() const { return m_server.base_url(); }

    // Writes `bytes` as served file `name` and answers its catalog entry.
    pack_catalog_entry serve(const std::string& grade, const std::string& bytes,
                             std::string url = "")
    {
        if (url.empty()) {
            url = "packs/" + grade + ".pack";
        }
        // url must be relative: joining a path that begins with "/" would replace the served
        // folder.
        std::filesystem::create_directories((served() / url).parent_path());
        EXPECT_TRUE(test_support::write_file(served() / url, bytes));
        // Digest and size come from the same bytes as the file, so the entry matches until a test
        // alters one of them.
        return pack_catalog_entry{grade, sha256_hex(bytes), bytes.size(), url};
    }

    void serve_catalog(const std::vector<pack_catalog_entry>& entries)
    {
        nlohmann::ordered_json packs = nlohmann::ordered_json::array();
        for (const auto& e : entries) {
            packs.push_back(to_json(e));
        }
        nlohmann::ordered_json doc;
        doc["packs"] = packs;
        EXPECT_TRUE(test_support::write_file(served() / "catalog.json", doc.dump()));
    }

    // Writes the text unchanged, so a test can also serve a malformed catalog.
    void serve_catalog_text(std::string_view text)
    {
        EXPECT_TRUE(test_support::write_file(served() / "catalog.json", text));
    }

    std::string cached(const std::string& name) const
    {
        return read_file(cache() / name).value_or("<absent>");
    }

    // The folders are declared before the server and handle, which take their paths on
    // construction; members are destroyed in reverse order.
    testing::temp_folder m_served;
    testing::temp_folder m_data;
    test_support::content_server m_server{m_served.path()};
    testing::test_app_handle m_app{m_data.path()};
    pack_store m_packs;
    std::shared_ptr<net::http_client> m_http;
    std::shared_ptr<net::http_client> m_download;
};

using test_support::blob;

} // namespace quillamo::packs
