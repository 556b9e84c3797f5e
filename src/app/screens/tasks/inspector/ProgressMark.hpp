#pragma once

#include <QWidget>

namespace dovede::app {

// A small progress mark: a three-quarter ring in a faint colour. It stands still: what it
// marks is short-lived, and a spinning mark would need a timer of its own.
class ProgressMark : public QWidget {
    Q_OBJECT
public:
    explicit ProgressMark(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace dovede::app
