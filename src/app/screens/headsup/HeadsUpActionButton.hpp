#pragma once

#include <QColor>
#include <QPushButton>

namespace dovede::app {

// The inspectors' buttons, painted without platform chrome: the large full-width decision
// buttons (filled in their tint, or outlined on a wash of it) and the plain text button
// whose label dims while it is disabled.
class HeadsUpActionButton : public QPushButton {
    Q_OBJECT

public:
    enum class Look { prominent, bordered, plain };

    HeadsUpActionButton(const QString& title, Look look, const QColor& tint, QWidget* parent = nullptr);

    Look look() const { return look_; }
    // The label's colour as drawn now.
    QColor labelColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    QColor tint_;
};

}  // namespace dovede::app
