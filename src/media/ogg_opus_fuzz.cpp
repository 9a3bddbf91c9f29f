// libFuzzer target: the Ogg Opus encoder on any length of input at any rate.
// The input's first byte picks the rate (one of the encoder's, or the next
// four bytes as any rate), the next four bytes the sample count (up to three
// seconds), and the rest, repeated, the samples; an odd count adds a stray
// byte. Properties: the frames cover the samples with less than one 2.5 ms
// frame of padding; a rate the encoder takes always encodes to an Ogg stream,
// any other is refused.

#include "fuzz_input.hpp"
#include "media/ogg_opus.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

using quillamo::fuzz::check;

namespace {

std::uint32_t le32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillamo::media;
    if (size < 9) {
        return 0;
    }
    const bool known_rate = data[0] < 0xf0;
    const std::uint32_t rate =
        known_rate ? opus_sample_rates[data[0] % opus_sample_rates.size()] : le32(data + 1);
    const std::size_t count = le32(data + 5) % (3 * std::size_t{48000} + 1);
    const std::span<const std::uint8_t> source(data + 9, size - 9);

    const auto frames = opus_frame_sizes(count, rate);
    const std::size_t covered = std::accumulate(frames.begin(), frames.end(), std::size_t{0});
    check(covered >= count && covered - count < std::max<std::size_t>(rate / 400, 1));

    std::vector<std::uint8_t> pcm(2 * count + (count % 2));
    for (std::size_t i = 0; i < pcm.size() && !source.empty(); ++i) {
        pcm[i] = source[i % source.size()];
    }
    const auto encoded = encode_pcm_to_ogg_opus(pcm, rate);
    const bool taken = std::ranges::find(opus_sample_rates, rate) != opus_sample_rates.end();
    check(encoded.has_value() == taken);
    check(!encoded || encoded->starts_with("OggS"));
    return 0;
}
