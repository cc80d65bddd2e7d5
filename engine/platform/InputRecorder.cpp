/*
 * Writes a replay as text lines: the header in the constructor, one line for each captured frame
 * and the end line in Finish. Lines collect in _buffer and reach the file through Flush, which
 * records the first failed write in _problem; from then on Capture and Finish add nothing.
 */
#include "engine/platform/InputRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/HeadlessKeyboard.h"
#include "engine/platform/HeadlessSocialSdk.h"
#include "engine/platform/Platform.h"

namespace Velmor {
namespace {

// About a minute of frames per write.
constexpr std::size_t kFlushBytes = 64 * 1024;

}  // namespace

InputRecorder::InputRecorder(const std::filesystem::path& file, const InputRecording& session)
    : _file(file), _fd(OpenPrivateFile(file, O_TRUNC)) {
    _buffer = session.HeaderLine();
    _buffer += '\n';
    Flush();
    // Flush reports only through _problem, so a header that cannot be written becomes an exception
    // here.
    if (!_problem.empty()) {
        throw std::filesystem::filesystem_error(_problem, file,
                                                std::make_error_code(std::errc::io_error));
    }
}

InputRecorder::~InputRecorder() {
    Flush();
}

void InputRecorder::Capture(float deltaSeconds, Platform& platform) {
    if (!_problem.empty() || _finished)
        return;
    InputRecording::Frame frame;
    frame.deltaSeconds = deltaSeconds;
    frame.horizontal = platform.GetJoystick().Horizontal();
    frame.vertical = platform.GetJoystick().Vertical();
    if (const HeadlessKeyboard* keyboard = platform.KeyboardDriver()) {
        // PendingChanges matches only stamps for the coming frame, so Capture has to run before
        // the frame count moves on, or key changes are lost.
        for (const HeadlessKeyboard::PendingChange& change : keyboard->PendingChanges())
            frame.keys.push_back({change.key, change.held});
    }
    if (const HeadlessSocialSdk* sdk = platform.SocialSdkDriver();
        sdk && sdk->GameShown() != _shown) {
        // Only changes are recorded; _shown starts as true, so a game hidden from the start has
        // that in its first frame line.
        _shown = sdk->GameShown();
        frame.shown = _shown;
    }
    frame.clicks = platform.TakeClicks();
    if (platform.WallClockSeconds() != _clock) {
        _clock = platform.WallClockSeconds();
        frame.clock = _clock;
    }
    _buffer += InputRecording::FrameLine(frame);
    _buffer += '\n';
    // The end line carries this count, and ParseInputRecording compares it with the frames it
    // read.
    ++_frames;
    if (_buffer.size() >= kFlushBytes)
        Flush();
}

const std::string& InputRecorder::Finish() {
    if (!_finished && _problem.empty()) {
        _buffer += InputRecording::EndLine(_frames);
        _buffer += '\n';
        _finished = true;
        Flush();
    }
    return _problem;
}

void InputRecorder::Flush() {
    std::size_t written = 0;
    while (_problem.empty() && written < _buffer.size()) {
        const ssize_t n = ::write(_fd.Get(), _buffer.data() + written, _buffer.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            _problem = "the replay " + _file.string() + " is incomplete: " +
                       (n < 0 ? std::strerror(errno) : "nothing could be written");
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Cleared after a failure as well: the unwritten rest is given up.
    _buffer.clear();
}

}  // namespace Velmor
