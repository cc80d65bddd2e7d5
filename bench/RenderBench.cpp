/*
 * Builds one scene in memory, then times how long it takes to turn it into a render list and a UI
 * layout. The scene is set up once per run, before the timed loop, and the world takes a single
 * frame there. Inside the loop the world no longer advances: each iteration rebuilds both results
 * from the same objects. The models stay outside the world and are passed to the render list on
 * each build.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderList.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

// The engine's own share of a rendered frame, without a GPU or a driver:
// gathering a hotel-sized scene (state.range(0) primitives, 20 posed
// characters of the game's models, shadows under them) and laying out a HUD.
namespace {

using namespace Velmor;

struct HotelScene {
    MemoryKeyValueStore store;
    World world{store, 1};
    ModelLibrary models;

    explicit HotelScene(int primitives) {
        // The path starts from a source directory fixed at build time, so the benchmark does not
        // depend on the working directory.
        models.LoadFolder(ModelLibrary::FolderIn(std::string(BELLHOP_SOURCE_DIR) + "/content"));
        Scene& scene = world.GetScene();
        GameObject& camera = scene.CreateObject("Camera");
        camera.GetTransform().SetPosition(Vector3(15, 20, -10));
        camera.GetTransform().SetEulerAngles(Vector3(50, 0, 0));
        camera.AddComponent<Camera>();
        // Box appears twice, so boxes make up a third of the parts: 300 parts give 100 boxes and
        // 50 of each other kind.
        const PrimitiveKind kinds[] = {PrimitiveKind::Box,      PrimitiveKind::Box,
                                       PrimitiveKind::Cylinder, PrimitiveKind::Plane,
                                       PrimitiveKind::Sphere,   PrimitiveKind::Cone};
        GameObject& hotel = scene.CreateObject("Hotel");
        for (int i = 0; i < primitives; ++i) {
            GameObject& o = scene.CreateObject("Part" + std::to_string(i), &hotel.GetTransform());
            // Fills rows of 30 along x, then moves on in z: part 65 lands at (5, 0.5, 2).
            o.GetTransform().SetLocalPosition(
                Vector3(static_cast<float>(i % 30), 0.5f, static_cast<float>(i / 30)));
            MeshRenderer& r = o.AddComponent<MeshRenderer>();
            r.SetPrimitive(kinds[i % 6]);
            r.SetColor(Color(0.8f, 0.7f, 0.6f, 1.0f));
        }
        for (int i = 0; i < 20; ++i) {
            GameObject& guest = scene.CreateObject("Guest" + std::to_string(i));
            guest.GetTransform().SetPosition(Vector3(static_cast<float>(i), 0.0f, 5.0f));
            Animator& animator = guest.AddComponent<Animator>();
            AnimatorDefinition definition;
            // Declares the flags by name; "Move" is the one switched on at the end of this
            // constructor.
            definition.bools = {"Move", "Sit"};
            animator.Define(definition);
            guest.AddComponent<MeshRenderer>().SetModel(i == 0 ? "Bellhop" : "Guest");
            guest.AddComponent<BlobShadow>();
        }
        GameObject& hud = scene.CreateObject("Hud");
        hud.AddComponent<UICanvas>();
        for (int i = 0; i < 6; ++i) {
            GameObject& e = scene.CreateObject("Element" + std::to_string(i), &hud.GetTransform());
            e.AddComponent<UIRect>().SetPosition(Vector2(100.0f * i, 0.0f));
            e.AddComponent<Image>();
            e.AddComponent<Text>().SetText("1234");
        }
        // Takes the world's first frame out of the measurement. "Move" is set only afterwards, so
        // this frame runs with the flag still unset.
        world.Frame(1.0f / 60.0f);
        world.EndFrame();
        for (Animator* a : scene.FindAll<Animator>())
            a->SetBool("Move", true);
    }
};

void BM_RenderGather(benchmark::State& state) {
    HotelScene hotel(static_cast<int>(state.range(0)));
    RenderList list;
    UILayout layout;
    for (auto _ : state) {
        // The aspect ratio matches the 1280 by 720 canvas below, so both builds describe the same
        // screen shape.
        list.Build(hotel.world.GetScene(), hotel.models, 16.0f / 9.0f, 1.0f / 60.0f);
        layout.Build(hotel.world.GetScene(), Vector2(1280, 720));
        benchmark::DoNotOptimize(list.InstanceCount());
    }
    // Read after the loop, so the counters describe the last list built.
    state.counters["instances"] = static_cast<double>(list.InstanceCount());
    state.counters["batches"] = static_cast<double>(list.BatchCount());
}
BENCHMARK(BM_RenderGather)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
