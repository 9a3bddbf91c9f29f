// quillamo-pack: makes and checks "ZEBPACK1" content packs (tests and sample content).
//
//   quillamo-pack build SRC_DIR OUT.pack --grade G [--version N]
//   quillamo-pack list PACK      one line per entry: name, length, offset, sha256
//                                (control characters in names shown as escapes)
//   quillamo-pack verify PACK    reads every entry and checks its digest
//
// Exit status 0 on success, 1 on a failure (message on stderr), 2 on bad usage.

#include "base/quoted_text.hpp"
#include "pack_builder.hpp"
#include "packs/pack.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

// A name or grade from the pack as the terminal shows it: whole, with control
// characters written as escapes, so a pack cannot drive the author's terminal.
std::string shown(std::string_view text)
{
    return quillamo::quoted_text(text, std::numeric_limits<std::size_t>::max());
}

int usage()
{
    std::cerr << "usage:\n"
                 "  quillamo-pack build SRC_DIR OUT.pack --grade G [--version N]\n"
                 "  quillamo-pack list PACK\n"
                 "  quillamo-pack verify PACK\n";
    return 2;
}

std::vector<std::string> sorted_names(const quillamo::packs::pack& p)
{
    std::vector<std::string> names;
    for (const auto& [name, entry] : p.manifest().entries) {
        names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

int build(const std::vector<std::string>& args)
{
    if (args.size() < 2) {
        return usage();
    }
    std::string grade;
    std::uint32_t version = 1;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--grade" && i + 1 < args.size()) {
            grade = args[++i];
        } else if (args[i] == "--version" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (std::from_chars(v.data(), v.data() + v.size(), version).ec != std::errc{}) {
                return usage();
            }
        } else {
            return usage();
        }
    }
    if (grade.empty()) {
        return usage();
    }
    auto built = quillamo::test_support::build_pack_from_folder(args[0], args[1], grade, version);
    if (!built) {
        std::cerr << "quillamo-pack: " << built.error() << "\n";
        return 1;
    }
    std::cout << "wrote " << args[1] << " (" << *built << " entries, grade " << grade << ")\n";
    return 0;
}

int list(const std::string& path)
{
    auto opened = quillamo::packs::open_pack(path);
    if (!opened) {
        std::cerr << "quillamo-pack: " << opened.error() << "\n";
        return 1;
    }
    const auto& m = (*opened)->manifest();
    std::cout << "grade " << shown(m.grade) << ", version " << m.version << ", " << m.entries.size()
              << " entries\n";
    for (const auto& name : sorted_names(**opened)) {
        const auto& e = m.entries.find(name)->second;
        std::cout << shown(name) << "\t" << e.len.value << "\t" << e.offset.value << "\t"
                  << shown(e.sha256) << "\n";
    }
    return 0;
}

int verify(const std::string& path)
{
    auto opened = quillamo::packs::open_pack(path);
    if (!opened) {
        std::cerr << "quillamo-pack: " << opened.error() << "\n";
        return 1;
    }
    std::size_t bad = 0;
    const auto names = sorted_names(**opened);
    for (const auto& name : names) {
        if (auto bytes = quillamo::packs::read_pack_entry(**opened, name); !bytes) {
            std::cerr << shown(name) << ": " << bytes.error() << "\n";
            ++bad;
        }
    }
    if (bad > 0) {
        std::cerr << "quillamo-pack: " << bad << " of " << names.size() << " entries failed\n";
        return 1;
    }
    std::cout << "ok: " << names.size() << " entries verified\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return usage();
    }
    const std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "build") {
        return build(args);
    }
    if (command == "list" && args.size() == 1) {
        return list(args[0]);
    }
    if (command == "verify" && args.size() == 1) {
        return verify(args[0]);
    }
    return usage();
}
