/*
 * Shows a native file chooser built from the page's JSON options and hands the choice back as
 * JSON. run_file_dialog() returns once the dialog is shown; the answer comes later, through
 * on_response(), which calls the callback and then frees the state and the dialog. Options that
 * are absent or of the wrong type fall back to empty or false instead of throwing.
 */
#include "shell/gtk/gtk_dialogs.hpp"

#include "shell/gtk/gtk_file_pattern.hpp"

#include <filesystem>
#include <string>

namespace quillamo::shell::gtk {

namespace {

std::string text_of(const nlohmann::json& options, const char* key)
{
    auto it = options.find(key);
    return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flag_of(const nlohmann::json& options, const char* key)
{
    auto it = options.find(key);
    return it != options.end() && it->is_boolean() && it->get<bool>();
}

void add_filters(GtkFileChooser* chooser, const nlohmann::json& options)
{
    auto filters = options.find("filters");
    if (filters == options.end() || !filters->is_array()) {
        return;
    }
    for (const auto& entry : *filters) {
        if (!entry.is_object()) {
            continue;
        }
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, text_of(entry, "name").c_str());
        if (auto ext = entry.find("extensions"); ext != entry.end() && ext->is_array()) {
            for (const auto& e : *ext) {
                if (e.is_string()) {
                    // Patterns within one filter are alternatives: a file matching one of them is
                    // shown.
                    gtk_file_filter_add_pattern(
                        filter, case_insensitive_pattern(e.get<std::string>()).c_str());
                }
            }
        }
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

struct pending_dialog {
    dialog_done done;
    bool multiple;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data)
{
    auto* pending = static_cast<pending_dialog*>(data);
    // Stays null when the dialog is dismissed, which tells the callback that nothing was chosen.
    nlohmann::json answer = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
        GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
        nlohmann::json paths = nlohmann::json::array();
        for (GSList* it = files; it != nullptr; it = it->next) {
            paths.push_back(static_cast<char*>(it->data));
        }
        // The JSON array holds its own copies of the names, so the list and its strings can go
        // now.
        g_slist_free_full(files, g_free);
        // The shape follows the option, not the number picked: one file "/a" gives ["/a"] with
        // multiple set and "/a" without it.
        if (pending->multiple) {
            answer = std::move(paths);
        } else if (!paths.empty()) {
            answer = paths.front();
        }
    }
    // The callback lives inside pending, so it must run before the delete. The unref drops the
    // reference that creating the dialog gave, which is held until this point.
    pending->done(std::move(answer));
    delete pending;
    g_object_unref(dialog);
}

} // namespace

void run_file_dialog(GtkWindow* parent, dialog_kind kind, const nlohmann::json& options,
                     dialog_done done)
{
    // Saving overrides the other two flags: it names one file, so directory and multiple are
    // ignored.
    const bool save = kind == dialog_kind::save;
    const bool directory = !save && flag_of(options, "directory");
    const bool multiple = !save && flag_of(options, "multiple");
    const GtkFileChooserAction action = save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                        : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                    : GTK_FILE_CHOOSER_ACTION_OPEN;
    const std::string title = text_of(options, "title");
    // An empty title is passed as null, which leaves the title to GTK.
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        title.empty() ? nullptr : title.c_str(), parent, action, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    add_filters(chooser, options);
    const std::filesystem::path given(text_of(options, "defaultPath"));
    if (!given.empty()) {
        // For "/home/a/b.txt" the dialog opens in "/home/a", and a save also suggests "b.txt". A
        // bare "b.txt" sets no folder, only the suggested name.
        if (given.has_parent_path() && given.is_absolute()) {
            gtk_file_chooser_set_current_folder(chooser, given.parent_path().c_str());
        }
        if (save) {
            gtk_file_chooser_set_current_name(chooser, given.filename().c_str());
        }
    }
    // Handed to the signal as a raw pointer, because it must outlive this call; on_response()
    // deletes it.
    auto* pending = new pending_dialog{std::move(done), multiple};
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

} // namespace quillamo::shell::gtk
