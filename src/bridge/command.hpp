#pragma once

// The shape of one command-table row. Each subsystem's commands.cpp builds
// its rows with make_command(); the app assembles them into one table.
//
//   make_command("check_asset", command_mode::sync, command_access::authoring,
//       answers{"AssetPresence"},
//       [&ws](std::string lesson, std::uint32_t step, std::uint32_t item,
//             std::optional<std::uint32_t> pair) -> command_result { ... },
//       param<std::string>{"lessonId"}, param<std::uint32_t>{"stepIndex"},
//       param<std::uint32_t>{"itemIndex"}, param<std::optional<std::uint32_t>>{"pairIndex"});
//
// An argument naming a file that a person picks is marked with the dialog that
// picks it; the page may then pass only a path that such a dialog answered in
// this run (see path_grants):
//
//   param<std::string>{"srcPath", dialog_kind::open}
//
// `answers` names the shape of a successful answer for the page's typed
// commands: "null", "boolean", "string", "string[]", "unknown" (any JSON) or a
// record the page declares (web/src/bridge/commandTypes.ts), optionally with
// "[]" or " | null". The parameters' types are derived from param<T>.
//
// Parameters are read in the order given; the first failure rejects the call
// with "invalid args `{key}` for command `{name}`: {reason}" and the handler
// does not run. Injected values (`app`, `state`) are captured by the lambda.
//
// Supported parameter types: std::string, std::uint8_t, std::uint32_t,
// std::int64_t, std::optional<std::string>, std::optional<std::uint32_t>,
// std::optional<std::uint64_t>, std::vector<std::string>,
// std::optional<std::vector<std::string>>, nlohmann::json (null accepted),
// and records: any type with a specialisation of record_reader<T> (which also
// gives the record's name on the page).

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace quillamo::bridge {

// A handler's outcome: the answer as JSON (records in declared field order)
// or the message the page receives unchanged.
using command_result = std::expected<nlohmann::ordered_json, std::string>;

enum class command_mode { sync, task };

// Learner commands may be called by the learner page; authoring commands
// answer the page only when the program runs in authoring mode.
enum class command_access { learner, authoring };

// What the page sent: normally a JSON value, sometimes raw bytes.
using payload = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

// The shell's two file dialogs.
enum class dialog_kind { open, save };

template <class T> struct param {
    std::string_view key;
    // Set for a path the page must have got from a dialog of this kind.
    std::optional<dialog_kind> chosen_by = std::nullopt;
};

// Specialise for record parameters (PackCatalogEntry, BackendConfig):
//   static constexpr std::string_view name = "PackCatalogEntry"; // the page's type
//   static std::expected<T, std::string> read(const nlohmann::json&);
// The error is the reason placed in the invalid-args message.
template <class T> struct record_reader;

// The shape of a successful answer, as the page's types name it.
struct answers {
    std::string_view shape;
};

// One parameter as the command contract describes it: its key, its type
// ("string", "u8", "u32", "u64", "i64", "string[]", "json" or a record's name)
// and whether null or absence is accepted. `chosen_by` marks an argument the
// page may fill only with a path a dialog of that kind answered (see path_grants).
struct param_description {
    std::string key;
    std::string type;
    bool optional = false;
    std::optional<dialog_kind> chosen_by;
};

struct command_entry {
    std::string name;
    command_mode mode;
    command_access access;
    // Reads the arguments from the payload and runs the handler.
    std::function<command_result(const payload&)> run;
    // In reading order; the contract the page's typed commands are generated from.
    std::vector<param_description> params;
    std::string answer;
};

} // namespace quillamo::bridge

#include "bridge/command_impl.hpp" // make_command
