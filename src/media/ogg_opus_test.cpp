/*
 * Checks the encoder from three sides: the frame plan against exact lists, the container by
 * reading pages back with libogg, and the sound by decoding the clip with opusfile. The helpers
 * build PCM from a test tone and take the result apart again into pages or 48 kHz samples. Many
 * expected values rest on a look-ahead of 6.5 ms, which is 312 samples at 48 kHz, so a codec with
 * another look-ahead would change them.
 */
#include "media/ogg_opus.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <fmt/format.h>
#include <ogg/ogg.h>
#include <opusfile.h>

namespace quillamo::media {
namespace {

// Little-endian 16-bit PCM of `samples`.
std::vector<std::uint8_t> pcm_bytes(const std::vector<std::int16_t>& samples)
{
    std::vector<std::uint8_t> out;
    for (const auto sample : samples) {
        // Negative samples keep their two's complement bits: -2 becomes fe ff.
        out.push_back(static_cast<std::uint8_t>(sample & 0xff));
        out.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
    }
    return out;
}

// `count` samples at `rate`: silence before `onset`, a loud 440 Hz tone from there.
std::vector<std::int16_t> tone_from(std::size_t onset, std::size_t count, std::uint32_t rate)
{
    std::vector<std::int16_t> out(count, 0);
    for (std::size_t i = onset; i < count; ++i) {
        // The phase counts from sample 0, not from the onset. The peak of 12000 is about 0.37 of
        // full scale, so the tone's RMS is near 0.26 once decoded to floats.
        out[i] = static_cast<std::int16_t>(
            12000 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / rate));
    }
    return out;
}

// One page as read back. `granule` belongs to the last packet that ends on the page, and `packets`
// holds those completed there.
struct page_info {
    bool bos = false;
    bool eos = false;
    std::int64_t granule = 0;
    std::vector<std::string> packets;
};

// The stream's pages with their packets, read back with libogg.
std::vector<page_info> read_pages(const std::string& file)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes into libogg's buffer at once, so the page loop can stop at the first
    // answer other than 1 without supplying more data.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::copy(file.begin(), file.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state stream;
    bool stream_ready = false;
    std::vector<page_info> pages;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // The serial is random, so the stream can be set up only after the first page has told it.
        if (!stream_ready) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            stream_ready = true;
        }
        ogg_stream_pagein(&stream, &page);
        page_info info{
            ogg_page_bos(&page) != 0, ogg_page_eos(&page) != 0, ogg_page_granulepos(&page), {}};
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            // Copied because the packet points into stream memory that later calls reuse.
            info.packets.emplace_back(reinterpret_cast<const char*>(packet.packet),
                                      static_cast<std::size_t>(packet.bytes));
        }
        pages.push_back(std::move(info));
    }
    // A file without a single page leaves `stream` uninitialized, and clearing it then would free
    // garbage pointers.
    if (stream_ready) {
        ogg_stream_clear(&stream);
    }
    ogg_sync_clear(&sync);
    return pages;
}

struct opus_file_deleter {
    void operator()(OggOpusFile* file) const { op_free(file); }
};
using opus_file = std::unique_ptr<OggOpusFile, opus_file_deleter>;

opus_file open_clip(const std::string& clip)
{
    int error = 0;
    // opusfile reads from the string's memory without copying it, so `clip` has to outlive the
    // returned handle.
    opus_file file(
        op_open_memory(reinterpret_cast<const unsigned char*>(clip.data()), clip.size(), &error));
    EXPECT_EQ(error, 0);
    return file;
}

// The whole clip decoded at 48 kHz.
std::vector<float> decode_48k(const std::string& clip)
{
    auto file = open_clip(clip);
    std::vector<float> out;
    // 5760 samples are 120 ms at 48 kHz, the longest an Opus packet can last, so a decoded packet
    // fits whole.
    std::array<float, 5760> chunk{};
    // Stops at 0, the end, and also at a negative error code, which shows up in the callers as too
    // few samples. With one channel, `got` is also the number of floats.
    for (int got;
         file && (got = op_read_float(file.get(), chunk.data(), chunk.size(), nullptr)) > 0;) {
        out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    }
    return out;
}

// Needs `from` < `to` <= the size of `samples`; an empty range would divide by zero.
double rms(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        sum += samples[i] * samples[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(OggOpus, FramePlanFillsWithTheLargestFramesAndPadsTheRest)
{
    using frames = std::vector<int>;
    // 2400 samples plus the 156 of the look-ahead at 24 kHz.
    EXPECT_EQ(opus_frame_sizes(2556, 24000), (frames{480, 480, 480, 480, 480, 120, 60}));
    EXPECT_EQ(opus_frame_sizes(960 + 480 + 240 + 120, 48000), (frames{960, 480, 240, 120}));
    // At 8000 Hz 2.5 ms is 20 samples: after 160 and 20 a single sample is left, and it takes a
    // padded 20.
    EXPECT_EQ(opus_frame_sizes(160 + 21, 8000), (frames{160, 20, 20}));
    EXPECT_EQ(opus_frame_sizes(1, 16000), (frames{40}));
    EXPECT_EQ(opus_frame_sizes(0, 16000), frames{});
    // Below 400 Hz the smallest frame is held at one sample, so the sizes are 8, 4, 2 and 1, and
    // 13 splits without padding.
    EXPECT_EQ(opus_frame_sizes(13, 0), (frames{8, 4, 1}));
    EXPECT_EQ(opus_frame_sizes(3, 399), (frames{2, 1}));
}

TEST(OggOpus, HeadersStandAloneAndGranulesCountFrom48kHz)
{
    const auto clip = encode_pcm_to_ogg_opus(pcm_bytes(tone_from(0, 2400, 24000)), 24000);
    ASSERT_TRUE(clip.has_value()) << clip.error();
    const auto pages = read_pages(*clip);
    // Two header pages and at least one of audio; the fixed indexes below rely on it.
    ASSERT_GE(pages.size(), 3u);

    ASSERT_EQ(pages[0].packets.size(), 1u);
    EXPECT_TRUE(pages[0].bos);
    EXPECT_EQ(pages[0].granule, 0);
    // The explicit length keeps the zero bytes, where a plain literal would end at the first. 38
    // 01 is 312 and c0 5d 00 00 is 24000, lowest byte first.
    const std::string head("OpusHead\x01\x01\x38\x01\xc0\x5d\x00\x00\x00\x00\x00", 19);
    EXPECT_EQ(pages[0].packets[0], head); // pre-skip 312, 24000 Hz, gain 0, family 0

    ASSERT_EQ(pages[1].packets.size(), 1u);
    EXPECT_EQ(pages[1].granule, 0);
    const std::string& tags = pages[1].packets[0];
    // The least a tag packet can hold: 8 bytes of marker and two 4-byte counts around an empty
    // vendor.
    ASSERT_GE(tags.size(), 16u);
    EXPECT_EQ(tags.substr(0, 8), "OpusTags");
    // Reads just the low byte of the length, enough for a vendor of up to 255 bytes; a longer one
    // would fail the size check below.
    const auto vendor_size = static_cast<std::uint8_t>(tags[8]);
    EXPECT_GT(vendor_size, 0);
    EXPECT_EQ(tags.size(), 8 + 4 + vendor_size + 4u);
    EXPECT_EQ(tags.substr(tags.size() - 4), std::string(4, '\0')); // no comments

    std::size_t audio_packets = 0;
    for (std::size_t i = 2; i < pages.size(); ++i) {
        audio_packets += pages[i].packets.size();
        EXPECT_FALSE(pages[i].bos);
        EXPECT_EQ(pages[i].eos, i + 1 == pages.size());
        for (const auto& packet : pages[i].packets) {
            EXPECT_LE(packet.size(), 4000u);
        }
    }
    // The plan for 2400 + 156 samples: five frames of 480, one of 120 and one of 60.
    EXPECT_EQ(audio_packets, 7u);
    // 2400 samples at 24 kHz are 4800 at 48 kHz, after the pre-skip.
    EXPECT_EQ(pages.back().granule, 312 + 4800);
}

TEST(OggOpus, LongClipsSpreadOverPagesWithRisingGranules)
{
    const auto clip = encode_pcm_to_ogg_opus(pcm_bytes(tone_from(0, 16000 * 20, 16000)), 16000);
    ASSERT_TRUE(clip.has_value()) << clip.error();
    const auto pages = read_pages(*clip);
    ASSERT_GT(pages.size(), 4u);
    std::int64_t granule = 0;
    std::int64_t counted = 0; // 48 kHz samples of the packets completed so far
    // Skips the headers and also the last page, whose granule is trimmed to the clip's end and so
    // falls short of the packets' total length.
    for (std::size_t i = 2; i + 1 < pages.size(); ++i) {
        for (const auto& packet : pages[i].packets) {
            // The duration comes from the packet itself, which makes the count independent of the
            // encoder's own granule sums.
            counted += opus_packet_get_nb_samples(
                reinterpret_cast<const unsigned char*>(packet.data()), packet.size(), 48000);
        }
        EXPECT_GT(pages[i].granule, granule);
        EXPECT_EQ(pages[i].granule, counted);
        granule = pages[i].granule;
    }
    EXPECT_EQ(pages.back().granule, 312 + 20 * 48000);
}

// An input of `bytes` bytes at `rate` and the whole samples it holds: 4801 bytes are 2400 samples.
struct length_case {
    std::uint32_t rate;
    std::size_t bytes;
    std::int64_t samples;
};

class ogg_opus_length_test : public ::testing::TestWithParam<length_case> {};

TEST_P(ogg_opus_length_test, DecodesToExactlyTheSamplesReceived)
{
    const auto [rate, bytes, samples] = GetParam();
    auto pcm = pcm_bytes(tone_from(0, bytes / 2, rate));
    if (bytes % 2 == 1) {
        pcm.push_back(0x7f); // an odd last byte is no sample
    }
    const auto clip = encode_pcm_to_ogg_opus(pcm, rate);
    ASSERT_TRUE(clip.has_value()) << clip.error();
    auto file = open_clip(*clip);
    ASSERT_TRUE(file);
    const OpusHead* head = op_head(file.get(), -1);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->version, 1);
    EXPECT_EQ(head->channel_count, 1);
    EXPECT_EQ(head->pre_skip, 312u);
    EXPECT_EQ(head->input_sample_rate, rate);
    EXPECT_EQ(head->output_gain, 0);
    EXPECT_EQ(head->mapping_family, 0);
    EXPECT_EQ(op_tags(file.get(), -1)->comments, 0);
    // opusfile derives this total from the last granule less the pre-skip, while the next check
    // counts what really decodes. 801 samples at 8000 Hz must give 4806 in both.
    EXPECT_EQ(op_pcm_total(file.get(), -1), samples * 48000 / rate);
    EXPECT_EQ(static_cast<std::int64_t>(decode_48k(*clip).size()), samples * 48000 / rate);
}

// Covers each accepted rate, an odd byte count, and inputs of 0 and 1 byte, which hold no sample
// yet must still give a file that opens.
INSTANTIATE_TEST_SUITE_P(
    RatesAndSizes, ogg_opus_length_test,
    ::testing::Values(length_case{24000, 4800, 2400}, length_case{24000, 4801, 2400},
                      length_case{8000, 1602, 801}, length_case{12000, 2400, 1200},
                      length_case{16000, 334, 167}, length_case{48000, 96000, 48000},
                      length_case{24000, 0, 0}, length_case{24000, 1, 0}));

TEST(OggOpus, SpeechStartsAndEndsOnTime)
{
    // Silence, then a tone from sample 1200 (100 ms at 12 kHz) to the end: the
    // decoded tone starts at the same moment and lasts to the last sample.
    const auto clip = encode_pcm_to_ogg_opus(pcm_bytes(tone_from(1200, 2400, 12000)), 12000);
    ASSERT_TRUE(clip.has_value()) << clip.error();
    const auto decoded = decode_48k(*clip);
    ASSERT_EQ(decoded.size(), 9600u);
    // Measured 10 ms (480 samples) inside both ends of the tone, so the reference level holds no
    // edge effects.
    const double loud = rms(decoded, 4800 + 480, 9600 - 480);
    EXPECT_GT(loud, 0.1);
    // Stops 5 ms before the onset, since a lossy codec may smear a little sound ahead of it.
    EXPECT_LT(rms(decoded, 0, 4800 - 240), loud / 20);        // nothing before the onset
    EXPECT_GT(rms(decoded, 4800 + 24, 4800 + 264), loud / 2); // the onset itself
    EXPECT_GT(rms(decoded, 9600 - 240, 9600), loud / 2);      // the last 5 ms
}

TEST(OggOpus, RefusesRatesOpusDoesNotTake)
{
    // 0 must be refused before the encoder divides by the rate; 11025, 22050 and 44100 do not
    // divide 48000, and 96000 lies above it.
    for (const std::uint32_t rate : {0u, 11025u, 22050u, 44100u, 96000u}) {
        const auto clip = encode_pcm_to_ogg_opus(pcm_bytes({1, 2, 3}), rate);
        ASSERT_FALSE(clip.has_value());
        EXPECT_EQ(clip.error(), fmt::format("Sample rate {}Hz không được Opus hỗ trợ "
                                            "(chỉ 8000/12000/16000/24000/48000Hz)",
                                            rate));
    }
}

} // namespace
} // namespace quillamo::media
