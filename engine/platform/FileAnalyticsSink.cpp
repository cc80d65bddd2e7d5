/*
 * Moves analytics events from the caller to a file through one background thread. Append puts an
 * event in a shared queue under the mutex and wakes the writer; Run swaps out the whole queue,
 * releases the lock and has Write put the batch into the file. Events that could not be written go
 * back to the front of the queue and are tried again after a pause. Two running counts, _accepted
 * and _handled, let Flush wait without looking at the queue, while the descriptor and the warning
 * flag belong to the writer thread and need no lock.
 */
#include "engine/platform/FileAnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/SafeFiles.h"

namespace Velmor {

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path file,
                                     std::chrono::milliseconds retryEvery)
    : _file(std::move(file)), _retryEvery(retryEvery) {
    _thread = std::thread([this] { Run(); });
}

FileAnalyticsSink::~FileAnalyticsSink() {
    {
        // Set under the lock, so that Run cannot test _stopping, miss the change and fall asleep
        // after the notify has passed.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
    // The descriptor is the writer's, so it is closed only once join has ended that thread.
    Close();
}

void FileAnalyticsSink::Append(const AnalyticsEvent& event) {
    bool full = false;
    {
        std::lock_guard lock(_mutex);
        full = _queue.size() >= kMaxQueued;
        if (!full) {
            _queue.push_back(event);
            // Only queued events are counted, so Flush never waits for one that was dropped.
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
    // Fixed on entry, so events appended during the wait do not prolong it: with 5 accepted it
    // returns once _handled reaches 5, even if _accepted is 8 by then.
    const std::uint64_t target = _accepted;
    _written.wait(lock, [&] { return _handled >= target; });
}

std::size_t FileAnalyticsSink::Held() const {
    std::lock_guard lock(_mutex);
    // During a retry the held events are in the writer's batch, not in the queue; _inFlight keeps
    // them counted.
    return _holding ? _queue.size() + _inFlight : 0;
}

void FileAnalyticsSink::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        if (_holding) {
            // What arrives meanwhile waits behind the held events, in order.
            _handled = _accepted;
            _written.notify_all();
            // A new event ends this wait too, so that the next turn counts it as handled and a
            // Flush waiting for it returns before the file works again.
            _wake.wait_until(lock, _retryAt, [&] {
                return _stopping || _handled < _accepted || Clock::now() >= _retryAt;
            });
            // Stopping cuts the pause short and gives the held events one last try.
            if (!_stopping && Clock::now() < _retryAt)
                continue;
        } else {
            _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
        }
        if (_queue.empty()) {
            _holding = false;
            if (_stopping)
                break;
            continue;
        }
        std::vector<AnalyticsEvent> batch;
        batch.swap(_queue);
        _inFlight = batch.size();
        // Read under the same lock as the swap, so it covers the events up to this batch and none
        // that arrive during the write.
        const std::uint64_t upTo = _accepted;
        lock.unlock();
        std::size_t written = 0;
        try {
            written = Write(batch);
        } catch (const std::exception& e) {
            Warn(_file.string() + ": " + e.what());
        }
        lock.lock();
        _inFlight = 0;
        const bool wasHolding = _holding;
        _holding = written < batch.size();
        if (_holding) {
            // The unwritten events go in front of those that arrived meanwhile, which keeps the
            // order of Append.
            _queue.insert(_queue.begin(), std::make_move_iterator(batch.begin() + written),
                          std::make_move_iterator(batch.end()));
            _retryAt = Clock::now() + _retryEvery;
            if (_stopping) {
                _dropped += _queue.size();  // the one warning said they wait
                _queue.clear();
                _holding = false;
            }
        } else if (wasHolding) {
            Log::Info("analytics: " + _file.string() +
                      " is written again; the events held meanwhile are in it");
        }
        _handled = std::max(_handled, upTo);
        _written.notify_all();
    }
}

bool FileAnalyticsSink::StillOurs() const {
    // Device and inode together identify a file. lstat does not follow a symbolic link, so a link
    // put at the name counts as a replacement.
    struct stat opened {};
    struct stat named {};
    return ::fstat(_fd, &opened) == 0 && ::lstat(_file.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void FileAnalyticsSink::Close() {
    if (_fd >= 0)
        ::close(_fd);
    _fd = -1;
}

bool FileAnalyticsSink::Open(std::string& why) {
    // Lines written to a file no longer at its name would be lost with it.
    if (_fd >= 0 && !StillOurs()) {
        Close();
        Log::Warning("analytics: " + _file.string() +
                     " was removed or replaced while the game ran; later events go to a new "
                     "file there");
        _warned = true;  // a new file that cannot be made either is the same news
    }
    if (_fd >= 0)
        return true;
    // O_APPEND keeps every write at the end even if another launch writes too.
    FileDescriptor file;
    try {
        // Read access is for the pread of the last byte below.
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
            why = _file.string() + ": cannot write it: " + std::strerror(errno);
            return false;
        }
    }
    // Set only now, so that a failure above leaves _fd at -1 and the next Write opens the file
    // anew.
    _fd = file.Release();
    return true;
}

std::size_t FileAnalyticsSink::Write(const std::vector<AnalyticsEvent>& batch) {
    if (std::string why; !Open(why)) {
        Warn(why);
        return 0;
    }
    std::string text;
    std::vector<std::size_t> ends;  // where each event's line ends in `text`
    for (const AnalyticsEvent& e : batch) {
        text += e.ToJsonLine();
        text += '\n';
        ends.push_back(text.size());
    }
    struct stat before {};
    const bool sized = ::fstat(_fd, &before) == 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::write(_fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Warn(_file.string() + ": cannot write it: " + std::strerror(errno));
            // Taken back, the whole batch is tried again; else the lines that
            // are whole stay, and the cut one is ended when the file reopens.
            if (sized && ::ftruncate(_fd, before.st_size) == 0)
                return 0;
            Close();
            // Counts the lines ending at or before `at`: with ends 10, 20 and 30 and 25 bytes
            // written the result is 2, and Run puts the third event back to be written again in
            // full.
            return static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), at) -
                                            ends.begin());
        }
        at += static_cast<std::size_t>(n);
    }
    _warned = false;
    return batch.size();
}

void FileAnalyticsSink::Warn(const std::string& message) {
    if (_warned)
        return;
    _warned = true;
    Log::Warning("analytics: " + message + "; events are kept until it can be written");
}

}  // namespace Velmor
