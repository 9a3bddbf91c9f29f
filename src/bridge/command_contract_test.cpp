// The command contract: each parameter's type comes from its param<T>, the
// answer from the row, in the order the page's generator reads them.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/command_contract.hpp"

namespace quillamo::bridge {

// Stands for a parameter type outside the built-in ones, which make_command can handle only
// through a record_reader specialisation.
struct sample_record {};

// Kept outside the unnamed namespace because a specialisation must be declared in a namespace that
// encloses the primary template. It also has to come before the make_command call that uses it.
template <> struct record_reader<sample_record> {
    static constexpr std::string_view name = "SampleRecord";
    // The description takes only the name. This function must still exist, since building the
    // entry compiles the code that would call it.
    static std::expected<sample_record, std::string> read(const nlohmann::json&) { return {}; }
};

namespace {

// Only the descriptions are compared and neither entry is run, so the handlers can return null
// whatever their answer shape says. The shape is plain text that nothing here checks against the
// handler.
TEST(CommandContract, DescribesEveryParameterTypeAndTheAnswer)
{
    std::vector<command_entry> table;
    table.push_back(make_command(
        "everything", command_mode::task, command_access::authoring, answers{"SavedPath | null"},
        [](std::string, std::uint8_t, std::uint32_t, std::int64_t, std::optional<std::uint32_t>,
           std::optional<std::uint64_t>, std::vector<std::string>,
           std::optional<std::vector<std::string>>, std::optional<std::string>, nlohmann::json,
           sample_record) -> command_result { return nullptr; },
        param<std::string>{"srcPath", dialog_kind::open}, param<std::uint8_t>{"grade"},
        param<std::uint32_t>{"count"}, param<std::int64_t>{"amount"},
        param<std::optional<std::uint32_t>>{"pairIndex"},
        param<std::optional<std::uint64_t>>{"retryDelayMs"},
        param<std::vector<std::string>>{"titles"},
        param<std::optional<std::vector<std::string>>>{"models"},
        param<std::optional<std::string>>{"hint", dialog_kind::save}, param<nlohmann::json>{"doc"},
        param<sample_record>{"record"}));
    // With no param arguments the type pack is empty, and the row must still show "params" as [].
    table.push_back(make_command("bare", command_mode::sync, command_access::learner,
                                 answers{"string[]"}, []() -> command_result { return nullptr; }));

    // ordered_json compares objects as sequences of pairs, so this also fails when keys come out
    // in another order.
    EXPECT_EQ(describe_commands(table), nlohmann::ordered_json::parse(R"([
      {"name": "everything", "access": "authoring", "mode": "task", "params": [
        {"key": "srcPath", "type": "string", "optional": false, "dialog": "open"},
        {"key": "grade", "type": "u8", "optional": false},
        {"key": "count", "type": "u32", "optional": false},
        {"key": "amount", "type": "i64", "optional": false},
        {"key": "pairIndex", "type": "u32", "optional": true},
        {"key": "retryDelayMs", "type": "u64", "optional": true},
        {"key": "titles", "type": "string[]", "optional": false},
        {"key": "models", "type": "string[]", "optional": true},
        {"key": "hint", "type": "string", "optional": true, "dialog": "save"},
        {"key": "doc", "type": "json", "optional": false},
        {"key": "record", "type": "SampleRecord", "optional": false}],
       "answer": "SavedPath | null"},
      {"name": "bare", "access": "learner", "mode": "sync", "params": [], "answer": "string[]"}
    ])"));
}

} // namespace
} // namespace quillamo::bridge
