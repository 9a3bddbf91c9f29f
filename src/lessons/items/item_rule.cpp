/*
 * Formats the shared overflow refusal from the name of the item type.
 */
#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

std::unexpected<std::string> refuse_too_large(item_type type)
{
    return refuse("item {} có giá trị quá lớn", item_type_name(type));
}

} // namespace quillamo::lessons
