#include "engine/platform/FileAnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/SafeFiles.h"

namespace Velmor {

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path file) : _file(std::move(file)) {
    _thread = std::thread([this] { Run(); });
}

FileAnalyticsSink::~FileAnalyticsSink() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
    if (_fd >= 0)
        ::close(_fd);
}

void FileAnalyticsSink::Append(const AnalyticsEvent& event) {
    bool full = false;
    {
        std::lock_guard lock(_mutex);
        full = _queue.size() >= kMaxQueued;
        if (!full) {
            _queue.push_back(event);
            ++_accepted;
        }
    }
    if (!full) {
        _wake.notify_one();
    } else if (_dropped++ == 0) {
        Log::Warning("analytics: " + _file.string() +
                     " is not keeping up; events are being dropped");
    }
}

void FileAnalyticsSink::Flush() {
    std::unique_lock lock(_mutex);
    const std::uint64_t target = _accepted;
    _written.wait(lock, [&] { return _handled >= target; });
}

void FileAnalyticsSink::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
        if (_queue.empty())
            break;  // stopping, and nothing left to write
        std::vector<AnalyticsEvent> batch;
        batch.swap(_queue);
        lock.unlock();
        try {
            Write(batch);
        } catch (const std::exception& e) {
            Fail(e.what(), batch.size());
        }
        lock.lock();
        _handled += batch.size();
        _written.notify_all();
    }
}

bool FileAnalyticsSink::Open(std::string& why) {
    if (_fd >= 0)
        return true;
    // O_APPEND keeps every write at the end even if another launch writes too.
    FileDescriptor file;
    try {
        file = OpenPrivateFile(_file, O_RDWR | O_APPEND);
    } catch (const std::filesystem::filesystem_error& e) {
        why = DescribeFileError(e);
        return false;
    }
    const int fd = file.Get();
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n' &&
            ::write(fd, "\n", 1) != 1) {
            why = std::string("cannot write it: ") + std::strerror(errno);
            return false;
        }
    }
    _fd = file.Release();
    return true;
}

void FileAnalyticsSink::Write(const std::vector<AnalyticsEvent>& batch) {
    if (std::string why; !Open(why)) {
        FailWith(why, batch.size());
        return;
    }
    std::string text;
    for (const AnalyticsEvent& e : batch) {
        text += e.ToJsonLine();
        text += '\n';
    }
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::write(_fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Fail(std::string("cannot write it: ") + std::strerror(errno), batch.size());
            // A fresh descriptor next time; the cut line gets ended then.
            ::close(_fd);
            _fd = -1;
            return;
        }
        at += static_cast<std::size_t>(n);
    }
    _warned = false;
}

void FileAnalyticsSink::Fail(const std::string& what, std::size_t lines) {
    FailWith(_file.string() + ": " + what, lines);
}

void FileAnalyticsSink::FailWith(const std::string& message, std::size_t lines) {
    _dropped += lines;
    if (_warned)
        return;
    _warned = true;
    Log::Warning("analytics: " + message + "; events are dropped until it can be written");
}

}  // namespace Velmor
