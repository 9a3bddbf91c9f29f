// The strict reader's string lists, optional strings and redaction (the
// record kinds of the pack formats are covered by the packs tests).

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/json_struct.hpp"

namespace quillamo::json_struct {
namespace {

// The order counts twice: the array form gives its values in this order, and row_sink tells the
// fields apart by index.
constexpr std::array row_fields{
    field{"name", kind::string},
    field{"tags", kind::string_list},
    field{"error", kind::optional_string},
};
constexpr record_schema row_schema{"Row", row_fields};

struct row {
    std::string name;
    std::vector<std::string> tags;
    std::optional<std::string> error;
    // Tells an explicit null from a field that was left out, as `error` is empty in both cases.
    bool error_null = false;
};

class row_sink final : public sink {
public:
    row value;
    void begin_record(const record_schema&) override {}
    void end_record(const record_schema&) override {}
    void set_uint(const record_schema&, std::size_t, std::uint64_t) override {}
    // Index 0 is `name`; the other field that can arrive here is `error`, which emplace() fills
    // first so that there is a string to assign to.
    void set_string(const record_schema&, std::size_t f, std::string&& v) override
    {
        (f == 0 ? value.name : value.error.emplace()) = std::move(v);
    }
    void map_key(std::string&&) override {}
    void set_null(const record_schema&, std::size_t) override { value.error_null = true; }
    void set_string_list(const record_schema&, std::size_t, std::vector<std::string>&& v) override
    {
        value.tags = std::move(v);
    }
};

TEST(JsonStruct, StringListsAndOptionalStrings)
{
    row_sink out;
    // The keys are out of schema order, and the unknown "x" nests an array, an object and an
    // array, so the skipping must find its way back to the outer object.
    ASSERT_TRUE(
        parse(R"({"error":null,"tags":["a","b"],"name":"n","x":[1,{"y":[]}]})", row_schema, out));
    EXPECT_EQ(out.value.name, "n");
    EXPECT_EQ(out.value.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(out.value.error_null);

    row_sink array;
    ASSERT_TRUE(parse(R"(["n", [], "oops"])", row_schema, array));
    EXPECT_TRUE(array.value.tags.empty());
    EXPECT_EQ(array.value.error, "oops");
}

TEST(JsonStruct, ComplaintsAboutListsAndOptionalStrings)
{
    struct failing {
        const char* text;
        const char* error;
    };
    // Columns name the last byte read: the number 1 stands at column 21 but is reported at 22, the
    // byte that ended it. A string is reported at its closing quote, a missing field at the
    // closing brace.
    for (const auto& c : std::initializer_list<failing>{
             {R"({"name":"n","tags":[1],"error":null})",
              "invalid type: integer `1`, expected a string at line 1 column 22"},
             {R"({"name":"n","tags":[[]],"error":null})",
              "invalid type: sequence, expected a string at line 1 column 21"},
             {R"({"name":"n","tags":"a","error":null})",
              "invalid type: string \"a\", expected a sequence at line 1 column 22"},
             {R"({"name":"n","tags":[],"error":5})",
              "invalid type: integer `5`, expected a string at line 1 column 32"},
             {R"({"name":null,"tags":[],"error":null})",
              "invalid type: null, expected a string at line 1 column 12"},
             {R"({"name":"n","tags":[],"tags":[],"error":null})",
              "duplicate field `tags` at line 1 column 28"},
             {R"({"name":"n","error":null})", "missing field `tags` at line 1 column 25"},
         }) {
        // A fresh sink for each case, since a failed parse may leave values behind.
        row_sink out;
        auto parsed = parse(c.text, row_schema, out);
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.error(), c.error) << c.text;
    }
}

TEST(JsonStruct, RedactionNeverQuotesTheInput)
{
    const parse_options redact{.with_position = true, .redact = true};
    row_sink a;
    EXPECT_EQ(parse(R"("s3cret")", row_schema, a, redact).error(),
              "invalid type: string, expected struct Row at line 1 column 8");
    row_sink b;
    // A raw control character in a string is a syntax error, so this message comes from the parser
    // and not from the handler's own checks. The byte is the 16th of the text.
    const auto broken = parse("{\"name\":\"s3cret\x01\"}", row_schema, b, redact);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().find("s3cret"), std::string::npos) << broken.error();
    EXPECT_TRUE(broken.error().starts_with("parse error at line 1, column 16: syntax error"))
        << broken.error();
    // The same text without redaction does yield the "last read" quote, which shows that the
    // option is what removed it above.
    row_sink c;
    EXPECT_NE(parse("{\"name\":\"s3cret\x01\"}", row_schema, c).error().find("last read"),
              std::string::npos);
}

} // namespace
} // namespace quillamo::json_struct
