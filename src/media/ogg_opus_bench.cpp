// Encoding a 60 s narration clip at 24 kHz into Ogg Opus, against libopus
// encoding the same frames alone (no byte conversion, no Ogg pages).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include <opus/opus.h>

#include "bench_against.hpp"
#include "media/ogg_opus.hpp"

namespace {

using namespace quillamo;

constexpr std::uint32_t rate = 24000;

// Speech-like samples: a voiced source of drifting pitch through two moving
// formants, in syllables of about 200 ms with short noisy onsets and pauses.
const std::vector<std::int16_t>& speech()
{
    // Built on the first call and shared afterwards, so generating the clip stays out of the timed
    // work.
    static const std::vector<std::int16_t> samples = [] {
        std::vector<std::int16_t> out(60 * rate);
        // The fixed seed gives the same noise, and so the same clip, on each run.
        std::mt19937 random(110);
        std::uniform_real_distribution<double> noise(-1, 1);
        double phase = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // Position inside the current 0.23 s syllable, from 0 up to 1. The envelope is a half
            // sine over the first 0.8, about 184 ms, and silence for the remaining 46 ms.
            const double syllable = std::fmod(t, 0.23) / 0.23;
            const double envelope =
                syllable < 0.8 ? std::sin(std::numbers::pi * syllable / 0.8) : 0;
            const double pitch = 140 + 40 * std::sin(2 * std::numbers::pi * 0.7 * t);
            // Summing cycles step by step keeps the wave continuous while the pitch drifts between
            // 100 and 180 Hz; multiplying the current pitch by `t` would not.
            phase += pitch / rate;
            double voiced = 0;
            for (int h = 1; h <= 30; ++h) {
                const double f = h * pitch;
                const double f1 = 500 + 250 * std::sin(2 * std::numbers::pi * 1.3 * t);
                const double f2 = 1500 + 600 * std::sin(2 * std::numbers::pi * 0.9 * t);
                // Each term peaks where a harmonic meets its formant and falls to half its height
                // 120 Hz or 180 Hz away.
                const double gain =
                    1 / (1 + std::pow((f - f1) / 120, 2)) + 0.5 / (1 + std::pow((f - f2) / 180, 2));
                voiced += gain * std::sin(2 * std::numbers::pi * h * phase) / h;
            }
            // Noise sounds only in the first 12 percent of a syllable, about 28 ms.
            const double fricative = syllable < 0.12 ? 0.3 * noise(random) : 0;
            out[i] = static_cast<std::int16_t>(9000 * envelope * (voiced + fricative));
        }
        return out;
    }();
    return samples;
}

void ogg_opus_clip_vs_libopus_frames_alone(benchmark::State& state)
{
    std::vector<std::uint8_t> pcm;
    for (const auto sample : speech()) {
        pcm.push_back(static_cast<std::uint8_t>(sample & 0xff));
        pcm.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
    }
    // The encoder's input as the clip encoder builds it: samples, look-ahead, padding.
    std::vector<opus_int16> input = speech();
    // 156 is the look-ahead in samples at 24 kHz. It must equal what the encoder reports, or the
    // two sides would encode different frame plans.
    const auto frames = media::opus_frame_sizes(input.size() + 156, rate);
    std::size_t total = 0;
    for (const int frame : frames) {
        total += static_cast<std::size_t>(frame);
    }
    // The added zeros are the look-ahead and padding; without them the last frames would read past
    // the end of the vector.
    input.resize(total, 0);
    std::vector<unsigned char> packet(4000);
    const auto best = test_support::time_against(
        state,
        [&] {
            auto clip = media::encode_pcm_to_ogg_opus(pcm, rate);
            benchmark::DoNotOptimize(clip);
        },
        [&] {
            // The encoder is created and destroyed inside the callback because the clip encoder
            // also makes a new one on each call.
            int error = 0;
            OpusEncoder* encoder = opus_encoder_create(rate, 1, OPUS_APPLICATION_AUDIO, &error);
            opus_encoder_ctl(encoder, OPUS_SET_BITRATE(24000));
            std::size_t at = 0;
            for (const int frame : frames) {
                benchmark::DoNotOptimize(
                    opus_encode(encoder, input.data() + at, frame, packet.data(), 4000));
                at += static_cast<std::size_t>(frame);
            }
            opus_encoder_destroy(encoder);
        });
    state.counters["ratio"] = best.ours / best.reference;
}
BENCHMARK(ogg_opus_clip_vs_libopus_frames_alone)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

} // namespace

BENCHMARK_MAIN();
