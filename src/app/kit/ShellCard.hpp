#pragma once

#include <QWidget>

namespace dovede::app {

// A card: the caller's content padded by `padding`, on the card fill with its outline and
// shadow. The caller decides the hover state, or lets the card follow the pointer. Room
// for the shadow is kept around the card (`ShellChrome::cardShadowMargins`).
class ShellCard : public QWidget {
    Q_OBJECT

public:
    explicit ShellCard(double padding, QWidget* parent = nullptr);

    bool hover() const { return hover_; }
    void setHover(bool hover);
    // Follow the pointer: hover while it is over the card.
    void setHoverFollowsPointer(bool follows) { followsPointer_ = follows; }
    // The card's own rectangle, without the room kept for its shadow.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hover_ = false;
    bool followsPointer_ = false;
};

// An inset panel: the content padded by 14 points on the inset fill.
class ShellInset : public QWidget {
    Q_OBJECT

public:
    explicit ShellInset(QWidget* parent = nullptr);
    QRectF insetRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace dovede::app
