/*
 * Builds a command_entry from a typed handler and its param<T> list, hiding the types behind a run
 * function that takes any payload. On a call, read_all walks the parameters, read_param looks up
 * each key and settles absence and null, and decode converts the value. Only when all have been
 * read does the handler get them. The same param list also yields the descriptions for the
 * contract, so the types read and the types described come from one place.
 */
#pragma once

// Template machinery behind make_command(); include bridge/command.hpp instead.

#include <fmt/format.h>

#include <limits>
#include <tuple>
#include <utility>

namespace quillamo::bridge {

namespace detail {

// Selects the branch in which null and absence are accepted, and lets the contract name the inner
// type.
template <class T> struct is_optional : std::false_type {
};
template <class T> struct is_optional<std::optional<T>> : std::true_type {
};

// Describes a JSON value the way the mismatch reasons name it.
std::string describe_json(const nlohmann::json& value);

// Has no general definition, so an integer type without a specialisation fails to link.
template <class T> std::string_view type_name();
template <> std::string_view type_name<std::uint8_t>();
template <> std::string_view type_name<std::uint32_t>();
template <> std::string_view type_name<std::uint64_t>();
template <> std::string_view type_name<std::int64_t>();

// Accepts a value only if it fits Int exactly. A number of the wrong kind gives "invalid type",
// even 2.0, and an integer out of range gives "invalid value".
template <class Int> std::expected<Int, std::string> read_integer(const nlohmann::json& value)
{
    // Must be tested first, because is_number_integer() is also true for unsigned values and
    // reading those as int64 could wrap.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        // For u8 the limit is 255, so 256 drops through to the range error at the end.
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            return static_cast<Int>(v);
        }
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        // The v < 0 test comes before the cast to unsigned, which would turn a negative into a
        // huge number. For u32 the minimum is 0, so -1 already fails the first comparison.
        if (v >= static_cast<std::int64_t>(std::numeric_limits<Int>::min()) &&
            (v < 0 || static_cast<std::uint64_t>(v) <=
                          static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))) {
            return static_cast<Int>(v);
        }
    } else {
        return std::unexpected(
            fmt::format("invalid type: {}, expected {}", describe_json(value), type_name<Int>()));
    }
    return std::unexpected(
        fmt::format("invalid value: {}, expected {}", describe_json(value), type_name<Int>()));
}

std::expected<std::string, std::string> read_string(const nlohmann::json& value);
std::expected<std::vector<std::string>, std::string> read_string_list(const nlohmann::json& value);

// Decodes a present, non-null-for-optionals value as T.
template <class T> std::expected<T, std::string> decode(const nlohmann::json& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return read_string(value);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        return read_string_list(value);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        // Takes the value as it is, null included.
        return value;
    } else if constexpr (std::is_integral_v<T>) {
        return read_integer<T>(value);
    } else {
        // A type that is none of the above needs a record_reader specialisation, or this does not
        // compile.
        return record_reader<T>::read(value);
    }
}

// The contract's name of a parameter type (without its optional wrapper).
template <class T> constexpr std::string_view contract_type()
{
    // Follows the same order of cases as decode, but names each integer width. A new integer type
    // needs a branch here as well as a type_name specialisation.
    if constexpr (std::is_same_v<T, std::string>) {
        return "string";
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        return "string[]";
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        return "json";
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        return "u8";
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return "u32";
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        return "u64";
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return "i64";
    } else {
        return record_reader<T>::name;
    }
}

template <class T> param_description describe_param(const param<T>& p)
{
    // An optional is described by its inner type plus a flag, so optional<uint32_t> becomes "u32"
    // with optional set to true.
    if constexpr (is_optional<T>::value) {
        return {std::string(p.key), std::string(contract_type<typename T::value_type>()), true,
                p.chosen_by};
    } else {
        return {std::string(p.key), std::string(contract_type<T>()), false, p.chosen_by};
    }
}

// Finds `key` in the payload; nullptr when absent. Fails for a bytes payload.
std::expected<const nlohmann::json*, std::string>
lookup(const payload& args, std::string_view command, std::string_view key);

std::string invalid_args(std::string_view key, std::string_view command, std::string_view reason);

// Every failure leaves here already wrapped by invalid_args, so callers pass it on without adding
// to it.
template <class T>
std::expected<T, std::string> read_param(const payload& args, std::string_view command,
                                         std::string_view key)
{
    auto found = lookup(args, command, key);
    if (!found) {
        return std::unexpected(invalid_args(key, command, found.error()));
    }
    const nlohmann::json* value = *found;
    if constexpr (is_optional<T>::value) {
        // Null is caught before decoding, so the readers for inner types need not allow for it.
        if (value == nullptr || value->is_null()) {
            return T{};
        }
        auto decoded = decode<typename T::value_type>(*value);
        if (!decoded) {
            return std::unexpected(invalid_args(key, command, decoded.error()));
        }
        return T{std::move(*decoded)};
    } else {
        // Only a missing key is caught here. A null that is present goes on to decode, which
        // refuses it for strings and integers but keeps it for a JSON parameter.
        if (value == nullptr) {
            return std::unexpected(invalid_args(
                key, command, fmt::format("command {} missing required key {}", command, key)));
        }
        auto decoded = decode<T>(*value);
        if (!decoded) {
            return std::unexpected(invalid_args(key, command, decoded.error()));
        }
        return decoded;
    }
}

// Reads parameters left to right; stops at the first failure.
template <std::size_t I, class Tuple, class... T>
std::expected<void, std::string> read_all(const payload& args, std::string_view command, Tuple& out,
                                          const std::tuple<param<T>...>& params)
{
    // Ends the recursion, at once for a command without parameters, whose payload is therefore
    // never looked at.
    if constexpr (I == sizeof...(T)) {
        return {};
    } else {
        using value_type = std::tuple_element_t<I, Tuple>;
        auto value = read_param<value_type>(args, command, std::get<I>(params).key);
        if (!value) {
            return std::unexpected(value.error());
        }
        // Slots after a failure keep their default values, and the caller then drops the whole
        // tuple.
        std::get<I>(out) = std::move(*value);
        return read_all<I + 1>(args, command, out, params);
    }
}

} // namespace detail

template <class Fn, class... T>
command_entry make_command(std::string name, command_mode mode, command_access access,
                           answers answer, Fn handler, param<T>... params)
{
    // The handler is checked as const because run calls its stored copy as const, so a mutable
    // lambda is refused.
    static_assert(std::is_invocable_r_v<command_result, const Fn&, T...>,
                  "handler must take the parameters' types and return command_result");
    // The name is copied here because the entry below moves from it. Each param holds its key as a
    // string_view, so the key's text must outlive the entry, as a literal does.
    auto run = [name, handler = std::move(handler),
                params = std::make_tuple(params...)](const payload& args) -> command_result {
        // Fresh for each call, so an entry can be run repeatedly. Every parameter type must be
        // default-constructible for this.
        std::tuple<T...> values;
        if (auto read = detail::read_all<0>(args, name, values, params); !read) {
            return std::unexpected(read.error());
        }
        return std::apply(handler, std::move(values));
    };
    return command_entry{
        std::move(name),          mode, access, std::move(run), {detail::describe_param(params)...},
        std::string(answer.shape)};
}

} // namespace quillamo::bridge
