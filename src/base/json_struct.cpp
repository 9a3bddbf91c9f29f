/*
 * Turns nlohmann's SAX events into typed calls on a sink, checked against a record schema.
 * parse_root runs the parser over an iterator that remembers the last byte read, which gives
 * complaints their position. The handler keeps a stack of open containers: slot() tells from its
 * top what the schema expects next, the value goes to the sink or opens a frame, and done() then
 * marks the field as seen or counts the array position. A failed check stores its message and
 * stops the parser by returning false. Values reach the sink as they are read, so after an error
 * it may hold part of a record.
 */
#include "base/json_struct.hpp"

#include <nlohmann/json.hpp>

#include "base/json_text.hpp"
#include "base/quoted_text.hpp"

#include <fmt/format.h>

#include <iterator>
#include <vector>

namespace quillamo::json_struct {

namespace {

// A character iterator that records the last character the lexer looked at,
// so errors raised from SAX events can name a line and column.
class tracking_iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    tracking_iterator() = default;
    // Copies made by the lexer write through the same `last`, so the handler learns the position
    // without seeing the iterators. A default-constructed iterator has no `last` and must not be
    // dereferenced.
    tracking_iterator(const char* p, const char** last) : m_p(p), m_last(last) {}
    reference operator*() const
    {
        *m_last = m_p;
        return *m_p;
    }
    tracking_iterator& operator++()
    {
        ++m_p;
        return *this;
    }
    tracking_iterator operator++(int)
    {
        auto copy = *this;
        ++m_p;
        return copy;
    }
    bool operator==(const tracking_iterator& other) const { return m_p == other.m_p; }

private:
    const char* m_p = nullptr;
    const char** m_last = nullptr;
};

// The result may point into `scratch`, so that string must outlive it. For kind::record `element`
// must not be null.
std::string_view expected_text(kind k, const record_schema* element, std::string& scratch)
{
    switch (k) {
    case kind::u32:
        return "u32";
    case kind::u64:
        return "u64";
    case kind::string:
    case kind::optional_string:
        return "a string";
    case kind::string_list:
        return "a sequence";
    case kind::map_of_records:
        return "a map";
    case kind::seq_of_records:
        return "a sequence";
    case kind::record:
        scratch = fmt::format("struct {}", element->name);
        return scratch;
    }
    return "a value";
}

// `message` with the line and column (1-based, in bytes) of text[at].
std::string at_position(std::string_view message, std::string_view text, std::size_t at)
{
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i <= at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return fmt::format("{} at line {} column {}", message, line, column);
}

// The SAX callbacks share one pattern: ask slot() for the place, give up if it has already failed,
// swallow the value if it is ignored, then store it or complain. Schema, sink and `last` are held
// by reference or pointer and must outlive the handler.
class handler {
public:
    using json = nlohmann::json;
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    // `root_kind` is kind::record (one record) or kind::seq_of_records.
    handler(std::string_view text, const record_schema& root, kind root_kind, sink& out,
            const char** last, parse_options options)
        : m_text(text), m_root(root), m_root_kind(root_kind), m_out(out), m_last(last),
          m_options(options)
    {
    }

    // --- SAX interface -------------------------------------------------------
    bool null()
    {
        auto s = slot();
        if (!s) {
            return false;
        }
        if (s->ignore) {
            return done();
        }
        if (s->type == kind::optional_string) {
            m_out.set_null(*s->record, s->field);
            return done();
        }
        return mismatch(*s, "null");
    }
    bool boolean(bool v) { return scalar_type(fmt::format("boolean `{}`", v)); }
    bool number_integer(number_integer_t v)
    {
        // The parser uses this callback for literals with a minus sign, so `-0` arrives as 0 and
        // is read as an unsigned 0. Below this point the number is negative and fits neither
        // integer kind.
        if (v >= 0) {
            return number_unsigned(static_cast<number_unsigned_t>(v));
        }
        auto s = slot();
        if (!s) {
            return false;
        }
        if (s->ignore) {
            return done();
        }
        if (s->type == kind::u32 || s->type == kind::u64) {
            return fail(fmt::format("invalid value: integer `{}`, expected {}", v,
                                    s->type == kind::u32 ? "u32" : "u64"));
        }
        return mismatch(*s, fmt::format("integer `{}`", v));
    }
    bool number_unsigned(number_unsigned_t v)
    {
        auto s = slot();
        if (!s) {
            return false;
        }
        if (s->ignore) {
            return done();
        }
        // The sink gets 64 bits for both kinds, but a u32 has been range-checked here: 4294967295
        // passes, 4294967296 is an invalid value rather than an invalid type.
        if (s->type == kind::u64 || (s->type == kind::u32 && v <= 0xffffffffULL)) {
            m_out.set_uint(*s->record, s->field, v);
            return done();
        }
        if (s->type == kind::u32) {
            return fail(fmt::format("invalid value: integer `{}`, expected u32", v));
        }
        return mismatch(*s, fmt::format("integer `{}`", v));
    }
    // No kind takes a float, so `1.0` is refused even for an integer field. An integer too large
    // for 64 bits also arrives here, as the parser falls back to floating point.
    bool number_float(number_float_t v, const string_t& /*text*/)
    {
        return scalar_type(fmt::format("floating point `{}`", v));
    }
    bool string(string_t& v)
    {
        auto s = slot();
        if (!s) {
            return false;
        }
        if (s->ignore) {
            return done();
        }
        // Must come before the test for kind::string: a list element has that type too, but its
        // slot has no record to pass to the sink. The strings gather in the frame until
        // end_array() hands over the whole list.
        if (s->list_element) {
            m_stack.back().strings.push_back(std::move(v));
            return true;
        }
        if (s->type == kind::string || s->type == kind::optional_string) {
            m_out.set_string(*s->record, s->field, std::move(v));
            return done();
        }
        return mismatch(*s, m_options.redact ? std::string("string")
                                             : fmt::format("string \"{}\"", quoted_text(v)));
    }
    bool binary(binary_t& /*v*/) { return scalar_type("byte array"); }

    bool start_object(std::size_t /*size*/)
    {
        return open_frame(frame_type::record_object, kind::map_of_records, frame_type::map, "map");
    }

    // Notes which field the next value belongs to. A key unknown to the schema leaves
    // ignored_field, so it may also be repeated without complaint. Map keys go straight to the
    // sink, ahead of their record, with no check for repeats.
    bool key(string_t& k)
    {
        frame& top = m_stack.back();
        switch (top.type) {
        case frame_type::skip:
            return true;
        case frame_type::map:
            m_out.map_key(std::move(k));
            return true;
        case frame_type::record_object: {
            const auto& fields = top.record->fields;
            top.pending = ignored_field;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].name == k) {
                    // The bit was set by done() when the first value of this field was complete.
                    // One bit per field in a 64-bit word limits a record schema to 64 fields.
                    if ((top.seen & (1ULL << i)) != 0) {
                        return fail(fmt::format("duplicate field `{}`", k));
                    }
                    top.pending = i;
                    break;
                }
            }
            return true;
        }
        default:
            return true;
        }
    }

    bool end_object()
    {
        const frame& top = m_stack.back();
        if (top.type == frame_type::record_object) {
            const auto& fields = top.record->fields;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                // An optional string may be absent from an object, and the sink then gets no call
                // for it, not even set_null. The array form has no such exception: end_array()
                // wants every position filled.
                if ((top.seen & (1ULL << i)) == 0 && fields[i].type != kind::optional_string) {
                    return fail(fmt::format("missing field `{}`", fields[i].name));
                }
            }
        }
        return close_frame();
    }

    bool start_array(std::size_t /*size*/)
    {
        // A string list is picked out here because open_frame() knows just records and collections
        // of records. For anything else open_frame() asks slot() again, which is harmless as a
        // successful slot() changes nothing.
        if (m_stack.empty() || m_stack.back().type != frame_type::skip) {
            auto s = slot();
            if (!s) {
                return false;
            }
            if (!s->ignore && !s->list_element && s->type == kind::string_list) {
                m_stack.push_back(
                    frame{frame_type::strings, s->record, nullptr, s->field, 0, 0, no_field, {}});
                return true;
            }
        }
        return open_frame(frame_type::record_array, kind::seq_of_records, frame_type::seq,
                          "sequence");
    }

    bool end_array()
    {
        frame& top = m_stack.back();
        if (top.type == frame_type::strings) {
            const record_schema& record = *top.record;
            const std::size_t f = top.index;
            // Everything needed is taken out of the frame before pop_back(), which ends the life
            // of `top`. After it, done() acts on the enclosing frame and marks the list's field
            // there.
            auto strings = std::move(top.strings);
            m_stack.pop_back();
            m_out.set_string_list(record, f, std::move(strings));
            return done();
        }
        if (top.type == frame_type::record_array) {
            const std::size_t n = top.record->fields.size();
            // Too few values show up at the closing bracket; one too many is caught earlier, by
            // slot().
            if (top.index < n) {
                return fail(fmt::format("invalid length {}, expected struct {} with {} elements",
                                        top.index, top.record->name, n));
            }
        }
        return close_frame();
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                     const nlohmann::detail::exception& ex)
    {
        // Syntax errors come from the parser, whose text already carries a line and column, so
        // none is added, and with_position has no effect on them.
        m_error = parser_message(ex.what(), m_options.redact);
        return false;
    }

    std::string take_error() { return std::move(m_error); }
    bool root_done() const { return m_root_done; }

private:
    enum class frame_type { record_object, record_array, map, seq, strings, skip };
    // Neither value can be a field index. no_field means no key is waiting for its value,
    // ignored_field that the key is not in the schema; slot() skips the value and done() sets no
    // bit for both.
    static constexpr std::size_t no_field = static_cast<std::size_t>(-1);
    static constexpr std::size_t ignored_field = static_cast<std::size_t>(-2);

    // One struct serves all frame types, and the members that count depend on `type`. Frames are
    // built by position, so a change in member order must be carried to each push_back.
    struct frame {
        frame_type type;
        const record_schema* record;      // record frames; strings: the owner
        const record_schema* element;     // map and seq frames
        std::size_t index;                // record_array: values read so far; strings: the field
        std::uint64_t seen;               // record_object: fields seen
        int depth;                        // skip
        std::size_t pending;              // record_object: field of the next value
        std::vector<std::string> strings; // strings: read so far
    };

    struct slot_info {
        bool ignore = false;
        kind type = kind::record;
        const record_schema* record = nullptr; // owner of a scalar field
        std::size_t field = 0;
        const record_schema* element = nullptr;
        bool list_element = false; // an element of a string_list
    };

    // What the next value is for.
    std::optional<slot_info> slot()
    {
        // No open container means the value is the root itself, described by the arguments of the
        // constructor.
        if (m_stack.empty()) {
            return slot_info{false, m_root_kind, nullptr, 0, &m_root};
        }
        frame& top = m_stack.back();
        switch (top.type) {
        case frame_type::skip:
            return slot_info{true};
        case frame_type::strings:
            return slot_info{false, kind::string, nullptr, 0, nullptr, true};
        case frame_type::map:
        case frame_type::seq:
            return slot_info{false, kind::record, nullptr, 0, top.element};
        case frame_type::record_object: {
            if (top.pending == ignored_field || top.pending == no_field) {
                return slot_info{true};
            }
            const field& f = top.record->fields[top.pending];
            return slot_info{false, f.type, top.record, top.pending, f.element};
        }
        case frame_type::record_array: {
            const auto& fields = top.record->fields;
            // With three fields, a fourth value finds index 3 and is reported as length 4. The
            // message is stored here, so on nullopt callers just return false.
            if (top.index >= fields.size()) {
                fail(fmt::format("invalid length {}, expected struct {} with {} elements",
                                 top.index + 1, top.record->name, fields.size()));
                return std::nullopt;
            }
            const field& f = fields[top.index];
            return slot_info{false, f.type, top.record, top.index, f.element};
        }
        }
        return slot_info{true};
    }

    // An object or array starts: one level deeper inside a skipped value, a
    // skipped value, a record read from it (`record_frame`), or the collection
    // of records of kind `collection` (`collection_frame`). Anything else is a
    // type mismatch that names the value as `found`.
    bool open_frame(frame_type record_frame, kind collection, frame_type collection_frame,
                    std::string_view found)
    {
        // Levels inside a skipped value are counted, not pushed. For the unknown value
        // [1,{"y":[]}] the depth goes 1, 2, 3 and back to 0, where close_frame() pops the single
        // frame.
        if (!m_stack.empty() && m_stack.back().type == frame_type::skip) {
            ++m_stack.back().depth;
            return true;
        }
        auto s = slot();
        if (!s) {
            return false;
        }
        if (s->ignore) {
            m_stack.push_back(frame{frame_type::skip, nullptr, nullptr, 0, 0, 1, no_field, {}});
            return true;
        }
        if (!s->list_element && s->type == kind::record) {
            m_out.begin_record(*s->element);
            m_stack.push_back(frame{record_frame, s->element, nullptr, 0, 0, 0, no_field, {}});
            return true;
        }
        if (!s->list_element && s->type == collection) {
            // The sink hears nothing when a collection opens or closes, so an empty map or
            // sequence of records leaves no trace in it.
            m_stack.push_back(frame{collection_frame, nullptr, s->element, 0, 0, 0, no_field, {}});
            return true;
        }
        return mismatch(*s, found);
    }

    // An object or array ends, its checks passed: a skipped value is complete
    // once its outermost level closes; a record is handed to the sink.
    bool close_frame()
    {
        frame& top = m_stack.back();
        if (top.type == frame_type::skip) {
            if (--top.depth == 0) {
                m_stack.pop_back();
                return done();
            }
            return true;
        }
        const bool is_record =
            top.type == frame_type::record_object || top.type == frame_type::record_array;
        // The schema pointer is copied since `top` dangles after pop_back().
        const record_schema* record = top.record;
        m_stack.pop_back();
        if (is_record) {
            m_out.end_record(*record);
        }
        return done();
    }

    // A value of the current slot is complete.
    bool done()
    {
        if (m_stack.empty()) {
            m_root_done = true;
            return true;
        }
        frame& top = m_stack.back();
        if (top.type == frame_type::record_object) {
            if (top.pending != ignored_field && top.pending != no_field) {
                // The bit is set after the value, not at its key: pending = 1 adds 2 to `seen`.
                // Clearing `pending` then readies the frame for the next key.
                top.seen |= 1ULL << top.pending;
            }
            top.pending = no_field;
        } else if (top.type == frame_type::record_array) {
            ++top.index;
        }
        return true;
    }

    // For values that no kind accepts: fine inside something ignored, a type mismatch anywhere
    // else.
    bool scalar_type(const std::string& found)
    {
        auto s = slot();
        if (!s) {
            return false;
        }
        if (s->ignore) {
            return done();
        }
        return mismatch(*s, found);
    }

    bool mismatch(const slot_info& s, std::string_view found)
    {
        // Holds the "struct ..." text that expected_text() may return a view of, until the message
        // is formatted.
        std::string scratch;
        return fail(fmt::format("invalid type: {}, expected {}", found,
                                expected_text(s.type, s.element, scratch)));
    }

    bool fail(std::string message)
    {
        if (!m_options.with_position) {
            m_error = std::move(message);
            return false;
        }
        // The last byte read can lie one past the value: a number ends when the byte after it is
        // seen. Before any read the pointer is null and index 0 is used.
        const std::size_t at =
            *m_last != nullptr ? static_cast<std::size_t>(*m_last - m_text.data()) : 0;
        m_error = at_position(message, m_text, at);
        return false;
    }

    std::string_view m_text;
    const record_schema& m_root;
    kind m_root_kind;
    sink& m_out;
    const char** m_last;
    parse_options m_options;
    std::vector<frame> m_stack;
    std::string m_error;
    bool m_root_done = false;
};

std::expected<void, std::string> parse_root(std::string_view text, const record_schema& root,
                                            kind root_kind, sink& out, parse_options options)
{
    // Shared by the handler and both iterators, so it is declared first and outlives them.
    const char* last = nullptr;
    handler h(text, root, root_kind, out, &last, options);
    const tracking_iterator first(text.data(), &last);
    const tracking_iterator end(text.data() + text.size(), &last);
    const bool ok = nlohmann::json::sax_parse(first, end, &h, nlohmann::json::input_format_t::json,
                                              /*strict=*/true, /*ignore_comments=*/false);
    if (!ok) {
        std::string error = h.take_error();
        if (error.empty()) {
            error = "invalid JSON";
        }
        return std::unexpected(std::move(error));
    }
    // nlohmann's lexer takes a NUL byte for the end of input; after a complete
    // value it is a trailing character like any other.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        // A NUL before the end of the value has already failed in the parser, so this one comes
        // after it. The sink has received the full value by now, yet the result is an error.
        if (!options.with_position) {
            return std::unexpected(std::string("trailing characters"));
        }
        return std::unexpected(at_position("trailing characters", text, nul));
    }
    return {};
}

} // namespace

std::expected<void, std::string> parse(std::string_view text, const record_schema& root, sink& out,
                                       parse_options options)
{
    return parse_root(text, root, kind::record, out, options);
}

std::expected<void, std::string> parse_sequence(std::string_view text, const record_schema& element,
                                                sink& out, parse_options options)
{
    // `element` describes the entries, not the root: the outer array becomes a seq frame and its
    // entries become records. An object at the top fails with "invalid type: map, expected a
    // sequence".
    return parse_root(text, element, kind::seq_of_records, out, options);
}

} // namespace quillamo::json_struct
