/*
 * Settles the address and limits of the AI service, then gathers what one command needs to talk to
 * it. open_vertex finds the key file, reads the project from it and gets a token, in that order,
 * and labels a failure with its step.
 */
#include "ai/vertex_service.hpp"

#include "ai/access_token.hpp"
#include "ai/credentials.hpp"
#include "ai/project_id.hpp"

namespace quillamo::ai {

vertex_service vertex_service_from(std::optional<std::string_view> base_url,
                                   std::chrono::milliseconds timeout)
{
    vertex_service out;
    // An empty value is treated like an unset one, so the default address set in the struct stays.
    if (base_url && !base_url->empty()) {
        out.base_url = std::string(*base_url);
    }
    out.timeout = timeout;
    return out;
}

std::expected<vertex_exchange, frame_failure> open_vertex(const app_handle& app,
                                                          const vertex_service& service)
{
    const auto path = credentials_path(app);
    if (!path) {
        return std::unexpected(frame_failure{frame_step::credentials_path, path.error()});
    }
    // Needs the path from the step before. A failure here also means that no token is asked for.
    auto project_id = read_project_id(*path);
    if (!project_id) {
        return std::unexpected(frame_failure{frame_step::project_id, project_id.error()});
    }
    auto token = get_access_token(app);
    if (!token) {
        return std::unexpected(frame_failure{frame_step::access_token, token.error()});
    }
    return vertex_exchange(net_poster(service.timeout, service.max_answer_bytes), service.base_url,
                           std::move(*project_id), std::move(*token));
}

} // namespace quillamo::ai
