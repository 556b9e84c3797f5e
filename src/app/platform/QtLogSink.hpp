#pragma once

#include "core/support/platform/LogSink.hpp"

namespace dovede::app {

// Log lines through Qt's message handling, one logging category per area under
// "com.dovede.app" (e.g. "com.dovede.app.Sync"), so they reach the journal when Qt writes
// there and can be filtered with QT_LOGGING_RULES.
LogSink qtLogSink();

}  // namespace dovede::app
