#pragma once

namespace Velmor {

// The size of the drawing surface in pixels, as the window reports it; 0 x 0
// in headless runs and while nothing has been shown. One per World
// (World::GetScreen), written only by the window layer (or a test), read by
// cameras, installers and UI layout. Main thread only.
class Screen {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Width / height, or 0 while either is 0 (headless, minimised).
    float Aspect() const {
        return _width > 0 && _height > 0 ? static_cast<float>(_width) / static_cast<float>(_height)
                                         : 0.0f;
    }
    // Negative sizes count as 0.
    void SetSize(int width, int height);

private:
    int _width = 0;
    int _height = 0;
};

}  // namespace Velmor
