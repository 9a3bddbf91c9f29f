#include "content/zeb_responder.hpp"

#include "base/quoted_text.hpp"
#include "content/mime.hpp"
#include "packs/pack.hpp"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <utility>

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

namespace {

// An entry read again as the transport sends it.
class entry_stream final : public body_stream {
public:
    entry_stream(std::shared_ptr<const packs::pack> p, packs::entry_location where)
        : m_reader(std::move(p), std::move(where))
    {
    }
    std::uint64_t size() const override { return m_reader.size(); }
    std::expected<std::size_t, std::string> read(std::span<char> out) override
    {
        return m_reader.read(out);
    }

private:
    packs::entry_reader m_reader;
};

// The checked body of `path` from `p`, or nothing when `p` cannot yield it.
std::optional<response> entry_body(const std::shared_ptr<const packs::pack>& p,
                                   const std::string& path)
{
    auto where = packs::locate_pack_entry(*p, path);
    if (!where || !packs::check_pack_entry_once(p, *where)) {
        return std::nullopt;
    }
    response answer;
    answer.stream = std::make_shared<entry_stream>(p, std::move(*where));
    return answer;
}

} // namespace

response respond_zeb(packs::pack_store& packs, std::string_view, std::string_view path_and_query,
                     const std::function<void(std::string_view)>& warn)
{
    const std::string path = zeb_logical_path(path_and_query);
    for (const auto& p : packs.holders_of(path)) {
        if (auto answer = entry_body(p, path)) {
            answer->status = 200;
            answer->mime = std::string(mime_for_name(path));
            answer->headers = {{"Content-Type", answer->mime},
                               {"Access-Control-Allow-Origin", "*"}};
            return std::move(*answer);
        }
    }
    if (warn) {
        warn(fmt::format("[zeb://] không tìm thấy hoặc giải mã lỗi: {}", quoted_text(path)));
    }
    response missing;
    missing.headers.emplace_back("Access-Control-Allow-Origin", "*");
    return missing;
}

} // namespace quillamo::content
