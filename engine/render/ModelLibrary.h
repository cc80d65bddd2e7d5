#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Model.h"

namespace Velmor {

// A model file that does not hold together; the message names the file, the
// model, the part and the field, and says what to fix.
class ModelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The models and named materials of the content folder. A model file is
//   {"materials": {"Skin": "#f2c6a0", ...},
//    "models": {"Avatar": {"parts": [PART...], "poses": {"walk": ["Move"], ...},
//                          "walkCyclesPerSecond": 2, "bobHeight": 0.06, "sitDrop": 0.35,
//                          "middleHeight": 0.9}}}
// PART = {"name", "primitive" (Box|Cylinder|Sphere|Capsule|Plane|Cone),
//         "offset" [x,y,z], "size" [x,y,z], "rotation" [x,y,z] (Euler degrees),
//         "material" NAME or "color" COLOUR, "tinted" bool (the same as
//         "tint": "Main"), "tint" (Own|Main|Hair|Skin|Legs, see Model::Tint),
//         "glow" bool,
//         "role" (Body|Head|ArmLeft|ArmRight|LegLeft|LegRight), "pivot" [x,y,z]}.
// COLOUR is "#rrggbb", "#rrggbbaa" or [r,g,b(,a)] in 0..1. Materials of every
// file form one palette. Names are unique across files. A file may also hold
//   "variants": {"Guests": {"models": [NAME...], "Main": [MATERIAL or COLOUR...],
//                           "Hair": [...], "Skin": [...], "Legs": [...]}}
// (see ModelVariantSet); the models it names may live in any file.
class ModelLibrary {
public:
    // Reads every *.json in `folder` (sorted by name). Throws ModelFileError on
    // the first fault; the library is unchanged then.
    void LoadFolder(const std::filesystem::path& folder);
    // Adds the models and materials of one document; `origin` names it in messages.
    void LoadText(std::string_view jsonText, const std::string& origin);
    void Add(Model model);

    // Throws ModelFileError (naming `origin`) for a taken name or an unknown model.
    void AddVariants(ModelVariantSet set, const std::string& origin);

    const Model* Find(std::string_view name) const;
    const ModelVariantSet* FindVariants(std::string_view name) const;
    const Color* FindMaterial(std::string_view name) const;
    void SetMaterial(std::string name, const Color& color) { _materials[std::move(name)] = color; }
    size_t ModelCount() const { return _models.size(); }
    const std::map<std::string, Model, std::less<>>& Models() const { return _models; }

    // Parses a COLOUR (see above); false for anything else.
    static bool ParseColor(std::string_view text, Color& out);
    // The models folder of a content folder.
    static std::filesystem::path FolderIn(const std::filesystem::path& contentFolder) {
        return contentFolder / "models";
    }

private:
    std::map<std::string, Model, std::less<>> _models;
    std::map<std::string, Color, std::less<>> _materials;
    std::map<std::string, ModelVariantSet, std::less<>> _variants;
};

}  // namespace Velmor
