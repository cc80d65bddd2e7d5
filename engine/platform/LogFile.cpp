#include "engine/platform/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/SafeFiles.h"

namespace Velmor::LogFile {
namespace {

// A size-rotated file on descriptors opened through SafeFiles, so every file
// of the rotation is 0600 and no link is followed (the library's own file
// sinks open by name with the process's umask).
class RotatingSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit RotatingSink(std::filesystem::path file)
        : _file(std::move(file)), _fd(Open(_file, _size)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t text;
        formatter_->format(message, text);
        if (_size > 0 && _size + text.size() > kMaxBytes)
            Rotate();
        if (!StillAtItsName())
            Reopen();
        if (!_fd.IsOpen())
            return;
        const char* at = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t written = ::write(_fd.Get(), at, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;  // a full disk must not stop the game; stderr still has it
            at += written;
            left -= static_cast<std::size_t>(written);
            _size += static_cast<std::size_t>(written);
        }
    }
    void flush_() override {}

private:
    static FileDescriptor Open(const std::filesystem::path& file, std::size_t& size) {
        FileDescriptor fd = OpenPrivateFile(file, O_APPEND);
        struct stat info {};
        size = ::fstat(fd.Get(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
        return fd;
    }

    // A file removed (its folder too) while the game runs would take every
    // later line with it.
    bool StillAtItsName() const {
        struct stat opened {};
        struct stat named {};
        return _fd.IsOpen() && ::fstat(_fd.Get(), &opened) == 0 &&
               ::lstat(_file.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
               opened.st_ino == named.st_ino;
    }

    void Reopen() {
        _fd = FileDescriptor();
        try {
            _fd = Open(_file, _size);
        } catch (const std::filesystem::filesystem_error&) {
            _size = 0;  // tried again with the next line; stderr still carries every line
        }
    }

    // Renaming moves a link planted at an older name rather than writing
    // through it, and the fresh file is opened like the first.
    void Rotate() {
        _fd = FileDescriptor();
        std::error_code ignored;
        std::filesystem::remove(Older(_file, kKeptFiles), ignored);
        for (int i = kKeptFiles - 1; i >= 0; --i)
            std::filesystem::rename(Older(_file, i), Older(_file, i + 1), ignored);
        Reopen();
    }

    const std::filesystem::path _file;
    std::size_t _size = 0;
    FileDescriptor _fd;
};

}  // namespace

std::filesystem::path Older(const std::filesystem::path& file, int index) {
    if (index == 0)
        return file;
    std::filesystem::path older = file;
    older.replace_filename(file.stem().string() + "." + std::to_string(index) +
                           file.extension().string());
    return older;
}

void Attach(const std::filesystem::path& file, std::string_view firstLine) {
    auto sink = std::make_shared<RotatingSink>(file);
    sink->set_formatter(
        std::make_unique<spdlog::pattern_formatter>("[%Y-%m-%d %H:%M:%S.%e] %l: %v"));
    sink->log(
        spdlog::details::log_msg(spdlog::default_logger()->name(), spdlog::level::info, firstLine));
    spdlog::default_logger()->sinks().push_back(std::move(sink));
}

void WriteError(std::string_view line) {
    for (const spdlog::sink_ptr& sink : spdlog::default_logger()->sinks()) {
        if (auto* file = dynamic_cast<RotatingSink*>(sink.get()))
            file->log(spdlog::details::log_msg(spdlog::default_logger()->name(), spdlog::level::err,
                                               line));
    }
}

}  // namespace Velmor::LogFile
