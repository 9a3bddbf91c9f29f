#include "lessons/items/shape_kind.hpp"

#include "lessons/shape_id.hpp"

namespace quillamo::lessons {

std::optional<ShapeKind> shape_kind(std::string_view name)
{
    const auto shape = shape_id_from_name(name);
    if (!shape) {
        return std::nullopt;
    }
    if (*shape <= ShapeId::hinh_thoi) {
        return ShapeKind::flat;
    }
    if (*shape <= ShapeId::khoi_cau) {
        return ShapeKind::solid;
    }
    return ShapeKind::point_and_line;
}

bool same_shape_kind(std::span<const std::string> names)
{
    std::optional<ShapeKind> first;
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
