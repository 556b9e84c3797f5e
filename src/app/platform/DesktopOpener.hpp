#pragma once

#include <QString>

#include "app/platform/ExternalOpener.hpp"

namespace dovede::app {

// The desktop's own opener, `xdg-open` (the portal's inside a sandbox), run as a process of
// its own so that its exit tells what became of the file or link: 0 is opened, anything
// else (no application for it, no browser, the tool missing or killed) is not. The process
// runs on after its caller is gone, so a browser it starts is never cut off.
class DesktopOpener final : public ExternalOpener {
public:
    // `program` is looked up on `PATH` when each open starts.
    explicit DesktopOpener(QString program = QStringLiteral("xdg-open"));
    void open(const QUrl& url, QObject* context, Outcome outcome) override;

private:
    QString program_;
};

}  // namespace dovede::app
