// The workspace file commands: saving, writing in place, checks, uploads and
// removals, in a temporary workspace.

#include <gtest/gtest.h>

#include <vips/vips.h>

#include <fstream>

#include <fmt/format.h>

#include "base/file_io.hpp"
#include "bench_measure.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "imagekit/image.hpp"
#include "workspace/content_files.hpp"
#include "workspace/removals.hpp"
#include "workspace/testing/test_files.hpp"
#include "workspace/uploads.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::workspace {
namespace {

namespace fs = std::filesystem;
using testing::put;
using testing::temp_folder;

// A two-colour picture (red left half, blue right half) as `saver` bytes.
std::string split_picture(int width, int height, const char* saver)
{
    VIPS_INIT("file_commands_test");
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            pixels.insert(pixels.end(),
                          {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255)});
        }
    }
    VipsImage* image = vips_image_new_from_memory(pixels.data(), pixels.size(), width, height, 3,
                                                  VIPS_FORMAT_UCHAR);
    void* buffer = nullptr;
    std::size_t length = 0;
    EXPECT_EQ(vips_image_write_to_buffer(image, saver, &buffer, &length, nullptr), 0);
    g_object_unref(image);
    std::string out(static_cast<const char*>(buffer), length);
    g_free(buffer);
    return out;
}

imagekit::pixel_image decoded(const fs::path& path)
{
    const std::string bytes = read_file(path).value();
    return imagekit::decode_rgb(std::as_bytes(std::span(bytes.data(), bytes.size()))).value();
}

class file_commands_test : public ::testing::Test {
protected:
    temp_folder dir;
    workspace_paths paths{dir.path() / "app"};
    fs::path content = dir.path() / "content";
    std::vector<std::chrono::milliseconds> waits;
    sleeper record_wait = [this](std::chrono::milliseconds wait) { waits.push_back(wait); };
};

TEST_F(file_commands_test, SaveLessonRefusesNamesThatAreNotPlain)
{
    ASSERT_TRUE(
        save_lesson(paths, "g2-1.1", nlohmann::json::parse(R"({"b":1,"a":{"d":2,"c":3}})")));
    EXPECT_EQ(read_file(content / "lessons/g2-1.1.json").value(),
              "{\n  \"a\": {\n    \"c\": 3,\n    \"d\": 2\n  },\n  \"b\": 1\n}");
    for (const auto& [bad, shown] : std::initializer_list<std::pair<std::string, std::string>>{
             {"", ""},
             {"..", ".."},
             {"a\\b", "a\\b"},
             {"a/b", "a/b"},
             {std::string("a\0b", 3), "a\\u0000b"}}) {
        EXPECT_EQ(save_lesson(paths, bad, nlohmann::json::object()).error(),
                  "Tên không hợp lệ để làm tên file: \"" + shown + "\"");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(content / "lessons"), fs::directory_iterator()),
              1);
    EXPECT_FALSE(fs::exists(content / "lessons.json"));
}

// A small request nested 500 deep would be written a few hundred times its
// size: refused before anything of the file is built or written, while a
// lesson of exactly the largest size is saved.
TEST_F(file_commands_test, SaveLessonRefusesAFileOverEightMebibytes)
{
    const auto file = content / "lessons/g2-1.1.json";
    ASSERT_TRUE(save_lesson(paths, "g2-1.1", nlohmann::json::object()));

    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < 100'000; ++i) {
        deep.push_back(0);
    }
    for (int level = 0; level < 500; ++level) {
        deep = nlohmann::json::array({std::move(deep)});
    }
    const auto request = deep.dump().size();
    std::expected<void, std::string> saved;
    const double growth =
        test_support::peak_growth_mib([&] { saved = save_lesson(paths, "g2-1.1", deep); });
    fmt::print("A {} KB lesson nested 500 deep: refused, peak memory grew {:.1f} MiB\n",
               request / 1000, growth);
    EXPECT_EQ(saved.error(), lesson_too_large_message);
    EXPECT_LT(growth, 8.0);
    EXPECT_EQ(read_file(file).value(), "{}");

    const auto padding = pretty_json_text(nlohmann::json{{"a", ""}}).size();
    const auto of_size = [&](std::size_t bytes) {
        return nlohmann::json{{"a", std::string(bytes - padding, 'x')}};
    };
    EXPECT_EQ(save_lesson(paths, "g2-1.1", of_size(max_lesson_file_bytes + 1)).error(),
              lesson_too_large_message);
    ASSERT_TRUE(save_lesson(paths, "g2-1.1", of_size(max_lesson_file_bytes)));
    EXPECT_EQ(fs::file_size(file), max_lesson_file_bytes);
}

TEST_F(file_commands_test, WriteTextFileInPlaceWithoutFolders)
{
    const auto target = dir.path() / "notes.txt";
    put(target, "a much longer old content");
    fs::create_hard_link(target, dir.path() / "same.txt");
    ASSERT_TRUE(write_text_file(target.string(), "mới"));
    EXPECT_EQ(read_file(dir.path() / "same.txt").value(), "mới"); // the same file, rewritten
    const auto missing = (dir.path() / "none" / "x.txt").string();
    EXPECT_EQ(write_text_file(missing, "x").error(),
              "Không ghi được " + missing + ": No such file or directory (os error 2)");
    EXPECT_FALSE(fs::exists(dir.path() / "none"));
}

TEST_F(file_commands_test, Checks)
{
    EXPECT_FALSE(check_asset(paths, "l", 1, 2, std::nullopt).has_image);
    put(content / "assets/images/l/1-2-1.jpg", "x");
    put(content / "assets/audio/l/1-2.opus", "x");
    auto with_pair = check_asset(paths, "l", 1, 2, 1);
    EXPECT_TRUE(with_pair.has_image);
    EXPECT_TRUE(with_pair.has_audio);
    EXPECT_FALSE(check_asset(paths, "l", 1, 2, std::nullopt).has_image);
    auto bad = check_asset(paths, "..", 1, 2, 1);
    EXPECT_FALSE(bad.has_image || bad.has_audio);
    EXPECT_FALSE(check_money_image(paths, -7));
    put(content / "assets/money/3000.jpg", "x");
    EXPECT_TRUE(check_money_image(paths, 3000));
}

TEST_F(file_commands_test, UploadImageAssetCoversAndCrops)
{
    const auto gif_named = dir.path() / "picture.gif";
    put(gif_named, split_picture(2000, 1000, ".png"));
    const auto saved = upload_image_asset(paths, "g2-1.1", 3, 0, 2, gif_named.string());
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, content / "assets/images/g2-1.1/3-0-2.jpg");
    const auto jpeg = decoded(*saved);
    EXPECT_EQ(jpeg.width, 1024);
    EXPECT_EQ(jpeg.height, 1024);
    const auto red_at = [&](int x) { return jpeg.data[(512 * 1024 + x) * 3]; };
    EXPECT_GT(red_at(500), 200);
    EXPECT_LT(red_at(524), 50);

    const auto small = dir.path() / "small.jpg";
    put(small, split_picture(100, 100, ".jpg"));
    const auto enlarged = upload_image_asset(paths, "g2-1.1", 3, 0, std::nullopt, small.string());
    ASSERT_TRUE(enlarged) << enlarged.error();
    EXPECT_EQ(decoded(*enlarged).width, 1024);
}

TEST_F(file_commands_test, FailedUploadsWriteNothing)
{
    const auto target = content / "assets/images/l/0-0.jpg";
    put(target, "old");
    const auto webp = dir.path() / "p.webp";
    put(webp, split_picture(20, 20, ".webp"));
    const auto missing = (dir.path() / "none.png").string();
    struct row {
        std::string lesson;
        std::string src;
        std::string error;
    };
    for (const auto& r : std::initializer_list<row>{
             {"l", webp.string(), "File không phải ảnh hợp lệ: not a PNG or JPEG picture"},
             {"l", missing, "Không đọc được file ảnh: No such file or directory (os error 2)"},
             {"l", dir.path().string(), "Không đọc được file ảnh: not a regular file"},
             {"..", webp.string(), "Tên không hợp lệ để làm tên file: \"..\""},
         }) {
        EXPECT_EQ(upload_image_asset(paths, r.lesson, 0, 0, std::nullopt, r.src).error(), r.error);
    }
    EXPECT_EQ(read_file(target).value(), "old");
    EXPECT_EQ(upload_money_image(paths, 3000, missing).error(), "Mệnh giá không hợp lệ: 3000");
    EXPECT_FALSE(fs::exists(content / "assets/money"));
}

TEST_F(file_commands_test, UploadMoneyImage)
{
    const auto src = dir.path() / "note.png";
    put(src, split_picture(300, 300, ".png"));
    const auto saved = upload_money_image(paths, 500000, src.string());
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, content / "assets/money/500000.jpg");
    const auto jpeg = decoded(*saved);
    EXPECT_EQ(jpeg.width, 1000);
    EXPECT_EQ(jpeg.height, 500);
}

TEST_F(file_commands_test, UploadSfx)
{
    const auto sfx = content / "assets/sfx";
    for (const char* name : {"celebrate.mp3", "celebrate.wav", "celebrate.ogg", "wrong.mp3"}) {
        put(sfx / name, name);
    }
    const auto tada = dir.path() / "tada.WAV";
    put(tada, "RIFF");
    EXPECT_EQ(upload_sfx(paths, "Correct", tada.string()).error(),
              "Loại âm thanh không hợp lệ: Correct");
    // A failed copy keeps the kind's other sounds.
    EXPECT_EQ(upload_sfx(paths, "celebrate", (dir.path() / "none.ogg").string()).error(),
              "Không sao chép được file âm thanh: No such file or directory (os error 2)");
    EXPECT_TRUE(fs::exists(sfx / "celebrate.mp3"));

    EXPECT_EQ(upload_sfx(paths, "celebrate", tada.string()).value(), sfx / "celebrate.WAV");
    EXPECT_EQ(read_file(sfx / "celebrate.WAV").value(), "RIFF");
    for (const char* gone : {"celebrate.mp3", "celebrate.wav", "celebrate.ogg"}) {
        EXPECT_FALSE(fs::exists(sfx / gone)) << gone;
    }
    EXPECT_TRUE(fs::exists(sfx / "wrong.mp3"));

    // The stored sound chosen again stays as it is.
    const auto stored = sfx / "celebrate.WAV";
    const auto before = fs::last_write_time(stored);
    EXPECT_EQ(upload_sfx(paths, "celebrate", stored.string()).value(), stored);
    EXPECT_EQ(fs::last_write_time(stored), before);
    EXPECT_EQ(read_file(stored).value(), "RIFF");

    const auto plain = dir.path() / "beep";
    put(plain, "b");
    EXPECT_EQ(upload_sfx(paths, "wrong", plain.string()).value(), sfx / "wrong.mp3");
    const auto odd = dir.path() / "x.a\\b";
    put(odd, "b");
    EXPECT_EQ(upload_sfx(paths, "wrong", odd.string()).error(),
              "Tên không hợp lệ để làm tên file: \"wrong.a\\b\"");
}

TEST_F(file_commands_test, SingleFileRemovals)
{
    EXPECT_TRUE(delete_audio_asset(paths, "l", 0, 0));
    EXPECT_TRUE(delete_image_asset(paths, "l", 0, 0, 1));
    EXPECT_TRUE(delete_money_image(paths, 1000));
    put(content / "assets/images/l/0-0-1.jpg", "x");
    put(content / "assets/money/1000.jpg", "x");
    EXPECT_TRUE(delete_image_asset(paths, "l", 0, 0, 1));
    EXPECT_TRUE(delete_money_image(paths, 1000));
    EXPECT_FALSE(fs::exists(content / "assets/images/l/0-0-1.jpg"));
    EXPECT_FALSE(fs::exists(content / "assets/money/1000.jpg"));
    // A folder where a clip belongs is not removed.
    fs::create_directories(content / "assets/audio/l/0-0.opus");
    EXPECT_EQ(delete_audio_asset(paths, "l", 0, 0).error(),
              "Không xoá được audio: Is a directory (os error 21)");
    EXPECT_EQ(delete_image_asset(paths, "", 0, 0, std::nullopt).error(),
              "Tên không hợp lệ để làm tên file: \"\"");

    put(content / "assets/shop/hat.png", "x");
    put(content / "assets/shop/hat.jpg", "x");
    EXPECT_TRUE(delete_shop_item(paths, "hat"));
    EXPECT_FALSE(fs::exists(content / "assets/shop/hat.png"));
    EXPECT_FALSE(fs::exists(content / "assets/shop/hat.jpg"));
    fs::create_directories(content / "assets/shop/cap.png");
    EXPECT_EQ(delete_shop_item(paths, "cap").error(),
              "Không xoá được " + (content / "assets/shop/cap.png").string() +
                  ": Is a directory (os error 21)");
}

TEST_F(file_commands_test, LessonMediaAndContent)
{
    put(content / "assets/images/l/0-0.jpg", "x");
    put(content / "assets/images/other/0-0.jpg", "x");
    put(content / "assets/audio/l/0-0.opus", "x");
    put(content / "lessons/l.json", "{}");
    // An empty or climbing id would name every lesson's pictures.
    for (const char* bad : {"", ".", ".."}) {
        EXPECT_FALSE(delete_lesson_media(paths, bad, record_wait)) << bad;
        EXPECT_FALSE(delete_lesson_content(paths, bad, record_wait)) << bad;
    }
    EXPECT_TRUE(fs::exists(content / "assets/images/other/0-0.jpg"));
    ASSERT_TRUE(delete_lesson_content(paths, "l", record_wait));
    EXPECT_FALSE(fs::exists(content / "assets/images/l"));
    EXPECT_FALSE(fs::exists(content / "assets/audio/l"));
    EXPECT_FALSE(fs::exists(content / "lessons/l.json"));
    EXPECT_TRUE(fs::exists(content / "assets/images/other/0-0.jpg"));
    EXPECT_TRUE(delete_lesson_content(paths, "l", record_wait));
    EXPECT_TRUE(waits.empty());
}

TEST_F(file_commands_test, RemoveDirWithRetryWaitsFourTimes)
{
    put(dir.path() / "file", "x");
    EXPECT_EQ(remove_dir_with_retry(dir.path() / "file" / "sub", record_wait).error(),
              "Not a directory (os error 20)");
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(4, std::chrono::milliseconds(150)));
    waits.clear();
    fs::create_directories(dir.path() / "tree/a/b");
    EXPECT_TRUE(remove_dir_with_retry(dir.path() / "tree", record_wait));
    EXPECT_TRUE(waits.empty());
}

TEST_F(file_commands_test, DeleteContentFileOnlyInsideTheContentFolder)
{
    put(content / "shop.json", "{}");
    put(dir.path() / "content2/x.json", "{}");
    put(dir.path() / "outside.json", "{}");
    fs::create_directories(content / "assets");
    fs::create_symlink(dir.path() / "outside.json", content / "link.json");
    struct row {
        fs::path path;
        std::string error;
    };
    for (const auto& r : std::initializer_list<row>{
             {dir.path() / "outside.json", "Đường dẫn không hợp lệ"},
             {content / ".." / "outside.json", "Đường dẫn không hợp lệ"},
             {dir.path() / "content2/x.json", "Đường dẫn không hợp lệ"},
             {content / "link.json", "Đường dẫn không hợp lệ"},
             {content / "missing.json", "No such file or directory (os error 2)"},
             {content / "assets", "Is a directory (os error 21)"},
         }) {
        EXPECT_EQ(delete_content_file(paths, r.path.string()).error(), r.error) << r.path;
    }
    EXPECT_TRUE(fs::exists(dir.path() / "outside.json"));
    EXPECT_TRUE(fs::exists(dir.path() / "content2/x.json"));
    EXPECT_TRUE(fs::is_directory(content / "assets"));
    EXPECT_TRUE(delete_content_file(paths, (content / "assets/../shop.json").string()));
    EXPECT_FALSE(fs::exists(content / "shop.json"));
}

} // namespace
} // namespace quillamo::workspace
