#pragma once

#include <QUrl>

#include <functional>
#include <optional>
#include <string>

class QObject;

namespace dovede::app {

// Hands a file or a link to the desktop's application for it, and says afterwards whether
// the desktop opened it: the answer comes once the desktop has finished trying, never when
// the hand-over merely began. It never blocks the caller.
class ExternalOpener {
public:
    // What became of one open.
    struct Answer {
        bool opened = false;
        // The opener's own sentence when it refused to hand the target to any program (an
        // address that is not whole, or one that would read as an option); the caller says
        // it instead of its own sentence for a target that did not open.
        std::optional<std::string> refusal;
    };
    using Outcome = std::function<void(const Answer& answer)>;
    virtual ~ExternalOpener() = default;
    // `outcome` runs on the main thread once, with what became of `url`, unless `context`
    // is destroyed first (then nothing runs) or the opener ends first. It may run before
    // this call returns.
    virtual void open(const QUrl& url, QObject* context, Outcome outcome) = 0;
};

}  // namespace dovede::app
