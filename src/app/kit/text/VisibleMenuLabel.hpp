#pragma once

#include <QPushButton>
#include <QString>

namespace dovede::app {

// The boxed face of a pop-up menu: the current choice's title in 14.5-point semibold
// `ink`, truncated at the end, and the up-down chevron in `accent` at the trailing edge,
// on the inset fill with an `accent` outline; at least 42 points tall. Clicking opens the
// attached menu.
class VisibleMenuLabel : public QPushButton {
    Q_OBJECT

public:
    explicit VisibleMenuLabel(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    // The title as drawn at the present width.
    QString displayedTitle() const;
    // Where the chevron is drawn.
    QRect chevronRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Kept apart from the button's own text, which would turn an "&" into a shortcut.
    QString title_;
    // The ring shows only when the keyboard brought the focus here.
    bool keyboardFocus_ = false;
};

}  // namespace dovede::app
