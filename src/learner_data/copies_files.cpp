/*
 * Reads and writes small named files in a folder the caller has already opened, leaving the file
 * work to the base helpers and sorting read faults into the two kinds callers act on.
 */
#include "learner_data/copies_files.hpp"

#include <utility>

#include "base/atomic_write.hpp"
#include "base/bounded_file.hpp"

namespace quillamo::learner_data {

namespace {

constexpr unsigned copies_file_mode = 0600;

} // namespace

std::expected<std::optional<std::string>, copies_file_fault>
read_copies_file(int folder, std::string_view name, std::size_t limit)
{
    auto text = read_bounded_file(folder, std::string(name), limit);
    // Every fault but a failed call counts as foreign, which settle_pins answers by writing the
    // pins anew.
    if (!text) {
        return std::unexpected(copies_file_fault{text.error().kind == bounded_fault::failed
                                                     ? copies_file_fault_kind::failed
                                                     : copies_file_fault_kind::foreign,
                                                 std::move(text.error().reason)});
    }
    // A missing file is a success without text.
    return std::move(*text);
}

std::expected<std::optional<std::string>, std::string>
write_copies_file(int folder, std::string_view name, std::string_view text)
{
    return atomic_write_in_over_folder(folder, name, text, copies_file_mode);
}

} // namespace quillamo::learner_data
