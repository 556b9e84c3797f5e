#pragma once

#include <QAbstractButton>

namespace dovede::app {

// The card's "Move to Done" button: positive text on the positive wash, inverted while
// the pointer is over it.
class MarkDoneButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit MarkDoneButton(QWidget* parent = nullptr);

    bool hovering() const { return hovering_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovering_ = false;
};

}  // namespace dovede::app
