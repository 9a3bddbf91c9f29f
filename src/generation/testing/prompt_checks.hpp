#pragma once

// Test support for the prompts: the structure every lesson grade shares and
// the manifest checks. A manifest (testdata/manifest_*.json, made by
// tools/lesson/extract_rule_quotes.py) lists, entry by entry, the quoted
// pieces of a rule catalogue or template description; each piece must stand
// inside the lines of its own entry, and the entries cover the prompt's rule
// lines (or a template's units) in order, one after another, with none left
// over.

#include "generation/prompt_texts.hpp"
#include "lessons/lesson_schema.hpp"

#include <nlohmann/json.hpp>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::generation::testing {

inline constexpr std::string_view opening_lines =
    "Sinh MỘT bài học dưới dạng JSON đúng schema đính kèm, không thêm chữ ngoài JSON.\n"
    "\n"
    "RÀNG BUỘC BẮT BUỘC:";
inline constexpr std::string_view input_heading = "ĐẦU VÀO:";
inline constexpr std::string_view final_line = "XUẤT: chỉ JSON hợp lệ đúng schema.";

inline std::filesystem::path testdata_dir()
{
    const char* source = std::getenv("QUILLAMO_SOURCE_DIR");
    if (source == nullptr) {
        ADD_FAILURE() << "QUILLAMO_SOURCE_DIR is not set";
        return {};
    }
    return std::filesystem::path(source) / "src/generation/testdata";
}

inline nlohmann::json read_json(const std::filesystem::path& path)
{
    std::ifstream file(path);
    return nlohmann::json::parse(file);
}

inline bool is_nfc(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfc = icu::Normalizer2::getNFCInstance(status);
    const auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    return U_SUCCESS(status) && nfc->isNormalized(unicode, status) && U_SUCCESS(status);
}

inline std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (true) {
        const auto feed = text.find('\n');
        lines.push_back(text.substr(0, feed));
        if (feed == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(feed + 1);
    }
}

inline std::size_t count_of(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The prompt cut into what the manifest's entries cover: the role line, the
// rule lines (a line beginning "- " with the lines after it that begin with
// spaces, each line feed and indent read as one space) and the input block.
struct prompt_units {
    std::string role;
    std::vector<std::string> rules;
    std::string input;
};

inline std::expected<prompt_units, std::string> split_prompt(std::string_view prompt)
{
    const auto lines = split_lines(prompt);
    const std::string opening = std::string(lines.at(0)) + "\n" + std::string(opening_lines);
    if (!prompt.starts_with(opening)) {
        return std::unexpected("the prompt does not open with the role line and the opening lines");
    }
    prompt_units units{std::string(lines[0]), {}, {}};
    for (std::size_t i = 4; i < lines.size(); ++i) {
        const auto line = lines[i];
        if (line.empty() && i + 1 < lines.size() && lines[i + 1] == input_heading) {
            const auto at = prompt.find("\n\n" + std::string(input_heading) + "\n");
            units.input = std::string(prompt.substr(at + 2));
            return units;
        }
        if (line.starts_with("- ")) {
            units.rules.emplace_back(line);
        } else if (line.starts_with(" ") && !units.rules.empty()) {
            units.rules.back() += " " + std::string(line.substr(line.find_first_not_of(' ')));
        } else {
            return std::unexpected(
                "line " + std::to_string(i + 1) +
                " neither begins a rule (\"- \") nor continues one: " + std::string(line));
        }
    }
    return std::unexpected("no empty line followed by \"ĐẦU VÀO:\"");
}

// Faults of the layout every grade shares. `allowed_types` is the list the
// type line must carry.
inline std::vector<std::string> structure_faults(std::string_view prompt, int grade,
                                                 std::string_view allowed_types)
{
    std::vector<std::string> faults;
    const auto fault = [&faults](std::string text) { faults.push_back(std::move(text)); };
    if (!is_nfc(prompt)) {
        fault("not NFC");
    }
    if (prompt.find('\r') != std::string_view::npos) {
        fault("holds a carriage return");
    }
    if (prompt.find('@') != std::string_view::npos) {
        fault("holds an unfilled slot or a stray \"@\"");
    }
    for (const auto line : split_lines(prompt)) {
        if (line.ends_with(' ')) {
            fault("line ends with a space: " + std::string(line));
        }
    }
    const auto lines = split_lines(prompt);
    const std::string role =
        grade == 1 ? "Bạn là chuyên gia thiết kế học liệu Toán lớp 1 theo GDPT 2018 (Việt Nam)."
                   : "Bạn là chuyên gia thiết kế học liệu Toán LỚP " + std::to_string(grade) +
                         " theo GDPT 2018 (Việt Nam), bộ ";
    if (!lines[0].starts_with(role) || !lines[0].ends_with(".") ||
        (grade == 1 && lines[0] != role)) {
        fault("role line: " + std::string(lines[0]));
    }
    if (!prompt.substr(lines[0].size() + 1).starts_with(opening_lines)) {
        fault("opening lines");
    }
    const std::string_view marker = lessons::allowed_types_marker;
    if (count_of(prompt, marker) != 1) {
        fault("the allowed-type marker does not occur exactly once");
    } else {
        const auto start = prompt.find(marker) + marker.size();
        const auto stop = prompt.find('.', start);
        const std::string expected_line =
            "\n- " + std::string(marker) + " " + std::string(allowed_types) + ".\n";
        if (stop == std::string_view::npos ||
            prompt.substr(start, stop - start) != " " + std::string(allowed_types) ||
            prompt.find(expected_line) == std::string_view::npos) {
            fault("the type line does not carry exactly the list, closed by \".\" on its line");
        }
    }
    const auto block_count = [&prompt](std::string_view block) {
        return count_of(prompt, "\n" + std::string(block) + "\n");
    };
    if (block_count(common_lesson_rules()) != 1 || count_of(prompt, common_lesson_rules()) != 1) {
        fault("the common rules do not stand once on lines of their own");
    }
    const std::size_t pairs = (grade >= 2 && grade <= 4) ? 1 : 0;
    if (block_count(bar_model_label_pairs()) != pairs ||
        count_of(prompt, bar_model_label_pairs()) != pairs) {
        fault("the label pairs do not stand " + std::to_string(pairs) + " time(s) on their lines");
    }
    const std::string ending = "\n\n" + std::string(final_line);
    if (!prompt.ends_with(ending)) {
        fault("does not end with the output line (without a line feed)");
    }
    return faults;
}

// Faults of `prompt` against a manifest: a piece missing from its entry's
// lines (named with the entry), a slot not inside its entry, or entries that
// do not cover the rule lines exactly.
inline std::vector<std::string> manifest_faults(std::string_view prompt,
                                                const nlohmann::json& manifest)
{
    const auto units = split_prompt(prompt);
    if (!units) {
        return {units.error()};
    }
    std::vector<std::string> faults;
    std::size_t next_rule = 0;
    for (const auto& entry : manifest.at("entries")) {
        const int number = entry.at("entry");
        const std::string place = entry.contains("place") ? entry["place"].get<std::string>() : "";
        const std::size_t lines = entry.at("lines");
        std::string span;
        if (place == "role") {
            span = units->role;
        } else if (place == "input") {
            span = units->input;
        } else {
            if (next_rule + lines > units->rules.size()) {
                faults.push_back("entry " + std::to_string(number) +
                                 ": the prompt has too few rule lines");
                return faults;
            }
            for (std::size_t i = next_rule; i < next_rule + lines; ++i) {
                span += (i > next_rule ? "\n" : "") + units->rules[i];
            }
            next_rule += lines;
        }
        for (const auto& piece : entry.at("pieces")) {
            if (span.find(piece.get<std::string>()) == std::string::npos) {
                faults.push_back("entry " + std::to_string(number) + ": missing \"" +
                                 piece.get<std::string>() + "\"");
            }
        }
        for (const auto& slot : entry.at("slots")) {
            const auto text =
                slot == "COMMON_LESSON_RULES" ? common_lesson_rules() : bar_model_label_pairs();
            if (span.find(text) == std::string::npos) {
                faults.push_back("entry " + std::to_string(number) + ": " +
                                 slot.get<std::string>() + " is not in its place");
            }
        }
    }
    if (next_rule != units->rules.size()) {
        faults.push_back("the entries cover " + std::to_string(next_rule) +
                         " rule lines, the prompt has " + std::to_string(units->rules.size()));
    }
    return faults;
}

// A template's blocks (parted by an empty line), each cut into units: a line
// with the indented lines after it, each line feed and indent read as one space.
inline std::vector<std::vector<std::string>> template_units(std::string_view text)
{
    std::vector<std::vector<std::string>> blocks(1);
    for (const auto line : split_lines(text)) {
        if (line.empty()) {
            blocks.emplace_back();
        } else if (line.starts_with(" ") && !blocks.back().empty()) {
            blocks.back().back() += " " + std::string(line.substr(line.find_first_not_of(' ')));
        } else {
            blocks.back().emplace_back(line);
        }
    }
    return blocks;
}

// Faults of a request text (without its final line feed) against a manifest
// made with --nested: each entry covers its count of units of its own block,
// in order, and holds its pieces; every unit of every block is covered.
inline std::vector<std::string> template_manifest_faults(std::string_view text,
                                                         const nlohmann::json& manifest)
{
    const auto blocks = template_units(text);
    std::vector<std::size_t> next(blocks.size(), 0);
    std::vector<std::string> faults;
    for (const auto& entry : manifest.at("entries")) {
        const std::string name = entry.at("entry");
        const std::size_t block = entry.at("block");
        const std::size_t lines = entry.at("lines");
        if (block == 0 || block > blocks.size() ||
            next[block - 1] + lines > blocks[block - 1].size()) {
            faults.push_back("entry " + name + ": block " + std::to_string(block) +
                             " has too few units");
            return faults;
        }
        std::string span;
        for (std::size_t i = 0; i < lines; ++i) {
            span += (i > 0 ? "\n" : "") + blocks[block - 1][next[block - 1]++];
        }
        for (const auto& piece : entry.at("pieces")) {
            if (span.find(piece.get<std::string>()) == std::string::npos) {
                faults.push_back("entry " + name + ": missing \"" + piece.get<std::string>() +
                                 "\"");
            }
        }
    }
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (next[b] != blocks[b].size()) {
            faults.push_back("block " + std::to_string(b + 1) + ": " + std::to_string(next[b]) +
                             " of " + std::to_string(blocks[b].size()) + " units covered");
        }
    }
    return faults;
}

} // namespace quillamo::generation::testing
