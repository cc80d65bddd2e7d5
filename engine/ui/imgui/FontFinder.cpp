#include "engine/ui/imgui/FontFinder.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace Velmor {
namespace {

std::optional<std::filesystem::path> AskFontconfig(bool bold) {
    // A fixed command line: nothing from outside the program goes into it.
    const char* command = bold ? "fc-match --format=%{file} 'DejaVu Sans:style=Bold' 2>/dev/null"
                               : "fc-match --format=%{file} 'DejaVu Sans:style=Book' 2>/dev/null";
    FILE* pipe = popen(command, "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        out += buffer.data();
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    if (out.empty())
        return std::nullopt;
    return std::filesystem::path(out);
}

}  // namespace

bool FontFinder::LooksLikeTrueType(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    std::ifstream in(file, std::ios::binary);
    unsigned char magic[4] = {};
    if (!in.read(reinterpret_cast<char*>(magic), 4))
        return false;
    bool version1 = magic[0] == 0x00 && magic[1] == 0x01 && magic[2] == 0x00 && magic[3] == 0x00;
    bool apple = magic[0] == 't' && magic[1] == 'r' && magic[2] == 'u' && magic[3] == 'e';
    return version1 || apple;
}

std::optional<std::filesystem::path> FontFinder::Find(bool bold) {
    if (auto asked = AskFontconfig(bold); asked && LooksLikeTrueType(*asked))
        return asked;
    const std::filesystem::path known[] = {
        bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
             : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const auto& file : known) {
        if (LooksLikeTrueType(file))
            return file;
    }
    return std::nullopt;
}

}  // namespace Velmor
