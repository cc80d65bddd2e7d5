/*
 * Turns JSON text into models, one shared colour palette and variant sets, and stops at the first
 * fault with an error that says where it lies. A folder load runs in passes: parse the files,
 * merge their materials, build the models, then add the variant sets. The order matters because
 * parts copy their colours out of the palette and a set may only name models already held. Both
 * loads fill copies and move the result into the library as the last step, so a throw on the way
 * leaves the old contents in place.
 */
#include "engine/render/ModelLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace Velmor {
namespace {

using Json = nlohmann::json;

// Pairs the spelling used in a file with its enum value. The match is exact, so "head" does not
// find "Head".
struct RoleName {
    const char* name;
    Model::Role role;
};
constexpr RoleName kRoles[] = {
    {"None", Model::Role::None},         {"Body", Model::Role::Body},
    {"Head", Model::Role::Head},         {"ArmLeft", Model::Role::ArmLeft},
    {"ArmRight", Model::Role::ArmRight}, {"LegLeft", Model::Role::LegLeft},
    {"LegRight", Model::Role::LegRight}};
struct PoseName {
    const char* name;
    Model::Pose pose;
};
// Pose names are lower case in files, unlike roles and tints.
constexpr PoseName kPoses[] = {
    {"walk", Model::Pose::Walk}, {"carry", Model::Pose::Carry}, {"sit", Model::Pose::Sit},
    {"lay", Model::Pose::Lay},   {"dance", Model::Pose::Dance}, {"held", Model::Pose::Held},
    {"eat", Model::Pose::Eat},   {"squat", Model::Pose::Squat}, {"silly", Model::Pose::Silly}};
// Text for the unknown pose error. It is not built from kPoses, so a pose added to the table has
// to be added here too.
constexpr const char* kPoseList = "walk, carry, sit, lay, dance, held, eat, squat or silly";
struct TintName {
    const char* name;
    Model::Tint tint;
};
// Used twice: for the "tint" of a part and for the slot keys of a variant set. A new row also
// needs its key in the list ReadVariants checks and room in ModelVariantSet::tints.
constexpr TintName kTints[] = {{"Own", Model::Tint::Own},
                               {"Main", Model::Tint::Main},
                               {"Hair", Model::Tint::Hair},
                               {"Skin", Model::Tint::Skin},
                               {"Legs", Model::Tint::Legs}};

// Checks and converts the JSON of one document. Callers pass down a growing path in `where`, such
// as model "Chair" part 0.size, so a fault deep inside still names its field. It holds nothing but
// the origin, so one reader can serve a whole document.
class Reader {
public:
    explicit Reader(std::string origin) : _origin(std::move(origin)) {}

    // Being noreturn, it lets callers use a value right after the check without an else branch, as
    // ReadPart does when it dereferences the primitive it looked up.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ModelFileError(_origin + ": " + where + ": " + what);
    }

    Vector3 ReadVector(const Json& value, const std::string& where) const {
        if (!value.is_array() || value.size() != 3 ||
            !std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); })) {
            Fail(where, "expected three numbers [x, y, z]");
        }
        Vector3 v{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
        // JSON has no infinity, but a number such as 1e39 fits a double and overflows a float, so
        // the check comes after the conversion.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            Fail(where, "numbers must be finite");
        return v;
    }

    // Takes a hex string or an array of three or four numbers. Material names are not resolved
    // here; callers that allow them look them up first.
    Color ReadColor(const Json& value, const std::string& where) const {
        Color c;
        bool ok = false;
        if (value.is_string()) {
            ok = ModelLibrary::ParseColor(value.get<std::string>(), c);
        } else if (value.is_array() && (value.size() == 3 || value.size() == 4) &&
                   std::all_of(value.begin(), value.end(),
                               [](const Json& v) { return v.is_number(); })) {
            // Three numbers give an opaque colour: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
            c = Color(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                      value.size() == 4 ? value[3].get<float>() : 1.0f);
            // Only arrays need the range check, since hex digits cannot leave 0..1. Thus [255, 0,
            // 0] is refused rather than scaled or clamped.
            ok = glm::all(glm::greaterThanEqual(c, Color(0.0f))) &&
                 glm::all(glm::lessThanEqual(c, Color(1.0f)));
        }
        if (!ok)
            Fail(where,
                 "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] with values in "
                 "0..1");
        return c;
    }

    // Both bounds are allowed values: with 0 and 20, a file may say 0 or 20 but not 20.5.
    float ReadNumber(const Json& value, const std::string& where, float low, float high) const {
        if (!value.is_number())
            Fail(where, "expected a number");
        float f = value.get<float>();
        if (!std::isfinite(f) || f < low || f > high) {
            Fail(where, "expected a number from " + Format(low) + " to " + Format(high));
        }
        return f;
    }

    // Starts from the defaults of Model::Part and overwrites what the JSON gives. The JSON is
    // const, where operator[] must not be used with a missing key, so each field is tested with
    // contains first.
    Model::Part ReadPart(const Json& json, const std::string& where,
                         const std::map<std::string, Color, std::less<>>& materials) const {
        if (!json.is_object())
            Fail(where, "a part is an object with at least \"primitive\"");
        static const std::vector<std::string> kKeys{"name",     "primitive", "offset", "size",
                                                    "rotation", "material",  "color",  "tinted",
                                                    "tint",     "glow",      "role",   "pivot"};
        // Refuses misspelt keys; without this a typo such as "ofset" would silently leave the
        // default.
        CheckKeys(json, kKeys, where);
        Model::Part part;
        if (json.contains("name"))
            part.name = ReadString(json["name"], where + ".name");
        if (!json.contains("primitive"))
            Fail(where, "\"primitive\" is missing (Box, Cylinder, Sphere, Capsule, Plane or Cone)");
        std::string kind = ReadString(json["primitive"], where + ".primitive");
        auto primitive = PrimitiveKindFromName(kind);
        if (!primitive)
            Fail(where + ".primitive",
                 "\"" + kind + "\" is not Box, Cylinder, Sphere, Capsule, Plane or Cone");
        part.primitive = *primitive;
        if (json.contains("offset"))
            part.offset = ReadVector(json["offset"], where + ".offset");
        if (json.contains("size")) {
            part.size = ReadVector(json["size"], where + ".size");
            // Zero is allowed, so a part may be flat along an axis.
            if (part.size.x < 0 || part.size.y < 0 || part.size.z < 0)
                Fail(where + ".size", "sizes cannot be negative");
        }
        if (json.contains("rotation"))
            part.rotation = Euler(ReadVector(json["rotation"], where + ".rotation"));
        if (json.contains("material") && json.contains("color"))
            Fail(where, "give \"material\" or \"color\", not both");
        if (json.contains("material")) {
            std::string name = ReadString(json["material"], where + ".material");
            auto found = materials.find(name);
            if (found == materials.end())
                Fail(where + ".material",
                     "no material \"" + name + "\" in any model file's \"materials\"");
            // The colour is copied, so a later change to the palette does not reach parts already
            // read.
            part.color = found->second;
        }
        if (json.contains("color"))
            part.color = ReadColor(json["color"], where + ".color");
        if (json.contains("tinted")) {
            if (!json["tinted"].is_boolean())
                Fail(where + ".tinted", "expected true or false");
            // False is accepted and leaves the tint at Own, the same as leaving the key out.
            if (json["tinted"].get<bool>())
                part.tint = Model::Tint::Main;
        }
        if (json.contains("tint")) {
            // Giving both keys is an error even when they agree or "tinted" is false, so neither
            // has to win over the other.
            if (json.contains("tinted"))
                Fail(where, "give \"tint\" or \"tinted\", not both");
            std::string tint = ReadString(json["tint"], where + ".tint");
            auto it = std::find_if(std::begin(kTints), std::end(kTints),
                                   [&](const TintName& t) { return tint == t.name; });
            if (it == std::end(kTints))
                Fail(where + ".tint", "\"" + tint + "\" is not Own, Main, Hair, Skin or Legs");
            part.tint = it->tint;
        }
        if (json.contains("glow")) {
            if (!json["glow"].is_boolean())
                Fail(where + ".glow", "expected true or false");
            part.glow = json["glow"].get<bool>();
        }
        if (json.contains("role")) {
            std::string role = ReadString(json["role"], where + ".role");
            auto it = std::find_if(std::begin(kRoles), std::end(kRoles),
                                   [&](const RoleName& r) { return role == r.name; });
            if (it == std::end(kRoles))
                Fail(where + ".role",
                     "\"" + role + "\" is not Body, Head, ArmLeft, ArmRight, LegLeft or LegRight");
            part.role = it->role;
        }
        // Has to come after offset, size and rotation, as the default pivot is built from them:
        // the centre plus half the height along the part's own turned y axis. With offset (0, 1,
        // 0), size (1, 0.5, 1) and no rotation it is (0, 1.25, 0).
        part.pivot = json.contains("pivot")
                         ? ReadVector(json["pivot"], where + ".pivot")
                         : part.offset + part.rotation * Vector3(0.0f, part.size.y * 0.5f, 0.0f);
        return part;
    }

    // Builds one model from its JSON object. The name is the key it stood under, and optional
    // numbers that are absent keep the defaults in Model.
    Model ReadModel(const std::string& name, const Json& json,
                    const std::map<std::string, Color, std::less<>>& materials) const {
        std::string where = "model \"" + name + "\"";
        if (!json.is_object())
            Fail(where, "a model is an object with \"parts\"");
        CheckKeys(json,
                  {"parts", "poses", "walkCyclesPerSecond", "bobHeight", "sitDrop", "middleHeight"},
                  where);
        Model model;
        model.name = name;
        // A model without parts is refused, so code that gets a model from a file can count on at
        // least one.
        if (!json.contains("parts") || !json["parts"].is_array() || json["parts"].empty()) {
            Fail(where, "\"parts\" must list at least one part");
        }
        const Json& parts = json["parts"];
        for (size_t i = 0; i < parts.size(); ++i) {
            // Parts are numbered from 0 in messages, in file order, since a part's own name is
            // optional.
            model.parts.push_back(
                ReadPart(parts[i], where + " part " + std::to_string(i), materials));
        }
        if (json.contains("poses")) {
            const Json& poses = json["poses"];
            if (!poses.is_object())
                Fail(where + ".poses", "expected {\"walk\": [names], ...}");
            for (const auto& [poseName, names] : poses.items()) {
                // The init capture gives the lambda a plain reference to the key, because some
                // compilers reject capturing a structured binding directly.
                auto it = std::find_if(
                    std::begin(kPoses), std::end(kPoses),
                    [&, &poseName = poseName](const PoseName& p) { return poseName == p.name; });
                if (it == std::end(kPoses))
                    Fail(where + ".poses", "\"" + poseName + "\" is not " + kPoseList);
                if (!names.is_array())
                    Fail(where + ".poses." + poseName,
                         "expected a list of parameter or state names");
                Model::PoseRule rule;
                rule.pose = it->pose;
                // An empty list passes and makes a rule with no names, which no animator can turn
                // on.
                for (const Json& n : names)
                    rule.when.push_back(ReadString(n, where + ".poses." + poseName));
                model.poses.push_back(std::move(rule));
            }
        }
        // Zero is valid here and keeps the walk phase from moving on; a negative value is refused,
        // so the phase cannot run backwards.
        if (json.contains("walkCyclesPerSecond")) {
            model.walkCyclesPerSecond = ReadNumber(json["walkCyclesPerSecond"],
                                                   where + ".walkCyclesPerSecond", 0.0f, 20.0f);
        }
        if (json.contains("bobHeight"))
            model.bobHeight = ReadNumber(json["bobHeight"], where + ".bobHeight", 0.0f, 10.0f);
        if (json.contains("sitDrop"))
            model.sitDrop = ReadNumber(json["sitDrop"], where + ".sitDrop", 0.0f, 10.0f);
        if (json.contains("middleHeight")) {
            model.middleHeight =
                ReadNumber(json["middleHeight"], where + ".middleHeight", 0.0f, 10.0f);
        }
        return model;
    }

    // Reads one variant set but leaves the model names unchecked, because they may belong to a
    // file not read yet. AddVariants checks them later.
    ModelVariantSet ReadVariants(const std::string& name, const Json& json,
                                 const std::map<std::string, Color, std::less<>>& materials) const {
        std::string where = "variants \"" + name + "\"";
        if (!json.is_object())
            Fail(where, "expected {\"models\": [names], \"Main\": [colours], ...}");
        CheckKeys(json, {"models", "Main", "Hair", "Skin", "Legs"}, where);
        ModelVariantSet set;
        set.name = name;
        if (json.contains("models")) {
            if (!json["models"].is_array())
                Fail(where + ".models", "expected a list of model names");
            for (const Json& m : json["models"])
                set.models.push_back(ReadString(m, where + ".models"));
        }
        for (const TintName& slot : kTints) {
            // Own marks a part that keeps its colour, so it has no list to fill; "Own" is also
            // missing from the known keys above and would be refused there.
            if (slot.tint == Model::Tint::Own || !json.contains(slot.name))
                continue;
            const Json& list = json[slot.name];
            std::string at = where + "." + slot.name;
            if (!list.is_array())
                Fail(at, "expected a list of material names or colours");
            // The enum value is the index: Main fills tints[1] and Legs fills tints[4], while
            // tints[0] stays empty. Reordering Model::Tint moves the slots with it.
            auto& colours = set.tints[static_cast<int>(slot.tint)];
            for (const Json& c : list) {
                // A leading # tells a hex colour from a material name. So "Skin" is looked up in
                // the palette, while "#f2c6a0" and arrays go to ReadColor.
                if (c.is_string() && !c.get<std::string>().starts_with("#")) {
                    auto found = materials.find(c.get<std::string>());
                    if (found == materials.end())
                        Fail(at, "no material \"" + c.get<std::string>() +
                                     "\" in any model file's \"materials\"");
                    colours.push_back(found->second);
                } else {
                    colours.push_back(ReadColor(c, at));
                }
            }
        }
        return set;
    }

    // Empty text counts as a fault, so names read through here have at least one character.
    std::string ReadString(const Json& value, const std::string& where) const {
        if (!value.is_string() || value.get<std::string>().empty())
            Fail(where, "expected a non-empty text");
        return value.get<std::string>();
    }

    // Fails on the first key that is not in the list and prints the whole list, so the author can
    // see the right spelling. Expects an object; callers test that before.
    void CheckKeys(const Json& json, const std::vector<std::string>& known,
                   const std::string& where) const {
        for (const auto& [key, value] : json.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                std::string list;
                for (const auto& k : known)
                    list += (list.empty() ? "" : ", ") + k;
                Fail(where, "unknown key \"" + key + "\" (known: " + list + ")");
            }
        }
    }

private:
    // A stream prints 20 as "20", where std::to_string would give "20.000000" in the message.
    static std::string Format(float f) {
        std::ostringstream out;
        out << f;
        return out.str();
    }
    std::string _origin;
};

// Value of one hex digit in either case, or -1 for another character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The models of one parsed document, checked against the names already
// `loaded`; its materials are added to `materials`, which its parts may use.
std::vector<Model> ReadDocument(const Json& json, const std::string& origin,
                                std::map<std::string, Color, std::less<>>& materials,
                                const std::map<std::string, Model, std::less<>>& loaded,
                                std::vector<ModelVariantSet>& variants) {
    Reader reader(origin);
    reader.CheckKeys(json, {"materials", "models", "variants"}, "file");
    // Has to run before the models and variants below, which look colours up by name. LoadFolder
    // has already merged and removed this key, so there the step is skipped.
    if (json.contains("materials")) {
        if (!json["materials"].is_object())
            reader.Fail("materials", "expected {\"Name\": COLOUR, ...}");
        for (const auto& [name, value] : json["materials"].items()) {
            // Replaces a colour already held under that name without complaint; the clash check
            // between files is in LoadFolder.
            materials[name] = reader.ReadColor(value, "material \"" + name + "\"");
        }
    }
    std::vector<Model> models;
    if (json.contains("models")) {
        if (!json["models"].is_object())
            reader.Fail("models", "expected {\"Name\": {\"parts\": [...]}, ...}");
        for (const auto& [name, value] : json["models"].items()) {
            // Add would overwrite a model of the same name, so the clash is caught here, before
            // the caller adds anything from this document.
            if (loaded.count(name))
                reader.Fail("model \"" + name + "\"", "a model of this name was loaded already");
            models.push_back(reader.ReadModel(name, value, materials));
        }
    }
    if (json.contains("variants")) {
        if (!json["variants"].is_object())
            reader.Fail("variants", "expected {\"Name\": {\"models\": [...]}, ...}");
        for (const auto& [name, value] : json["variants"].items())
            variants.push_back(reader.ReadVariants(name, value, materials));
    }
    return models;
}

}  // namespace

// Reads "#rrggbb" or "#rrggbbaa" and writes `out` only on success, so a failed call leaves the
// caller's colour as it was.
bool ModelLibrary::ParseColor(std::string_view text, Color& out) {
    // Only 7 or 9 characters pass, so the loop below gets whole pairs of digits and at most four
    // channels.
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    // Alpha keeps this 1 when the text has only six digits.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        // Maps 0..255 to 0..1: in "#ff8000" the pair "80" is 8 * 16 + 0 = 128, which gives about
        // 0.502.
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Adds the folder to what the library already holds. Loading the same folder twice therefore fails
// on the first model name that is already taken.
void ModelLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw ModelFileError(folder.string() +
                             ": no such folder of model files; reinstall the game's content");
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Looks at this folder only, not below it, and the extension must be lower case.
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is not specified, so sorting makes the load order, and which fault is
    // reported first, the same on each run.
    std::sort(files.begin(), files.end());
    // Materials first, so a model may use one from any file.
    ModelLibrary merged = *this;
    std::vector<std::pair<std::string, Json>> documents;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw ModelFileError(file.string() + ": cannot be read");
        std::ostringstream text;
        text << in.rdbuf();
        // With exceptions turned off, bad syntax gives a discarded value instead of a throw; the
        // next loop turns it into an error that names the file.
        documents.emplace_back(file.string(), Json::parse(text.str(), nullptr, false));
    }
    for (auto& [origin, json] : documents) {
        if (json.is_discarded() || !json.is_object()) {
            throw ModelFileError(origin + ": not a JSON object; fix the syntax");
        }
        if (!json.contains("materials"))
            continue;
        Reader reader(origin);
        if (!json["materials"].is_object())
            reader.Fail("materials", "expected {\"Name\": COLOUR, ...}");
        for (const auto& [name, value] : json["materials"].items()) {
            Color c = reader.ReadColor(value, "material \"" + name + "\"");
            // Repeating a material is fine while the parsed colours match: "#ffffff" in one file
            // and [1, 1, 1] in another agree. The palette held before this load counts as well.
            if (const Color* existing = merged.FindMaterial(name); existing && *existing != c) {
                reader.Fail("material \"" + name + "\"", "defined twice with different colours");
            }
            merged._materials[name] = c;
        }
        // The palette is complete after this loop, so the key is dropped and ReadDocument does not
        // read the colours a second time.
        json.erase("materials");
    }
    // Keeps each set with its file, so that an error found after the last file can still name the
    // right one.
    std::vector<std::pair<std::string, ModelVariantSet>> variants;
    for (const auto& [origin, json] : documents) {
        std::vector<ModelVariantSet> sets;
        std::vector<Model> models =
            ReadDocument(json, origin, merged._materials, merged._models, sets);
        // Added before the next document is read, so a model name repeated in a later file is
        // caught by ReadDocument.
        for (auto& m : models)
            merged.Add(std::move(m));
        for (auto& set : sets)
            variants.emplace_back(origin, std::move(set));
    }
    // Sets may name models of any file, so they are checked once all are in.
    for (auto& [origin, set] : variants)
        merged.AddVariants(std::move(set), origin);
    *this = std::move(merged);
}

// Loads a single document on top of the current contents. Its parts may use materials loaded
// earlier, and its variant sets may name models loaded earlier or in the same text.
void ModelLibrary::LoadText(std::string_view jsonText, const std::string& origin) {
    Json json = Json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw ModelFileError(origin + ": not a JSON object; fix the syntax");
    // ReadDocument writes into the palette it is given, so it gets a copy; a fault halfway must
    // not leave new colours in the library.
    auto materials = _materials;
    std::vector<ModelVariantSet> sets;
    std::vector<Model> models = ReadDocument(json, origin, materials, _models, sets);
    ModelLibrary merged = *this;
    merged._materials = std::move(materials);
    // Models go in before the variant sets, which are checked against them.
    for (auto& m : models)
        merged.Add(std::move(m));
    for (auto& set : sets)
        merged.AddVariants(std::move(set), origin);
    *this = std::move(merged);
}

// Replaces a model of the same name without an error, unlike the loads, which refuse a taken name.
void ModelLibrary::Add(Model model) {
    // The key is copied out first because the model, with its name, is moved in the same call.
    std::string name = model.name;
    _models.insert_or_assign(std::move(name), std::move(model));
}

// Both checks come before the insert, so a throw leaves the library without the set.
void ModelLibrary::AddVariants(ModelVariantSet set, const std::string& origin) {
    std::string where = origin + ": variants \"" + set.name + "\"";
    if (_variants.count(set.name))
        throw ModelFileError(where + ": a variant set of this name was loaded already");
    // An empty list passes, which leaves the choice of model to the renderer.
    for (const std::string& model : set.models) {
        if (!Find(model))
            throw ModelFileError(where + ".models: no model \"" + model +
                                 "\" in the model files; add it or drop it from the list");
    }
    std::string name = set.name;
    _variants.insert_or_assign(std::move(name), std::move(set));
}

const ModelVariantSet* ModelLibrary::FindVariants(std::string_view name) const {
    auto it = _variants.find(name);
    return it == _variants.end() ? nullptr : &it->second;
}

// Returns null for an unknown name. The pointer leads into the map, and a successful LoadFolder or
// LoadText replaces the maps, so look the model up again after a load.
const Model* ModelLibrary::Find(std::string_view name) const {
    auto it = _models.find(name);
    return it == _models.end() ? nullptr : &it->second;
}

// Returns null for an unknown name, which LoadFolder uses to tell a new material from a repeated
// one.
const Color* ModelLibrary::FindMaterial(std::string_view name) const {
    auto it = _materials.find(name);
    return it == _materials.end() ? nullptr : &it->second;
}

}  // namespace Velmor
