#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

// The root of a screen-space UI: the UIRects under its object are laid out in
// canvas units over the whole screen. One canvas unit is one pixel at
// `referenceResolution`; on other screens units scale with the width
// (`matchHeight` 0), the height (1) or a blend between the two; with
// `matchShortSide` they scale with the screen's short side against the
// reference's instead, so a HUD reads the same on a phone held either way
// (`matchHeight` is then unused). Canvases draw
// in ascending `sortOrder`, then in creation order.
class UICanvas final : public Component {
public:
    const Vector2& ReferenceResolution() const { return _referenceResolution; }
    float MatchHeight() const { return _matchHeight; }
    bool MatchShortSide() const { return _matchShortSide; }
    void SetMatchShortSide(bool match) { _matchShortSide = match; }
    int SortOrder() const { return _sortOrder; }

    // Pixels per canvas unit on a screen of `screenSize` pixels (1 for an
    // empty screen or a degenerate reference).
    float ScaleFor(const Vector2& screenSize) const;

    static void Describe(TypeBuilder<UICanvas>& builder);

private:
    Vector2 _referenceResolution{1280.0f, 720.0f};
    float _matchHeight = 1.0f;
    int _sortOrder = 0;
    bool _matchShortSide = false;
};

}  // namespace Velmor
