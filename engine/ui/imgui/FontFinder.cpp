/*
 * Picks a font file in two stages: fontconfig's answer first, then fixed paths. Both kinds of
 * candidate must pass LooksLikeTrueType, so a missing or unsuitable file just moves the search on.
 */
#include "engine/ui/imgui/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <fstream>

namespace Velmor {
namespace {

std::optional<std::filesystem::path> AskFontconfig(bool bold) {
    // A configuration of our own, destroyed after the one question, so the
    // library keeps nothing of ours for the rest of the run.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return std::nullopt;
    const char* name = bold ? "DejaVu Sans:style=Bold" : "DejaVu Sans:style=Book";
    std::optional<std::filesystem::path> file;
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name))) {
        // Both substitutions have to come before FcFontMatch, which expects a pattern with the
        // configuration's rules and the defaults filled in.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // The match is the closest installed font, so it may be of another family than the one
        // asked for.
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* text = nullptr;
            // The string belongs to the match, so it is copied into a path before the match is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch && text && *text)
                file = std::filesystem::path(reinterpret_cast<const char*>(text));
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return file;
}

}  // namespace

bool FontFinder::LooksLikeTrueType(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload reports a missing or unreachable file as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    std::ifstream in(file, std::ios::binary);
    unsigned char magic[4] = {};
    if (!in.read(reinterpret_cast<char*>(magic), 4))
        return false;
    // The first four bytes are either version 1.0 or the tag "true". OpenType files with CFF
    // outlines start with "OTTO" and font collections with "ttcf", so both are turned down.
    bool version1 = magic[0] == 0x00 && magic[1] == 0x01 && magic[2] == 0x00 && magic[3] == 0x00;
    bool apple = magic[0] == 't' && magic[1] == 'r' && magic[2] == 'u' && magic[3] == 'e';
    return version1 || apple;
}

std::optional<std::filesystem::path> FontFinder::Find(bool bold) {
    if (auto asked = AskFontconfig(bold); asked && LooksLikeTrueType(*asked))
        return asked;
    // A bold request falls back to the regular file, so a result does not prove that the face is
    // bold.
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
