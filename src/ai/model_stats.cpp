/*
 * Counts successes and failures per model in memory, mirrors the counts to a JSON file and
 * announces each change as an event. An outcome is added under the map's mutex, which yields a
 * copy of the map with a version number; that copy becomes JSON, is written under a second mutex
 * unless a newer version is already on disk, and is then sent whole. In the other direction the
 * file's text passes through a SAX reader that accepts all of it or nothing, and loading turns any
 * fault into an empty map.
 */
#include "ai/model_stats.hpp"

#include "base/atomic_write.hpp"
#include "base/bounded_file.hpp"
#include "base/data_folder.hpp"
#include "base/open_beneath.hpp"

#include <limits>

namespace quillamo::ai {

namespace {

// SAX reader of the statistics file. Levels: 0 outside, 1 inside the top
// object, 2 inside one ModelStat (object or array), deeper only while skipping
// an unknown member's value.
class stats_reader : public nlohmann::json_sax<nlohmann::json> {
public:
    // Filled entry by entry while parsing, so after a fault it may hold some models; it is taken
    // only once the parse succeeded and complete() holds.
    model_stats_map result;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); } // negative (or -0)
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool string(string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return false; }

    bool number_unsigned(number_unsigned_t value) override
    {
        // Must come before the range test: an unknown member may hold 4294967296, while the same
        // number as a counter refuses the file.
        if (skips_value()) {
            return true; // an unknown member's value, whatever its size
        }
        // Tested before the narrowing cast, which would turn 4294967296 into 0.
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return false;
        }
        const auto counter = static_cast<std::uint32_t>(value);
        if (m_in == in::stat_object) {
            if (m_field == field::success) {
                m_stat.success = counter;
            } else if (m_field == field::fail) {
                m_stat.fail = counter;
            } else {
                return false;
            }
            // The value is consumed, so another one needs a new key first.
            m_field = field::none;
            return true;
        }
        // In the short form position gives the meaning: [0, 7] is 0 successes and 7 failures. A
        // third number is refused here.
        if (m_in == in::stat_array) {
            if (m_count == 0) {
                m_stat.success = counter;
            } else if (m_count == 1) {
                m_stat.fail = counter;
            } else {
                return false;
            }
            ++m_count;
            return true;
        }
        return false;
    }

    bool start_object(std::size_t) override
    {
        // Unknown values are followed only by depth. For "note": {"deep": [1, {"x": null}]} m_skip
        // rises to 3 and returns to 0, after which the members of the ModelStat are read again.
        if (skips_value()) {
            ++m_skip;
            return true;
        }
        switch (m_in) {
        case in::outside:
            if (m_done) {
                return false;
            }
            m_in = in::top;
            return true;
        case in::top:
            m_in = in::stat_object;
            // Everything gathered for the previous model is reset, or its flags would make this
            // one's members look repeated.
            m_stat = {};
            m_has_success = m_has_fail = false;
            m_field = field::none;
            return true;
        case in::stat_object:
        case in::stat_array:
            return false;
        }
        return false;
    }

    bool start_array(std::size_t) override
    {
        if (skips_value()) {
            ++m_skip;
            return true;
        }
        // A ModelStat is the only place for an array that is read, so a top-level [] and
        // "success": [1] both fail.
        if (m_in == in::top) {
            m_in = in::stat_array;
            m_stat = {};
            m_count = 0;
            return true;
        }
        return false;
    }

    bool key(string_t& name) override
    {
        // Names inside a skipped value mean nothing, even "success" or "fail".
        if (m_skip > 0) {
            return true;
        }
        if (m_in == in::top) {
            // The name arrives apart from its value and is kept until the entry closes and is
            // stored.
            m_model = name;
            return true;
        }
        if (m_in == in::stat_object) {
            if (name == "success") {
                // A flag is needed because m_field is cleared as soon as the first value has been
                // read.
                if (m_has_success) {
                    return false; // a member given twice
                }
                m_has_success = true;
                m_field = field::success;
            } else if (name == "fail") {
                if (m_has_fail) {
                    return false;
                }
                m_has_fail = true;
                m_field = field::fail;
            } else {
                m_field = field::other;
            }
            return true;
        }
        return false;
    }

    bool end_object() override
    {
        // Skipped levels close first; otherwise the end of an unknown member's object would be
        // taken for the end of the ModelStat.
        if (ends_skipped_level()) {
            return true;
        }
        if (m_in == in::stat_object) {
            if (!m_has_success || !m_has_fail) {
                return false;
            }
            result.insert_or_assign(m_model, m_stat); // the later value wins
            m_in = in::top;
            return true;
        }
        if (m_in == in::top) {
            m_in = in::outside;
            m_done = true;
            return true;
        }
        return false;
    }

    bool end_array() override
    {
        if (ends_skipped_level()) {
            return true;
        }
        // An array with fewer than two numbers, such as [1], is refused here.
        if (m_in == in::stat_array && m_count == 2) {
            result.insert_or_assign(m_model, m_stat);
            m_in = in::top;
            return true;
        }
        return false;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false;
    }

    bool complete() const { return m_done && m_in == in::outside; }

private:
    // The place among the levels that are read; it stands still while m_skip counts the levels
    // below.
    enum class in { outside, top, stat_object, stat_array };
    // The member whose value is due next, or none when no value is expected.
    enum class field { none, success, fail, other };

    // Any scalar other than an unsigned integer: only the value of an unknown member.
    bool scalar() { return skips_value(); }

    // True when the value that starts here is not read: it lies inside a skipped
    // object or array, or it is the value of an unknown member (which it ends).
    // An object or array so started adds a skipped level.
    bool skips_value()
    {
        if (m_skip > 0) {
            return true;
        }
        if (m_in == in::stat_object && m_field == field::other) {
            // Cleared when the value starts; if that is an object or array, the caller raises
            // m_skip, which covers the rest of it.
            m_field = field::none;
            return true;
        }
        return false;
    }

    // A skipped object or array closes one level.
    bool ends_skipped_level()
    {
        if (m_skip == 0) {
            return false;
        }
        --m_skip;
        return true;
    }

    in m_in = in::outside;
    bool m_done = false;
    std::size_t m_skip = 0;
    std::string m_model;
    model_stat m_stat;
    field m_field = field::none;
    bool m_has_success = false;
    bool m_has_fail = false;
    std::size_t m_count = 0;
};

constexpr unsigned model_stats_mode = 0644;

} // namespace

std::optional<std::filesystem::path> model_stats_path(const app_handle& app)
{
    auto dir = app.app_data_dir();
    if (!dir) {
        return std::nullopt;
    }
    return *dir / "model_stats.json";
}

std::optional<model_stats_map> parse_model_stats(std::string_view text)
{
    // A byte-order mark is no white space: the text must start with the object.
    if (text.starts_with("\xEF\xBB\xBF")) {
        // The JSON library skips this mark by itself, so without this test the text would be
        // accepted.
        return std::nullopt;
    }
    stats_reader reader;
    bool ok = false;
    try {
        // The last argument makes the parser demand the end of the input after the object, so
        // trailing text fails.
        ok = nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true);
    } catch (...) {
        return std::nullopt;
    }
    if (!ok || !reader.complete()) {
        return std::nullopt;
    }
    return std::move(reader.result);
}

model_stats_map load_model_stats(const app_handle& app)
{
    try {
        const auto path = model_stats_path(app);
        if (!path) {
            return {};
        }
        const auto folder = open_folder_beneath(path->parent_path(), {});
        if (!folder) {
            return {};
        }
        const auto text =
            read_bounded_file(folder->get(), path->filename(), model_stats_file_limit);
        // The result has two layers, and both must hold a value before the double dereference
        // below.
        if (!text || !*text) {
            return {};
        }
        return parse_model_stats(**text).value_or(model_stats_map{});
    } catch (...) {
        return {};
    }
}

nlohmann::ordered_json model_stats_to_json(const model_stats_map& map)
{
    // The ordered type keeps "success" before "fail"; the models follow the map's unspecified
    // order.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [model, stat] : map) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["success"] = stat.success;
        entry["fail"] = stat.fail;
        out[model] = std::move(entry);
    }
    return out;
}

model_stats_store::counted model_stats_store::count(const std::string& model, bool success)
{
    std::lock_guard lock(m_mutex);
    // A model not seen before is inserted here with both counters at 0.
    model_stat& stat = m_map[model];
    std::uint32_t& counter = success ? stat.success : stat.fail;
    if (counter < std::numeric_limits<std::uint32_t>::max()) {
        ++counter;
    }
    // Copy and version are taken under one lock, so a higher version always holds the later
    // counts.
    return {m_map, ++m_version};
}

void model_stats_store::write_if_latest(std::uint64_t version, const std::function<void()>& write)
{
    std::lock_guard lock(m_write_mutex);
    // If version 5 was written before the thread with version 4 got the lock, version 4 is dropped
    // instead of overwriting newer counts.
    if (version <= m_written) {
        return;
    }
    write();
    // Reached only if write() did not throw, so a snapshot whose write threw does not count as
    // written.
    m_written = version;
}

void record_model_outcome(app_handle& app, model_stats_store& stats, const std::string& model,
                          bool success)
{
    const auto counted = stats.count(model, success);
    const auto json = model_stats_to_json(counted.map);
    try {
        if (const auto path = model_stats_path(app)) {
            stats.write_if_latest(counted.version, [&] {
                // A failed write is ignored; a folder at the file's name is moved aside.
                (void)create_data_folder(path->parent_path());
                if (const auto folder = open_folder_beneath(path->parent_path(), {})) {
                    (void)atomic_write_in_over_folder(folder->get(), path->filename().string(),
                                                      json.dump(2), model_stats_mode);
                }
            });
        }
    } catch (...) {
        // Storing the statistics never affects the generation.
    }
    // A separate try block, so the event is still sent when storing threw.
    try {
        app.emit("model-stats", json);
    } catch (...) {
        // Likewise a failed send.
    }
}

} // namespace quillamo::ai
