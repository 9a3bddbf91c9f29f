// libFuzzer target: the readers of what lies in the copies folder, copy
// names and the series record. Properties: a name read is exactly the name
// its sequence and time give, so no two spellings stand for one copy; a
// record read names a copy at its sequence and is read back from the text
// written for it.

#include "fuzz_input.hpp"
#include "learner_data/copy_series.hpp"
#include "learner_data/store_copies.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillamo::learner_data;
    const auto text = quillamo::fuzz::text_of(data, size);
    if (const auto label = read_copy_name(text)) {
        quillamo::fuzz::check(label->sequence >= 0 && label->sequence <= largest_copy_sequence &&
                              label->taken_at_ms >= 0 &&
                              copy_name(label->sequence, label->taken_at_ms) == text);
    }
    if (quillamo::fuzz::too_many_openings(text)) {
        return 0;
    }
    if (const auto record = read_series_text(text)) {
        const auto label = read_copy_name(record->copy);
        quillamo::fuzz::check(label && label->sequence == record->sequence &&
                              record->sequence >= 1 &&
                              read_series_text(series_text(*record)) == record);
    }
    return 0;
}
