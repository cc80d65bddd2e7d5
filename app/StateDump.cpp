/*
 * Writes the world and its store as JSON text with the fields in a fixed order, so that two dumps
 * can be compared. StateDump collects the clock, a random draw and the store's keys, then lets
 * AddObject walk down from each root of the scene.
 */
#include "app/StateDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"

namespace Bellhop {
namespace {

using Json = nlohmann::ordered_json;

Json Vector(const Velmor::Vector3& v) {
    return Json::array({v.x, v.y, v.z});
}

// Adds the object before its children and keeps inactive ones too, told apart by "active".
void AddObject(const Velmor::GameObject& object, Json& objects) {
    const Velmor::Transform& t = object.GetTransform();
    Json entry = Json::object();
    entry["path"] = object.Path();
    entry["active"] = object.ActiveInHierarchy();
    entry["position"] = Vector(t.Position());
    entry["rotation"] = Vector(t.EulerAnglesWorld());
    objects.push_back(std::move(entry));
    for (const Velmor::Transform* child : t.Children())
        AddObject(child->GetGameObject(), objects);
}

}  // namespace

Json StoreJson(const Velmor::KeyValueStore& store) {
    Json keys = Json::object();
    for (const std::string& key : store.Keys()) {
        // A key that gives no value is left out.
        if (auto value = store.Get(key)) {
            keys[key] = value->isString ? Json(value->stringValue) : Json(value->intValue);
        }
    }
    return keys;
}

std::string StateDump(Velmor::World& world) {
    Json doc = Json::object();
    doc["frames"] = world.GetTime().FrameCount();
    doc["gameSeconds"] = world.GetTime().GameTime();
    // A copy, so that drawing from it leaves the world's own generator where it was; a reference
    // would change the draws of the rest of the run.
    Velmor::Random peek = world.GetRandom();
    doc["nextRandom"] = peek.Next();
    doc["store"] = StoreJson(world.Store());
    Json objects = Json::array();
    for (const Velmor::Transform* root : world.GetScene().RootTransforms())
        AddObject(root->GetGameObject(), objects);
    doc["objects"] = std::move(objects);
    return doc.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Bellhop
