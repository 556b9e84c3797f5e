#pragma once

#include <QUrl>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QObject;

namespace dovede::app {

// Hands a file or a link to the desktop's application for it, and says afterwards what
// became of it: the answer comes once the desktop has finished trying or the wait for it
// has ended, never when the hand-over merely began. It never blocks the caller.
class ExternalOpener {
public:
    // What became of one open.
    struct Answer {
        enum class Result {
            // The desktop said it opened the target.
            opened,
            // The desktop's opener was still running when the wait ended: outside a full
            // desktop it waits for the application it started, so neither an open nor a
            // failure is known, and neither is said.
            started,
            // The desktop said it could not open the target, its opener could not be
            // started, or the target was never handed over.
            notOpened,
        };
        Result result = Result::notOpened;
        // The opener's own sentence when it did not hand the target to any program (an
        // address that is not whole, one that would read as an option, too many openers
        // still running); the caller says it instead of its own sentence for a target that
        // did not open.
        std::optional<std::string> refusal;

        bool opened() const { return result == Result::opened; }
        // Whether it is known that nothing opened the target.
        bool failed() const { return result == Result::notOpened; }
    };
    using Outcome = std::function<void(const Answer& answer)>;
    virtual ~ExternalOpener() = default;
    // `outcome` runs on the main thread once, with what became of `url`, unless `context`
    // is destroyed first (then nothing runs) or the opener ends first. It may run before
    // this call returns.
    virtual void open(const QUrl& url, QObject* context, Outcome outcome) = 0;
    // The same for an address given as text (read strictly), except that an address that
    // does not read as one is refused naming the text as it was given.
    virtual void openAddress(std::string_view address, QObject* context, Outcome outcome) = 0;
};

}  // namespace dovede::app
