// quillamo-lesson validate FILE|-
//   Prints the normalised lesson (pretty JSON) and exits 0, or prints the
//   validator's message and exits 1. Exit 2 on a usage or reading error.

#include "lessons/lesson_validator.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view usage = "usage: quillamo-lesson validate FILE|-\n";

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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string_view(argv[1]) != "validate") {
        std::cerr << usage;
        return 2;
    }
    const auto text = read_input(argv[2]);
    if (!text) {
        std::cerr << "Không đọc được file: " << argv[2] << "\n";
        return 2;
    }
    auto document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        std::cerr << "Không phân tích được JSON: " << argv[2] << "\n";
        return 2;
    }
    auto lesson = quillamo::lessons::normalize_lesson(std::move(document));
    if (!lesson) {
        std::cout << lesson.error() << "\n";
        return 1;
    }
    std::cout << lesson->dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}
