#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmor {

// One line of a chart: equally spaced values, oldest first.
struct ChartSeries {
    std::string name;
    std::vector<float> values;
    Vector4 color{1.0f};
};

// A small chart of a report. Lines draws every series on one shared scale;
// Stacked piles each series on the ones before it (areas, bottom first).
struct Chart {
    enum class Kind { Lines, Stacked };
    std::string title;
    Kind kind = Kind::Lines;
    // Game seconds the values span, for the time axis ("last 10 min").
    float spanSeconds = 0.0f;
    std::vector<ChartSeries> series;
};

// A full-screen report over the game, drawn by the window while it is open:
// a headline sentence and a grid of charts. Headline() and Charts() are asked
// afresh each frame the report is drawn, so it shows live figures. Tab (and
// whatever the game wires to Open/Toggle) opens and closes the first active
// panel of the scene; the report draws nothing into the game and pauses
// nothing. Main thread only.
class ReportPanel : public Component {
public:
    // The window's title; by default the panel object's name.
    virtual std::string Title() const;
    virtual std::string Headline() const = 0;
    virtual std::vector<Chart> Charts() const = 0;

    bool IsOpen() const { return _open; }
    void SetOpen(bool open) { _open = open; }
    void Toggle() { _open = !_open; }

private:
    bool _open = false;
};

}  // namespace Velmor
