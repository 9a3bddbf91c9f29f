#pragma once

// Narration clips: mono 16-bit PCM as one Ogg Opus stream.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace quillamo::media {

// The rates the encoder takes as they are (no resampling).
inline constexpr std::array<std::uint32_t, 5> opus_sample_rates{8000, 12000, 16000, 24000, 48000};

// The frames, in samples, that cover `count` input samples at `rate`: 20 ms
// frames, then the largest of 10, 5 and 2.5 ms that the rest still fills; a
// last rest shorter than 2.5 ms takes one more 2.5 ms frame, padded with silence.
// A 2.5 ms frame has at least one sample, whatever the rate.
std::vector<int> opus_frame_sizes(std::size_t count, std::uint32_t rate);

// The bytes of a whole Ogg Opus file for `pcm` (signed 16-bit little-endian
// samples of one channel; an odd last byte is dropped) at `sample_rate`.
// The file decodes to exactly the samples given: the encoder's look-ahead is
// fed as trailing silence, removed at the start by the pre-skip, and the last
// page's granule trims the padding at the end.
// Fails with "Sample rate {}Hz không được Opus hỗ trợ (...)" or
// "Encode Opus thất bại: {}" ("Encoding error" from the codec, "Failed to
// write in OGG" from the stream writer).
std::expected<std::string, std::string> encode_pcm_to_ogg_opus(std::span<const std::uint8_t> pcm,
                                                               std::uint32_t sample_rate);

} // namespace quillamo::media
