#include "app/learner_file_commands.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/atomic_write.hpp"
#include "base/base64.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/file_name.hpp"
#include "base/plain_name.hpp"
#include "base/quoted_text.hpp"
#include "imagekit/image.hpp"
#include "workspace/paths.hpp"

namespace quillamo {

namespace {

constexpr std::array<std::string_view, 4> usual_extensions{"jpg", "jpeg", "png", "webp"};

const std::string avatar_too_large =
    fmt::format("Ảnh đại diện lớn quá: tối đa {} MiB", max_avatar_bytes / (1024 * 1024));
constexpr std::string_view avatar_not_picture =
    "Ảnh đại diện phải là file ảnh PNG, JPEG, WebP hoặc GIF";

// Copies what is left of `from` into `to`, at most `limit` bytes.
std::expected<void, std::string> copy_into(int from, int to, std::uint64_t limit)
{
    std::uint64_t copied = 0;
    return read_chunks(from, [to, limit, &copied](std::span<const std::byte> bytes) {
        copied += bytes.size();
        if (copied > limit) {
            return std::expected<void, std::string>(std::unexpect, avatar_too_large);
        }
        if (const int err = write_all(to, bytes); err != 0) {
            return std::expected<void, std::string>(std::unexpect, errno_text(err));
        }
        return std::expected<void, std::string>{};
    });
}

// Whether the first bytes are those of a PNG, JPEG, WebP or GIF picture.
bool starts_as_picture(std::span<const std::byte> head)
{
    const auto text = std::string_view(reinterpret_cast<const char*>(head.data()), head.size());
    const bool webp = text.size() >= 12 && text.starts_with("RIFF") && text.substr(8, 4) == "WEBP";
    const bool gif = text.starts_with("GIF87a") || text.starts_with("GIF89a");
    return webp || gif || imagekit::sniff_format(head).has_value();
}

// Refuses a source that is too large or no picture, from its size and its
// first bytes, before anything is written.
std::expected<void, std::string> check_avatar_source(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return std::unexpected(errno_text(errno));
    }
    if (static_cast<std::uint64_t>(info.st_size) > max_avatar_bytes) {
        return std::unexpected(avatar_too_large);
    }
    std::array<std::byte, 12> head{};
    ssize_t got = 0;
    do {
        got = ::pread(fd, head.data(), head.size(), 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return std::unexpected(errno_text(errno));
    }
    if (!starts_as_picture(std::span(head.data(), static_cast<std::size_t>(got)))) {
        return std::unexpected(std::string(avatar_not_picture));
    }
    return {};
}

// Holds an exclusive flock on a folder while it lives, so that two programs
// never interleave their changes of the pictures in it.
class folder_lock {
public:
    static std::expected<folder_lock, std::string> take(const std::filesystem::path& folder)
    {
        unique_fd fd{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (!fd.valid()) {
            return std::unexpected(errno_text(errno));
        }
        while (::flock(fd.get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                return std::unexpected(errno_text(errno));
            }
        }
        return folder_lock(std::move(fd));
    }

private:
    explicit folder_lock(unique_fd fd) : m_fd(std::move(fd)) {}
    unique_fd m_fd; // closing it releases the lock
};

} // namespace

std::string avatar_extension(std::string_view src_path)
{
    return file_extension(src_path).value_or("jpg");
}

std::expected<std::filesystem::path, std::string>
upload_avatar(const app_handle& app, const std::string& profile_id, const std::string& src_path)
{
    const std::string ext = avatar_extension(src_path);
    if (!is_plain_name(profile_id)) {
        return std::unexpected(fmt::format(
            "Mã hồ sơ \"{}\" không dùng được làm tên file ảnh đại diện", quoted_text(profile_id)));
    }
    auto dest = workspace::avatar_path(app, profile_id, ext);
    if (!dest) {
        return std::unexpected(dest.error());
    }

    // Copy beside the destination, then rename into place: a failed copy keeps
    // the stored picture, and choosing the stored file itself cannot truncate it.
    auto copy_failed = [](const std::string& why) {
        return std::unexpected(fmt::format("Không sao chép được ảnh đại diện: {}", why));
    };
    if (holds_nul(src_path)) {
        return copy_failed(errno_text(EINVAL));
    }
    // Opened without waiting, and refused unless it is a regular file, before
    // anything is created.
    auto source = open_regular_file(src_path, O_RDONLY);
    if (!source) {
        return copy_failed(source.error());
    }
    if (auto checked = check_avatar_source(source->get()); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    std::error_code ec;
    std::filesystem::create_directories(dest->parent_path(), ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    auto temp = make_temp_beside(*dest);
    if (!temp) {
        return copy_failed(temp.error());
    }
    auto discard = [&](const std::string& why) {
        std::filesystem::remove(temp->path, ec);
        return copy_failed(why);
    };
    // The file may grow after the check: the copy stops at the limit too.
    if (auto copied = copy_into(source->get(), temp->fd.get(), max_avatar_bytes); !copied) {
        return discard(copied.error());
    }
    if (::fchmod(temp->fd.get(), 0644) != 0) {
        return discard(errno_text(errno));
    }

    // The rename and the removal of the other extensions run as one step
    // between programs, so that one picture always remains.
    auto locked = folder_lock::take(dest->parent_path());
    if (!locked) {
        return discard(locked.error());
    }
    if (::rename(temp->path.c_str(), dest->c_str()) != 0) {
        return discard(errno_text(errno));
    }
    for (const auto other : usual_extensions) {
        if (other == ext) {
            continue;
        }
        auto path = workspace::avatar_path(app, profile_id, other);
        if (path) {
            std::filesystem::remove(*path, ec); // failures and missing files are ignored
        }
    }
    return *dest;
}

std::expected<void, std::string> write_binary_file(const std::string& path,
                                                   std::string_view base64_data)
{
    auto bytes = base64_decode(base64_data);
    if (!bytes) {
        return std::unexpected(fmt::format("Không giải mã được base64: {}", bytes.error()));
    }
    auto failed = [&](const std::string& why) {
        return std::unexpected(fmt::format("Không ghi được {}: {}", path, why));
    };
    if (holds_nul(path)) {
        return failed(errno_text(EINVAL));
    }
    // Written in place at the path the user chose.
    if (auto written = write_file_in_place(path, std::as_bytes(std::span(*bytes))); !written) {
        return failed(written.error());
    }
    return {};
}

std::vector<bridge::command_entry> learner_file_commands(app_handle& app)
{
    using bridge::answers;
    using bridge::command_access;
    using bridge::command_mode;
    using bridge::command_result;
    using bridge::param;

    std::vector<bridge::command_entry> rows;
    rows.push_back(bridge::make_command(
        "upload_avatar", command_mode::sync, command_access::learner, answers{"SavedPath"},
        [&app](std::string profile_id, std::string src_path) -> command_result {
            auto saved = upload_avatar(app, profile_id, src_path);
            if (!saved) {
                return std::unexpected(std::move(saved.error()));
            }
            nlohmann::ordered_json answer = nlohmann::ordered_json::object();
            answer["path"] = saved->string();
            return answer;
        },
        param<std::string>{"profileId"}, param<std::string>{"srcPath", bridge::dialog_kind::open}));
    rows.push_back(bridge::make_command(
        "write_binary_file", command_mode::sync, command_access::learner, answers{"null"},
        [](std::string path, std::string base64_data) -> command_result {
            auto written = write_binary_file(path, base64_data);
            if (!written) {
                return std::unexpected(std::move(written.error()));
            }
            return nullptr;
        },
        param<std::string>{"path", bridge::dialog_kind::save}, param<std::string>{"base64Data"}));
    return rows;
}

} // namespace quillamo
