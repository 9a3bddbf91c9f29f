// The picture commands against the stand-in: names, labels, references,
// request bodies, what is written and what is not.

#include "media/picture_commands.hpp"

#include <zlib.h>

#include "ai/image_generation.hpp"
#include "media/audio_asset.hpp"
#include "media/picture_styles.hpp"
#include "media/testing/media_fixture.hpp"

namespace quillamo::media {
namespace {

using testing::b64;
using testing::json;
using testing::picture;
using testing::picture_reply;

// Runs the picture commands end to end against a scripted model service and checks saved paths,
// stored bytes, log labels and request bodies. A test scripts replies under a model name, calls
// commands that take those replies in order, then looks at the content folder and the recorded
// requests. Requests pile up over a whole test, so the index given to reference_sent counts
// earlier calls too, failed ones included. Files written by one command or by put stay for the
// next, which makes the order of calls part of what is tested.
class picture_commands_test : public testing::media_test {
protected:
    // Replies have to be scripted under "m1" to be found, and with one name in the list no second
    // model can step in after a failure.
    ai::generation_options one_model{std::vector<std::string>{"m1"}, 0, 0};

    // The label of the latest studio-log line (before " [model: ").
    std::string last_label()
    {
        // A line without the marker comes back whole, since find then gives npos and substr takes
        // everything.
        const auto lines = logged();
        return lines.empty() ? ""
                             : lines.back().second.substr(0, lines.back().second.find(" [model: "));
    }

    // The reference part sent with the n-th request, or null.
    json reference_sent(std::size_t n = 0) const
    {
        // A request with a reference has two parts, the picture first and the text second; a
        // text-only request has one. The parts are copied because the vector from bodies() is gone
        // after this statement, and at(n) throws when fewer requests were sent.
        const auto parts = bodies().at(n)["contents"][0]["parts"];
        return parts.size() == 2 ? parts[0]["inlineData"] : json();
    }
};

// Two prompts on either side of the label's cut: 37 characters appear whole, while 41 are cut to
// the first 40 plus an ellipsis. The count is in characters, not bytes, as the Vietnamese letters
// take several bytes each.
TEST_F(picture_commands_test, LessonPicturesAreNamedByStepItemAndPair)
{
    const std::string png = picture(8, 8, true);
    struct {
        std::optional<std::uint32_t> pair;
        std::string prompt;
        std::string file;
        std::string label;
    } cases[] = {
        {std::nullopt, "Ba quả cam xếp thành hàng trên bàn gỗ", "1-3.jpg",
         "Ảnh [bai-1 · bước 1 · câu 3] \"Ba quả cam xếp thành hàng trên bàn gỗ\""},
        {2, "Ba quả cam xếp thành một hàng trên bàn gỗ", "1-3-2.jpg", // 41 characters
         "Ảnh [bai-1 · bước 1 · câu 3 · cặp 2] \"Ba quả cam xếp thành một hàng trên bàn g…\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Forgets the previous round's requests, so that bodies().at(0) below is this case's
        // request and not the first case's.
        standin.reset();
        script({{"m1", {picture_reply(png)}}});
        const auto& prompt = c.prompt;
        const auto saved = generate_image_asset(media, "bai-1", 1, 3, prompt, c.pair, one_model);
        ASSERT_TRUE(saved.has_value()) << saved.error();
        EXPECT_EQ(*saved, content / "assets/images/bai-1" / c.file);
        EXPECT_EQ(contents(*saved), png); // a PNG under ".jpg", byte for byte
        EXPECT_EQ(last_label(), c.label);
        EXPECT_EQ(bodies().at(0)["contents"][0]["parts"][0]["text"],
                  prompt + "." + std::string(lesson_image_style())); // whole, and no pair
    }
}

// Each lambda holds back its call until the loop runs it. In the expected messages control
// characters of a name show up as visible escapes, while a refused category is echoed as given, so
// " look" leaves two spaces after the colon.
TEST_F(picture_commands_test, RefusedNamesAndCategoriesSendNothing)
{
    // The length is spelled out because a string built from the bare literal would stop at the
    // zero byte and hold just "a", a valid name.
    const std::string nul("a\0b", 3);
    const ai::generation_options args;
    struct {
        std::string what;
        std::function<saved_path()> run;
        std::string message;
    } cases[] = {
        {"dots", [&] { return generate_image_asset(media, "..", 0, 0, "p", {}, args); },
         "Tên không hợp lệ để làm tên file: \"..\""},
        {"slash", [&] { return generate_image_asset(media, "a/b", 0, 0, "p", {}, args); },
         "Tên không hợp lệ để làm tên file: \"a/b\""},
        {"backslash", [&] { return generate_story_image(media, "a\\b", 1, "p", args); },
         "Tên không hợp lệ để làm tên file: \"a\\b\""},
        {"colon", [&] { return generate_shop_image(media, "c:d", "pet", "p", args); },
         "Tên không hợp lệ để làm tên file: \"c:d\""},
        {"empty", [&] { return generate_story_image(media, "", 0, "p", args); },
         "Tên không hợp lệ để làm tên file: \"\""},
        {"nul", [&] { return generate_audio_asset(media, nul, 0, 0, "t", {}, {}); },
         "Tên không hợp lệ để làm tên file: \"a\\u0000b\""},
        {"control", [&] { return generate_audio_asset(media, "a\nb", 0, 0, "t", {}, {}); },
         "Tên không hợp lệ để làm tên file: \"a\\nb\""},
        {"capital", [&] { return generate_shop_image(media, "hat_01", "Look", "p", args); },
         "Category cửa hàng không hợp lệ: Look"},
        {"unknown", [&] { return generate_shop_image(media, "hat_01", "hat", "p", args); },
         "Category cửa hàng không hợp lệ: hat"},
        {"spaces", [&] { return generate_shop_image(media, "hat_01", " look", "p", args); },
         "Category cửa hàng không hợp lệ:  look"},
        {"category first", [&] { return generate_shop_image(media, "..", "hat", "p", args); },
         "Category cửa hàng không hợp lệ: hat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(seen_error(c.run()), c.message) << c.what;
    }
    // Checked once after the loop, which is enough: requests and log lines accumulate, so a single
    // case that got through would show here.
    EXPECT_EQ(standin.requests(), json::array()); // not even a token
    EXPECT_TRUE(logged().empty());
    // Even the folder must be missing, so a command may not create directories before it has
    // checked its names.
    EXPECT_FALSE(std::filesystem::exists(content));
}

// Four calls take the four replies in order, and the mascot files appear between them, so each
// call sees a different state of the mascot folder.
TEST_F(picture_commands_test, ShopItemsDrawOnTheMascotUnlessBackgrounds)
{
    const std::string mascot_png = picture(6, 6, true);
    const std::string mascot_jpg = picture(6, 6, false);
    const std::string drawn = picture(16, 16, true);
    const std::string drawn_jpeg = picture(16, 16, false);
    // The last reply is a JPEG because the fourth call draws a background, whose bytes are
    // compared unchanged with what was delivered.
    script({{"m1",
             {picture_reply(drawn), picture_reply(drawn), picture_reply(drawn),
              picture_reply(drawn_jpeg, "image/jpeg")}}});

    // No mascot: drawn without a reference, the style unchanged.
    auto saved = generate_shop_image(media, "hat_01", "look", "Mũ đỏ", one_model);
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(*saved, content / "assets/shop/hat_01.png");
    EXPECT_EQ(reference_sent(0), json());
    EXPECT_EQ(last_label(), "Đồ cửa hàng \"Mũ đỏ\"");
    const std::string stored = contents(*saved);
    const auto keyed = imagekit::decode_rgba(std::as_bytes(std::span(stored))).value();
    // Four bytes a pixel, alpha last: index 3 is the alpha of pixel (0, 0), and (8 * 16 + 8) * 4 +
    // 3 = 547 that of pixel (8, 8), inside the blue square that spans 5 to 11.
    EXPECT_EQ(keyed.data[3], 0);                      // magenta corner: transparent
    EXPECT_EQ(keyed.data[(8 * 16 + 8) * 4 + 3], 255); // blue middle: opaque

    // The JPEG mascot when there is no PNG one; the PNG one when both exist.
    put(content / "assets/mascot/mascot.jpg", mascot_jpg);
    ASSERT_TRUE(generate_shop_image(media, "cat_01", "pet", "Mèo", one_model));
    EXPECT_EQ(reference_sent(1), (json{{"data", b64(mascot_jpg)}, {"mimeType", "image/jpeg"}}));
    put(content / "assets/mascot/mascot.png", mascot_png);
    // Both mascot files are on disk from here on, so this request shows which of the two wins.
    ASSERT_TRUE(generate_shop_image(media, "cat_02", "pet", "Mèo", one_model));
    EXPECT_EQ(reference_sent(2), (json{{"data", b64(mascot_png)}, {"mimeType", "image/png"}}));

    // Backgrounds never read the mascot and are stored as delivered.
    saved = generate_shop_image(media, "bg_01", "background", "Bãi biển", one_model);
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(*saved, content / "assets/shop/bg_01.jpg");
    // The mascot files still exist, so the missing reference is due to the category and not to an
    // empty folder.
    EXPECT_EQ(reference_sent(3), json());
    EXPECT_EQ(contents(*saved), drawn_jpeg);
}

// The same page 3 is drawn before and after page 0 exists, which shows that a missing page 0 is no
// error and that the reference is looked up anew at each call.
TEST_F(picture_commands_test, StoryPagesAfterTheFirstDrawFromPageZero)
{
    const std::string page0 = picture(640, 640, false);
    script({{"m1",
             {picture_reply(page0, "image/jpeg"), picture_reply(page0, "image/jpeg"),
              picture_reply(page0, "image/jpeg")}}});
    // Page 3 before page 0 exists: the text alone, and still a picture.
    auto saved = generate_story_image(media, "story-7", 3, "Bé đi học", one_model);
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(*saved, content / "assets/images/story-7/3-0.jpg");
    EXPECT_EQ(reference_sent(0), json());
    EXPECT_EQ(last_label(), "Ảnh truyện [story-7 · trang 3] \"Bé đi học\"");

    // Page 0 never takes a reference, even its own earlier picture.
    put(content / "assets/images/story-7/0-0.jpg", page0);
    ASSERT_TRUE(generate_story_image(media, "story-7", 0, "Bé ở nhà", one_model));
    EXPECT_EQ(reference_sent(1), json());

    // Read after the page 0 command has replaced the file put there above: the reference must be
    // the recompressed picture on disk, not the bytes the model delivered.
    const std::string stored_page0 = contents(content / "assets/images/story-7/0-0.jpg");
    ASSERT_TRUE(generate_story_image(media, "story-7", 3, "Bé đi học", one_model));
    EXPECT_EQ(reference_sent(2), (json{{"data", b64(stored_page0)}, {"mimeType", "image/jpeg"}}));
}

// The 1000 x 800 source tells stretching from cropping and padding. Its blue part spans 250 to 750
// across and 200 to 600 down; scaled by 0.64 and 0.8, both become 160 to 480.
TEST_F(picture_commands_test, StoryPicturesBecome640SquareJpegs)
{
    const std::string wide = picture(1000, 800, true);
    script({{"m1", {picture_reply(wide)}}});
    const auto saved = generate_story_image(media, "story-7", 2, "Cây táo", one_model);
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(*saved, content / "assets/images/story-7/2-0.jpg");
    const std::string stored = contents(*saved);
    EXPECT_EQ(imagekit::sniff_format(std::as_bytes(std::span(stored))),
              imagekit::image_format::jpeg);
    const auto decoded = imagekit::decode_rgb(std::as_bytes(std::span(stored))).value();
    EXPECT_EQ(decoded.width, 640);
    EXPECT_EQ(decoded.height, 640);
    // The blue middle half of the wide picture fills the middle half of the square.
    const auto pixel = [&](int x, int y) { return &decoded.data[(y * 640 + x) * 3]; };
    // Channel 0 is red: 0 in the blue square, 255 in the magenta around it. The margins of 30
    // leave room for resampling and JPEG loss.
    EXPECT_LT(pixel(320, 320)[0], 30);
    // A centre crop to 800 x 800 would move the blue's left edge to 120 and turn this pixel blue.
    EXPECT_GT(pixel(150, 320)[0], 225);
    EXPECT_GT(pixel(320, 150)[0], 225);
    // Padding to 1000 x 1000 would move the blue's top edge down to 192 and leave this pixel
    // magenta.
    EXPECT_LT(pixel(320, 170)[0], 30);
}

// A PNG whose header claims width x height (checksum right, pixels not).
std::string png_claiming(std::uint32_t width, std::uint32_t height)
{
    // Starts from a real PNG, so that everything but the claimed size and the missing pixels is
    // well formed.
    std::string png = picture(1, 1, true);
    for (int i = 0; i < 4; ++i) {
        // The header chunk's data begins at byte 16, after the 8-byte signature, a 4-byte length
        // and the 4-byte type. Width and height are big-endian: 20000 is 0x4E20 and becomes 00 00
        // 4E 20.
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    // A PNG checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // byte 12. Left stale, it could get the picture refused for the checksum instead of the size.
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i) {
        png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    }
    return png;
}

// Both replies are labelled image/jpeg, yet the second error quotes the size from a PNG header:
// the bytes decide the format, not the label.
TEST_F(picture_commands_test, StoryPicturesThatAreNoPictureFailAfterTheModelCounted)
{
    // Junk, and a picture beyond the image kit's size caps (refused from its header).
    const std::pair<std::string, std::string> cases[] = {
        {"junk, not a picture", "File không phải ảnh hợp lệ: "},
        {png_claiming(20000, 20000), "File không phải ảnh hợp lệ: the picture is 20000 x 20000 "
                                     "pixels; at most 16384 a side"},
    };
    for (const auto& [bytes, message] : cases) {
        script({{"m1", {picture_reply(bytes, "image/jpeg")}}});
        const auto failure =
            seen_error(generate_story_image(media, "story-7", 1, "Cây", one_model));
        // Only the beginning is compared, because the decoder's own wording follows the prefix.
        EXPECT_TRUE(failure.starts_with(message)) << failure;
    }
    // Two calls, two counted deliveries: the count is taken when the model answers, before the
    // bytes turn out to be unusable.
    EXPECT_EQ(stats.snapshot().at("m1"), (ai::model_stat{2, 0}));
    EXPECT_TRUE(content_files().empty());
}

// Covers the commands that store the delivered bytes without re-encoding them, where no decoding
// step for the output would catch a bad picture. Three commands with two bad replies each make six
// runs.
TEST_F(picture_commands_test, PicturesWrittenAsDeliveredMustBePictures)
{
    const std::function<saved_path()> commands[] = {
        [&] { return generate_image_asset(media, "bai-1", 1, 3, "Cam", std::nullopt, one_model); },
        [&] { return generate_encouragement_image(media, "Cố lên", one_model); },
        [&] { return generate_shop_image(media, "nen-1", "background", "Bầu trời", one_model); },
    };
    const std::string gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00";
    // Sixty bytes keep the signature and the whole header chunk (8 + 25 = 33) but lose the end, so
    // a check of the leading bytes alone would let this one pass.
    const std::string cut_png = picture(8, 8, true).substr(0, 60);
    for (const auto& command : commands) {
        for (const std::string& bytes : {gif, cut_png}) {
            script({{"m1", {picture_reply(bytes)}}});
            const auto failure = seen_error(command());
            EXPECT_TRUE(failure.starts_with("File không phải ảnh hợp lệ: ")) << failure;
        }
    }
    EXPECT_TRUE(content_files().empty());
}

TEST_F(picture_commands_test, EncouragementPicturesNeverReplaceOneAnother)
{
    // The pictures differ in size so that their bytes differ, and a file holding the wrong one is
    // noticed.
    const std::string mascot_jpg = picture(6, 6, false);
    const std::string first = picture(12, 12, false);
    const std::string second = picture(10, 10, false);
    const std::string third = picture(14, 14, false);
    put(content / "assets/mascot/mascot.jpg", mascot_jpg);
    script({{"m1",
             {picture_reply(first, "image/jpeg"), picture_reply(second, "image/jpeg"),
              picture_reply(third, "image/jpeg")}}});

    // The clock stands still: the second picture takes the next number.
    const auto a = generate_encouragement_image(media, "Vỗ tay", one_model);
    const auto b = generate_encouragement_image(media, "Vỗ tay", one_model);
    ASSERT_TRUE(a.has_value()) << a.error();
    ASSERT_TRUE(b.has_value()) << b.error();
    EXPECT_EQ(*a, content / "assets/encouragement/1765432109876.jpg");
    EXPECT_EQ(*b, content / "assets/encouragement/1765432109877.jpg");
    // Read after the second call, so this also shows that the first file was left alone.
    EXPECT_EQ(contents(*a), first);
    EXPECT_EQ(contents(*b), second);
    EXPECT_EQ(reference_sent(0), (json{{"data", b64(mascot_jpg)}, {"mimeType", "image/jpeg"}}));
    EXPECT_EQ(last_label(), "Ảnh khích lệ \"Vỗ tay\"");

    // A clock before 1970 names the picture 0.
    now = std::chrono::system_clock::time_point(std::chrono::milliseconds(-5));
    const auto c = generate_encouragement_image(media, "Vỗ tay", one_model);
    ASSERT_TRUE(c.has_value()) << c.error();
    EXPECT_EQ(*c, content / "assets/encouragement/0.jpg");
    EXPECT_EQ(content_files().size(), 4u); // the mascot and three pictures, no leftovers
}

// Requests are numbered across both models: 0 is the failed call to m2, 1 the new mascot, 2 the
// encouragement picture.
TEST_F(picture_commands_test, TheMascotIsKeyedAndBecomesTheReference)
{
    const std::string drawn = picture(16, 16, true);
    // Not a picture on purpose: the mascot command must neither need nor send the file it is about
    // to replace.
    put(content / "assets/mascot/mascot.png", "old mascot");
    script({{"m1", {picture_reply(drawn), picture_reply(picture(8, 8, false), "image/jpeg")}},
            {"m2", {{{"status", 500}, {"json", {{"error", "down"}}}}}}});

    // A failed call keeps the old mascot.
    const auto failed =
        generate_mascot_image(media, "Cú mèo", {std::vector<std::string>{"m2"}, 0, 0});
    EXPECT_TRUE(seen_error(failed).starts_with("Mascot \"Cú mèo\": cả 1 model đều thất bại."));
    EXPECT_EQ(contents(content / "assets/mascot/mascot.png"), "old mascot");

    const auto saved = generate_mascot_image(media, "Cú mèo", one_model);
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(*saved, content / "assets/mascot/mascot.png");
    const std::string stored = contents(*saved);
    const auto keyed = imagekit::decode_rgba(std::as_bytes(std::span(stored))).value();
    EXPECT_EQ(keyed.data[3], 0);
    // The old mascot was on disk during this call, so the null shows that the mascot is drawn from
    // text alone.
    EXPECT_EQ(reference_sent(1), json());

    ASSERT_TRUE(generate_encouragement_image(media, "Vui", one_model));
    // The reference is the keyed file as stored, not the picture the model drew.
    EXPECT_EQ(reference_sent(2), (json{{"data", b64(stored)}, {"mimeType", "image/png"}}));
}

// Compares raw body text rather than parsed JSON, so key order, spacing and number format count as
// well.
TEST_F(picture_commands_test, RequestBodiesByteForByte)
{
    const std::string png = picture(8, 8, true);
    const std::string jpeg = picture(8, 8, false);
    // The mascot and page 0 share the same bytes, so one expected reference part serves three
    // requests.
    put(content / "assets/mascot/mascot.jpg", jpeg);
    put(content / "assets/images/s-1/0-0.jpg", jpeg);
    for (int i = 0; i < 5; ++i) {
        script({{"m1", {picture_reply(png)}}});
    }
    ASSERT_TRUE(generate_image_asset(media, "l", 0, 0, "Hai con gà", {}, one_model));
    ASSERT_TRUE(generate_shop_image(media, "i", "look", "Áo mưa", one_model));
    ASSERT_TRUE(generate_story_image(media, "s-1", 1, "Trường học", one_model));
    ASSERT_TRUE(generate_encouragement_image(media, "Giỏi lắm", one_model));
    // Has to come last: it writes mascot.png, which would be preferred over the mascot.jpg the
    // shop and encouragement requests are expected to carry.
    ASSERT_TRUE(generate_mascot_image(media, "Cú", one_model));

    const std::string ref =
        R"({"inlineData":{"data":")" + b64(jpeg) + R"(","mimeType":"image/jpeg"}},)";
    // Only the parts and the output format vary between the commands; the rest of the body is the
    // same for all five.
    const auto body = [](const std::string& parts, const std::string& output) {
        return R"({"contents":[{"parts":[)" + parts +
               R"(],"role":"USER"}],"generationConfig":{"candidateCount":1,"imageConfig":{"aspectRatio":"1:1","imageOutputOptions":)" +
               output +
               R"(,"imageSize":"1K"},"responseModalities":["TEXT","IMAGE"]},"safetySettings":[{"category":"HARM_CATEGORY_DANGEROUS_CONTENT","method":"PROBABILITY","threshold":"BLOCK_MEDIUM_AND_ABOVE"}]})";
    };
    // Building the part with dump() applies JSON escaping to the prompt and style. For keyed
    // pictures the background rule comes last, after the style.
    const auto text = [](std::string_view prompt, std::string_view style, bool keyed) {
        return json({{"text", std::string(prompt) + "." + std::string(style) +
                                  (keyed ? std::string(ai::magenta_background_rule()) : "")}})
            .dump();
    };
    const std::string as_jpeg = R"({"compressionQuality":85,"mimeType":"image/jpeg"})";
    const std::string as_png = R"({"mimeType":"image/png"})";
    // In the order of the calls above. The keyed pictures, the outfit and the mascot, ask for PNG;
    // the others ask for JPEG.
    const std::vector<std::string> expected = {
        body(text("Hai con gà", lesson_image_style(), false), as_jpeg),
        body(ref + text("Áo mưa", shop_look_style(), true), as_png),
        body(ref + text("Trường học", story_image_style(), false), as_jpeg),
        body(ref + text("Giỏi lắm", encouragement_image_style(), false), as_jpeg),
        body(text("Cú", mascot_image_style(), true), as_png),
    };
    const auto requests = content_requests();
    // Stops here on a mismatch, as the loop would otherwise read past the shorter list.
    ASSERT_EQ(requests.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(requests[i]["body"], expected[i]) << i;
    }
}

// Pins each length from both sides: a limit of 328 leaves a 328-character style unchanged, and 327
// must alter it. Editing a style text therefore means updating its number here.
TEST(PictureStyles, KeepTheirLengthsAndLeadingBlank)
{
    const std::pair<std::string_view, std::size_t> styles[] = {
        {shop_look_style(), 328},   {shop_background_style(), 371},     {shop_pet_style(), 299},
        {story_image_style(), 549}, {encouragement_image_style(), 337}, {mascot_image_style(), 275},
    };
    for (const auto& [style, characters] : styles) {
        EXPECT_TRUE(style.starts_with(' '));
        EXPECT_EQ(ai::truncate_with_ellipsis(style, characters), style);
        EXPECT_NE(ai::truncate_with_ellipsis(style, characters - 1), style);
    }
    // The lesson style is checked by its ending, word for word, instead of by length.
    EXPECT_TRUE(lesson_image_style().ends_with(
        ", màu sắc tươi sáng, nền TỐI GIẢN GẦN NHƯ TRƠN (1 màu hoặc gradient nhẹ), TUYỆT ĐỐI "
        "không thêm mây/hoa/cỏ/vật trang trí phụ nào khác ngoài đúng chủ thể cần đếm — chủ thể "
        "phải to, rõ, cách nhau rõ ràng, dễ đếm bằng mắt như đang xem flashcard dạy đếm, không "
        "chồng lấn/che khuất nhau. Nếu số lượng từ 6 trở lên, XẾP THÀNH NHIỀU HÀNG (tối đa 5 vật "
        "mỗi hàng), TUYỆT ĐỐI không dồn hết vào 1 hàng ngang dài — nhiều hàng ngắn giúp bé đếm "
        "dễ hơn 1 hàng dài. QUAN TRỌNG NHẤT: nếu mô tả nêu số lượng, phải vẽ ĐÚNG CHÍNH XÁC số "
        "lượng đó — đếm kỹ từng vật thể một trước khi vẽ, tuyệt đối không vẽ thừa hoặc thiếu dù "
        "chỉ 1. Chỉ vẽ MỘT nhóm/MỘT chủ thể duy nhất theo đúng mô tả, KHÔNG tự ý ghép thêm nhóm "
        "vật thể khác hay khái niệm khác vào cùng 1 ảnh. TUYỆT ĐỐI không vẽ chữ hoặc số trong "
        "ảnh, không dùng ảnh chụp thật/photorealistic. Just create image, do not ask or explain "
        "anything."));
}

} // namespace
} // namespace quillamo::media
