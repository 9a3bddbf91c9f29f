// quillamo-ai: the generative-AI client's paths from the command line.
//
//   quillamo-ai token             the first three steps of a generation command
//   quillamo-ai text JSON         generate_text_with_fallback
//   quillamo-ai image JSON OUT    generate_image_with_fallback, the picture written to OUT
//   quillamo-ai magenta IN OUT    magenta removal of the picture IN, the PNG written to OUT
//
// JSON keys: "prompt", "label", "models", "maxRetries", "retryDelayMs", read
// with the commands' rules; for image also "style", "reference" (a picture
// file) and "transparent". Start-up is quillamo-invoke's. Prints
// {"project_id": ...}, the text as a JSON string or {"path": OUT} and exits 0,
// or prints the message and exits 1 (2 for a usage error). Events and
// studio-log lines go to stderr as JSON lines. The token is never printed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ai/generation_options.hpp"
#include "ai/image_generation.hpp"
#include "ai/magenta_key.hpp"
#include "ai/text_generation.hpp"
#include "ai/vertex_service.hpp"
#include "app/diagnostic_log.hpp"
#include "app/headless_handle.hpp"
#include "app/startup.hpp"
#include "base/atomic_write.hpp"
#include "base/file_io.hpp"
#include "bridge/row_kit.hpp"

namespace {

using namespace quillamo;
using namespace quillamo::bridge::row_kit;
using namespace quillamo::ai::option_params;
using bridge::command_result;

// The "transparent" key: a JSON boolean.
struct flag {
    bool value = false;
};

} // namespace

// Lets bridge::param read a `flag`. Only a JSON boolean passes: 0, 1 or "true" gives the error.
// The specialization has to stand outside the unnamed namespace, which does not enclose
// quillamo::bridge, and before path_row() uses it.
template <> struct quillamo::bridge::record_reader<flag> {
    static constexpr std::string_view name = "boolean";
    static std::expected<flag, std::string> read(const nlohmann::json& value)
    {
        if (!value.is_boolean()) {
            return std::unexpected(
                fmt::format("invalid type: {}, expected a boolean", detail::describe_json(value)));
        }
        return flag{value.get<bool>()};
    }
};

namespace {

// Returns the exit status, so main() can return the call itself. The line goes to stderr, apart
// from the answers on stdout.
int usage()
{
    write_line(stderr, "usage: quillamo-ai token | text JSON | image JSON OUT | magenta IN OUT");
    return 2;
}

// The last step of both modes that make a picture. The answer repeats `out` as it was given,
// without making it absolute.
command_result saved_path(const std::string& out, std::span<const std::uint8_t> bytes)
{
    if (auto written = atomic_write(out, std::as_bytes(bytes)); !written) {
        return std::unexpected(fmt::format("Không ghi được {}: {}", out, written.error()));
    }
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    answer["path"] = out;
    return answer;
}

std::expected<std::vector<std::uint8_t>, std::string> read_bytes(const std::string& path)
{
    auto text = read_file(path);
    if (!text) {
        return std::unexpected(fmt::format("Không đọc được file: {}", text.error()));
    }
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

// The application as quillamo-invoke starts it.
struct headless_run {
    diagnostic_log log = diagnostic_log::from_env();
    // Null until main() moves the created state in; the rows of path_row() dereference it, so that
    // must happen before one runs. Members are destroyed in reverse order: the handle first, then
    // the state it was set up with, then the log.
    std::unique_ptr<app_state> state;
    headless_handle app;
};

// Works on the file alone and needs no application state. `out` is written only after the removal
// has succeeded, so a failure before that leaves an existing file as it was.
command_result magenta(const std::string& in, const std::string& out)
{
    auto picture = read_bytes(in);
    if (!picture) {
        return std::unexpected(picture.error());
    }
    auto keyed = ai::remove_magenta_background(*picture);
    if (!keyed) {
        return std::unexpected(keyed.error());
    }
    return saved_path(out, *keyed);
}

// Builds the row for one mode without running it. The row refers to `run`, which must therefore
// outlive it, while `out` is copied in. A mode other than "token" or "text" becomes the image row,
// so main() has to reject unknown ones first.
bridge::command_entry path_row(const std::string& mode, headless_run& run, const std::string& out)
{
    // Reads `run.state` when called, not when the row is built. The rows hold copies of this
    // lambda, but all of them refer to the same `run`.
    auto open = [&run]() { return ai::open_vertex(run.app, run.state->ai_service); };
    if (mode == "token") {
        return bridge::make_command("token", bridge::command_mode::sync, authoring,
                                    bridge::answers{"CredentialsInfo"}, [open]() -> command_result {
                                        auto vertex = open();
                                        if (!vertex) {
                                            return std::unexpected(vertex.error().message);
                                        }
                                        nlohmann::ordered_json answer =
                                            nlohmann::ordered_json::object();
                                        // The project id is all that is taken from the opened
                                        // service, so this mode checks the credentials without
                                        // generating anything.
                                        answer["project_id"] = vertex->project_id();
                                        return answer;
                                    });
    }
    if (mode == "text") {
        return bridge::make_command(
            "text", bridge::command_mode::sync, authoring, bridge::answers{"string"},
            [open, &run](std::string prompt, std::string label, opt_string_list models,
                         opt_u32 retries, opt_u64 delay) -> command_result {
                auto vertex = open();
                if (!vertex) {
                    return std::unexpected(vertex.error().message);
                }
                ai::loop_context ctx{run.app, ai::thread_sleeper()};
                // An absent "models" is passed as an empty list, and absent retry settings go
                // through as empty optionals for derive_attempt_options() to settle.
                auto text = ai::generate_text_with_fallback(
                    ctx, *vertex, prompt, label, models.value_or(string_list{}),
                    ai::derive_attempt_options(retries, delay));
                if (!text) {
                    return std::unexpected(text.error());
                }
                // Parentheses make this a JSON string; braces could make it an array with one
                // element.
                return nlohmann::ordered_json(*text);
            },
            bridge::param<std::string>{"prompt"}, bridge::param<std::string>{"label"}, models,
            max_retries, retry_delay_ms);
    }
    return bridge::make_command(
        "image", bridge::command_mode::sync, authoring, bridge::answers{"SavedPath"},
        [open, &run, out](std::string prompt, std::string label, opt_string_list models,
                          opt_u32 retries, opt_u64 delay, opt_string style, opt_string reference,
                          std::optional<flag> transparent) -> command_result {
            // The service is opened before the reference is read, so when both would fail, the
            // credentials error is the one reported.
            auto vertex = open();
            if (!vertex) {
                return std::unexpected(vertex.error().message);
            }
            ai::image_request request;
            // The key holds a path, not picture data. An unreadable file ends the command here,
            // before any generation is tried.
            if (reference) {
                auto bytes = read_bytes(*reference);
                if (!bytes) {
                    return std::unexpected(bytes.error());
                }
                request.reference_image = std::move(*bytes);
            }
            request.prompt = std::move(prompt);
            request.style_suffix = style.value_or("");
            request.label = std::move(label);
            request.models = models.value_or(string_list{});
            request.options = ai::derive_attempt_options(retries, delay);
            // An absent key counts as false.
            request.transparent_background = transparent.value_or(flag{}).value;
            ai::loop_context ctx{run.app, ai::thread_sleeper()};
            auto picture =
                ai::generate_image_with_fallback(ctx, *vertex, run.state->model_stats, request);
            if (!picture) {
                return std::unexpected(picture.error());
            }
            // Reached only with a finished picture, so a failed generation does not touch `out`.
            return saved_path(out, *picture);
        },
        bridge::param<std::string>{"prompt"}, bridge::param<std::string>{"label"}, models,
        max_retries, retry_delay_ms, bridge::param<opt_string>{"style"},
        bridge::param<opt_string>{"reference"}, bridge::param<std::optional<flag>>{"transparent"});
}

// Errors are printed on stdout like answers, so a calling script has to tell them apart by the
// exit status.
int answer(const command_result& result)
{
    if (!result) {
        write_line(stdout, result.error());
        return 1;
    }
    // Prints compact JSON on one line and leaves non-ASCII letters unescaped. Invalid UTF-8 is
    // replaced by U+FFFD; the default handler would throw instead.
    write_line(stdout,
               result->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        return usage();
    }
    const std::string& mode = args[0];
    // Handled before the start-up below, so this mode runs even where the application state cannot
    // be created.
    if (mode == "magenta") {
        return args.size() == 3 ? answer(magenta(args[1], args[2])) : usage();
    }
    // The number of arguments including the mode itself: "image JSON OUT" makes 3. Zero marks an
    // unknown mode.
    const std::size_t wanted = mode == "token" ? 1 : mode == "text" ? 2 : mode == "image" ? 3 : 0;
    if (wanted == 0 || args.size() != wanted) {
        return usage();
    }
    // The token mode takes no JSON and runs with this empty object.
    nlohmann::json json_args = nlohmann::json::object();
    if (wanted > 1) {
        json_args = nlohmann::json::parse(args[1], nullptr, false);
        // Only malformed text is refused here. Valid JSON of another kind, such as an array, is
        // passed on to the row.
        if (json_args.is_discarded()) {
            write_line(stderr, "quillamo-ai: the arguments are not valid JSON");
            return 2;
        }
    }

    headless_run run;
    auto state = create_app_state();
    if (!state) {
        write_line(stderr, state.error());
        // A status of its own, so that a failed start-up differs from a failed command (1) and
        // from wrong usage (2).
        return 101;
    }
    // Has to come before the next two calls, which dereference the state.
    run.state = std::move(*state);
    preload_packs(*run.state, run.log);
    setup_app(run.app, *run.state, bridge::command_access::authoring);
    // args[2] exists only in the image mode; the other rows do not use the path.
    const auto row = path_row(mode, run, wanted == 3 ? args[2] : std::string());
    return answer(row.run(bridge::payload{std::move(json_args)}));
}
