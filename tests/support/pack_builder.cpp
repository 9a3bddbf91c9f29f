/*
 * Builds packs as an eight-byte magic, a four-byte length, a JSON manifest and then the entries'
 * bytes back to back. The manifest must be complete before any data goes out, since it precedes
 * the data and holds the offset, length and digest of its entries. In-memory packs are joined as
 * one string; the folder builder writes the header first and streams the files after it, in the
 * order used for the manifest.
 */
#include "pack_builder.hpp"

#include "base/error_text.hpp"
#include "base/sha256.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace quillamo::test_support {

namespace fs = std::filesystem;

// Offsets count from the start of the data, not of the file: entries of 3 and 5 bytes get offsets
// 0 and 3. A repeated name keeps the values of its last entry, while the offset still moves past
// both.
std::string manifest_for(std::string_view grade, std::uint32_t version,
                         const std::vector<pack_source_entry>& entries)
{
    nlohmann::ordered_json manifest;
    manifest["version"] = version;
    manifest["grade"] = std::string(grade);
    // ordered_json keeps its members in a vector, so adding another top-level key after this line
    // could leave `map` dangling.
    auto& map = manifest["entries"] = nlohmann::ordered_json::object();
    std::uint64_t offset = 0;
    for (const auto& e : entries) {
        map[e.name] = {
            {"offset", offset}, {"len", e.bytes.size()}, {"sha256", sha256_hex(e.bytes)}};
        offset += e.bytes.size();
    }
    return manifest.dump();
}

// Nothing compares the manifest with the data, so a block that does not match, or is not JSON, is
// packed as given.
std::string pack_bytes_raw(std::string_view manifest_block, std::string_view data)
{
    std::string out = "ZEBPACK1";
    const auto m = static_cast<std::uint32_t>(manifest_block.size());
    // Lowest byte first on any host: a length of 300 (0x12C) is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((m >> (8 * i)) & 0xff));
    }
    out.append(manifest_block);
    out.append(data);
    return out;
}

std::string pack_bytes(std::string_view grade, std::uint32_t version,
                       const std::vector<pack_source_entry>& entries)
{
    std::string data;
    for (const auto& e : entries) {
        data += e.bytes;
    }
    return pack_bytes_raw(manifest_for(grade, version, entries), data);
}

std::expected<void, std::string> write_file(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return std::unexpected(errno_text(errno));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Buffered bytes may reach the disk only in close(), so a full disk can first show here.
    if (!out) {
        return std::unexpected(errno_text(errno));
    }
    return {};
}

std::expected<void, std::string>
write_pack_with_zeros(const fs::path& path, const std::vector<pack_source_entry>& entries,
                      const std::string& zeros_name, std::uint64_t zeros_len)
{
    std::string data;
    for (const auto& e : entries) {
        data += e.bytes;
    }
    sha256_hasher zeros;
    // The zeros are hashed through one reused 1 MiB piece, so memory stays bounded: 2.5 MiB takes
    // two full updates and one of half a piece.
    const std::string piece(std::size_t{1} << 20, '\0');
    for (std::uint64_t left = zeros_len; left > 0;) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
        zeros.update(std::string_view(piece).substr(0, n));
        left -= n;
    }
    auto manifest = nlohmann::ordered_json::parse(manifest_for("zeros", 1, entries));
    // The zeros follow the other entries, so their offset is the size of all the data before them.
    manifest["entries"][zeros_name] = {
        {"offset", data.size()}, {"len", zeros_len}, {"sha256", zeros.finish_hex()}};
    const std::string bytes = pack_bytes_raw(manifest.dump(), data);
    if (auto written = write_file(path, bytes); !written) {
        return written;
    }
    std::error_code ec;
    // Growing the file adds bytes that read as zeros, which is what the digest above was computed
    // over.
    fs::resize_file(path, bytes.size() + zeros_len, ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    return {};
}

// The same seed gives the same bytes, and a shorter blob is a prefix of a longer one.
std::string blob(std::size_t size, unsigned seed)
{
    std::string out(size, '\0');
    // The added 1 gives seed 0 a nonzero start; xorshift never leaves the state zero.
    std::uint32_t x = seed * 2654435761U + 1;
    for (auto& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return out;
}

std::expected<std::size_t, std::string> build_pack_from_folder(const fs::path& source_dir,
                                                               const fs::path& out,
                                                               std::string_view grade,
                                                               std::uint32_t version)
{
    std::error_code ec;
    if (!fs::is_directory(source_dir, ec)) {
        return std::unexpected("not a folder: " + source_dir.string());
    }
    std::vector<std::pair<std::string, fs::path>> files;
    // An error while walking ends the loop and is reported after it, so a partial listing does not
    // become a pack.
    for (fs::recursive_directory_iterator it(source_dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file()) {
            files.emplace_back(fs::relative(it->path(), source_dir).generic_string(), it->path());
        }
    }
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    // Directory order is unspecified; sorting by name makes the same tree give the same pack.
    std::ranges::sort(files);
    nlohmann::ordered_json manifest;
    manifest["version"] = version;
    manifest["grade"] = std::string(grade);
    auto& map = manifest["entries"] = nlohmann::ordered_json::object();
    std::uint64_t offset = 0;
    // First pass: digests and sizes. The files must not change before the second pass copies them,
    // or the manifest would no longer describe the data.
    for (const auto& [name, path] : files) {
        auto digest = sha256_file_hex(path);
        if (!digest) {
            return std::unexpected(path.string() + ": " + digest.error());
        }
        const auto size = fs::file_size(path, ec);
        if (ec) {
            return std::unexpected(path.string() + ": " + error_text(ec));
        }
        map[name] = {{"offset", offset}, {"len", size}, {"sha256", *digest}};
        offset += size;
    }
    const std::string block = manifest.dump();
    std::ofstream dst(out, std::ios::binary | std::ios::trunc);
    if (!dst) {
        return std::unexpected(out.string() + ": " + errno_text(errno));
    }
    const std::string header = pack_bytes_raw(block, "");
    dst.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::vector<char> buffer(1 << 16);
    for (const auto& [name, path] : files) {
        std::ifstream src(path, std::ios::binary);
        if (!src) {
            return std::unexpected(path.string() + ": " + errno_text(errno));
        }
        for (;;) {
            // The last read of a file is usually short and sets the fail state, so gcount()
            // decides: 100000 bytes arrive as 65536, 34464 and then 0, which ends the loop.
            src.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::streamsize got = src.gcount();
            if (got <= 0) {
                break;
            }
            dst.write(buffer.data(), got);
        }
    }
    dst.close();
    if (!dst) {
        return std::unexpected(out.string() + ": " + errno_text(errno));
    }
    return files.size();
}

} // namespace quillamo::test_support
