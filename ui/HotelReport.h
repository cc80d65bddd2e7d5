#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ReportPanel.h"

namespace Velmor {
class Button;
}

namespace Bellhop {

// The hotel report the window shows over the game: the bottleneck sentence
// (HotelBottleneck) and the charts of HotelReportFigures, live from
// HotelRecorder::Current(). The HUD's `_button` opens and closes it, as Tab
// and the pause menu's Report do; while it is open the game goes on.
class HotelReport final : public Velmor::ReportPanel {
public:
    std::string Title() const override { return "Hotel report"; }
    std::string Headline() const override;
    std::vector<Velmor::Chart> Charts() const override;

    void Start() override;
    void OnDestroy() override;

    static void Describe(Velmor::TypeBuilder<HotelReport>& t);

private:
    Velmor::Ref<Velmor::Button> _button;
    std::uint64_t _listener = 0;
};

}  // namespace Bellhop
