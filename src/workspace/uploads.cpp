/*
 * Checks an upload's identifiers, turns its source into the bytes to keep and puts them at the
 * path that workspace_paths gives. Both picture uploads go through store_picture, which decodes,
 * crops and encodes in memory before it writes. Sounds are copied byte for byte, and the same
 * kind's files under other extensions are removed only once the new one is in place. Failures come
 * back as text in std::expected, and no state is kept between calls.
 */
#include "workspace/uploads.hpp"

#include <algorithm>
#include <array>
#include <cerrno>

#include <fmt/format.h>

#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/file_name.hpp"
#include "base/quoted_text.hpp"
#include "imagekit/image.hpp"
#include "imagekit/resample.hpp"
#include "workspace/removals.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::workspace {

namespace {

// The size is spelled out, so raising it without adding a value would leave a 0 that
// is_money_denomination accepts.
constexpr std::array<std::int64_t, 10> denominations{500,   1000,  2000,   5000,   10000,
                                                     20000, 50000, 100000, 200000, 500000};
constexpr std::array<std::string_view, 3> sfx_kinds{"correct", "wrong", "celebrate"};
// Used only for the clean-up in upload_sfx. It does not limit what may be uploaded: other
// extensions pass if the resulting file name does.
constexpr std::array<std::string_view, 3> sfx_extensions{"mp3", "wav", "ogg"};
constexpr int jpeg_quality = 75;

// The whole regular file at `path`, or the system's error text.
std::expected<std::string, std::string> read_source(const std::string& path)
{
    // A system call would end the path at the NUL and could open another, shorter path, so such a
    // path is refused as an invalid argument.
    if (holds_nul(path)) {
        return std::unexpected(errno_text(EINVAL));
    }
    std::error_code ec;
    // Refuses folders, pipes and devices, where a read could fail oddly or block. A missing path
    // passes on purpose, so that read_file supplies the system's error text.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        return std::unexpected(std::string("not a regular file"));
    }
    return read_file(path);
}

// The picture at `src_path` covering width x height, as JPEG bytes.
std::expected<std::string, std::string> picture_as_jpeg(const std::string& src_path, int width,
                                                        int height)
{
    auto bytes = read_source(src_path);
    if (!bytes) {
        return std::unexpected(fmt::format("Không đọc được file ảnh: {}", bytes.error()));
    }
    auto decoded = imagekit::decode_rgb(std::as_bytes(std::span(bytes->data(), bytes->size())));
    if (!decoded) {
        return std::unexpected(fmt::format("File không phải ảnh hợp lệ: {}", decoded.error()));
    }
    // Each buffer goes once the next step has what it needs, so a large
    // picture is held about twice at the most.
    bytes->clear();
    // clear() alone keeps the capacity; this asks for the memory itself to be given back before
    // the crop allocates its result.
    bytes->shrink_to_fit();
    const auto cropped = imagekit::cover_crop(*decoded, width, height);
    *decoded = {};
    auto jpeg = imagekit::encode_jpeg(cropped, jpeg_quality);
    if (!jpeg) {
        return std::unexpected(fmt::format("Không chuyển được ảnh sang JPEG: {}", jpeg.error()));
    }
    return jpeg;
}

std::expected<std::filesystem::path, std::string> store_picture(const std::filesystem::path& target,
                                                                const std::string& src_path,
                                                                int width, int height)
{
    auto jpeg = picture_as_jpeg(src_path, width, height);
    if (!jpeg) {
        return std::unexpected(jpeg.error());
    }
    // A write error is passed on as it is, without the Vietnamese prefix that picture_as_jpeg puts
    // before its own errors.
    if (auto written = write_file_with_dirs(target, *jpeg); !written) {
        return std::unexpected(written.error());
    }
    return target;
}

// Compares the files themselves and not their spelling, so a link to the target counts as the same
// file. An error, such as a target that does not exist yet, gives false and the copy goes ahead.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

} // namespace

bool is_money_denomination(std::int64_t denomination)
{
    return std::ranges::find(denominations, denomination) != denominations.end();
}

std::expected<std::filesystem::path, std::string>
upload_image_asset(const workspace_paths& paths, std::string_view lesson_id, std::uint32_t step,
                   std::uint32_t item, std::optional<std::uint32_t> pair,
                   const std::string& src_path)
{
    // The id becomes part of the target path, so it is checked before that path is built.
    if (auto plain = check_plain_name(lesson_id); !plain) {
        return std::unexpected(plain.error());
    }
    return store_picture(paths.lesson_image_path(lesson_id, step, item, pair), src_path, 1024,
                         1024);
}

std::expected<std::filesystem::path, std::string> upload_money_image(const workspace_paths& paths,
                                                                     std::int64_t denomination,
                                                                     const std::string& src_path)
{
    // The number selects the file name, so an unlisted one, such as 3000, is refused before the
    // source is read.
    if (!is_money_denomination(denomination)) {
        return std::unexpected(fmt::format("Mệnh giá không hợp lệ: {}", denomination));
    }
    return store_picture(paths.money_image_path(denomination), src_path, 1000, 500);
}

std::expected<std::filesystem::path, std::string>
upload_sfx(const workspace_paths& paths, std::string_view kind, const std::string& src_path)
{
    if (std::ranges::find(sfx_kinds, kind) == sfx_kinds.end()) {
        return std::unexpected(fmt::format("Loại âm thanh không hợp lệ: {}", quoted_text(kind)));
    }
    // "tada.ogg" uploaded as "wrong" is checked and stored under the name "wrong.ogg"; a source
    // without an extension gives "wrong.mp3". The check covers the extension too, since it comes
    // from the caller's path.
    const std::string ext = file_extension(src_path).value_or("mp3");
    if (auto plain = check_plain_name(fmt::format("{}.{}", kind, ext)); !plain) {
        return std::unexpected(plain.error());
    }
    const auto target = paths.sfx_path(kind, ext);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    // A source that already is the target needs no copy, yet the clean-up below still runs. A path
    // holding a NUL skips the comparison and is turned down by read_source.
    if (holds_nul(src_path) || !same_file(src_path, target)) {
        auto bytes = read_source(src_path);
        // Read and write failures are brought to one type here, so both get the same message
        // below.
        auto copied = bytes ? write_file_with_dirs(target, *bytes)
                            : std::expected<void, std::string>(std::unexpect, bytes.error());
        if (!copied) {
            return std::unexpected(
                fmt::format("Không sao chép được file âm thanh: {}", copied.error()));
        }
    }
    // Runs after the copy has succeeded, so a failed upload keeps the old sound. Storing "correct"
    // as wav removes its mp3 and ogg files, leaving one usual extension for the kind.
    for (const auto other : sfx_extensions) {
        if (other != ext) {
            (void)remove_file(paths.sfx_path(kind, other)); // failures ignored
        }
    }
    return target;
}

} // namespace quillamo::workspace
