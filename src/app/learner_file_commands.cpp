#include "app/learner_file_commands.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/atomic_write.hpp"
#include "base/quoted_text.hpp"
#include "base/base64.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/file_name.hpp"
#include "base/plain_name.hpp"
#include "workspace/paths.hpp"

namespace quillamo {

namespace {

constexpr std::array<std::string_view, 4> usual_extensions{"jpg", "jpeg", "png", "webp"};

// Copies what is left of `from` into `to`.
std::expected<void, std::string> copy_into(int from, int to)
{
    return read_chunks(from, [to](std::span<const std::byte> bytes) {
        if (const int err = write_all(to, bytes); err != 0) {
            return std::expected<void, std::string>(std::unexpect, errno_text(err));
        }
        return std::expected<void, std::string>{};
    });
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
    std::error_code ec;
    std::filesystem::create_directories(dest->parent_path(), ec);
    if (ec) {
        return std::unexpected(error_text(ec));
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
    auto temp = make_temp_beside(*dest);
    if (!temp) {
        return copy_failed(temp.error());
    }
    auto discard = [&](const std::string& why) {
        std::filesystem::remove(temp->path, ec);
        return copy_failed(why);
    };
    if (auto copied = copy_into(source->get(), temp->fd.get()); !copied) {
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
    auto failed = [&](int err) {
        return std::unexpected(fmt::format("Không ghi được {}: {}", path, errno_text(err)));
    };
    if (holds_nul(path)) {
        return failed(EINVAL);
    }
    // Written in place at the path the user chose: created, or emptied when it exists.
    unique_fd out{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    if (!out.valid()) {
        return failed(errno);
    }
    if (const int err = write_all(out.get(), std::as_bytes(std::span(*bytes))); err != 0) {
        return failed(err);
    }
    if (const int err = out.close(); err != 0) {
        return failed(err);
    }
    return {};
}

std::vector<bridge::command_entry> learner_file_commands(app_handle& app)
{
    using bridge::command_access;
    using bridge::command_mode;
    using bridge::command_result;
    using bridge::param;

    std::vector<bridge::command_entry> rows;
    rows.push_back(bridge::make_command(
        "upload_avatar", command_mode::sync, command_access::learner,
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
        "write_binary_file", command_mode::sync, command_access::learner,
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
