// libFuzzer target: the reader of copy names, which come from whatever lies
// in the copies folder. Property: a name read is exactly the name its
// sequence and time give, so no two spellings stand for one copy.

#include "fuzz_input.hpp"
#include "learner_data/store_copies.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillamo::learner_data;
    const auto name = quillamo::fuzz::text_of(data, size);
    if (const auto label = read_copy_name(name)) {
        quillamo::fuzz::check(label->sequence >= 0 && label->sequence <= largest_copy_sequence &&
                              label->taken_at_ms >= 0 &&
                              copy_name(label->sequence, label->taken_at_ms) == name);
    }
    return 0;
}
