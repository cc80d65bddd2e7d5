/*
 * Builds the game from the options and runs it frame by frame. The constructor settles where seed,
 * scene, store, settings and time away come from (command line, files or replay), then makes the
 * World and either a replayer or a recorder. RunAway, when there is time to pay for, plays in a
 * second World over the same store, so it comes before LoadFirstScene. After that, Frame passes
 * input and time to the World, and CheckSceneStarted turns a failed scene start into an exception.
 * The writes of a frame are committed by World::EndFrame, which the caller runs for the main
 * World.
 */
#include "app/GameHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "app/ContentSearch.h"
#include "app/HeadlessRun.h"
#include "economy/HotelRecorder.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/FileAnalyticsSink.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputReplayer.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SafeFiles.h"
#include "engine/platform/SettingsFile.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/ui/WorldHints.h"
#include "framework/Bootstrap.h"
#include "framework/StoreKeys.h"
#include "services/AwayPlan.h"
#include "services/Init.h"

namespace Bellhop {
namespace {

// Read and checked whole before anything runs, so a bad file stops nothing
// half-way.
Velmor::InputRecording ReadReplay(const std::filesystem::path& file,
                                  std::optional<std::int64_t> frames) {
    // The label stands for the file in the messages below and in those of the parser.
    const std::string label = Velmor::PrintableText(file.string());
    std::optional<std::string> text;
    try {
        text = Velmor::ReadFileNoFollow(file);
    } catch (const std::filesystem::filesystem_error& e) {
        throw ReplayError("cannot read the replay: " + Velmor::DescribeFileError(e));
    }
    // A missing file comes back as nullopt, while a failed read throws; both end as ReplayError,
    // so callers handle one type.
    if (!text)
        throw ReplayError("the replay " + label + " does not exist");
    Velmor::ParsedInputRecording parsed;
    try {
        parsed = Velmor::ParseInputRecording(*text, label, BELLHOP_VERSION);
    } catch (const Velmor::InputRecordingError& e) {
        throw ReplayError(e.what());
    }
    const std::size_t whole = parsed.recording.frames.size();
    // A recording that was cut off still plays if the run stays within its whole frames. With 500
    // whole frames, --frames 500 passes, while 501 or no --frames is refused and the message
    // offers --frames 500.
    if (!parsed.cutOff.empty() && (!frames || static_cast<std::size_t>(*frames) > whole)) {
        throw ReplayError(parsed.cutOff + (whole > 0 ? "; --frames " + std::to_string(whole) +
                                                           " plays the frames before the cut"
                                                     : "; it holds no frame to play"));
    }
    return std::move(parsed.recording);
}

std::int64_t WallClockNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The replay starts from the store its session started from: a fresh data
// folder gets it; one holding anything else is left alone.
void StartReplayStore(Velmor::KeyValueStore& store, const Velmor::InputRecording& recording,
                      const AppOptions& options) {
    // A store that already matches is left as it is, so a folder whose progress has not moved
    // since can be used again.
    if (Velmor::InputRecording::Snapshot(store) == recording.store)
        return;
    if (!store.Keys().empty()) {
        throw ReplayError("the data folder " +
                          Velmor::PrintableText(options.Paths.DataFolder.string()) +
                          " holds other progress than the replay started from; replay into a "
                          "fresh folder (--data-dir DIR)");
    }
    // Each value goes back with the type it was recorded with, since the comparison above is
    // against a snapshot of typed values.
    for (const auto& [key, value] : recording.store) {
        if (value.isString)
            store.SetString(key, value.stringValue);
        else
            store.SetInt(key, value.intValue);
    }
    store.Commit(true);
}

// The recording truncates its file: never one the game itself keeps open.
void RefuseGameFile(const std::filesystem::path& record, const AppOptions& options) {
    const Velmor::DataPaths& paths = options.Paths;
    const std::filesystem::path store = paths.StoreFile();
    // The -wal and -shm names are the side files SQLite keeps next to a database in write-ahead
    // mode. The comparison is by file identity and not by spelling, so a link to one of these
    // files is refused too. A record path that does not exist yet compares as different and
    // passes.
    for (const std::filesystem::path& own :
         {store, std::filesystem::path(store.string() + "-wal"),
          std::filesystem::path(store.string() + "-shm"), paths.LockFile(), paths.LogFile(),
          Velmor::FileAnalyticsSink::FileIn(paths.DataFolder)}) {
        std::error_code error;
        if (std::filesystem::equivalent(record, own, error)) {
            throw ReplayError("--record " + Velmor::PrintableText(record.string()) +
                              " is the game's own " + own.filename().string() +
                              "; record into another file");
        }
    }
}

}  // namespace

// The list is built once, on the first call, and serves both the main World and the one RunAway
// makes. The order of the entries is the order in which MakeWorld installs them.
const std::vector<GameHost::ModuleInstaller>& GameHost::ModuleInstallers() {
    // Physics first: its fixed step raises trigger events before anything
    // after it in the frame; navigation moves agents after Update.
    static const std::vector<ModuleInstaller> installers = {
        [](Velmor::World& world) { world.AddModule<Velmor::PhysicsModule>(); },
        [](Velmor::World& world) { world.AddModule<Velmor::NavigationModule>(); },
        [](Velmor::World& world) { world.AddModule<Velmor::WorldHints>(); },
    };
    return installers;
}

// The wall clock counts only for a player's launch. A replay turns it off whatever else is set;
// otherwise Away turns it on even when headless, and a window run has it unless it only takes a
// screenshot.
GameHost::GameHost(const AppOptions& options)
    : _wallClock(!options.Replay && (options.Away || (!options.Headless && !options.Screenshot))),
      _sceneFile(options.SceneFile) {
    // Parsed before the store is opened, so a replay that is refused here has not touched the data
    // folder.
    std::optional<Velmor::InputRecording> replay;
    if (options.Replay)
        replay = ReadReplay(*options.Replay, options.Frames);
    _content = Velmor::ContentRoot::Locate(options.ContentDir, ContentSearch());
    // A content folder without sounds plays silently; a broken sounds file stops the start.
    const std::filesystem::path soundsFile = Velmor::SoundLibrary::FileIn(_content->Folder());
    // With the error_code form a lookup that fails counts as no sounds file instead of throwing.
    if (std::error_code missing; std::filesystem::exists(soundsFile, missing)) {
        _sounds = std::make_shared<const Velmor::SoundLibrary>(
            Velmor::SoundLibrary::Load(soundsFile, _content->Label(soundsFile)));
    }
    _store = Velmor::SqliteKeyValueStore::Open(options.Paths.StoreFile());
    _seed = options.Seed.value_or(kDefaultSeed);
    _developerMode = options.Dev;
    // These values must be in place before MakeWorld, which reads the store, the seed and the
    // developer mode.
    if (replay) {
        StartReplayStore(*_store, *replay, options);
        _seed = replay->seed;
        _developerMode = replay->developerMode;
        if (replay->scene)
            _sceneFile = *replay->scene;
    }
    _world = MakeWorld(std::make_unique<Velmor::FileAnalyticsSink>(
                           Velmor::FileAnalyticsSink::FileIn(options.Paths.DataFolder)),
                       _scenes);
    // In a headless run _settingsFile stays empty, which later keeps SaveSettingsIfChanged from
    // writing anything.
    if (!options.Headless) {
        _settingsFile = options.Paths.ConfigFolder / Velmor::SettingsFile::kFileName;
        Velmor::SettingsFile::Loaded loaded = Velmor::SettingsFile::Load(_settingsFile);
        if (!loaded.message.empty())
            Velmor::Log::Warning(loaded.message);
        _settingsOnFile = loaded.settings;
    }
    Velmor::Settings& settings = _world->GetPlatform().GetSettings();
    settings = _settingsOnFile;
    for (const auto& [key, value] : options.SettingOverrides)
        Velmor::SettingsFile::SetValue(settings, key, value);
    // Checked after the overrides are applied, because a clash can arise between a key from the
    // file and one from --set even when each source is fine alone.
    Velmor::SettingsFile::CheckMoveKeys(settings);
    // Three copies are kept: what the file held, what the run started with including --set, and
    // what was last written. Saving needs the first two to tell the player's changes from command
    // line overrides.
    _settingsStarted = settings;
    _settingsWritten = settings;
    // The start-up scene's Init loads this one and nothing else starts the
    // game: without its Bootstrap the run would go on with nothing happening.
    if (const Velmor::TypeInfo* bootstrap =
            Velmor::TypeRegistry::Instance().Find(typeid(Quorvel::Bootstrap))) {
        // Stated before CheckAll runs, so that the check of the content can take it into account.
        _scenes->RequireComponent(Init::kGameScene, bootstrap->name, "it starts the game");
    }
    _world->SetStopOnSceneStartErrors(true);
    _scenes->CheckAll();
    if (replay) {
        _away = replay->away;
    } else if (_wallClock) {
        // One clock reading serves both the length of the time away and the base of the stamps
        // written while it runs.
        const std::int64_t now = WallClockNow();
        const std::int64_t seconds =
            AwayPlan::SecondsToRun(*_store, now, _world->GetPlatform().GetSettings().earnWhileAway);
        if (seconds > 0)
            _away = AwayFrames{AwayFramesFor(seconds), now};
    }
    // The recording is moved into the replayer, so everything else taken from it, the time away
    // included, has to be read above this point. A run that replays makes no recorder.
    if (replay) {
        _replayer = std::make_unique<Velmor::InputReplayer>(std::move(*replay));
    } else if (options.Record) {
        Velmor::InputRecording session;
        session.version = BELLHOP_VERSION;
        session.seed = _seed;
        session.developerMode = _developerMode;
        // Stored as an absolute path, so that a replay started from another working directory
        // finds the same scene.
        if (_sceneFile)
            session.scene = std::filesystem::absolute(*_sceneFile).string();
        // Taken before RunAway and the first frame change the store, so a replay that repeats both
        // starts from the same progress.
        session.store = Velmor::InputRecording::Snapshot(*_store);
        session.away = _away;
        RefuseGameFile(*options.Record, options);
        try {
            _recorder = std::make_unique<Velmor::InputRecorder>(*options.Record, session);
        } catch (const std::filesystem::filesystem_error& e) {
            throw ReplayError("cannot write the replay: " + Velmor::DescribeFileError(e));
        }
    }
}

// Needs _store and _content to be set already. The World refers to the shared store, and `scenes`
// receives a pointer to a module the World owns, so it must not be used after that World is gone.
std::unique_ptr<Velmor::World> GameHost::MakeWorld(std::unique_ptr<Velmor::AnalyticsSink> analytics,
                                                   Velmor::SceneManager*& scenes) const {
    auto world = std::make_unique<Velmor::World>(*_store, _seed);
    auto platform = std::make_shared<Velmor::Platform>(world->GetTime());
    if (analytics)
        platform->GetAnalytics().SetSink(std::move(analytics));
    platform->SetDeveloperMode(_developerMode);
    platform->SetSounds(_sounds);
    world->SetPlatform(std::move(platform));
    for (ModuleInstaller install : ModuleInstallers())
        install(*world);
    scenes = &world->AddModule<Velmor::SceneManager>(*world, *_content);
    return world;
}

// Plays the planned frames as fast as they compute and reports what changed. It steps the World
// directly instead of through Frame, so neither the recorder nor the game speed setting takes
// part.
std::optional<AwayEarnings> GameHost::RunAway(const std::function<void(double share)>& progress) {
    if (!_away || _away->frames <= 0)
        return std::nullopt;
    const AwayFrames away = *_away;
    // Cleared at once, so a second call returns nullopt. A recording took its own copy in the
    // constructor.
    _away.reset();
    AwayEarnings earnings;
    const auto started = std::chrono::steady_clock::now();
    const int moneyBefore = _store->GetInt(Quorvel::kMoneyKey);
    {
        // The time away plays no part in the session's analytics: what the
        // player did is logged, not what the hotel did alone.
        Velmor::SceneManager* scenes = nullptr;
        std::unique_ptr<Velmor::World> world = MakeWorld(nullptr, scenes);
        world->SetStopOnSceneStartErrors(true);
        // CheckSceneStarted looks at the main World only, so this one needs its own check.
        const auto checkStarted = [&] {
            const Velmor::World::SceneStartFailure& failure = world->SceneStartError();
            if (!failure.message.empty()) {
                throw Velmor::ContentError(scenes->SceneLabel(failure.buildIndex), {}, {},
                                           "the scene cannot start: " + failure.message);
            }
        };
        if (_sceneFile)
            scenes->LoadFile(*_sceneFile);
        else
            world->LoadScene(Velmor::SceneManager::kStartupScene);
        checkStarted();
        // Adding 0.5 rounds to the nearest whole number. With a step of 0.02 s the quotient may
        // fall just under 50, and plain truncation would then give 49.
        constexpr auto kFramesPerSecond =
            static_cast<std::int64_t>(1.0f / kAwayFrameSeconds + 0.5f);
        constexpr std::int64_t kProgressEvery = 10 * kFramesPerSecond;
        for (std::int64_t frame = 1; frame <= away.frames; ++frame) {
            world->Frame(kAwayFrameSeconds);
            // One commit per game second, with "LastRun" moved to the start of
            // the time not yet paid for: a run cut short (a crash, a kill)
            // loses at most that second and pays only the rest next launch.
            if (frame % kFramesPerSecond == 0 || frame == away.frames) {
                // Whole game seconds still to run. At 50 frames a second and 3000 frames, frame 50
                // leaves 2950 / 50 = 59, and the last frame leaves 0.
                const std::int64_t remaining = (away.frames - frame) / kFramesPerSecond;
                StampLastRun(AwayPlan::LastRunWhileRunning(away.clock, remaining));
                // Only these frames end with EndFrame, so the stamp and the progress it accounts
                // for go into the same commit.
                world->EndFrame();
            }
            checkStarted();
            if (progress && frame % kProgressEvery == 0)
                progress(static_cast<double>(frame) / static_cast<double>(away.frames));
        }
        earnings.frames = away.frames;
        earnings.gameSeconds = world->GetTime().GameTime();
        // The recorder of this World's run: it began with the run.
        const IncomeTotals& income = HotelRecorder::Current().Income();
        earnings.reception = income[IncomeSource::Reception];
        earnings.kitchen = income[IncomeSource::Kitchen];
        earnings.restroom = income[IncomeSource::Restroom];
    }
    // This is the net change in the store, so it can be lower than the three incomes together if
    // money was also spent during the run.
    earnings.money = _store->GetInt(Quorvel::kMoneyKey) - moneyBefore;
    earnings.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (progress)
        progress(1.0);
    return earnings;
}

// Frame calls this every frame, but an unchanged second returns early, so the store gets at most
// one write per second. Zero or less means no clock and writes nothing. The store holds an int, so
// larger values are capped at its maximum instead of wrapping.
void GameHost::StampLastRun(std::int64_t wallClockSeconds) {
    if (wallClockSeconds <= 0 || wallClockSeconds == _lastRunStamped)
        return;
    _lastRunStamped = wallClockSeconds;
    _store->SetInt(Quorvel::kLastRunKey, static_cast<int>(std::min<std::int64_t>(
                                             wallClockSeconds, std::numeric_limits<int>::max())));
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full definitions.
GameHost::~GameHost() = default;

void GameHost::Frame(float deltaSeconds) {
    Velmor::Platform& platform = _world->GetPlatform();
    if (_replayer) {
        try {
            // The recorded frame time replaces the argument. It already includes the game speed,
            // so the scaling below must not be applied again.
            deltaSeconds = _replayer->Next(*_world);
        } catch (const Velmor::InputRecordingError& e) {
            throw ReplayError(e.what());
        }
    } else {
        // As the World would take it, so that the file holds what ran.
        deltaSeconds =
            std::isfinite(deltaSeconds)
                ? std::clamp(deltaSeconds, 0.0f, Velmor::InputRecording::kMaxFrameSeconds)
                : 0.0f;
        // The player's game speed runs more game per real second; recorded as
        // it ran, so a replay repeats it. The focus-loss pause (time scale 0) still stops it.
        deltaSeconds = std::min(platform.GetSettings().GameFrameSeconds(deltaSeconds),
                                Velmor::InputRecording::kMaxFrameSeconds);
        // Set before the capture, so the recording holds the clock this frame runs with.
        if (_wallClock)
            platform.SetWallClockSeconds(WallClockNow());
        if (_recorder)
            _recorder->Capture(deltaSeconds, platform);
    }
    // Reads the Platform's clock and not the system's, so a replay stamps the recorded seconds.
    StampLastRun(platform.WallClockSeconds());
    _world->Frame(deltaSeconds);
}

void GameHost::SaveSettingsIfChanged() {
    const Velmor::Settings& now = _world->GetPlatform().GetSettings();
    if (_settingsFile.empty() || now == _settingsWritten)
        return;
    // Updated before the write is tried, so a failure is not repeated on every call; only another
    // change leads to a new attempt.
    _settingsWritten = now;
    try {
        Velmor::SettingsFile::Save(_settingsFile, _settingsOnFile, _settingsStarted, now);
        _settingsWriteFailed = false;
    } catch (const std::filesystem::filesystem_error& e) {
        // One warning covers a row of failures; a save that works resets the flag, and a later
        // failure is reported again.
        if (!_settingsWriteFailed) {
            Velmor::Log::Warning("The settings could not be saved (" +
                                 Velmor::DescribeFileError(e) +
                                 "); they hold for this run and are saved at the next change.");
        }
        _settingsWriteFailed = true;
    }
}

bool GameHost::ReplayFinished() const {
    return _replayer && _replayer->Finished();
}

std::string GameHost::FinishRecording() {
    return _recorder ? _recorder->Finish() : std::string();
}

bool GameHost::ProgressUnsaved() const {
    return _store->HasPendingWrites();
}

void GameHost::CheckSceneStarted() const {
    const Velmor::World::SceneStartFailure& failure = _world->SceneStartError();
    // An empty message means that no scene has failed to start.
    if (failure.message.empty())
        return;
    throw Velmor::ContentError(_scenes->SceneLabel(failure.buildIndex), {}, {},
                               "the scene cannot start: " + failure.message);
}

void GameHost::LoadFirstScene() {
    _world->GetPlatform().GetAudio().SetMusic(kMusic);
    // The scene file may come from the command line or from a replay, which overrides it.
    if (_sceneFile) {
        _scenes->LoadFile(*_sceneFile);
    } else {
        _world->LoadScene(Velmor::SceneManager::kStartupScene);
    }
    // An Awake that threw stops the run before its first frame.
    CheckSceneStarted();
}

}  // namespace Bellhop
