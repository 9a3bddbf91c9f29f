#include "shell/gtk/gtk_body_stream.hpp"

#include <span>
#include <utility>

namespace quillamo::shell::gtk {

namespace {

// A GInputStream whose instance holds the body (zero-filled at creation).
struct body_stream_object {
    GInputStream parent;
    std::shared_ptr<content::body_stream>* body;
};

struct body_stream_class {
    GInputStreamClass parent;
};

gssize read_body(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError** error)
{
    auto& body = **reinterpret_cast<body_stream_object*>(stream)->body;
    auto got = body.read(std::span(static_cast<char*>(buffer), count));
    if (!got) {
        g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, got.error().c_str());
        return -1;
    }
    return static_cast<gssize>(*got);
}

void finalize_body(GObject* object)
{
    delete std::exchange(reinterpret_cast<body_stream_object*>(object)->body, nullptr);
    G_OBJECT_CLASS(g_type_class_peek(G_TYPE_INPUT_STREAM))->finalize(object);
}

void init_class(gpointer type, gpointer)
{
    G_OBJECT_CLASS(type)->finalize = finalize_body;
    G_INPUT_STREAM_CLASS(type)->read_fn = read_body;
}

GType body_stream_type()
{
    static const GType type = g_type_register_static_simple(
        G_TYPE_INPUT_STREAM, "QuillamoBodyStream", sizeof(body_stream_class), init_class,
        sizeof(body_stream_object), nullptr, G_TYPE_FLAG_FINAL);
    return type;
}

} // namespace

GInputStream* body_input_stream(std::shared_ptr<content::body_stream> body)
{
    auto* stream = static_cast<body_stream_object*>(g_object_new(body_stream_type(), nullptr));
    stream->body = new std::shared_ptr<content::body_stream>(std::move(body));
    return G_INPUT_STREAM(stream);
}

} // namespace quillamo::shell::gtk
