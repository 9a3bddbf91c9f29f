#pragma once

// Test helper for the item families' tables: item JSON in, canonical item or
// exact message out.

#include "lessons/items/normalize_item.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

namespace quillamo::lessons::testing {

// `expected` starting with "{" is the canonical item; anything else is the message.
struct item_case {
    std::string item;
    std::string expected;
};

// `base` item with the members of `patch` put in (a null member removed), as JSON text.
inline std::string with_members(std::string_view patch, std::string_view base)
{
    auto item = nlohmann::json::parse(base);
    item.merge_patch(nlohmann::json::parse(patch));
    return item.dump();
}

inline void check_item_cases(std::span<const item_case> cases)
{
    for (const auto& c : cases) {
        auto result = normalize_item(nlohmann::json::parse(c.item));
        if (c.expected.starts_with("{")) {
            if (!result) {
                ADD_FAILURE() << c.item << "\n" << result.error();
                continue;
            }
            EXPECT_EQ(result->dump(), nlohmann::json::parse(c.expected).dump()) << c.item;
        } else if (result) {
            ADD_FAILURE() << c.item << "\nunexpectedly valid: " << result->dump();
        } else {
            EXPECT_EQ(result.error(), c.expected) << c.item;
        }
    }
}

} // namespace quillamo::lessons::testing
