// libFuzzer target: the clock-time reader. Property: a duration read and
// printed reads back as the same number of seconds.

#include "fuzz_input.hpp"
#include "lessons/clock_time.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillamo::lessons;
    const auto seconds = parse_hms(quillamo::fuzz::text_of(data, size));
    if (seconds) {
        const auto printed = format_hms(*seconds);
        quillamo::fuzz::check(*seconds >= 0 && printed && parse_hms(*printed) == seconds);
    }
    return 0;
}
