#include "core/support/LogSink.hpp"

#include <cstdio>

namespace dovede {

LogSink standardErrorLogSink() {
    return [](const LogRecord& record) {
        const char* level = record.level == LogLevel::debug ? "debug" : record.level == LogLevel::error ? "error" : "info";
        std::fprintf(stderr, "com.dovede.app[%s] %s: %s\n", record.category.c_str(), level, record.message.c_str());
    };
}

}  // namespace dovede
