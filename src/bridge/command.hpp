#pragma once

// The shape of one command-table row. Each subsystem's commands.cpp builds
// its rows with make_command(); the app assembles them into one table.
//
//   make_command("check_asset", command_mode::sync, command_access::authoring,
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
// Parameters are read in the order given; the first failure rejects the call
// with "invalid args `{key}` for command `{name}`: {reason}" and the handler
// does not run. Injected values (`app`, `state`) are captured by the lambda.
//
// Supported parameter types: std::string, std::uint8_t, std::uint32_t,
// std::int64_t, std::optional<std::string>, std::optional<std::uint32_t>,
// std::optional<std::uint64_t>, std::vector<std::string>,
// std::optional<std::vector<std::string>>, nlohmann::json (null accepted),
// and records: any type with a specialisation of record_reader<T>.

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
//   static std::expected<T, std::string> read(const nlohmann::json&);
// The error is the reason placed in the invalid-args message.
template <class T> struct record_reader;

// An argument that the page may fill only with a path a dialog of `kind`
// answered (see path_grants).
struct dialog_path {
    std::string key;
    dialog_kind kind;
};

struct command_entry {
    std::string name;
    command_mode mode;
    command_access access;
    // Reads the arguments from the payload and runs the handler.
    std::function<command_result(const payload&)> run;
    // The parameters marked with `chosen_by`.
    std::vector<dialog_path> dialog_paths;
};

} // namespace quillamo::bridge

#include "bridge/command_impl.hpp" // make_command
