#pragma once

// Resumable, verified download of one catalog entry into the pack cache.

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/app_handle.hpp"
#include "net/http_client.hpp"
#include "packs/catalog.hpp"

namespace quillamo::packs {

// The "download-progress" throttle: an event when at least 250 ms have passed
// since the last one, or when the percentage has risen by at least 5 points.
class progress_throttle {
public:
    using clock = std::chrono::steady_clock;

    progress_throttle(std::uint64_t downloaded, std::uint64_t total, clock::time_point now);

    // Records `downloaded` at `now`; true when an event is due (and then the
    // time and percentage of the last event become these).
    bool update(std::uint64_t downloaded, clock::time_point now);

    static double percent(std::uint64_t downloaded, std::uint64_t total);

private:
    std::uint64_t m_total;
    clock::time_point m_last_time;
    double m_last_percent;
};

// Brings "{grade}.pack" up to date with `entry`: nothing to do when the cached
// file's digest matches; otherwise GET (with "Range: bytes={n}-" when a
// "{grade}.pack.partial" of n > 0 bytes exists), stream to the partial file
// with "download-progress" events, verify the SHA-256 and rename into place.
// One download per grade runs at a time: a second call for the same grade
// waits for the first to end and then starts with the up-to-date test.
std::expected<void, std::string> download_pack(app_handle& app, const net::http_client& client,
                                               std::string_view base_url,
                                               const pack_catalog_entry& entry);

} // namespace quillamo::packs
