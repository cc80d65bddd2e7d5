#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AnalyticsSink.h"

namespace Velmor {

// Appends events to a JSON-lines file (one object per line, see
// AnalyticsEvent::ToJsonLine) from a background thread, so Append costs a
// copy and a short lock and never waits on the disk. Lines keep the order of
// Append; a file left by an earlier launch is appended to (a last line cut off
// by a crash is ended first, so every line stays whole). The file is created
// 0600, and a symbolic link in its place is refused, never written through.
// When the file cannot be opened or written (a full disk, its folder gone)
// the events are held, with one warning, and written in order once it can be
// written again, tried every `retryEvery`; a write cut short is taken back, so
// no line is left half or written twice. A file removed or replaced while the
// game runs is noticed before each write and a new one started at the name
// (the sink never makes its folder). Beyond kMaxQueued events waiting, new
// ones are dropped with one warning. The destructor writes everything waiting
// before it returns; what still cannot be written then is dropped.
class FileAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::size_t kMaxQueued = 65536;

    static constexpr std::chrono::milliseconds kRetryEvery{500};

    explicit FileAnalyticsSink(std::filesystem::path file,
                               std::chrono::milliseconds retryEvery = kRetryEvery);
    // The analytics file of a data folder.
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder) {
        return dataFolder / kFileName;
    }
    ~FileAnalyticsSink() override;
    FileAnalyticsSink(const FileAnalyticsSink&) = delete;
    FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

    void Append(const AnalyticsEvent& event) override;
    // Returns once every event appended so far was written or is held for the
    // next try.
    void Flush() override;

    const std::filesystem::path& File() const { return _file; }
    // Events given up on so far (too many waiting, or still unwritable at the end).
    std::uint64_t Dropped() const { return _dropped.load(); }
    // Events waiting for the file to be writable again.
    std::size_t Held() const;

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    std::size_t Write(const std::vector<AnalyticsEvent>& batch);
    bool Open(std::string& why);
    bool StillOurs() const;
    void Close();
    void Warn(const std::string& message);

    const std::filesystem::path _file;
    const std::chrono::milliseconds _retryEvery;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _written;
    std::vector<AnalyticsEvent> _queue;
    std::uint64_t _accepted = 0;  // guarded by _mutex
    std::uint64_t _handled = 0;   // guarded by _mutex
    bool _stopping = false;       // guarded by _mutex
    bool _holding = false;        // guarded by _mutex: the last write failed
    std::size_t _inFlight = 0;    // guarded by _mutex: events the writer holds in hand
    Clock::time_point _retryAt;   // guarded by _mutex
    std::atomic<std::uint64_t> _dropped{0};
    // Writer thread only.
    int _fd = -1;
    bool _warned = false;  // since the last write that went through
    std::thread _thread;   // last: starts once everything above exists
};

}  // namespace Velmor
