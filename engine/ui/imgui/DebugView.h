#pragma once

namespace Velmor {

class ImGuiLayer;
class KeyValueStore;
class Scene;

// The developer's debug view: one small window per active DebugPanel of the
// scene, in scene order, and one listing the store's keys, stacked down the
// right edge of the screen. Draw between the UI layer's BeginFrame and
// EndFrame.
class DebugView {
public:
    static void Draw(const ImGuiLayer& fonts, const Scene& scene, const KeyValueStore& store);
};

}  // namespace Velmor
