#pragma once

#include <cstddef>
#include <functional>

#include "content/response.hpp"
#include "shell/work_pool.hpp"

namespace quillamo::shell {

// Threads for page files and pack content: reads, digests and decompression
// (a pack entry is checked once, then read as it is sent).
inline constexpr std::size_t content_threads = 4;

// Answers one pack request on `pool`. Anyone may ask for pack content, so its
// work waits behind the page's own (post_later) and never holds every thread.
// The first check of a long entry gives way to short answers: it runs as long
// work, on fewer threads still, and the requests for one entry share it.
// `wanted` is asked before each step, which is skipped once the request no
// longer waits; `send` takes the answer on a pool thread. Once the pool
// stops, a first check under way ends between pieces and its request is
// never answered.
void post_pack_answer(work_pool& pool, std::function<content::response()> work,
                      std::function<bool()> wanted, std::function<void(content::response)> send);

} // namespace quillamo::shell
