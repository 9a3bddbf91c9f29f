/*
 * Checks the clock-time reader and printer, each against a table, and then one through the other.
 * An empty expected value means that the input must be refused. The largest 64-bit number of
 * seconds stands in both tables, so reader and printer are held to the same limit.
 */
#include "lessons/clock_time.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace quillamo::lessons {
namespace {

struct clock_case {
    const char* input;
    std::optional<std::int64_t> expected;
};

TEST(ParseHms, Table)
{
    // 2562047788015215 hours are 9223372036854774000 seconds and 30:07 adds 1807, which lands
    // exactly on the 64-bit maximum. White space may surround a part but not split its digits,
    // hence the refusal of "1:0 5:00".
    const clock_case cases[] = {
        {"0:00:00", 0},
        {"1:05:09", 3909},
        {" 1:5:09 ", 3909},
        {"\u00a01 : 5 : 09\u3000", 3909},
        {"+1:00:00", 3600},
        {"25:00:00", 90000},
        {"100:59:59", 363599},
        {"0:00:59", 59},
        {"-0:00:00", 0}, // minus zero is not negative
        {"1:+05:-0", 3900},
        {"1:60:00", std::nullopt},
        {"1:00:60", std::nullopt},
        {"-1:00:00", std::nullopt},
        {"1:-1:00", std::nullopt},
        {"1:00", std::nullopt},
        {"1:00:00:00", std::nullopt},
        {"1::00", std::nullopt},
        {"1:00:", std::nullopt},
        {":00:00", std::nullopt},
        {"", std::nullopt},
        {"a:00:00", std::nullopt},
        {"1.5:00:00", std::nullopt},
        {"1:0 5:00", std::nullopt},
        {"1h:00:00", std::nullopt},
        {"2562047788015215:30:07", 9223372036854775807},
        {"2562047788015215:30:08", std::nullopt}, // total beyond 64 bits
        {"9223372036854775807:00:00", std::nullopt},
        {"99999999999999999999:00:00", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_hms(c.input), c.expected) << "'" << c.input << "'";
    }
}

struct format_case {
    std::int64_t seconds;
    std::optional<std::string> expected;
};

TEST(FormatHms, Table)
{
    const format_case cases[] = {
        {3909, "1:05:09"},
        {90000, "25:00:00"},
        {59, "0:00:59"},
        {3600, "1:00:00"},
        {0, "0:00:00"},
        {363599, "100:59:59"},
        {std::numeric_limits<std::int64_t>::max(), "2562047788015215:30:07"},
        {-1, std::nullopt},
        {std::numeric_limits<std::int64_t>::min(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_hms(c.seconds), c.expected) << c.seconds;
    }
}

TEST(ClockTime, RoundTrip)
{
    // The values sit on both sides of a carry: 59 and 60, 3599 and 3600. 86400 must print as 24
    // hours, since there is no day part.
    for (const std::int64_t s : {0, 1, 59, 60, 3599, 3600, 3661, 86399, 86400, 1000000}) {
        const auto text = format_hms(s);
        // Stops the test here, because the next line reads the text.
        ASSERT_TRUE(text);
        EXPECT_EQ(parse_hms(*text), s) << *text;
    }
}

} // namespace
} // namespace quillamo::lessons
