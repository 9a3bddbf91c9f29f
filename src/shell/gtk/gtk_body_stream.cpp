#include "shell/gtk/gtk_body_stream.hpp"

#include <span>
#include <utility>

namespace quillamo::shell::gtk {

namespace {

struct QuillamoBodyStream {
    GInputStream parent_instance;
    std::shared_ptr<content::body_stream>* body;
};

struct QuillamoBodyStreamClass {
    GInputStreamClass parent_class;
};

G_DEFINE_TYPE(QuillamoBodyStream, quillamo_body_stream, G_TYPE_INPUT_STREAM)

gssize read_body(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError** error)
{
    auto& body = **reinterpret_cast<QuillamoBodyStream*>(stream)->body;
    auto got = body.read(std::span(static_cast<char*>(buffer), count));
    if (!got) {
        g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, got.error().c_str());
        return -1;
    }
    return static_cast<gssize>(*got);
}

void finalize_body(GObject* object)
{
    auto* self = reinterpret_cast<QuillamoBodyStream*>(object);
    delete std::exchange(self->body, nullptr);
    G_OBJECT_CLASS(quillamo_body_stream_parent_class)->finalize(object);
}

void quillamo_body_stream_class_init(QuillamoBodyStreamClass* type)
{
    G_OBJECT_CLASS(type)->finalize = finalize_body;
    G_INPUT_STREAM_CLASS(type)->read_fn = read_body;
}

void quillamo_body_stream_init(QuillamoBodyStream* self)
{
    self->body = nullptr;
}

} // namespace

GInputStream* body_input_stream(std::shared_ptr<content::body_stream> body)
{
    auto* stream =
        static_cast<QuillamoBodyStream*>(g_object_new(quillamo_body_stream_get_type(), nullptr));
    stream->body = new std::shared_ptr<content::body_stream>(std::move(body));
    return G_INPUT_STREAM(stream);
}

} // namespace quillamo::shell::gtk
