// libFuzzer target: the command table's parameter readers on any arguments the
// page could send. One row per parameter type (records included) and a row
// of several parameters take the same payload: a JSON text, or raw bytes when
// the input starts with a zero byte. Property: a call either reaches the
// handler or is refused with the invalid-args message naming the command.

#include "bridge/command.hpp"
#include "fuzz_input.hpp"
#include "packs/commands.hpp"
#include "workspace/backend_config.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using namespace quillamo;
using bridge::param;

template <class T> bridge::command_entry row_of(std::string name)
{
    return bridge::make_command(
        std::move(name), bridge::command_mode::sync, bridge::command_access::learner,
        bridge::answers{"unknown"},
        [](T) -> bridge::command_result { return nlohmann::ordered_json(); }, param<T>{"value"});
}

std::vector<bridge::command_entry> rows()
{
    std::vector<bridge::command_entry> out;
    out.push_back(row_of<std::string>("text"));
    out.push_back(row_of<std::uint8_t>("byte"));
    out.push_back(row_of<std::uint32_t>("count"));
    out.push_back(row_of<std::int64_t>("signed"));
    out.push_back(row_of<std::optional<std::string>>("maybe_text"));
    out.push_back(row_of<std::optional<std::uint32_t>>("maybe_count"));
    out.push_back(row_of<std::optional<std::uint64_t>>("maybe_big"));
    out.push_back(row_of<std::vector<std::string>>("texts"));
    out.push_back(row_of<std::optional<std::vector<std::string>>>("maybe_texts"));
    out.push_back(row_of<nlohmann::json>("any"));
    out.push_back(row_of<packs::pack_catalog_entry>("catalog_entry"));
    out.push_back(row_of<workspace::backend_config>("backend"));
    out.push_back(bridge::make_command(
        "several", bridge::command_mode::sync, bridge::command_access::learner,
        bridge::answers{"unknown"},
        [](std::string, std::uint32_t, std::optional<std::uint32_t>,
           std::vector<std::string>) -> bridge::command_result { return nlohmann::ordered_json(); },
        param<std::string>{"lessonId"}, param<std::uint32_t>{"stepIndex"},
        param<std::optional<std::uint32_t>>{"pairIndex"},
        param<std::vector<std::string>>{"paths"}));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto table = rows();
    bridge::payload args;
    if (size > 0 && data[0] == 0) {
        args = std::vector<std::uint8_t>(data + 1, data + size);
    } else {
        if (quillamo::fuzz::too_many_openings(quillamo::fuzz::text_of(data, size))) {
            return 0;
        }
        auto value = nlohmann::json::parse(data, data + size, nullptr, false);
        if (value.is_discarded()) {
            return 0;
        }
        args = std::move(value);
    }
    for (const auto& row : table) {
        const auto result = row.run(args);
        fuzz::check(result ||
                    (result.error().starts_with("invalid args `") &&
                     result.error().find("for command `" + row.name + "`: ") != std::string::npos));
    }
    return 0;
}
