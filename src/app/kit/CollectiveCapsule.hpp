#pragma once

#include <QAbstractButton>
#include <QColor>

namespace dovede::app {

// A capsule of text on a coloured fill, as the collective block of a card draws its
// ownership chip and its "Take task" or "Release" button. The text is drawn as plain
// text: a chip may carry a teammate's name.
class CollectiveCapsule : public QAbstractButton {
    Q_OBJECT

public:
    CollectiveCapsule(double horizontalPadding, double verticalPadding, QWidget* parent = nullptr);

    void setTone(const QColor& text, const QColor& fill);
    QColor textColor() const { return text_; }
    QColor fillColor() const { return fill_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double horizontalPadding_;
    double verticalPadding_;
    QColor text_;
    QColor fill_;
};

}  // namespace dovede::app
