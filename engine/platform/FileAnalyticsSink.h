#pragma once

#include <atomic>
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
// 0600, and a symbolic link in its place is refused, never written through. Delivery is best
// effort: when the file cannot be opened or written, the lines are dropped
// with one warning, as they are beyond kMaxQueued unwritten events. The
// destructor writes everything queued before it returns.
class FileAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::size_t kMaxQueued = 65536;

    explicit FileAnalyticsSink(std::filesystem::path file);
    // The analytics file of a data folder.
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder) {
        return dataFolder / kFileName;
    }
    ~FileAnalyticsSink() override;
    FileAnalyticsSink(const FileAnalyticsSink&) = delete;
    FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

    void Append(const AnalyticsEvent& event) override;
    void Flush() override;

    const std::filesystem::path& File() const { return _file; }
    // Events given up on so far (queue full, file unusable).
    std::uint64_t Dropped() const { return _dropped.load(); }

private:
    void Run();
    void Write(const std::vector<AnalyticsEvent>& batch);
    bool Open(std::string& why);
    void Fail(const std::string& what, std::size_t lines);
    void FailWith(const std::string& message, std::size_t lines);

    const std::filesystem::path _file;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _written;
    std::vector<AnalyticsEvent> _queue;
    std::uint64_t _accepted = 0;  // guarded by _mutex
    std::uint64_t _handled = 0;   // guarded by _mutex
    bool _stopping = false;       // guarded by _mutex
    std::atomic<std::uint64_t> _dropped{0};
    // Writer thread only.
    int _fd = -1;
    bool _warned = false;
    std::thread _thread;  // last: starts once everything above exists
};

}  // namespace Velmor
