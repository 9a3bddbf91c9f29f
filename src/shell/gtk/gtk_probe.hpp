#pragma once

#include <string>
#include <string_view>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

namespace quillamo::shell::gtk {

// Test seam for the desktop tests, active only when QUILLAMO_DESKTOP_PROBE
// names a file: once the page has loaded, records the title, whether #root
// mounted (and when, and when the first frame showing it was drawn, in ms
// since the epoch), the page's mode tag (its content, or null), the value a
// previous run left in local storage (then stores
// QUILLAMO_DESKTOP_PROBE_MARK), a command round trip, then runs the
// scenario script QUILLAMO_DESKTOP_PROBE_SCENARIO names if any (an async
// function body with `post(cmd, args)` in scope, and `note(text)`, which
// writes "quillamo-probe-note <text as a JSON string>" to standard error at
// once, so a test can take turns with it), the window size, and the
// size after asking the window to shrink to 300 x 200; writes them as JSON to
// the file and closes the window (after QUILLAMO_DESKTOP_PROBE_HOLD_MS, so a
// screenshot can be taken).
void attach_probe(WebKitWebView* view, GtkWindow* window, std::string out_file);

// The probe of the storage-fault screen shown instead of the page: writes
// {"storage_fault": {"text", "button", "focused"}} to the file (the page's
// report replaces it once the page opens).
void report_storage_fault(const std::string& text, GtkWidget* button, const std::string& out_file);

// Notes a screen of the shell's own, shown in the window instead of the
// page (`screen` names it: "storage_check", "storage_fault"): {screen:
// details}, with the texts of `root` then visible added as "shown", joins
// the list of those the window showed, kept in the file `<out_file>.screens`.
// A screen that shows only a moment (the checking line) has no report of
// its own: a test waiting for a report gets the page or a fault.
void note_shell_screen(GtkWindow* window, GtkWidget* root, std::string_view screen,
                       nlohmann::json details, const std::string& out_file);

// The probe of the dialog that refuses a second start: writes
// {"start_refused": {"text", "button"}} to the file.
void report_start_refused(GtkDialog* dialog, const std::string& out_file);

} // namespace quillamo::shell::gtk
