#pragma once

#include <QAbstractButton>
#include <QColor>

namespace dovede::app {

// A capsule of text on a coloured fill, as the collective block of a card draws its
// ownership chip and its "Take task" or "Release" button. The text is drawn as plain
// text: a chip may carry a teammate's name. A capsule that elides may be set narrower
// than its text (a name told apart by her address is long): the text is then cut with an
// ellipsis within the capsule, never past it; one that does not is never narrower.
class CollectiveCapsule : public QAbstractButton {
    Q_OBJECT

public:
    CollectiveCapsule(double horizontalPadding, double verticalPadding, QWidget* parent = nullptr);

    void setTone(const QColor& text, const QColor& fill);
    void setElides(bool elides);
    // Whether the text is cut at the capsule's present width.
    bool isElided() const;
    QColor textColor() const { return text_; }
    QColor fillColor() const { return fill_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double horizontalPadding_;
    double verticalPadding_;
    QColor text_;
    QColor fill_;
    bool elides_ = false;
};

}  // namespace dovede::app
