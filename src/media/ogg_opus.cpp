/*
 * Encodes mono PCM into a complete Ogg Opus file held in memory. The encoder function plans frames
 * over the samples plus the codec's look-ahead, emits the two header pages, then passes each
 * encoded frame to `ogg_writer`, which gathers finished pages in a string. Two units run side by
 * side: frame sizes and input offsets count samples at the input rate, while pre-skip and granules
 * count at 48 kHz. Headers go in before audio, and the writer's bytes are taken after the last
 * packet.
 */
#include "media/ogg_opus.hpp"

#include <algorithm>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <ogg/ogg.h>
#include <opus/opus.h>

namespace quillamo::media {

namespace {

// Bits per second: a 20 ms frame averages about 24000 * 0.02 / 8 = 60 bytes, far below the packet
// buffer.
constexpr std::int32_t bit_rate = 24000;
constexpr int max_packet_bytes = 4000;
constexpr std::string_view codec_refused = "Encoding error";
constexpr std::string_view writer_failed = "Failed to write in OGG";

std::unexpected<std::string> encode_failure(std::string_view why)
{
    return std::unexpected(fmt::format("Encode Opus thất bại: {}", why));
}

struct encoder_deleter {
    void operator()(OpusEncoder* encoder) const { opus_encoder_destroy(encoder); }
};
using encoder_ptr = std::unique_ptr<OpusEncoder, encoder_deleter>;

// One logical Ogg stream gathering its pages into `bytes`.
class ogg_writer {
public:
    // `m_stream` is declared before `m_ready`, so it is zeroed before `ogg_stream_init` fills it;
    // the other order would wipe the initialized state.
    explicit ogg_writer(int serial) : m_ready(ogg_stream_init(&m_stream, serial) == 0) {}
    // The stream state owns heap buffers that the destructor frees, so a copy would free them
    // twice.
    ogg_writer(const ogg_writer&) = delete;
    ogg_writer& operator=(const ogg_writer&) = delete;
    ~ogg_writer()
    {
        if (m_ready) {
            ogg_stream_clear(&m_stream);
        }
    }

    bool ready() const { return m_ready; }

    // Adds one packet; `flush` closes the page after it (headers stand alone).
    bool add(std::span<const unsigned char> data, std::int64_t granule, bool first, bool last,
             bool flush)
    {
        ogg_packet packet{};
        // libogg's field is not const, but `ogg_stream_packetin` only copies the bytes, which also
        // lets the caller reuse its buffer for the next packet.
        packet.packet = const_cast<unsigned char*>(data.data());
        packet.bytes = static_cast<long>(data.size());
        packet.b_o_s = first ? 1 : 0;
        packet.e_o_s = last ? 1 : 0;
        packet.granulepos = granule;
        packet.packetno = m_packet_number++;
        if (ogg_stream_packetin(&m_stream, &packet) != 0) {
            return false;
        }
        ogg_page page;
        // A flush closes a page however little it holds, while `ogg_stream_pageout` normally waits
        // until enough has gathered, so that audio packets share pages.
        const auto next = flush || last ? ogg_stream_flush : ogg_stream_pageout;
        // One packet can complete several pages. Each page points into the stream's own memory, so
        // it is copied out before the next call.
        while (next(&m_stream, &page) != 0) {
            append(page.header, page.header_len);
            append(page.body, page.body_len);
        }
        return true;
    }

    // Empties the writer by moving the string out, so it is called once, after the last packet.
    std::string take() { return std::move(m_bytes); }

private:
    void append(const unsigned char* data, long size)
    {
        m_bytes.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    }

    ogg_stream_state m_stream{};
    bool m_ready;
    std::int64_t m_packet_number = 0;
    std::string m_bytes;
};

// Lowest byte first whatever the host's order: a 16-bit 312 (0x0138) becomes 38 01.
template <class T> void put_le(std::vector<unsigned char>& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> (8 * i)));
    }
}

void put_text(std::vector<unsigned char>& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// The fixed 19-byte header: 8 for the marker, 1 + 1 + 2 + 4 + 2 + 1 for the fields. The rate only
// records what the source had; Opus granules run at 48 kHz regardless.
std::vector<unsigned char> opus_head(std::uint16_t pre_skip, std::uint32_t sample_rate)
{
    std::vector<unsigned char> head;
    put_text(head, "OpusHead");
    head.push_back(1); // version
    head.push_back(1); // channels
    put_le(head, pre_skip);
    put_le(head, sample_rate);
    put_le(head, std::int16_t{0}); // output gain
    head.push_back(0);             // mapping family: mono or stereo, no table
    return head;
}

// The vendor text carries its length in front as 32 bits, and the comment count follows it even
// when it is zero.
std::vector<unsigned char> opus_tags()
{
    const std::string_view vendor = opus_get_version_string();
    std::vector<unsigned char> tags;
    put_text(tags, "OpusTags");
    put_le(tags, static_cast<std::uint32_t>(vendor.size()));
    put_text(tags, vendor);
    put_le(tags, std::uint32_t{0}); // no comments
    return tags;
}

// A serial is just a bit pattern, so a value that turns negative as int is as good as any other.
int random_serial()
{
    std::random_device source;
    return static_cast<int>(source());
}

} // namespace

std::vector<int> opus_frame_sizes(std::size_t count, std::uint32_t rate)
{
    // 2.5 ms, and at least one sample: below 400 Hz a frame of none would never end.
    const int quarter = std::max(1, static_cast<int>(rate / 400));
    const std::array<int, 4> sizes{8 * quarter, 4 * quarter, 2 * quarter, quarter};
    std::vector<int> frames;
    // Full 20 ms frames, plus at most one each of the three smaller sizes and one padded frame:
    // hence the 4.
    frames.reserve(count / sizes[0] + 4);
    std::size_t left = count;
    // Each size is half the one before, so after the 20 ms frames a smaller size fits at most
    // once. At 24000 Hz, 2556 samples give five frames of 480, then 120, and the last 36 go into a
    // padded 60.
    for (const int size : sizes) {
        for (; left >= static_cast<std::size_t>(size); left -= size) {
            frames.push_back(size);
        }
    }
    if (left > 0) {
        frames.push_back(quarter);
    }
    return frames;
}

std::expected<std::string, std::string> encode_pcm_to_ogg_opus(std::span<const std::uint8_t> pcm,
                                                               std::uint32_t sample_rate)
{
    // Comes first because a later step divides 48000 by the rate, which must be neither zero nor a
    // rate that leaves a remainder.
    if (std::ranges::find(opus_sample_rates, sample_rate) == opus_sample_rates.end()) {
        return std::unexpected(fmt::format(
            "Sample rate {}Hz không được Opus hỗ trợ (chỉ 8000/12000/16000/24000/48000Hz)",
            sample_rate));
    }
    int status = OPUS_OK;
    encoder_ptr encoder(opus_encoder_create(static_cast<opus_int32>(sample_rate), 1,
                                            OPUS_APPLICATION_AUDIO, &status));
    opus_int32 look_ahead = 0;
    // The order matters: the controls run only once creation has succeeded, and a negative
    // look-ahead would wrap in the conversion to size_t below.
    if (status != OPUS_OK || !encoder ||
        opus_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(bit_rate)) != OPUS_OK ||
        opus_encoder_ctl(encoder.get(), OPUS_GET_LOOKAHEAD(&look_ahead)) != OPUS_OK ||
        look_ahead < 0) {
        return encode_failure(codec_refused);
    }

    // The samples, then the look-ahead as silence so that the end of the
    // speech leaves the encoder; the frame plan pads the last frame.
    const std::size_t samples = pcm.size() / 2;
    const auto frames =
        opus_frame_sizes(samples + static_cast<std::size_t>(look_ahead), sample_rate);
    std::size_t input_size = 0;
    for (const int frame : frames) {
        input_size += static_cast<std::size_t>(frame);
    }
    // The zeros are the look-ahead's silence and the last frame's padding; only the first
    // `samples` entries are overwritten.
    std::vector<opus_int16> input(input_size, 0);
    for (std::size_t i = 0; i < samples; ++i) {
        // The low byte comes first; the pair ff ff joins to 65535, which the conversion turns into
        // -1.
        input[i] = static_cast<opus_int16>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
    }

    // Whole for each accepted rate: 6 at 8000 Hz, 2 at 24000 Hz, 1 at 48000 Hz.
    const std::int64_t to_48k = 48000 / sample_rate;
    const auto pre_skip = static_cast<std::uint16_t>(look_ahead * to_48k);
    ogg_writer writer(random_serial());
    const auto head = opus_head(pre_skip, sample_rate);
    const auto tags = opus_tags();
    if (!writer.ready() || !writer.add(head, 0, true, false, true) ||
        !writer.add(tags, 0, false, false, true)) {
        return encode_failure(writer_failed);
    }

    // Granules count 48 kHz samples from the start of the stream; the last
    // one ends the decoded clip right after the samples received.
    const std::int64_t end_granule = pre_skip + static_cast<std::int64_t>(samples) * to_48k;
    std::array<unsigned char, max_packet_bytes> packet{};
    std::int64_t granule = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const int size = opus_encode(encoder.get(), input.data() + at, frames[i], packet.data(),
                                     max_packet_bytes);
        if (size < 0) {
            return encode_failure(codec_refused);
        }
        at += static_cast<std::size_t>(frames[i]);
        granule += frames[i] * to_48k;
        // The look-ahead alone needs frames, so an empty clip still has a last packet to carry the
        // end flag, with a granule equal to the pre-skip.
        const bool last = i + 1 == frames.size();
        if (!writer.add(std::span(packet.data(), static_cast<std::size_t>(size)),
                        last ? end_granule : granule, false, last, false)) {
            return encode_failure(writer_failed);
        }
    }
    return writer.take();
}

} // namespace quillamo::media
