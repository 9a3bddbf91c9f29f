// quillamo-lesson validate FILE|-
//   Prints the normalised lesson (pretty JSON) and exits 0, or prints the
//   validator's message and exits 1.
// quillamo-lesson schema [FILE|-]
//   Prints the response schema reduced for the prompt text read (the whole
//   schema without an argument).
// quillamo-lesson prompt JSON|-
//   Takes {lessonId, tenBai, mucTieu, baiTienQuyet} (inline, or "-" for
//   standard input), read as the generation command reads them, and prints
//   the lesson prompt's bytes exactly, without a line feed added.
// Exit 2 on a usage, reading or argument error.

#include "base/json_text.hpp"
#include "bridge/row_kit.hpp"
#include "generation/lesson_prompt.hpp"
#include "lessons/lesson_schema.hpp"
#include "lessons/lesson_validator.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using nlohmann::json;
namespace kit = quillamo::bridge::row_kit;

constexpr std::string_view usage = "usage: quillamo-lesson validate FILE|-\n"
                                   "       quillamo-lesson schema [FILE|-]\n"
                                   "       quillamo-lesson prompt JSON|-\n";

// The whole of the file at `path`, or of standard input for "-".
std::optional<std::string> read_input(const std::string& path)
{
    std::ifstream file;
    std::istream* input = &std::cin;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        input = &file;
    }
    std::ostringstream text;
    text << input->rdbuf();
    return text.str();
}

std::string pretty(const json& value)
{
    return value.dump(2, ' ', false, json::error_handler_t::replace);
}

int validate(const std::string& path)
{
    const auto text = read_input(path);
    if (!text) {
        std::cerr << "Không đọc được file: " << path << "\n";
        return 2;
    }
    auto document = quillamo::parse_json_redacted(*text);
    if (!document) {
        std::cerr << "Không phân tích được JSON: " << path << "\n";
        return 2;
    }
    auto lesson = quillamo::lessons::normalize_lesson(std::move(*document));
    if (!lesson) {
        std::cout << lesson.error() << "\n";
        return 1;
    }
    std::cout << pretty(*lesson) << "\n";
    return 0;
}

int schema(const std::optional<std::string>& path)
{
    std::string prompt;
    if (path) {
        const auto text = read_input(*path);
        if (!text) {
            std::cerr << "Không đọc được file: " << *path << "\n";
            return 2;
        }
        prompt = *text;
    }
    const auto reduced = quillamo::lessons::build_lesson_response_schema(prompt);
    if (!reduced) {
        std::cerr << reduced.error() << "\n";
        return 2;
    }
    std::cout << pretty(*reduced) << "\n";
    return 0;
}

int prompt(const std::string& argument)
{
    using quillamo::bridge::command_result;
    using quillamo::bridge::make_command;
    using quillamo::bridge::param;
    std::string text = argument;
    if (argument == "-") {
        text = read_input("-").value_or("");
    }
    const auto read = quillamo::parse_json_redacted(text);
    if (!read) {
        std::cerr << "Không phân tích được JSON: " << argument << "\n";
        return 2;
    }
    const json& args = *read;
    // The arguments are read by the readers of the generation command.
    const auto row = make_command(
        "prompt", kit::sync, kit::authoring, kit::answers{"string"},
        [](std::string lesson_id, std::string ten_bai, kit::string_list muc_tieu,
           kit::opt_string bai_tien_quyet) -> command_result {
            return quillamo::generation::build_lesson_prompt(lesson_id, ten_bai, muc_tieu,
                                                             bai_tien_quyet);
        },
        param<std::string>{"lessonId"}, param<std::string>{"tenBai"},
        param<kit::string_list>{"mucTieu"}, param<kit::opt_string>{"baiTienQuyet"});
    const auto result = row.run(args);
    if (!result) {
        std::cerr << result.error() << "\n";
        return 2;
    }
    std::cout << result->get_ref<const std::string&>();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view command = argc >= 2 ? argv[1] : "";
    if (command == "validate" && argc == 3) {
        return validate(argv[2]);
    }
    if (command == "schema" && argc <= 3) {
        return schema(argc == 3 ? std::optional<std::string>(argv[2]) : std::nullopt);
    }
    if (command == "prompt" && argc == 3) {
        return prompt(argv[2]);
    }
    std::cerr << usage;
    return 2;
}
