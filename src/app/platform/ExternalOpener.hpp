#pragma once

#include <QUrl>

#include <functional>

class QObject;

namespace dovede::app {

// Hands a file or a link to the desktop's application for it, and says afterwards whether
// the desktop opened it: the answer comes once the desktop has finished trying, never when
// the hand-over merely began. It never blocks the caller.
class ExternalOpener {
public:
    using Outcome = std::function<void(bool opened)>;
    virtual ~ExternalOpener() = default;
    // `outcome` runs on the main thread once, with whether `url` opened, unless `context`
    // is destroyed first (then nothing runs). It may run before this call returns.
    virtual void open(const QUrl& url, QObject* context, Outcome outcome) = 0;
};

}  // namespace dovede::app
