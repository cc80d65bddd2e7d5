/*
 * Converts time away into a number of frames and puts the earnings of such a run into words, as a
 * notice for the player and as one line for the log. Both texts format money through Amount, so
 * they show the same signs and separators. Nothing here keeps state.
 */
#include "app/AwayRun.h"

#include <cmath>
#include <cstdio>

#include "app/HeadlessRun.h"

namespace Bellhop {
namespace {

// 1234567 → "1,234,567", with the sign asked for.
std::string Amount(std::int64_t value, bool sign) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text = value < 0 ? "-" : sign ? "+" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: for 1234567 before the
        // 2 (six left) and the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

std::string Duration(double seconds) {
    // Rounding comes before the split, so 59.6 reads "1 min", not "60 s". Leftover seconds are
    // dropped from a minute up: 3725 gives "1 h 2 min".
    const auto total = static_cast<std::int64_t>(std::lround(seconds));
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total % 3600 / 60;
    if (hours > 0)
        return std::to_string(hours) + " h " + std::to_string(minutes) + " min";
    if (minutes > 0)
        return std::to_string(minutes) + " min";
    return std::to_string(total) + " s";
}

}  // namespace

std::int64_t AwayFramesFor(std::int64_t seconds) {
    // Rounds to the nearest frame, since the quotient can land just below a whole number and
    // truncation would lose a frame.
    return std::llround(static_cast<double>(seconds) / kAwayFrameSeconds);
}

Velmor::Notice DescribeAway(const AwayEarnings& earnings) {
    Velmor::Notice notice;
    notice.title = "While you were away";
    notice.rows = {
        {"Reception", Amount(earnings.reception, true)},
        {"Kitchen", Amount(earnings.kitchen, true)},
        {"Restroom", Amount(earnings.restroom, true)},
        {"Total", Amount(earnings.money, true)},
        {"Time away", Duration(earnings.gameSeconds)},
    };
    return notice;
}

std::string AwayLogLine(const AwayEarnings& earnings) {
    char line[256];
    // The temporary strings behind c_str() live until this call ends.
    std::snprintf(line, sizeof line,
                  "while you were away: %.0f game seconds (%lld frames) in %.3f wall seconds, "
                  "money %s (reception %s, kitchen %s, restroom %s)",
                  earnings.gameSeconds, static_cast<long long>(earnings.frames),
                  earnings.wallSeconds, Amount(earnings.money, true).c_str(),
                  Amount(earnings.reception, true).c_str(), Amount(earnings.kitchen, true).c_str(),
                  Amount(earnings.restroom, true).c_str());
    return line;
}

}  // namespace Bellhop
