/*
 * Builds the response schema for a lesson, narrowed to the item types that a prompt allows. The
 * embedded schema is parsed once and kept; each call copies it, reads the type names from the
 * prompt and drops the item forms whose type is not listed. When the prompt has no list or the
 * schema lacks the expected array of forms, the full schema is returned, so only a parse failure
 * is an error.
 */
#include "lessons/lesson_schema.hpp"

#include "base/unicode.hpp"
#include "lessons/embedded_texts.hpp"

#include <optional>
#include <set>

namespace quillamo::lessons {

namespace {

using nlohmann::json;

const std::expected<json, std::string>& stored_schema()
{
    // Initialized on the first call, once even with concurrent callers. A parse error is kept as
    // well, so later calls return it without trying again.
    static const std::expected<json, std::string> schema =
        []() -> std::expected<json, std::string> {
        try {
            return json::parse(lesson_response_schema_text());
        } catch (const json::exception& error) {
            return std::unexpected(std::string(error.what()));
        }
    }();
    return schema;
}

// The names between the marker and the first "." after it, split at "," and
// trimmed, empty pieces dropped; none when the prompt has no such list.
std::optional<std::set<std::string, std::less<>>> allowed_type_names(std::string_view prompt)
{
    const auto marker = prompt.find(allowed_types_marker);
    if (marker == std::string_view::npos) {
        return std::nullopt;
    }
    const auto start = marker + allowed_types_marker.size();
    const auto stop = prompt.find('.', start);
    if (stop == std::string_view::npos) {
        return std::nullopt;
    }
    std::set<std::string, std::less<>> names;
    std::string_view list = prompt.substr(start, stop - start);
    while (true) {
        const auto comma = list.find(',');
        // Without a further comma, substr takes the rest of the list, so the last name is stored
        // before the loop ends.
        const auto name = trim_unicode_whitespace(list.substr(0, comma));
        if (!name.empty()) {
            names.emplace(name);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return names;
}

// The first value of a form's properties/type/enum, when it is a text.
const std::string* form_type_name(const json& form)
{
    const auto pointer = json::json_pointer("/properties/type/enum/0");
    if (!form.is_object() || !form.contains(pointer)) {
        return nullptr;
    }
    const json& name = form.at(pointer);
    return name.is_string() ? &name.get_ref<const std::string&>() : nullptr;
}

} // namespace

std::expected<json, std::string> build_lesson_response_schema(std::string_view prompt)
{
    const auto& stored = stored_schema();
    if (!stored) {
        return std::unexpected(stored.error());
    }
    // A copy, because the forms are moved out below and the stored schema must stay whole for
    // later calls.
    json schema = *stored;
    const auto names = allowed_type_names(prompt);
    if (!names) {
        return schema;
    }
    const auto pointer =
        json::json_pointer("/properties/cac_buoc/items/properties/items/items/anyOf");
    if (!schema.contains(pointer)) {
        return schema;
    }
    json& forms = schema.at(pointer);
    if (!forms.is_array() || forms.empty()) {
        return schema;
    }
    json kept = json::array();
    for (auto& form : forms) {
        const std::string* name = form_type_name(form);
        // A form without a readable type name is kept. The name points into the form, so it has to
        // be looked up before the form is moved.
        if (name == nullptr || names->contains(*name)) {
            kept.push_back(std::move(form));
        }
    }
    forms = std::move(kept);
    return schema;
}

} // namespace quillamo::lessons
