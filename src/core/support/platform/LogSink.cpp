/*
 * Turns log records into lines on standard error, with private arguments masked on the way. The
 * sink takes the level's name and the masked message and prints both after the category.
 */
#include "core/support/platform/LogSink.hpp"

#include <cstdio>

namespace dovede {

namespace {

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::debug: return "debug";
        case LogLevel::info: return "info";
        case LogLevel::notice: return "default";
        case LogLevel::error: return "error";
    }
    // Reached only by a value outside the four enumerators.
    return "info";
}

}  // namespace

std::string writtenMessage(const LogRecord& record) {
    constexpr std::string_view placeholder = "%s";
    constexpr std::string_view redacted = "<private>";
    std::string written;
    written.reserve(record.message.size());
    std::size_t from = 0;
    // Only the number of private arguments matters; their values are never read. With one
    // argument, "a=%s b=%s" becomes "a=<private> b=%s", and arguments beyond the last placeholder
    // are ignored.
    for (std::size_t filled = 0; filled < record.privateArguments.size(); ++filled) {
        const std::size_t at = record.message.find(placeholder, from);
        if (at == std::string::npos) break;
        written.append(record.message, from, at - from);
        written.append(redacted);
        from = at + placeholder.size();
    }
    written.append(record.message, from, std::string::npos);
    return written;
}

LogSink standardErrorLogSink() {
    return [](const LogRecord& record) {
        std::fprintf(stderr, "com.dovede.app[%s] %s: %s\n", record.category.c_str(), levelName(record.level),
                     writtenMessage(record).c_str());
    };
}

}  // namespace dovede
