#include "learner_data/copy_series.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace quillamo::learner_data {

namespace {

// Far more than a record's text.
constexpr std::size_t largest_series_file = 4096;

} // namespace

std::string series_text(const series_record& record)
{
    return nlohmann::ordered_json{{"sequence", record.sequence}, {"copy", record.copy}}.dump();
}

std::optional<series_record> read_series_text(std::string_view text)
{
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        return std::nullopt;
    }
    const auto sequence = document.find("sequence");
    const auto copy = document.find("copy");
    if (sequence == document.end() || !sequence->is_number_unsigned() || copy == document.end() ||
        !copy->is_string()) {
        return std::nullopt;
    }
    series_record record{0, copy->get<std::string>()};
    const auto label = read_copy_name(record.copy);
    const auto number = sequence->get<std::uint64_t>();
    if (!label || label->sequence == 0 || static_cast<std::uint64_t>(label->sequence) != number) {
        return std::nullopt;
    }
    record.sequence = label->sequence;
    return record;
}

std::expected<std::optional<series_record>, copies_file_fault> read_series(int folder)
{
    const auto text = read_copies_file(folder, series_file_name, largest_series_file);
    if (!text) {
        return std::unexpected(text.error());
    }
    if (!*text) {
        return std::nullopt;
    }
    auto record = read_series_text(**text);
    if (!record) {
        return std::unexpected(
            copies_file_fault{copies_file_fault_kind::foreign, "no record of the series"});
    }
    return record;
}

std::expected<std::optional<std::string>, std::string> write_series(int folder,
                                                                    const series_record& record)
{
    return write_copies_file(folder, series_file_name, series_text(record));
}

copy_order order_copies(std::vector<store_copy> copies, const std::optional<series_record>& series)
{
    const auto recorded = [&series](const store_copy& copy) {
        return series && copy.file.filename() == series->copy;
    };
    std::ranges::sort(copies, [&recorded](const store_copy& a, const store_copy& b) {
        if (a.sequence != b.sequence) {
            return a.sequence > b.sequence;
        }
        if (recorded(a) != recorded(b)) {
            return recorded(a);
        }
        return a.taken_at_ms > b.taken_at_ms;
    });
    copy_order order;
    order.known = series.has_value();
    for (auto& copy : copies) {
        const bool stray = series && copy.sequence > series->sequence;
        (stray ? order.strays : order.series).push_back(std::move(copy));
    }
    return order;
}

std::vector<store_copy> in_restore_order(const copy_order& order)
{
    std::vector<store_copy> copies = order.series;
    copies.insert(copies.end(), order.strays.begin(), order.strays.end());
    return copies;
}

std::expected<ordered_copies, std::string> open_ordered_copies(const store_paths& paths)
{
    auto there = open_copies(paths);
    if (!there) {
        return std::unexpected(there.error());
    }
    std::optional<series_record> series;
    if (there->folder.valid()) {
        series = read_series(there->folder.get()).value_or(std::nullopt);
    }
    return ordered_copies{std::move(there->folder), order_copies(std::move(there->copies), series)};
}

} // namespace quillamo::learner_data
