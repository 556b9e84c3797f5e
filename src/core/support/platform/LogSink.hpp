#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dovede {

// `notice` is the default level: worth keeping in every log, short of an error.
enum class LogLevel { debug, info, notice, error };

// One line for the application's log: subsystem "com.dovede.app", a category per area,
// and a message made of a snake_case event key followed by key=value pairs, or a plain
// sentence.
struct LogRecord {
    LogLevel level = LogLevel::info;
    std::string category;
    std::string message;
    // Values that may name people or repeat what a server said: each fills one "%s" of
    // the message, in order, and stays out of the written line (see `writtenMessage`).
    std::vector<std::string> privateArguments;

    friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

// Where log lines go; tests pass a sink that collects them.
using LogSink = std::function<void(const LogRecord&)>;

// The message as a sink writes it: each "%s" that a private argument fills reads
// "<private>".
std::string writtenMessage(const LogRecord& record);

// Writes each line to standard error as "com.dovede.app[<category>] <level>: <message>".
LogSink standardErrorLogSink();

}  // namespace dovede
