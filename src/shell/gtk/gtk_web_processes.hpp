#pragma once

// The web view's helper processes, from the program's side: they are its
// children, named "WebKit…".

namespace quillamo::shell::gtk {

// Whether a helper process of the web view still runs (one that has ended
// and is not yet reaped has ended). The network process may close the
// website data between two writes and open it again for a store the page
// sent before it went, so only its end says that the page's last stores are
// written.
bool web_processes_running();

} // namespace quillamo::shell::gtk
