// Parse, walk and decode an answer carrying a 2 MB picture, against parsing
// the same answer with nlohmann alone.

#include <benchmark/benchmark.h>

#include <random>

#include "ai/answer_walk.hpp"
#include "ai/vertex_exchange.hpp"
#include "base/base64.hpp"
#include "bench_against.hpp"

namespace {

using namespace quillamo;

const std::string& picture_answer()
{
    static const std::string text = [] {
        std::vector<std::uint8_t> picture(2 * 1024 * 1024);
        std::mt19937 random(17);
        for (auto& byte : picture) {
            byte = static_cast<std::uint8_t>(random());
        }
        const nlohmann::json answer = {
            {"candidates",
             {{{"content",
                {{"role", "model"},
                 {"parts",
                  {{{"text", "Đây là bức tranh."}},
                   {{"inlineData",
                     {{"mimeType", "image/png"}, {"data", base64_encode(picture)}}}}}}}},
               {"finishReason", "STOP"}}}},
            {"usageMetadata", {{"promptTokenCount", 120}, {"candidatesTokenCount", 1290}}}};
        return answer.dump();
    }();
    return text;
}

void parse_walk_decode_vs_parse_only(benchmark::State& state)
{
    const std::string& text = picture_answer();
    const auto best = test_support::time_against(
        state,
        [&] {
            auto answer = ai::parse_json_text(text);
            auto data = ai::first_inline_picture(*answer);
            auto bytes = base64_decode(*data);
            benchmark::DoNotOptimize(bytes);
        },
        [&] {
            auto answer = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(answer);
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["ratio"] = best.ours / best.reference;
}
BENCHMARK(parse_walk_decode_vs_parse_only)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
