#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "content/response.hpp"
#include "packs/pack_store.hpp"

namespace quillamo::content {

// The logical content path of a zeb request: the query ("?...") and fragment
// ("#...") dropped, every leading "/" removed, nothing else changed (no
// percent-decoding, no "."/".." resolution, no case folding).
std::string zeb_logical_path(std::string_view path_and_query);

// Answers one zeb request from the loaded packs, tried in turn; a pack whose
// entry is missing or fails its read or digest counts as not holding it.
// 200 with "Content-Type" (mime_for_name) and "Access-Control-Allow-Origin: *"
// and the entry's bytes, or 404 with "Access-Control-Allow-Origin: *" and an
// empty body. Every method is answered as GET, HEAD included: the shell drops
// the body of a HEAD answer and keeps its length. A Range header is not
// looked at (200, whole entry).
// The packs lock is held only to find the packs that name the entry; the
// entry is read and checked outside it. The first time an opened pack is
// asked for an entry, the entry is hashed through in bounded pieces and
// checked, and the pack keeps the outcome (check_pack_entry_once), so many
// requests for one entry cost one check, not one each. That first check of
// an entry longer than 2 MiB is not done here: the answer is then long work
// (response::long_work) that does it and answers, so a shell can keep it
// from holding up the answers to short entries; its key is the logical path,
// so the requests for one entry share it, and its stop token ends it between
// pieces (503, unwarned, nothing kept as checked). Every answer is a
// stream that reads the entry again, hashing as it goes, and fails instead of
// ending if the bytes are not those checked. The answer carries no copy of
// the entry, so a peer that asks for it and never reads costs the host a
// transport buffer, whatever the length.
// Blocking (reads and digests; the long work too): call it from a worker
// thread.
// A 404 first hands `warn` the diagnostic log line
// "[zeb://] không tìm thấy hoặc giải mã lỗi: {path}".
response respond_zeb(packs::pack_store& packs, std::string_view method,
                     std::string_view path_and_query,
                     const std::function<void(std::string_view)>& warn = {});

} // namespace quillamo::content
