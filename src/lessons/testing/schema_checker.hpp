/*
 * Walks a schema, or a value alongside its schema, depth first and stops at the first fault. Both
 * walks return the fault as text led by a slash-separated path from the root, and an empty
 * optional when there is none. The walk over values reads "type", "items" and "properties" without
 * testing that they exist, so a schema has to pass dialect_fault before values are held against
 * it.
 */
#pragma once

// Test support: a checker of the schema dialect the generative service
// accepts (OBJECT, ARRAY, STRING, INTEGER, NUMBER; properties, required,
// items, enum, nullable, description, anyOf) and of values against it.

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>

namespace quillamo::lessons::testing {

using nlohmann::json;

// The first fault of `node` (and the nodes below it) against the dialect.
inline std::optional<std::string> dialect_fault(const json& node, const std::string& path = "")
{
    static const std::set<std::string> keys = {"type", "properties", "required",    "items",
                                               "enum", "nullable",   "description", "anyOf"};
    static const std::set<std::string> types = {"OBJECT", "ARRAY", "STRING", "INTEGER", "NUMBER"};
    // Comes first because the lookups by key below need an object. At the root the path is empty,
    // so the message is ": not an object".
    if (!node.is_object()) {
        return path + ": not an object";
    }
    // Covers the node's own keys. Names below "properties" are free, because the recursion visits
    // the members' schemas and not the "properties" object as a node.
    for (const auto& [key, value] : node.items()) {
        if (!keys.contains(key)) {
            return path + ": unknown key " + key;
        }
    }
    // The type test stands before get, which would throw on a description that is not text.
    if (node.contains("description") &&
        (!node["description"].is_string() || node["description"].get<std::string>().empty())) {
        return path + ": empty or non-text description";
    }
    // With true as the sole accepted value, the presence of the key is enough to mean nullable,
    // and conformance_fault relies on that.
    if (node.contains("nullable") && node["nullable"] != true) {
        return path + ": nullable other than true";
    }
    // A node with anyOf has no type of its own, so it is finished here, before the type check
    // below would refuse it. Its forms are numbered from 0 in the path, as in "/anyOf/1".
    if (node.contains("anyOf")) {
        if (node.contains("type") || !node["anyOf"].is_array() || node["anyOf"].empty()) {
            return path + ": anyOf must be a non-empty list on a node without type";
        }
        for (std::size_t i = 0; i < node["anyOf"].size(); ++i) {
            if (auto fault =
                    dialect_fault(node["anyOf"][i], path + "/anyOf/" + std::to_string(i))) {
                return fault;
            }
        }
        return std::nullopt;
    }
    if (!node.contains("type") || !node["type"].is_string() ||
        !types.contains(node["type"].get<std::string>())) {
        return path + ": missing or unknown type";
    }
    const std::string type = node["type"];
    if (node.contains("enum")) {
        if (type != "STRING" || !node["enum"].is_array() || node["enum"].empty()) {
            return path + ": enum belongs to STRING nodes and lists values";
        }
        for (const auto& value : node["enum"]) {
            if (!value.is_string()) {
                return path + ": enum value not a string";
            }
        }
    }
    // Comparing the two truths catches both directions: an ARRAY without "items" and another type
    // that has them.
    if ((type == "ARRAY") != node.contains("items")) {
        return path + ": items belongs to exactly the ARRAY nodes";
    }
    if (type == "ARRAY") {
        return dialect_fault(node["items"], path + "/items");
    }
    // The same two-way test for "properties", while "required" may be left out of an OBJECT but
    // not put on another type.
    if ((type == "OBJECT") != node.contains("properties") ||
        (node.contains("required") && type != "OBJECT")) {
        return path + ": properties and required belong to OBJECT nodes";
    }
    if (type != "OBJECT") {
        return std::nullopt;
    }
    if (!node["properties"].is_object() || node["properties"].empty()) {
        return path + ": properties must be a non-empty object";
    }
    // An absent "required" reads as an empty list, so the loop is skipped.
    for (const auto& name : node.value("required", json::array())) {
        if (!name.is_string() || !node["properties"].contains(name.get<std::string>())) {
            return path + ": required names no property";
        }
    }
    for (const auto& [name, member] : node["properties"].items()) {
        if (auto fault = dialect_fault(member, path + "/" + name)) {
            return fault;
        }
    }
    return std::nullopt;
}

// The first place where `value` does not conform to `node`: a value outside
// "properties" counts as a fault, and an anyOf needs exactly one match.
inline std::optional<std::string> conformance_fault(const json& value, const json& node,
                                                    const std::string& path = "")
{
    // Tested ahead of null, so a null value is judged by the forms and passes when exactly one of
    // them accepts it.
    if (node.contains("anyOf")) {
        int matches = 0;
        for (const auto& form : node["anyOf"]) {
            // A returned fault counts 0 and an empty optional counts 1. The forms' own faults are
            // dropped, so the message tells just how many matched, such as "0 forms match" or "2
            // forms match".
            matches += conformance_fault(value, form, path) ? 0 : 1;
        }
        return matches == 1 ? std::nullopt
                            : std::optional(path + ": " + std::to_string(matches) + " forms match");
    }
    // Settled before the type and enum checks, so a nullable enum need not list null.
    if (value.is_null()) {
        return node.contains("nullable") ? std::nullopt : std::optional(path + ": null");
    }
    const std::string type = node["type"];
    // INTEGER goes by how the number is stored: 3 passes, 3.0 does not. NUMBER takes both.
    const bool kind_ok =
        (type == "OBJECT" && value.is_object()) || (type == "ARRAY" && value.is_array()) ||
        (type == "STRING" && value.is_string()) ||
        (type == "INTEGER" && value.is_number_integer()) || (type == "NUMBER" && value.is_number());
    if (!kind_ok) {
        return path + ": not " + type;
    }
    if (node.contains("enum") &&
        std::find(node["enum"].begin(), node["enum"].end(), value) == node["enum"].end()) {
        return path + ": " + value.dump() + " outside enum";
    }
    if (type == "ARRAY") {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto fault =
                    conformance_fault(value[i], node["items"], path + "/" + std::to_string(i))) {
                return fault;
            }
        }
    }
    if (type == "OBJECT") {
        // Required members are looked for first, so a value with one absent and one unknown member
        // reports the absent one.
        for (const auto& name : node.value("required", json::array())) {
            if (!value.contains(name.get<std::string>())) {
                return path + ": missing " + name.get<std::string>();
            }
        }
        for (const auto& [name, member] : value.items()) {
            // This test also guards the lookup below, because operator[] on a const object needs
            // the key to exist.
            if (!node["properties"].contains(name)) {
                return path + ": unknown member " + name;
            }
            if (auto fault =
                    conformance_fault(member, node["properties"][name], path + "/" + name)) {
                return fault;
            }
        }
    }
    return std::nullopt;
}

} // namespace quillamo::lessons::testing
