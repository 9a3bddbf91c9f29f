/*
 * Turns a named asset into its unpacked bytes, and a PNG's bytes into a pixbuf through an
 * in-memory loader. The picture path builds on the byte path, so a missing asset reaches the
 * loader as empty data and ends in null, as a damaged one does.
 */
#include "shell/gtk/gtk_embedded_files.hpp"

namespace quillamo::shell::gtk {

std::string embedded_file(std::span<const embedded_asset> assets, std::string_view name)
{
    const embedded_asset* file = find_asset(assets, name);
    auto bytes = file != nullptr ? decompress(*file) : std::nullopt;
    return bytes.value_or("");
}

GdkPixbuf* embedded_picture(std::span<const embedded_asset> assets, std::string_view name)
{
    const std::string png = embedded_file(assets, name);
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr) {
        return nullptr;
    }
    const bool written = gdk_pixbuf_loader_write(
        loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
    // Closed on every path: a loader must not be freed open.
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* picture = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (picture != nullptr) {
        // The pixbuf belongs to the loader, so the caller's reference must be taken before the
        // loader is released.
        g_object_ref(picture);
    }
    g_object_unref(loader);
    return picture;
}

} // namespace quillamo::shell::gtk
