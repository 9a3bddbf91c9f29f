#pragma once

// A strict, streaming (nlohmann SAX) reader for the small record formats of
// the packs subsystem: the pack manifest and the pack catalog. It detects a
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

namespace quillamo::packs::json_struct {

enum class kind { u32, u64, string, record, map_of_records, seq_of_records };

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
};

// Parses `text` as exactly one value of record `root`; only JSON whitespace
// may follow it. The error is the reader's complaint, with " at line L column C"
// when `with_position` (leave it off for text made from an in-memory value).
std::expected<void, std::string> parse(std::string_view text, const record_schema& root, sink& out,
                                       bool with_position = true);

} // namespace quillamo::packs::json_struct
