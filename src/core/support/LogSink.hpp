#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dovede {

enum class LogLevel { debug, info, error };

// One line for the application's log: subsystem "com.dovede.app", a category per area,
// and a message made of a snake_case event key followed by key=value pairs.
struct LogRecord {
    LogLevel level = LogLevel::info;
    std::string category;
    std::string message;

    friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

// Where log lines go; tests pass a sink that collects them.
using LogSink = std::function<void(const LogRecord&)>;

// Writes each line to standard error as "com.dovede.app[<category>] <level>: <message>".
LogSink standardErrorLogSink();

}  // namespace dovede
