#pragma once

// A strict, streaming (nlohmann SAX) reader for small record formats (the
// pack manifest and catalog, the back-end settings, the release history). It detects a
// key given twice in a record, accepts a record either as an object or as an
// array of its values in declared order, ignores unknown keys, reads integers
// strictly, and reports problems in serde-like words with line and column:
//   missing field `grade` at line 1 column 40
//   duplicate field `version` at line 1 column 25
//   invalid type: string "x", expected u32 at line 1 column 15
//   invalid length 2, expected struct ManifestEntry with 3 elements at line 1 column 30

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::json_struct {

enum class kind {
    u32,
    u64,
    string,
    optional_string, // a string or null
    string_list,     // an array of strings
    record,
    map_of_records,
    seq_of_records,
};

struct record_schema;

struct field {
    std::string_view name;
    kind type;
    const record_schema* element = nullptr; // for record, map_of_records, seq_of_records
};

struct record_schema {
    std::string_view name; // "Manifest" -> "struct Manifest" in messages
    std::span<const field> fields;
};

// Receives the values as they are read. Records nest; `set_*` and `map_key`
// refer to the innermost record being read.
class sink {
public:
    virtual ~sink() = default;
    virtual void begin_record(const record_schema& record) = 0;
    virtual void end_record(const record_schema& record) = 0;
    virtual void set_uint(const record_schema& record, std::size_t field, std::uint64_t value) = 0;
    virtual void set_string(const record_schema& record, std::size_t field,
                            std::string&& value) = 0;
    // The key of the next element of a map_of_records field.
    virtual void map_key(std::string&& key) = 0;
    // Only schemas with optional_string or string_list fields call these.
    virtual void set_null(const record_schema& /*record*/, std::size_t /*field*/) {}
    virtual void set_string_list(const record_schema& /*record*/, std::size_t /*field*/,
                                 std::vector<std::string>&& /*value*/)
    {
    }
};

struct parse_options {
    // Adds " at line L column C" to the reader's own complaints (leave it off
    // for text made from an in-memory value).
    bool with_position = true;
    // Never quotes the input: a string of the wrong type is named "string"
    // alone and the parser's "last read" quote is dropped (for secrets).
    bool redact = false;
};

// Parses `text` as exactly one value of record `root`; only JSON whitespace
// may follow it. The error is the reader's or the parser's complaint.
std::expected<void, std::string> parse(std::string_view text, const record_schema& root, sink& out,
                                       parse_options options = {});

} // namespace quillamo::json_struct
