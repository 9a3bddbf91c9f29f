/*
 * Sorts a shape_id name into a family by where its id falls in the enum, and compares families
 * across a list of names.
 */
#include "lessons/items/shape_kind.hpp"

#include "lessons/item_contract.hpp"

namespace quillamo::lessons {

std::optional<shape_family> shape_kind(std::string_view name)
{
    const auto shape = shape_id_from_name(name);
    if (!shape) {
        return std::nullopt;
    }
    // Depends on the order of shape_id: flat shapes up to hinh_thoi, then solids up to khoi_cau,
    // then the rest.
    if (*shape <= shape_id::hinh_thoi) {
        return shape_family::flat;
    }
    if (*shape <= shape_id::khoi_cau) {
        return shape_family::solid;
    }
    return shape_family::point_and_line;
}

bool same_shape_kind(std::span<const std::string> names)
{
    std::optional<shape_family> first;
    for (const auto& name : names) {
        const auto kind = shape_kind(name);
        if (!kind || (first && *first != *kind)) {
            return false;
        }
        first = kind;
    }
    return true;
}

} // namespace quillamo::lessons
