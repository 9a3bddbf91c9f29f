#include "content/zeb_responder.hpp"

#include "base/quoted_text.hpp"
#include "content/mime.hpp"
#include "packs/pack.hpp"

#include <fmt/format.h>

namespace quillamo::content {

std::string zeb_logical_path(std::string_view path_and_query)
{
    std::string_view path = path_and_query;
    if (const auto cut = path.find_first_of("?#"); cut != std::string_view::npos) {
        path = path.substr(0, cut);
    }
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    return std::string(path);
}

response respond_zeb(packs::pack_store& packs, std::string_view, std::string_view path_and_query,
                     const std::function<void(std::string_view)>& warn)
{
    const std::string path = zeb_logical_path(path_and_query);
    response answer;
    answer.headers.emplace_back("Access-Control-Allow-Origin", "*");
    const bool found = packs.locked([&](packs::pack_store::map_type& map) {
        for (auto& [name, p] : map) {
            if (!p) {
                continue;
            }
            auto bytes = packs::read_pack_entry(*p, path);
            if (bytes) {
                answer.body = std::move(*bytes);
                return true;
            }
        }
        return false;
    });
    if (found) {
        answer.status = 200;
        answer.mime = std::string(mime_for_name(path));
        answer.headers.emplace(answer.headers.begin(), "Content-Type", answer.mime);
    } else {
        if (warn) {
            warn(fmt::format("[zeb://] không tìm thấy hoặc giải mã lỗi: {}", quoted_text(path)));
        }
        answer.status = 404;
    }
    return answer;
}

} // namespace quillamo::content
