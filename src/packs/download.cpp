/*
 * Downloads one pack into the cache directory, resuming an earlier partial file when there is one.
 * download_pack checks the grade name, takes a lock for the target, works out the resume offset
 * and calls transfer, which streams the body into the .partial file; finish then checks the digest
 * and renames the file into place. The final name therefore appears only after the whole content
 * has matched the catalog's sha256. Progress events go out along the way, thinned by
 * progress_throttle.
 */
#include "packs/download.hpp"

#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/sha256.hpp"
#include "packs/cache.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>

namespace quillamo::packs {

namespace fs = std::filesystem;

// --- throttle ----------------------------------------------------------------

progress_throttle::progress_throttle(std::uint64_t downloaded, std::uint64_t total,
                                     clock::time_point now)
    : m_total(total), m_last_time(now), m_last_percent(percent(downloaded, total))
{
}

double progress_throttle::percent(std::uint64_t downloaded, std::uint64_t total)
{
    // Avoids dividing by zero. With a total of 0 the percentage never moves, so only the time rule
    // can trigger a report.
    if (total == 0) {
        return 0.0;
    }
    return static_cast<double>(downloaded) / static_cast<double>(total) * 100.0;
}

bool progress_throttle::update(std::uint64_t downloaded, clock::time_point now)
{
    const double pct = percent(downloaded, m_total);
    // Either rule is enough: 250 ms since the last report or 5 points of progress. Starting at 0
    // of 200 bytes, 9 bytes (4.5) stay quiet within that time and 10 bytes (5.0) report. Both
    // marks move only on a report, so small steps add up.
    if (now - m_last_time >= std::chrono::milliseconds(250) || pct - m_last_percent >= 5.0) {
        m_last_time = now;
        m_last_percent = pct;
        return true;
    }
    return false;
}

namespace {

// --- one download per grade ----------------------------------------------------

class grade_locks {
public:
    static grade_locks& instance()
    {
        // One instance for the whole process, so that callers on different threads meet at the
        // same set.
        static grade_locks locks;
        return locks;
    }
    void acquire(const std::string& key)
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [&] { return !m_busy.contains(key); });
        m_busy.insert(key);
    }
    void release(const std::string& key)
    {
        {
            std::lock_guard lock(m_mutex);
            m_busy.erase(key);
        }
        // Waiters may want different keys. Waking just one could pick a waiter whose key is still
        // busy and leave the right one asleep.
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::set<std::string> m_busy;
};

// Holds a key for the length of a scope, so that every return path of download_pack releases it.
// Copying is ruled out because a second destructor would release a key that another caller may
// hold by then.
struct grade_guard {
    std::string key;
    explicit grade_guard(std::string k) : key(std::move(k))
    {
        grade_locks::instance().acquire(key);
    }
    ~grade_guard() { grade_locks::instance().release(key); }
    grade_guard(const grade_guard&) = delete;
    grade_guard& operator=(const grade_guard&) = delete;
};

void emit_progress(app_handle& app, const std::string& grade, std::uint64_t downloaded,
                   std::uint64_t total)
{
    try {
        app.emit(
            "download-progress",
            nlohmann::ordered_json{{"grade", grade}, {"downloaded", downloaded}, {"total", total}});
    } catch (...) {
        // A failure to send an event is ignored.
    }
}

// The first 8 characters (not bytes: a cut inside a UTF-8 sequence would make
// the message invalid text), or the whole digest when it is shorter.
std::string prefix8(std::string_view digest)
{
    std::size_t end = 0;
    for (int chars = 0; chars < 8 && end < digest.size(); ++chars) {
        ++end;
        // Bytes of the form 10xxxxxx continue a character and are taken along with it. For
        // "éabcdefgh" the loop stops at byte 9, after "g", because "é" takes two bytes.
        while (end < digest.size() && (static_cast<unsigned char>(digest[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return std::string(digest.substr(0, end));
}

// Both names lie in the same directory, so the closing rename replaces the old pack in one step
// without copying.
struct paths {
    fs::path final_file;
    fs::path partial_file;
};

// What one transfer ended with.
struct transfer_result {
    std::expected<void, std::string> outcome;
    long status = 0;        // the final status, when a response arrived
    bool oversized = false; // the body ran past the catalog's size
};

// Runs one request and writes its body to the partial file. on_head decides between appending and
// starting over, and on_chunk then writes, counts and reports. offset is a local copy that on_head
// may reset to 0.
transfer_result transfer(app_handle& app, const net::http_client& client, const std::string& url,
                         const pack_catalog_entry& entry, const paths& p, std::uint64_t offset)
{
    transfer_result result;
    unique_fd file;
    std::uint64_t downloaded = 0;
    std::optional<progress_throttle> throttle;

    auto on_head = [&](const net::response_head& head) -> std::expected<void, std::string> {
        // Stored before the status check, so that download_pack can still recognise a 416 after
        // the failure.
        result.status = head.status;
        if (auto error = net::status_error(head)) {
            return std::unexpected(std::move(*error));
        }
        int flags = O_WRONLY | O_APPEND;
        // Only a 206 continues where the partial file ends. Any other successful status brings the
        // body from byte 0, and appending that would duplicate the start, so the file is truncated
        // and counting restarts. An error status has already returned above and leaves the partial
        // file untouched.
        if (offset == 0 || head.status != 206) {
            offset = 0;
            flags = O_WRONLY | O_CREAT | O_TRUNC;
        }
        auto opened = open_regular_file(p.partial_file, flags);
        if (!opened) {
            return std::unexpected(std::move(opened.error()));
        }
        file = std::move(*opened);
        downloaded = offset;
        // Starts from the resumed count, so bytes of an earlier try are not reported as fresh
        // progress.
        throttle.emplace(downloaded, entry.size, progress_throttle::clock::now());
        return {};
    };
    auto on_chunk = [&](std::span<const std::byte> chunk) -> std::expected<void, std::string> {
        // Never more than the catalog promised: a server that keeps sending
        // would otherwise fill the disk.
        if (downloaded > entry.size || chunk.size() > entry.size - downloaded) {
            result.oversized = true;
            return std::unexpected(fmt::format(
                "Máy chủ gửi gói '{}' dài hơn {} byte ghi trong danh mục — đã dừng tải và xoá "
                "phần đã tải",
                entry.grade, entry.size));
        }
        if (const int err = write_all(file.get(), chunk); err != 0) {
            return std::unexpected(errno_text(err));
        }
        downloaded += chunk.size();
        if (throttle->update(downloaded, progress_throttle::clock::now())) {
            emit_progress(app, entry.grade, downloaded, entry.size);
        }
        return {};
    };

    const std::optional<std::uint64_t> range =
        offset > 0 ? std::optional<std::uint64_t>(offset) : std::nullopt;
    auto head = client.stream(net::request{url, range}, on_head, on_chunk);
    if (!head) {
        result.outcome = std::unexpected(head.error());
        return result;
    }
    // Closed explicitly, because a write error may show up only at close and the destructor could
    // not report it.
    if (const int err = file.close(); err != 0) {
        result.outcome = std::unexpected(errno_text(err));
        return result;
    }
    result.outcome = {};
    return result;
}

// Once the body is written: verify the partial file and give it its final name.
std::expected<void, std::string> finish(app_handle& app, const pack_catalog_entry& entry,
                                        const paths& p)
{
    // Hashes the file from disk, not the stream, because a resumed download received only the tail
    // of it.
    auto digest = sha256_file_hex(p.partial_file);
    if (!digest) {
        return std::unexpected(digest.error());
    }
    if (*digest != entry.sha256) {
        std::error_code ignored;
        // Removed so that the next try starts from byte 0; resuming a file with wrong bytes could
        // never reach the right digest.
        fs::remove(p.partial_file, ignored);
        return std::unexpected(fmt::format(
            "sha256 không khớp sau khi tải '{}': kỳ vọng {}..., thực tế {}... — file tải hỏng, gọi "
            "lại download_pack để thử lại từ đầu",
            entry.grade, prefix8(entry.sha256), prefix8(*digest)));
    }
    if (::rename(p.partial_file.c_str(), p.final_file.c_str()) != 0) {
        return std::unexpected(errno_text(errno));
    }
    // Sent outside the throttle, so that a finished download always ends with a full count.
    emit_progress(app, entry.grade, entry.size, entry.size);
    return {};
}

} // namespace

std::expected<void, std::string> download_pack(app_handle& app, const net::http_client& client,
                                               std::string_view base_url,
                                               const pack_catalog_entry& entry)
{
    // Comes first because the grade becomes part of two file names below.
    if (auto ok = check_grade_name(entry.grade); !ok) {
        return ok;
    }
    auto dir = packs_dir(app);
    if (!dir) {
        return std::unexpected(dir.error());
    }
    const paths p{*dir / fmt::format("{}.pack", entry.grade),
                  *dir / fmt::format("{}.pack.partial", entry.grade)};
    // Taken before the cache is looked at. A second caller for the same pack waits here, then
    // finds the finished file and returns without a transfer.
    const grade_guard one_at_a_time(p.partial_file.string());

    // Already up to date: the cached pack has the catalog's digest.
    std::error_code ec;
    if (fs::exists(p.final_file, ec)) {
        // A digest that cannot be computed is not an error here; the pack is simply downloaded
        // again.
        if (auto digest = sha256_file_hex(p.final_file); digest && *digest == entry.sha256) {
            return {};
        }
    }
    // The resume offset: the size of a partial file left by an earlier try.
    std::uint64_t offset = 0;
    ec.clear();
    // A missing file may also set ec, so no_such_file_or_directory is let through below and the
    // offset stays 0. Other errors end the download.
    const auto status = fs::status(p.partial_file, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            return std::unexpected(
                fmt::format("{}: {}", p.partial_file.string(), not_regular_file_text));
        }
        const auto size = fs::file_size(p.partial_file, ec);
        if (ec) {
            return std::unexpected(error_text(ec));
        }
        offset = size;
    } else if (ec && ec != std::errc::no_such_file_or_directory) {
        return std::unexpected(error_text(ec));
    }

    const std::string url = join_url(base_url, entry.url);
    auto sent = transfer(app, client, url, entry, p, offset);
    // 416 says the requested range lies outside the file, as when a partial file of 100 bytes asks
    // a 100-byte pack for byte 100 onwards. The second transfer uses offset 0, so there is at most
    // one retry.
    if (!sent.outcome && sent.status == 416 && offset > 0) {
        // The partial file may already hold the whole pack: keep it if it is
        // the pack, otherwise start once more from byte 0 without a range.
        if (auto digest = sha256_file_hex(p.partial_file); digest && *digest == entry.sha256) {
            if (::rename(p.partial_file.c_str(), p.final_file.c_str()) != 0) {
                return std::unexpected(errno_text(errno));
            }
            emit_progress(app, entry.grade, entry.size, entry.size);
            return {};
        }
        std::error_code ignored;
        fs::remove(p.partial_file, ignored);
        sent = transfer(app, client, url, entry, p, 0);
    }
    if (!sent.outcome) {
        // Only an oversized body costs the partial file. After other transfer errors it stays, and
        // the next call resumes from its size.
        if (sent.oversized) {
            std::error_code ignored;
            fs::remove(p.partial_file, ignored);
        }
        return std::unexpected(sent.outcome.error());
    }
    return finish(app, entry, p);
}

} // namespace quillamo::packs
