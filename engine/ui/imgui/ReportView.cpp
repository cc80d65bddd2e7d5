/*
 * Draws a report as a window over most of the screen: a headline, then a table of charts, three to
 * a row, plotted by hand on the window's draw list. Draw shares the height left under the headline
 * among the rows, and each cell then lays out a title, a plot and a legend. Plot turns values into
 * pixels against one top per chart from ScaleTop, so the series of a chart can be compared.
 * Nothing is kept between frames.
 */
#include "engine/ui/imgui/ReportView.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/ReportPanel.h"
#include "engine/ui/imgui/ImGuiLayer.h"

namespace Velmor {
namespace {

// Sizes in pixels at a 720-pixel-high screen.
constexpr float kMinChartHeight = 60.0f;
constexpr float kScreenShare = 0.94f;
// Both the row count and the table use this, so chart heights follow a change here.
constexpr int kColumns = 3;
// A title line above each chart and a legend line below it.
constexpr float kLinesPerChart = 2.8f;

// The extra alpha multiplies the colour's own: 0.85 on a half-transparent colour gives 0.425.
ImU32 Colour(const Vector4& c, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w * alpha));
}

// A value within 0.05 of a whole number loses its decimal, so 3.04 prints "3" and 3.2 prints
// "3.2". This also keeps "3.0" from appearing.
std::string Amount(float value) {
    char text[32];
    if (std::abs(value - std::round(value)) < 0.05f)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Minutes are rounded to whole ones: 100 seconds reads "2 min ago", 45 reads "45 s ago".
std::string Span(float seconds) {
    char text[32];
    if (seconds >= 60.0f)
        std::snprintf(text, sizeof text, "%.0f min ago", seconds / 60.0f);
    else
        std::snprintf(text, sizeof text, "%.0f s ago", seconds);
    return text;
}

// The top of the value scale: the largest value (or pile) rounded up a little.
float ScaleTop(const Chart& chart) {
    float top = 0.0f;
    std::size_t length = 0;
    for (const ChartSeries& s : chart.series)
        length = std::max(length, s.values.size());
    // Walks step by step across all series, because a pile is the sum at one index. With 3 and 4
    // at the same step, a stacked chart peaks at 7 and a line chart at 4. A series that is too
    // short counts as 0 there.
    for (std::size_t i = 0; i < length; ++i) {
        float pile = 0.0f;
        for (const ChartSeries& s : chart.series) {
            const float v = i < s.values.size() ? s.values[i] : 0.0f;
            if (chart.kind == Chart::Kind::Stacked)
                pile += std::max(v, 0.0f);
            else
                top = std::max(top, v);
        }
        top = std::max(top, pile);
    }
    // A tenth of headroom keeps the peak off the upper edge: 7 becomes 7.7. With nothing above
    // zero the answer is 1, so Plot never divides by zero.
    return top <= 0.0f ? 1.0f : top * 1.1f;
}

// Works in screen coordinates and takes no room in the layout; ChartCell reserves the same
// rectangle with a Dummy.
void Plot(ImDrawList& draw, const Chart& chart, ImVec2 min, ImVec2 max, float scale) {
    draw.AddRectFilled(min, max, IM_COL32(20, 24, 34, 255), 4.0f * scale);
    const float top = ScaleTop(chart);
    // Spreads a series over the full width, oldest left and newest right: of five values, index 1
    // lies a quarter across. A lone value goes to the right edge, which also avoids dividing by
    // count - 1. Screen y grows downward, hence the subtraction, and a negative value rests on the
    // bottom edge.
    auto at = [&](std::size_t i, std::size_t count, float value) {
        const float x = count < 2 ? max.x
                                  : min.x + (max.x - min.x) * static_cast<float>(i) /
                                                static_cast<float>(count - 1);
        const float y = max.y - (max.y - min.y) * std::clamp(value / top, 0.0f, 1.0f);
        return ImVec2(x, y);
    };
    const ImU32 label = IM_COL32(170, 178, 196, 255);
    // all_of is also true for a chart with no series, so that gets the text too.
    const bool empty = std::all_of(chart.series.begin(), chart.series.end(),
                                   [](const ChartSeries& s) { return s.values.empty(); });
    if (empty) {
        const char* text = "no figures yet";
        const ImVec2 size = ImGui::CalcTextSize(text);
        draw.AddText(ImVec2((min.x + max.x - size.x) * 0.5f, (min.y + max.y - size.y) * 0.5f),
                     label, text);
        return;
    }
    // Seams between the areas' quads would show with anti-aliased edges.
    const ImDrawListFlags flags = draw.Flags;
    draw.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // The height of the pile so far at each step, carried from one series to the next, so the
    // first series lies at the bottom.
    std::vector<float> base;
    for (const ChartSeries& s : chart.series) {
        const std::size_t count = s.values.size();
        if (count == 0)
            continue;
        if (chart.kind == Chart::Kind::Stacked) {
            // Only ever grows, so a shorter series does not cut off what longer ones piled up; new
            // steps start at 0.
            base.resize(std::max(base.size(), count), 0.0f);
            // One quad per step: ImGui fills convex shapes only.
            for (std::size_t i = 0; i + 1 < count; ++i) {
                const float lo0 = base[i];
                const float lo1 = base[i + 1];
                // Negative values count as 0, just as in ScaleTop, so the pile stays below the
                // top.
                const float hi0 = lo0 + std::max(s.values[i], 0.0f);
                const float hi1 = lo1 + std::max(s.values[i + 1], 0.0f);
                draw.AddQuadFilled(at(i, count, lo0), at(i, count, hi0), at(i + 1, count, hi1),
                                   at(i + 1, count, lo1), Colour(s.color, 0.85f));
            }
            // Raised only once all quads are drawn, since each quad reads the untouched base of
            // both its ends.
            for (std::size_t i = 0; i < count; ++i)
                base[i] += std::max(s.values[i], 0.0f);
        } else {
            std::vector<ImVec2> points;
            points.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                points.push_back(at(i, count, s.values[i]));
            // A line needs two points, so a lone value gets a twin at the left edge and shows as a
            // level line.
            if (count == 1)
                points.insert(points.begin(), ImVec2(min.x, points.front().y));
            draw.AddPolyline(points.data(), static_cast<int>(points.size()), Colour(s.color), 0,
                             2.0f * scale);
        }
    }
    // The list belongs to the whole window, so the flags must go back or later fills in it would
    // lose their smooth edges.
    draw.Flags = flags;
    // Divides the headroom out again, so a top of 7.7 is labelled 7, the real peak.
    draw.AddText(ImVec2(min.x + 4.0f * scale, min.y + 2.0f * scale), label,
                 Amount(top / 1.1f).c_str());
    if (chart.spanSeconds > 0.0f) {
        const std::string span = Span(chart.spanSeconds);
        draw.AddText(ImVec2(min.x + 4.0f * scale, max.y - ImGui::GetTextLineHeight()), label,
                     span.c_str());
        const char* now = "now";
        draw.AddText(ImVec2(max.x - ImGui::CalcTextSize(now).x - 4.0f * scale,
                            max.y - ImGui::GetTextLineHeight()),
                     label, now);
    }
}

// The swatches go straight to the draw list, which does not move the cursor, so a Dummy holds each
// one's place before the text. The figure shown is the last value of the series.
void Legend(const Chart& chart, float scale) {
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    const float line = ImGui::GetTextLineHeight();
    const float box = line * 0.7f;
    for (std::size_t k = 0; k < chart.series.size(); ++k) {
        const ChartSeries& s = chart.series[k];
        if (k > 0)
            ImGui::SameLine(0.0f, 14.0f * scale);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float pad = (line - box) * 0.5f;
        draw.AddRectFilled(ImVec2(at.x, at.y + pad), ImVec2(at.x + box, at.y + pad + box),
                           Colour(s.color), 2.0f * scale);
        ImGui::Dummy(ImVec2(box, line));
        ImGui::SameLine();
        const std::string value = s.values.empty() ? "-" : Amount(s.values.back());
        ImGui::Text("%s %s", s.name.c_str(), value.c_str());
    }
}

void ChartCell(const ImGuiLayer& fonts, const Chart& chart, float width, float height,
               float scale) {
    ImGui::PushFont(fonts.Bold());
    ImGui::TextUnformatted(chart.title.c_str());
    ImGui::PopFont();
    // Read after the title, so the plot starts right below it. The Dummy of the same size then
    // moves the cursor past the plot for the legend and gives the table row its height.
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + width, min.y + height);
    Plot(*ImGui::GetWindowDrawList(), chart, min, max, scale);
    ImGui::Dummy(ImVec2(width, height));
    Legend(chart, scale);
}

}  // namespace

bool ReportView::Draw(const ImGuiLayer& fonts, const ReportPanel& panel) {
    bool open = true;
    const ImGuiIO& io = ImGui::GetIO();
    const float scale = io.DisplaySize.y / 720.0f;
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(
        ImVec2(io.DisplaySize.x * kScreenShare, io.DisplaySize.y * kScreenShare), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.94f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14.0f * scale, 10.0f * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f * scale, 4.0f * scale));
    ImGui::PushFont(fonts.Regular());
    // ImGui takes the window's identity from the part after ###, so a changing title does not make
    // it a new window.
    const std::string title = panel.Title() + "###report";
    // Passing &open gives the window its close button, and ImGui sets the flag to false when that
    // is clicked.
    if (ImGui::Begin(title.c_str(), &open, flags)) {
        ImGui::SetWindowFontScale(scale * 0.5f);
        ImGui::PushFont(fonts.Bold());
        ImGui::SetWindowFontScale(scale * 0.62f);
        ImGui::TextWrapped("%s", panel.Headline().c_str());
        // The font scale belongs to the window and not to the font stack, so PopFont alone would
        // leave the charts at headline size.
        ImGui::SetWindowFontScale(scale * 0.5f);
        ImGui::PopFont();
        ImGui::Separator();
        const std::vector<Chart> charts = panel.Charts();
        // Rounds up: 7 charts give (7 + 2) / 3 = 3 rows. No charts give 0, which the max below
        // turns into 1 before dividing.
        const int rows = (static_cast<int>(charts.size()) + kColumns - 1) / kColumns;
        // With 600 pixels left, two rows and 20-pixel lines, each plot gets 300 - 56 = 244. When
        // the share falls under the minimum the table runs past the window, which then scrolls.
        const float height =
            std::max(kMinChartHeight * scale,
                     ImGui::GetContentRegionAvail().y / static_cast<float>(std::max(rows, 1)) -
                         kLinesPerChart * ImGui::GetTextLineHeightWithSpacing());
        // Unlike End, EndTable may be called only when BeginTable returned true.
        if (ImGui::BeginTable("charts", kColumns, ImGuiTableFlags_SizingStretchSame)) {
            for (const Chart& chart : charts) {
                ImGui::TableNextColumn();
                ChartCell(fonts, chart, ImGui::GetContentRegionAvail().x, height, scale);
            }
            ImGui::EndTable();
        }
    }
    ImGui::End();
    ImGui::PopFont();
    ImGui::PopStyleVar(2);
    return open;
}

}  // namespace Velmor
