#pragma once

// The learner commands of the learner's storage.

#include <vector>

#include "app/app_state.hpp"
#include "base/app_handle.hpp"
#include "bridge/command.hpp"

namespace quillamo {

// learner_storage_status answers {"saving": "ok" | "disk_full" | "read_only",
// "notice": null | {"id", "cause", "restored_from_ms", "kept_aside_in"}}:
// saving is checked at each call, in the folder where the desktop web view
// keeps the learner's storage; the notice is the damaged or missing store a
// start found that the family has not yet seen. A copy the storage gate owes
// is taken first. The answer also holds "kept_copies": [{"key", "folder",
// "taken_at_ms"}], the copies kept from before a record's text changed or
// the record went, until it is written again (on four copies at most), and
// "copy_not_taken": true while the store is sound but this run could not
// take the copy it owes (absent otherwise).
//
// learner_storage_notice_seen {"id"} answers null and forgets the notice of
// that id (another id changes nothing).
//
// learner_storage_holds {"records": {key: text or null, ...}} answers
// {"checked": true, "missing": [keys]}: the keys whose state in the store
// file, read through a read-only connection of its own, is not as sent (a
// text absent or different, a key sent as null still there); {"checked":
// false, "missing": []} where the page does not keep its storage there
// (state.page_keeps_learner_store).
//
// learner_storage_record_copies {"keys": [key, ...]} (at most 64) answers
// {"checked": true, "copies": [{"taken_at_ms", "records": {key: text or
// null}}]}: the copies of the store in the order a record is put back from
// them (the copies this data home took, the newest taken first whatever
// their dates, then any other), each with the text of every key asked (null
// where it lacks the key); a copy that cannot be read is left out. {"checked": false, "copies": []}
// where the page does not keep its storage there.
//
// Each fails with the resolver's message when the application-data folder is
// unknown.
std::vector<bridge::command_entry> learner_storage_commands(app_handle& app, app_state& state);

} // namespace quillamo
