/*
 * Builds the bridge commands through which the page asks about its store: whether saves reach the
 * disk, which notice stands, which records the store file lacks and what the copies hold. The
 * handlers take the data folder from the app and hand failures back as error texts, while the
 * helpers above them read the store and shape the JSON. The two record commands depend on
 * page_keeps_learner_store and answer "checked" false with an empty list when it is off. The
 * status command does more than read, as it also runs the copy a start left owed in app_state.
 */
#include "app/learner_storage_commands.hpp"

#include <cerrno>
#include <sys/stat.h>

#include <fmt/format.h>

#include "app/learner_storage.hpp"
#include "base/quoted_text.hpp"
#include "learner_data/copy_pins.hpp"
#include "learner_data/copy_records.hpp"
#include "learner_data/store_connection.hpp"
#include "learner_data/store_notice.hpp"

namespace quillamo {

namespace {

using json = nlohmann::ordered_json;

// Constants because each name is used twice, to register the command and in its argument errors,
// and the two must agree.
constexpr std::string_view holds_name = "learner_storage_holds";
constexpr std::string_view record_copies_name = "learner_storage_record_copies";
// Far more records than the page reads back at once.
constexpr std::size_t most_record_keys = 64;

// The records the page sends: an object whose values are texts, or null for
// a key that must be absent.
std::expected<learner_data::store_records, std::string> read_records(const nlohmann::json& value)
{
    const auto invalid = [](std::string_view reason) {
        return std::unexpected(bridge::detail::invalid_args("records", holds_name, reason));
    };
    // Needed before items(), which also walks arrays, with the indexes as keys: ["a"] would
    // otherwise pass as {"0": "a"}, and a bare null as an empty map.
    if (!value.is_object()) {
        return invalid(fmt::format("invalid type: {}, expected a map of strings",
                                   bridge::detail::describe_json(value)));
    }
    learner_data::store_records records;
    for (const auto& [key, text] : value.items()) {
        // A null stays in the map as an entry without a text, so the key's absence gets checked
        // instead of the key being skipped. One value of another type refuses the whole map.
        if (text.is_null()) {
            records.emplace(key, std::nullopt);
        } else if (text.is_string()) {
            records.emplace(key, text.get<std::string>());
        } else {
            return invalid(fmt::format("invalid type: {}, expected a string or null at key \"{}\"",
                                       bridge::detail::describe_json(text), quoted_text(key)));
        }
    }
    return records;
}

// The keys of `records` whose state the store file does not hold; every key
// expected to hold a text while there is no store file yet.
std::expected<std::vector<std::string>, std::string>
keys_not_stored(const std::filesystem::path& database, const learner_data::store_records& records)
{
    struct stat info {};
    // Only ENOENT means there is no store yet; another failure, such as a denied folder, goes on
    // to the opening below, which reports its own error. lstat does not follow links, so a link to
    // a missing file counts as present. errno is read only once lstat has failed. Without a file,
    // {"a": "1", "b": null} gives just "a".
    if (::lstat(database.c_str(), &info) != 0 && errno == ENOENT) {
        return learner_data::keys_expected_present(records);
    }
    auto store = learner_data::store_connection::open_read_only(database);
    // Answered as an error, since an empty list would tell the page that its records are all
    // stored.
    if (!store) {
        return std::unexpected(store.error());
    }
    return store->keys_not_holding(records);
}

// The copies kept from before a record changed, for the page's notice.
json kept_copies_json(const std::filesystem::path& app_data)
{
    // Made an array up front, so that having no copies gives [] and not null.
    json kept = json::array();
    for (const auto& copy : learner_data::pinned_copies(learner_data::store_paths_in(app_data))) {
        kept.push_back({{"key", copy.key},
                        {"folder", copy.folder.string()},
                        {"taken_at_ms", copy.taken_at_ms}});
    }
    return kept;
}

// Each copy's time and the texts of the records asked, in the order a record is put back from them.
std::expected<json, std::string> record_copies_json(const std::filesystem::path& app_data,
                                                    const std::vector<std::string>& keys)
{
    const auto found =
        learner_data::records_in_copies(learner_data::store_paths_in(app_data), keys, now_ms());
    if (!found) {
        return std::unexpected(found.error());
    }
    json copies = json::array();
    for (const auto& copy : *found) {
        json records = json::object();
        for (const auto& [key, text] : copy.records) {
            // A record with no text in that copy goes out as null, which the page can tell from an
            // empty text.
            records[key] = text ? json(*text) : json(nullptr);
        }
        copies.push_back({{"taken_at_ms", copy.taken_at_ms}, {"records", std::move(records)}});
    }
    return copies;
}

} // namespace

// The handlers keep `app` and `state` by reference, so both must outlive the returned rows.
std::vector<bridge::command_entry> learner_storage_commands(app_handle& app, app_state& state)
{
    std::vector<bridge::command_entry> rows;
    rows.push_back(bridge::make_command(
        "learner_storage_status", bridge::command_mode::sync, bridge::command_access::learner,
        bridge::answers{"LearnerStorageStatus"}, [&app, &state]() -> bridge::command_result {
            const auto data = app.app_data_dir();
            if (!data) {
                return std::unexpected(data.error());
            }
            // Tried before the answer is built, so "copy_not_taken" below tells of this very try.
            // The task is dropped only once it returns true; until then each status call tries
            // again.
            if (state.owed_learner_store_copy && state.owed_learner_store_copy()) {
                state.owed_learner_store_copy = nullptr;
            }
            const auto notice = notice_to_show(*data);
            json answer = json::object();
            answer["saving"] = learner_data::saving_name(saving_now(*data).state);
            answer["notice"] = notice ? learner_data::notice_json(*notice) : json(nullptr);
            answer["kept_copies"] = kept_copies_json(*data);
            // The key is left out when no copy failed, so the page must read its absence as false.
            if (state.learner_store_copy_failed) {
                answer["copy_not_taken"] = true;
            }
            return answer;
        }));
    rows.push_back(bridge::make_command(
        "learner_storage_notice_seen", bridge::command_mode::sync, bridge::command_access::learner,
        bridge::answers{"null"},
        [&app](const std::string& id) -> bridge::command_result {
            const auto data = app.app_data_dir();
            if (!data) {
                return std::unexpected(data.error());
            }
            // A failure goes back as an error, because null would tell the page that the notice is
            // gone.
            if (auto forgot =
                    learner_data::forget_notice(learner_data::store_paths_in(*data).notice, id);
                !forgot) {
                return std::unexpected(forgot.error());
            }
            return json(nullptr);
        },
        bridge::param<std::string>{"id"}));
    rows.push_back(bridge::make_command(
        std::string(holds_name), bridge::command_mode::sync, bridge::command_access::learner,
        bridge::answers{"LearnerStorageHeld"},
        [&app, &state](const nlohmann::json& sent) -> bridge::command_result {
            // Read before the flag is looked at, so malformed records are refused even when
            // nothing would be compared.
            auto records = read_records(sent);
            if (!records) {
                return std::unexpected(records.error());
            }
            json answer = json::object();
            answer["checked"] = state.page_keeps_learner_store;
            answer["missing"] = json::array();
            // Here the empty "missing" says nothing about the records; it means that all are held
            // only when "checked" is true.
            if (!state.page_keeps_learner_store) {
                return answer;
            }
            const auto data = app.app_data_dir();
            if (!data) {
                return std::unexpected(data.error());
            }
            auto missing = keys_not_stored(learner_data::store_paths_in(*data).database, *records);
            if (!missing) {
                return std::unexpected(missing.error());
            }
            answer["missing"] = std::move(*missing);
            return answer;
        },
        bridge::param<nlohmann::json>{"records"}));
    rows.push_back(bridge::make_command(
        std::string(record_copies_name), bridge::command_mode::sync,
        bridge::command_access::learner, bridge::answers{"LearnerStorageRecordCopies"},
        [&app, &state](const std::vector<std::string>& keys) -> bridge::command_result {
            // 64 keys pass and 65 are refused outright, not cut down to the limit. This too comes
            // before the flag.
            if (keys.size() > most_record_keys) {
                return std::unexpected(bridge::detail::invalid_args(
                    "keys", record_copies_name,
                    fmt::format("{} keys, expected at most {}", keys.size(), most_record_keys)));
            }
            json answer = json::object();
            answer["checked"] = state.page_keeps_learner_store;
            answer["copies"] = json::array();
            // As with the records held, an empty "copies" beside "checked" false means that no
            // copy was looked at.
            if (!state.page_keeps_learner_store) {
                return answer;
            }
            const auto data = app.app_data_dir();
            if (!data) {
                return std::unexpected(data.error());
            }
            // If the copies cannot be read, the error replaces the whole answer, so the page does
            // not take the empty list for a result.
            auto copies = record_copies_json(*data, keys);
            if (!copies) {
                return std::unexpected(copies.error());
            }
            answer["copies"] = std::move(*copies);
            return answer;
        },
        bridge::param<std::vector<std::string>>{"keys"}));
    return rows;
}

} // namespace quillamo
