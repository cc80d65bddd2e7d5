#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/BellhopProcess.h"
#include "tests/engine/storage/ScratchFolder.h"

namespace Bellhop::Testing {

// What a run leaves in its data folder that another run must match: the
// store as `bellhop save show --json` prints it and the analytics log.
struct RunOutcome {
    std::string store;
    std::string analytics;
};

inline RunOutcome OutcomeOf(const std::filesystem::path& data) {
    const ProcessResult shown =
        RunBellhopProcess({"save", "show", "--json", "--data-dir", data.string()});
    EXPECT_EQ(shown.status, 0) << shown.err;
    return {shown.out, ScratchFolder::Read(data / "analytics.jsonl")};
}

// The design events of an analytics log, in order.
inline std::vector<std::string> EventNames(const std::string& analytics) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < analytics.size()) {
        const std::size_t end = analytics.find('\n', at);
        names.push_back(nlohmann::json::parse(analytics.substr(at, end - at))["event"]);
        at = end == std::string::npos ? analytics.size() : end + 1;
    }
    return names;
}

// Plays `replay` headless into a fresh folder `data`; the run must succeed.
// Returns its --dump-state document.
inline nlohmann::json Replay(const std::filesystem::path& replay,
                             const std::filesystem::path& data) {
    const ProcessResult run = RunBellhopProcess(
        {"--headless", "--replay", replay.string(), "--data-dir", data.string(), "--dump-state"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::size_t json = run.out.find('\n');
    if (run.status != 0 || json == std::string::npos)
        return nlohmann::json::object();
    return nlohmann::json::parse(run.out.substr(json + 1));
}

// The world position (x, z) of the object at `path` in a --dump-state document.
inline std::vector<float> PositionIn(const nlohmann::json& state, const std::string& path) {
    for (const nlohmann::json& object : state.value("objects", nlohmann::json::array())) {
        if (object["path"] == path)
            return {object["position"][0].get<float>(), object["position"][2].get<float>()};
    }
    ADD_FAILURE() << "no " << path << " in the state";
    return {0.0f, 0.0f};
}

// Whether this build has the autopilot (`--bot`).
inline bool HasAutopilot() {
    const ProcessResult help = RunBellhopProcess({"--help"});
    return help.out.find("--bot") != std::string::npos;
}

// `bellhop --headless --bot --until UNTIL --seed SEED` into `data`, with
// `extra` arguments; returns the process and its --report document.
struct BotRun {
    ProcessResult process;
    nlohmann::json report;
};
inline BotRun PlayWithAutopilot(const std::filesystem::path& data, const std::string& until,
                                std::uint32_t seed, const std::string& maxGameSeconds,
                                std::vector<std::string> extra = {}) {
    const std::filesystem::path report = data / "report.json";
    std::vector<std::string> args{
        "--headless",         "--bot",         "--until",    until,
        "--max-game-seconds", maxGameSeconds,  "--seed",     std::to_string(seed),
        "--report",           report.string(), "--data-dir", data.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    BotRun run;
    run.process = RunBellhopProcess(args);
    run.report = nlohmann::json::parse(ScratchFolder::Read(report), nullptr, false);
    // The report is the run's, not part of what it leaves for another to match.
    std::filesystem::remove(report);
    return run;
}

}  // namespace Bellhop::Testing
