#include "learner_data/store_notice.hpp"

#include <cerrno>
#include <cstdio>

#include "base/atomic_write.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/json_text.hpp"
#include "learner_data/store_copies.hpp"

namespace quillamo::learner_data {

namespace {

constexpr unsigned notice_mode = 0600;

} // namespace

nlohmann::ordered_json notice_json(const store_notice& notice)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = notice.id;
    json["restored_from_ms"] = notice.restored_from_ms
                                   ? nlohmann::ordered_json(*notice.restored_from_ms)
                                   : nlohmann::ordered_json(nullptr);
    json["kept_aside_in"] = notice.kept_aside_in.string();
    return json;
}

std::optional<store_notice> notice_for(const preparation& done, const store_paths& paths,
                                       std::int64_t now_ms)
{
    if (done.damage.empty() && !done.restored) {
        return std::nullopt;
    }
    return store_notice{time_stamp(now_ms),
                        done.restored ? std::optional(done.restored->taken_at_ms) : std::nullopt,
                        done.kept_aside.empty() ? paths.database.parent_path()
                                                : done.kept_aside.front().parent_path()};
}

std::optional<store_notice> read_notice(const std::filesystem::path& file)
{
    const auto text = read_file(file);
    const auto json = text ? parse_json_text(*text) : std::unexpected(text.error());
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    const auto id = json->find("id");
    const auto restored = json->find("restored_from_ms");
    const auto aside = json->find("kept_aside_in");
    if (id == json->end() || !id->is_string() || restored == json->end() ||
        !(restored->is_null() || restored->is_number_integer()) || aside == json->end() ||
        !aside->is_string()) {
        return std::nullopt;
    }
    return store_notice{id->get<std::string>(),
                        restored->is_null() ? std::nullopt
                                            : std::optional(restored->get<std::int64_t>()),
                        aside->get<std::string>()};
}

std::expected<void, std::string> record_notice(const std::filesystem::path& file,
                                               const store_notice& notice)
{
    return atomic_write(file, tolerant_json_text(notice_json(notice)), notice_mode);
}

std::expected<void, std::string> forget_notice(const std::filesystem::path& file,
                                               std::string_view id)
{
    const auto notice = read_notice(file);
    if (!notice || notice->id != id) {
        return {};
    }
    if (std::remove(file.c_str()) != 0 && errno != ENOENT) {
        return std::unexpected(errno_text(errno));
    }
    return {};
}

} // namespace quillamo::learner_data
