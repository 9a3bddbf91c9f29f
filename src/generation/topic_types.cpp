/*
 * Turns the JSON text of the topic types into a topic_types_table and refuses anything it does not
 * fully understand. Control runs down from read_topic_types through read_table to read_row, and
 * each level hands its helpers the place it has reached, such as "/grades/4/rows/0". A helper that
 * meets bad input throws table_fault with that place in front of the message; read_topic_types
 * catches it and answers the text as an error value. Shared lists are read before the grades,
 * because rows look them up by name. embedded_topic_types keeps one parsed copy for the whole
 * program.
 */
#include "generation/topic_types.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/json_text.hpp"
#include "generation/prompt_texts.hpp"

namespace quillamo::generation {

namespace {

using nlohmann::json;

// Carries a message out of the nested readers in one jump; it never leaves read_topic_types.
struct table_fault {
    std::string message;
};

// Stands for "no upper bound". read_number refuses this value, so a number written in the table
// cannot be mistaken for it.
constexpr std::uint32_t any = std::numeric_limits<std::uint32_t>::max();

const json& member(const json& object, std::string_view key, std::string_view where)
{
    // Checked before the lookup, so that a list or a number is reported as the wrong kind of value
    // and not as a missing key.
    if (!object.is_object()) {
        throw table_fault{fmt::format("{}: expected an object", where)};
    }
    const auto found = object.find(key);
    if (found == object.end()) {
        throw table_fault{fmt::format("{}: \"{}\" is missing", where, key)};
    }
    return *found;
}

void allow_only(const json& object, std::initializer_list<std::string_view> keys,
                std::string_view where)
{
    for (const auto& [key, value] : object.items()) {
        // Refusing unknown keys catches misspellings: "topics" instead of "topic" would otherwise
        // read as an absent range and match every topic.
        if (std::ranges::find(keys, key) == keys.end()) {
            throw table_fault{fmt::format("{}: unknown key \"{}\"", where, key)};
        }
    }
}

std::uint32_t read_number(const json& value, std::string_view where)
{
    // Negative numbers and fractions are not stored as unsigned. The comparison is done in 64
    // bits, so 4294967296 is refused and does not wrap to 0.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() >= any) {
        throw table_fault{fmt::format("{}: expected a whole number, got {}", where, value.dump())};
    }
    return value.get<std::uint32_t>();
}

// A number, [first, last] or [first, null]; absent: every number.
std::pair<std::uint32_t, std::uint32_t> read_range(const json& row, std::string_view key,
                                                   std::string_view where)
{
    const auto found = row.find(key);
    if (found == row.end()) {
        return {0, any};
    }
    const std::string at = fmt::format("{}/{}", where, key);
    if (!found->is_array()) {
        const std::uint32_t only = read_number(*found, at);
        return {only, only};
    }
    if (found->size() != 2) {
        throw table_fault{fmt::format("{}: expected a number or [first, last]", at)};
    }
    const std::uint32_t first = read_number((*found)[0], at);
    // Only the second place may be null: [8, null] gives {8, any}, while a null first number is
    // refused by read_number.
    const std::uint32_t last = (*found)[1].is_null() ? any : read_number((*found)[1], at);
    if (last < first) {
        throw table_fault{fmt::format("{}: the range ends before it starts", at)};
    }
    return {first, last};
}

std::string read_list(const json& value, std::string_view where)
{
    // An empty list and, below, an empty name are faults, so a list that was read is never an
    // empty string.
    if (!value.is_array() || value.empty()) {
        throw table_fault{fmt::format("{}: expected a list of item types", where)};
    }
    std::string joined;
    for (const auto& type : value) {
        if (!type.is_string() || type.get_ref<const std::string&>().empty()) {
            throw table_fault{
                fmt::format("{}: expected item type names, got {}", where, type.dump())};
        }
        // Names are not empty, so joined is empty only before the first one: ["a", "b"] gives "a,
        // b".
        joined += (joined.empty() ? "" : ", ") + type.get<std::string>();
    }
    return joined;
}

topic_types_row read_row(const json& row, const std::map<std::string, std::string>& shared,
                         std::string_view where)
{
    // Comes first because it also proves that row is an object, which allow_only and read_range
    // take for granted.
    const json& types = member(row, "types", where);
    allow_only(row, {"topic", "lesson", "types"}, where);
    topic_types_row out;
    std::tie(out.first_topic, out.last_topic) = read_range(row, "topic", where);
    std::tie(out.first_lesson, out.last_lesson) = read_range(row, "lesson", where);
    if (types.is_string()) {
        const auto found = shared.find(types.get<std::string>());
        if (found == shared.end()) {
            throw table_fault{
                fmt::format("{}/types: no shared list \"{}\"", where, types.get<std::string>())};
        }
        // A copy, since the map of shared lists ends with read_table.
        out.types = found->second;
    } else {
        out.types = read_list(types, fmt::format("{}/types", where));
    }
    return out;
}

topic_types_table read_table(const json& document)
{
    const json& grades = member(document, "grades", "/");
    allow_only(document, {"shared_lists", "grades"}, "/");
    std::map<std::string, std::string> shared;
    if (const auto lists = document.find("shared_lists"); lists != document.end()) {
        if (!lists->is_object()) {
            throw table_fault{"/shared_lists: expected an object"};
        }
        for (const auto& [name, list] : lists->items()) {
            shared[name] = read_list(list, "/shared_lists/" + name);
        }
    }
    if (!grades.is_object()) {
        throw table_fault{"/grades: expected an object"};
    }
    topic_types_table table;
    for (const auto& [key, grade] : grades.items()) {
        const std::string where = "/grades/" + key;
        // At most two digits, so std::stoi below cannot throw; read_topic_types would not catch
        // its exceptions.
        if (key.empty() || key.size() > 2 ||
            !std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; })) {
            throw table_fault{where + ": a grade is a number"};
        }
        const json& base = member(grade, "base", where);
        const json& rows = member(grade, "rows", where);
        allow_only(grade, {"base", "rows"}, where);
        grade_topic_types& out = table[std::stoi(key)];
        out.base = read_list(base, where + "/base");
        if (!rows.is_array()) {
            throw table_fault{where + "/rows: expected a list"};
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Rows keep the order of the text, because the first match wins; overlapping ranges
            // are not refused.
            out.rows.push_back(read_row(rows[i], shared, fmt::format("{}/rows/{}", where, i)));
        }
    }
    return table;
}

} // namespace

std::expected<topic_types_table, std::string> read_topic_types(std::string_view text)
{
    auto document = parse_json_text(text);
    if (!document) {
        return std::unexpected(document.error());
    }
    try {
        return read_table(*document);
    } catch (const table_fault& fault) {
        return std::unexpected(fault.message);
    }
}

const topic_types_table& embedded_topic_types()
{
    // Built on the first call, once even when threads race, and then kept until the program ends.
    // The error text is dropped here; read_topic_types on the same text returns it.
    static const topic_types_table table =
        read_topic_types(topic_types_text()).value_or(topic_types_table{});
    return table;
}

} // namespace quillamo::generation
