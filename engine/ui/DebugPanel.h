#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Velmor {

class KeyValueStore;

// One line of a debug panel: a field's name and its value as text.
struct DebugRow {
    std::string name;
    std::string value;

    friend bool operator==(const DebugRow&, const DebugRow&) = default;
};

// A developer's view of live state: a titled list of rows. The window draws
// every active panel of the scene, each in a window of its own, while its
// debug view is open (F3, which only developer mode enables); Rows() is asked
// afresh each frame it is drawn, so it shows what is live. Nothing reads the
// rows back; a panel only describes.
class DebugPanel : public Component {
public:
    // The window's title; by default the panel object's name.
    virtual std::string Title() const;
    virtual std::vector<DebugRow> Rows() const = 0;
};

// Every key of `store` in ascending order with its value: integers as
// numbers, strings in double quotes. The debug view shows these beside the
// scene's panels.
std::vector<DebugRow> StoreRows(const KeyValueStore& store);

}  // namespace Velmor
