#pragma once

// Test fixture for the picture and speech commands: the stand-in fixture, a
// stored key, a workspace below the test folder, a frozen clock and small
// pictures made with the image kit.

#include <chrono>
#include <string>
#include <vector>

#include "ai/testing/standin_fixture.hpp"
#include "base/base64.hpp"
#include "imagekit/image.hpp"
#include "media/media_frame.hpp"

namespace quillamo::media::testing {

using ai::testing::json;

// A width x height picture: a blue square in the middle of magenta.
inline std::string picture(int width, int height, bool png)
{
    imagekit::pixel_image image{width, height, 3, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool middle =
                std::abs(2 * x - width) < width / 2 && std::abs(2 * y - height) < height / 2;
            image.data.insert(image.data.end(),
                              {std::uint8_t(middle ? 0 : 255), 0, std::uint8_t(255)});
        }
    }
    return (png ? imagekit::encode_png(image) : imagekit::encode_jpeg(image, 90)).value();
}

inline std::string b64(std::string_view bytes)
{
    return base64_encode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

inline json picture_reply(std::string_view bytes, std::string_view mime = "image/png")
{
    return {{"inline", b64(bytes)}, {"mimeType", mime}};
}

class media_test : public ai::testing::standin_test {
protected:
    ai::model_stats_store stats;
    ai::vertex_service svc;
    std::chrono::system_clock::time_point now{std::chrono::milliseconds(1765432109876)};
    media_context media{app,
                        stats,
                        svc,
                        workspace::workspace_paths(dir.path() / "ws" / "app"),
                        [this](std::chrono::milliseconds d) { waits.push_back(d); },
                        [this] { return now; }};
    std::filesystem::path content = dir.path() / "ws" / "content";

    void SetUp() override
    {
        ai::testing::standin_test::SetUp();
        svc = service();
        store_key(key_json());
    }

    // The generateContent bodies as sent, parsed.
    std::vector<json> bodies() const
    {
        std::vector<json> out;
        for (const auto& request : content_requests()) {
            out.push_back(json::parse(request["body"].get<std::string>()));
        }
        return out;
    }

    void put(const std::filesystem::path& path, std::string_view bytes) const
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string contents(const std::filesystem::path& path)
    {
        return read_file(path).value_or("<none>");
    }

    // Every regular file below the workspace's content folder.
    std::vector<std::filesystem::path> content_files() const
    {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(content, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_regular_file()) {
                out.push_back(it->path());
            }
        }
        return out;
    }

    std::string seen_error(const saved_path& result)
    {
        return seen(result ? std::string() : result.error());
    }
};

} // namespace quillamo::media::testing
