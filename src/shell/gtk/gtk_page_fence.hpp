#pragma once

#include <webkit2/webkit2.h>

#include "shell/body_pacer.hpp"

namespace quillamo::shell::gtk {

// A fence for the bodies handed to `view`: an empty script run by the page
// in a world of its own. WebKit sends it after the bodies' bytes handed so
// far, and the page runs it once it has taken them. It passes too when the
// script fails or the view has gone. Main thread only.
body_pacer::fence page_fence(WebKitWebView* view);

} // namespace quillamo::shell::gtk
