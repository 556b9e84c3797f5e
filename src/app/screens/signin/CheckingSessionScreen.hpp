#pragma once

#include <QWidget>

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// Shown while the saved session is restored: the backdrop and a large spinner in the
// middle, with no text and no controls.
class CheckingSessionScreen : public QWidget {
    Q_OBJECT

public:
    explicit CheckingSessionScreen(Scheduler& scheduler, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace dovede::app
