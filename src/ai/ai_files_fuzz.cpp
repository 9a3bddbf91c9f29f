// libFuzzer target: the AI client's readers of files on disk, each on the
// same text: the model statistics and the service-account key (the stored
// credentials). Properties: statistics read, written and read again are the
// same; a key refusal says what the key is.

#include "ai/model_stats.hpp"
#include "ai/service_account.hpp"
#include "fuzz_input.hpp"

#include <cstddef>
#include <cstdint>

using quillamo::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = quillamo::fuzz::text_of(data, size);
    if (quillamo::fuzz::too_many_openings(text)) {
        return 0;
    }
    if (const auto stats = quillamo::ai::parse_model_stats(text)) {
        check(quillamo::ai::parse_model_stats(quillamo::ai::model_stats_to_json(*stats).dump(2)) ==
              stats);
    }
    const auto key = quillamo::ai::parse_service_account_key(text);
    check(key || key.error().starts_with("Bad service account key: "));
    return 0;
}
