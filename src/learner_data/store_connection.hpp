#pragma once

// One SQLite connection to the learner's store or to one of its copies.

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace quillamo::learner_data {

enum class store_health { sound, damaged };

struct store_verdict {
    store_health health = store_health::sound;
    std::string reason; // what SQLite found, when damaged
};

// Whether closing the connection folds the write-ahead log back into the
// file: never for the web view's own database, which is only read here (a
// damaged one is kept aside as it was found).
enum class on_close { keep_log, fold_log };

// The records the page expects the store to hold: key and text, or no text
// for a key the page removed, which must be absent.
using store_records = std::map<std::string, std::optional<std::string>>;

// The keys of `records` that are expected to hold a text: what a store with
// no records lacks.
std::vector<std::string> keys_expected_present(const store_records& records);

class store_connection {
public:
    // Opens an existing file for reading and writing (SQLite writes the
    // log's shared index even to read a database in WAL mode). Creates
    // nothing and follows no link; fails with SQLite's message.
    static std::expected<store_connection, std::string> open(const std::filesystem::path& file,
                                                             on_close mode);
    // Opens an existing file for reading only; closing it folds no log.
    static std::expected<store_connection, std::string>
    open_read_only(const std::filesystem::path& file);
    // Opens the copy `name` in the open folder `folder` (following no link)
    // for reading only, as a file no one changes: no lock, no log beside it.
    static std::expected<store_connection, std::string>
    open_copy(int folder, const std::filesystem::path& name);

    store_connection(store_connection&& other) noexcept;
    store_connection& operator=(store_connection&&) = delete;
    store_connection(const store_connection&) = delete;
    store_connection& operator=(const store_connection&) = delete;
    ~store_connection();

    // Holds one read transaction until the snapshot goes: all that is read
    // meanwhile sees one state of the store, whatever another connection
    // writes (WAL readers never wait on writers).
    class snapshot {
    public:
        snapshot(snapshot&& other) noexcept;
        snapshot& operator=(snapshot&&) = delete;
        snapshot(const snapshot&) = delete;
        snapshot& operator=(const snapshot&) = delete;
        ~snapshot();

    private:
        friend class store_connection;
        explicit snapshot(sqlite3* db) : m_db(db) {}
        sqlite3* m_db;
    };
    std::expected<snapshot, std::string> read_snapshot();

    // Sound when SQLite's integrity check answers "ok" and the file holds
    // the web view's ItemTable. A file SQLite finds corrupt or no database
    // at all is damaged; any other failure (busy, unreadable) is an error.
    std::expected<store_verdict, std::string> check();

    // A consistent copy of the database through SQLite's backup API, into
    // the empty file open as `target`, which the caller flushes.
    std::expected<void, std::string> copy_into(int target);

    // Hands each record of the copy `earlier` (in the open folder `folder`,
    // opened as open_copy does) whose value this store no longer holds to
    // `changed`: its key, then both texts as UTF-8, none after for a record
    // this store lacks.
    using record_change = std::function<void(const std::string& key, const std::string& before,
                                             const std::optional<std::string>& after)>;
    std::expected<void, std::string> each_changed_record(int folder,
                                                         const std::filesystem::path& earlier,
                                                         const record_change& changed);

    // The texts (as UTF-8) under `key` and under every key that starts with `prefix`.
    std::expected<std::vector<std::string>, std::string> texts_at(const std::string& key,
                                                                  const std::string& prefix);

    // The text (as UTF-8) under each of `keys`, or no text for a key the store lacks.
    std::expected<store_records, std::string> records_at(const std::vector<std::string>& keys);

    // The keys of `records` whose stored state is not as expected: a text
    // absent or different (the web view keeps values as UTF-16LE), or a key
    // expected absent still there. A store without its table yet holds no key.
    std::expected<std::vector<std::string>, std::string>
    keys_not_holding(const store_records& records);

private:
    explicit store_connection(sqlite3* db) : m_db(db) {}

    sqlite3* m_db;
};

} // namespace quillamo::learner_data
