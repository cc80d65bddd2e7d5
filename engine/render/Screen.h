#pragma once

namespace Velmor {

// The size of the drawing surface in pixels, as the window reports it; 0 x 0
// in headless runs and while nothing has been shown. Written only by the
// window layer (or a test), read by cameras, installers and UI layout.
// Main thread only.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    // Width / height, or 0 while either is 0 (headless, minimised).
    static float Aspect() {
        return _width > 0 && _height > 0 ? static_cast<float>(_width) / static_cast<float>(_height)
                                         : 0.0f;
    }
    // Negative sizes count as 0.
    static void SetSize(int width, int height);
    static void Reset() { SetSize(0, 0); }

private:
    static inline int _width = 0;
    static inline int _height = 0;
};

}  // namespace Velmor
