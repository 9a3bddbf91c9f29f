// Argument reading of make_command: types, acceptance rules,
// messages and reading order.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/command.hpp"

namespace quillamo::bridge {
namespace {

using json = nlohmann::json;

// Makes a one-parameter command that answers with the value it read, so a test can see the result
// of decoding. The param keeps only a view of key, so callers pass literals.
template <class T> command_entry echo(const char* key)
{
    return make_command(
        "cmd", command_mode::sync, command_access::authoring, answers{"unknown"},
        [](T value) -> command_result {
            if constexpr (detail::is_optional<T>::value) {
                if (!value) {
                    // Tells an empty optional apart from a JSON null in the answer.
                    return nlohmann::ordered_json("absent");
                }
                return nlohmann::ordered_json(*value);
            } else {
                return nlohmann::ordered_json(value);
            }
        },
        param<T>{key});
}

// Goes through the entry's run function, as a real call does, so lookup, decoding and error
// wrapping are tested together.
template <class T> command_result run(const char* key, const std::string& payload_text)
{
    return echo<T>(key).run(payload{json::parse(payload_text)});
}

// Spells the wrapper out by hand instead of calling detail::invalid_args, so a change to that
// wording fails the tests. The command name matches the one echo uses.
std::string invalid(const std::string& key, const std::string& reason)
{
    return "invalid args `" + key + "` for command `cmd`: " + reason;
}

TEST(CommandArgs, U32AcceptsItsRangeOnly)
{
    // value() throws when the call was refused, so a wrong refusal fails the test instead of
    // passing unnoticed.
    EXPECT_EQ(run<std::uint32_t>("stepIndex", R"({"stepIndex":0})").value(), 0);
    EXPECT_EQ(run<std::uint32_t>("stepIndex", R"({"stepIndex":4294967295})").value(), 4294967295u);
    // Covers both reasons: the first two rows are integers out of range, the others are of the
    // wrong type. A number written with a fraction or an exponent is parsed as floating point, so
    // 2.0 and 1e2 are refused although their values are whole.
    const std::pair<const char*, const char*> refused[] = {
        {"-1", "invalid value: integer `-1`, expected u32"},
        {"4294967296", "invalid value: integer `4294967296`, expected u32"},
        {"1.5", "invalid type: floating point `1.5`, expected u32"},
        {"2.0", "invalid type: floating point `2.0`, expected u32"},
        {"1e2", "invalid type: floating point `100.0`, expected u32"},
        {"\"3\"", "invalid type: string \"3\", expected u32"},
        {"true", "invalid type: boolean `true`, expected u32"},
        {"null", "invalid type: null, expected u32"},
        {"[1]", "invalid type: sequence, expected u32"},
        {"{}", "invalid type: map, expected u32"},
    };
    for (const auto& [text, reason] : refused) {
        const auto result =
            run<std::uint32_t>("stepIndex", std::string(R"({"stepIndex":)") + text + "}");
        // Stops the test here on a wrong acceptance, because error() may not be read from a result
        // that holds a value.
        ASSERT_FALSE(result.has_value()) << text;
        EXPECT_EQ(result.error(), invalid("stepIndex", reason)) << text;
    }
}

// Tries the values on each side of the limit: 255 fits and 256 does not.
TEST(CommandArgs, U8AcceptsTo255)
{
    EXPECT_EQ(run<std::uint8_t>("grade", R"({"grade":255})").value(), 255);
    EXPECT_EQ(run<std::uint8_t>("grade", R"({"grade":256})").error(),
              invalid("grade", "invalid value: integer `256`, expected u8"));
}

TEST(CommandArgs, I64AndU64Ranges)
{
    // The lowest value is parsed as signed and the highest as unsigned, so these two lines take
    // different branches of read_integer.
    EXPECT_EQ(run<std::int64_t>("n", R"({"n":-9223372036854775808})").value(),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(run<std::int64_t>("n", R"({"n":9223372036854775807})").value(),
              std::numeric_limits<std::int64_t>::max());
    // One past the int64 maximum still parses as an unsigned integer, so it reaches the range
    // check and is reported as an invalid value, not an invalid type.
    EXPECT_EQ(run<std::int64_t>("n", R"({"n":9223372036854775808})").error(),
              invalid("n", "invalid value: integer `9223372036854775808`, expected i64"));
    EXPECT_EQ(run<std::int64_t>("partA", R"({"partA":"12"})").error(),
              invalid("partA", "invalid type: string \"12\", expected i64"));
    // The largest uint64 does not fit in a signed integer, so it passes only if the unsigned
    // branch handles it.
    EXPECT_EQ(run<std::optional<std::uint64_t>>("n", R"({"n":18446744073709551615})").value(),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(run<std::optional<std::uint64_t>>("n", R"({"n":-1})").has_value());
}

TEST(CommandArgs, StringsAndLists)
{
    EXPECT_EQ(run<std::string>("s", R"({"s":""})").value(), "");
    // A plain string refuses null, while an empty string is an ordinary value.
    EXPECT_EQ(run<std::string>("s", R"({"s":null})").error(),
              invalid("s", "invalid type: null, expected a string"));
    EXPECT_EQ(run<std::string>("s", R"({"s":5})").error(),
              invalid("s", "invalid type: integer `5`, expected a string"));
    EXPECT_EQ(run<std::vector<std::string>>("l", R"({"l":["a","b"]})").value(),
              json::parse(R"(["a","b"])"));
    // The reason is about the item, so it says "expected a string". When the value itself is not a
    // list, as below, it says "expected a sequence".
    EXPECT_EQ(run<std::vector<std::string>>("l", R"({"l":["a",1]})").error(),
              invalid("l", "invalid type: integer `1`, expected a string"));
    EXPECT_EQ(run<std::vector<std::string>>("l", R"({"l":"a"})").error(),
              invalid("l", "invalid type: string \"a\", expected a sequence"));
    EXPECT_EQ(run<std::vector<std::string>>("l", R"({"l":null})").error(),
              invalid("l", "invalid type: null, expected a sequence"));
}

TEST(CommandArgs, MissingRequiredKey)
{
    // The command and key appear twice in the full message, once from the wrapper and once from
    // the reason.
    EXPECT_EQ(run<std::string>("lessonId", R"({})").error(),
              invalid("lessonId", "command cmd missing required key lessonId"));
    // Keys compare exactly.
    EXPECT_EQ(run<std::string>("lessonId", R"({"lessonid":"x","LessonId":"y"})").error(),
              invalid("lessonId", "command cmd missing required key lessonId"));
    // A payload that is not an object has no members.
    EXPECT_EQ(run<std::string>("lessonId", R"([1,2])").error(),
              invalid("lessonId", "command cmd missing required key lessonId"));
}

// Being optional excuses only null and absence. A value that is present must still decode, so -2
// and [1] fail with the same reasons as for a required parameter.
TEST(CommandArgs, OptionalNullEqualsAbsent)
{
    EXPECT_EQ(run<std::optional<std::uint32_t>>("pairIndex", R"({"pairIndex":null})").value(),
              "absent");
    EXPECT_EQ(run<std::optional<std::uint32_t>>("pairIndex", R"({})").value(), "absent");
    EXPECT_EQ(run<std::optional<std::uint32_t>>("pairIndex", R"({"pairIndex":2})").value(), 2);
    EXPECT_EQ(run<std::optional<std::uint32_t>>("pairIndex", R"({"pairIndex":-2})").error(),
              invalid("pairIndex", "invalid value: integer `-2`, expected u32"));
    EXPECT_EQ(run<std::optional<std::string>>("s", R"({"s":null})").value(), "absent");
    EXPECT_EQ(run<std::optional<std::vector<std::string>>>("m", R"({"m":null})").value(), "absent");
    // The list itself is accepted and its first item is refused, which shows that the inner type's
    // reader is used.
    EXPECT_EQ(run<std::optional<std::vector<std::string>>>("m", R"({"m":[1]})").error(),
              invalid("m", "invalid type: integer `1`, expected a string"));
}

TEST(CommandArgs, JsonValueAcceptsNullButNotAbsence)
{
    // The null reaches the handler as a value. For the optional types above it would have become
    // an empty optional.
    EXPECT_EQ(run<json>("config", R"({"config":null})").value(), nullptr);
    // nlohmann::json sorts object keys, so the order in which the page wrote b and a is gone
    // before the handler sees the document.
    EXPECT_EQ(run<json>("config", R"({"config":{"b":1,"a":[2]}})").value(),
              json::parse(R"({"a":[2],"b":1})"));
    EXPECT_EQ(run<json>("config", R"({})").error(),
              invalid("config", "command cmd missing required key config"));
}

// Even an optional parameter fails here: a bytes payload is an error in lookup and does not count
// as a missing key.
TEST(CommandArgs, BytesPayloadFailsEachArgument)
{
    const auto entry = echo<std::optional<std::string>>("path");
    const auto result = entry.run(payload{std::vector<std::uint8_t>{1, 2, 3}});
    EXPECT_EQ(result.error(),
              invalid("path", "command cmd expected a value for key path but the IPC call used "
                              "a bytes payload"));
}

// Without parameters nothing is looked up, so a number, an object with unknown keys and raw bytes
// are all accepted.
TEST(CommandArgs, NoArgumentCommandIgnoresAnyPayload)
{
    // Captured by reference, which lets the handler count its calls although it is stored and
    // called as const.
    int calls = 0;
    const auto entry = make_command("none", command_mode::sync, command_access::authoring,
                                    answers{"unknown"}, [&calls]() -> command_result {
                                        ++calls;
                                        return nlohmann::ordered_json(true);
                                    });
    EXPECT_TRUE(entry.run(payload{json::parse("17")}).has_value());
    EXPECT_TRUE(entry.run(payload{json::parse(R"({"x":1})")}).has_value());
    EXPECT_TRUE(entry.run(payload{std::vector<std::uint8_t>{}}).has_value());
    EXPECT_EQ(calls, 3);
}

// Reading order shows in which key the message names, so changing the order of the param arguments
// changes the error the page gets.
TEST(CommandArgs, ReadsInOrderAndStopsAtFirstFailure)
{
    int calls = 0;
    const auto entry = make_command(
        "check_asset", command_mode::sync, command_access::authoring, answers{"unknown"},
        [&calls](std::string, std::uint32_t, std::uint32_t) -> command_result {
            ++calls;
            return nullptr;
        },
        param<std::string>{"lessonId"}, param<std::uint32_t>{"stepIndex"},
        param<std::uint32_t>{"itemIndex"});
    // Both the second and the third are bad: the second is named.
    auto result = entry.run(payload{json::parse(R"({"lessonId":"a","stepIndex":-1})")});
    // itemIndex is missing altogether, yet only stepIndex is reported because reading stopped
    // there.
    EXPECT_EQ(result.error(), "invalid args `stepIndex` for command `check_asset`: invalid "
                              "value: integer `-1`, expected u32");
    // The first is bad and the rest missing: the first is named.
    result = entry.run(payload{json::parse(R"({"lessonId":7})")});
    EXPECT_EQ(result.error(), "invalid args `lessonId` for command `check_asset`: invalid type: "
                              "integer `7`, expected a string");
    // A failed read must keep the handler from running at all, even when earlier arguments were
    // good.
    EXPECT_EQ(calls, 0);
    // Only declared keys are looked up, so the additional member causes no error.
    EXPECT_TRUE(entry
                    .run(payload{json::parse(R"({"lessonId":"a","stepIndex":1,"itemIndex":2,
                                                  "extra":"ignored"})")})
                    .has_value());
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace quillamo::bridge
