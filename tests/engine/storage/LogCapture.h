/*
 * Swaps spdlog's default logger for one that stores each message in a vector, and puts the old one
 * back on destruction. The default logger is shared by the process, so nested captures must end in
 * reverse order. A new logger starts at level info, so debug messages are not collected.
 */
#pragma once

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Collects what is logged while it lives, in place of the default logger.
class LogCapture {
public:
    struct Entry {
        spdlog::level::level_enum level;
        std::string text;
    };

    LogCapture() : _sink(std::make_shared<Sink>()), _previous(spdlog::default_logger()) {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", _sink));
    }
    ~LogCapture() { spdlog::set_default_logger(_previous); }

    const std::vector<Entry>& Entries() const { return _sink->entries; }
    std::vector<Entry> AtLeast(spdlog::level::level_enum level) const {
        std::vector<Entry> found;
        for (const Entry& entry : _sink->entries) {
            if (entry.level >= level) {
                found.push_back(entry);
            }
        }
        return found;
    }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        std::vector<Entry> entries;
        void sink_it_(const spdlog::details::log_msg& message) override {
            // The payload only views the logger's buffer, so the text is copied.
            entries.push_back(
                {message.level, std::string(message.payload.data(), message.payload.size())});
        }
        void flush_() override {}
    };

    std::shared_ptr<Sink> _sink;
    std::shared_ptr<spdlog::logger> _previous;
};
