#include "learner_data/store_copies.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "base/atomic_write.hpp"
#include "base/data_folder.hpp"
#include "learner_data/store_connection.hpp"

namespace quillamo::learner_data {

namespace {

// A copy name with every digit shown as 0.
constexpr std::string_view name_form = "storage-0000-00-00T00-00-00.000Z.sqlite";
constexpr unsigned copy_mode = 0600;
constexpr std::size_t kept_copies = 3;
constexpr std::int64_t ms_per_second = 1000;

int number_at(std::string_view name, std::size_t at, std::size_t length)
{
    int value = 0;
    std::from_chars(name.data() + at, name.data() + at + length, value);
    return value;
}

} // namespace

std::string time_stamp(std::int64_t ms)
{
    const std::time_t seconds = ms / ms_per_second;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}-{:02}-{:02}.{:03}Z", utc.tm_year + 1900,
                       utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                       ms % ms_per_second);
}

std::string copy_name(std::int64_t taken_at_ms)
{
    return fmt::format("storage-{}.sqlite", time_stamp(taken_at_ms));
}

std::optional<std::int64_t> copy_time(std::string_view name)
{
    if (name.size() != name_form.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        if (name_form[i] == '0' ? !digit : name[i] != name_form[i]) {
            return std::nullopt;
        }
    }
    std::tm utc{};
    utc.tm_year = number_at(name, 8, 4) - 1900;
    utc.tm_mon = number_at(name, 13, 2) - 1;
    utc.tm_mday = number_at(name, 16, 2);
    utc.tm_hour = number_at(name, 19, 2);
    utc.tm_min = number_at(name, 22, 2);
    utc.tm_sec = number_at(name, 25, 2);
    const std::int64_t ms =
        static_cast<std::int64_t>(timegm(&utc)) * ms_per_second + number_at(name, 28, 3);
    // A date that does not exist (month 13) comes back as another name.
    if (ms < 0 || copy_name(ms) != name) {
        return std::nullopt;
    }
    return ms;
}

std::int64_t local_day_of(std::int64_t ms)
{
    const std::time_t seconds = ms / ms_per_second;
    std::tm local{};
    localtime_r(&seconds, &local);
    return (static_cast<std::int64_t>(local.tm_year) * 100 + local.tm_mon) * 100 + local.tm_mday;
}

std::vector<store_copy> list_copies(const std::filesystem::path& folder)
{
    std::vector<store_copy> copies;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const auto taken = copy_time(it->path().filename().string());
        if (taken && it->is_regular_file(ec)) {
            copies.push_back({it->path(), *taken, local_day_of(*taken)});
        }
    }
    std::sort(copies.begin(), copies.end(), [](const store_copy& a, const store_copy& b) {
        return a.taken_at_ms > b.taken_at_ms;
    });
    return copies;
}

std::vector<std::filesystem::path> copies_to_drop(const std::vector<store_copy>& copies,
                                                  const std::filesystem::path& fresh)
{
    std::vector<std::filesystem::path> dropped;
    std::set<std::int64_t> days;
    std::size_t kept = 1; // the fresh copy
    for (const auto& copy : copies) {
        if (copy.file == fresh) {
            continue;
        }
        if (kept < kept_copies && days.insert(copy.local_day).second) {
            ++kept;
        } else {
            dropped.push_back(copy.file);
        }
    }
    return dropped;
}

std::expected<store_copy, std::string>
take_copy(store_connection& store, const std::filesystem::path& folder, std::int64_t now_ms)
{
    if (auto made = create_data_folder(folder); !made) {
        return std::unexpected(made.error());
    }
    const auto target = folder / copy_name(now_ms);
    auto temp = make_temp_beside(target);
    if (!temp) {
        return std::unexpected(temp.error());
    }
    if (auto copied = store.copy_into(temp->path); !copied) {
        discard_temp(*temp);
        return std::unexpected(copied.error());
    }
    if (auto placed = put_temp_in_place(*temp, target, copy_mode); !placed) {
        return std::unexpected(placed.error());
    }
    return store_copy{target, now_ms, local_day_of(now_ms)};
}

} // namespace quillamo::learner_data
