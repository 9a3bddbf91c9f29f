#pragma once

#include <span>
#include <string>
#include <string_view>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "shell/app_assets.hpp"

namespace quillamo::shell::gtk {

// One of the files the shell carries beside the page ("/__quillamo/..."):
// its bytes, or "" when it is missing or damaged.
std::string embedded_file(std::span<const embedded_asset> assets, std::string_view name);

// A PNG among those files, decoded: a new reference, or null when it is
// missing or damaged (the pictures only dress the window, which works
// without them).
GdkPixbuf* embedded_picture(std::span<const embedded_asset> assets, std::string_view name);

} // namespace quillamo::shell::gtk
