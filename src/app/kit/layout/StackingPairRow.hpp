#pragma once

#include <QWidget>

namespace dovede::app {

// Two widgets on one row, the first at the leading edge and the second at the trailing
// edge, centred on each other; when the row is narrower than both side by side, the
// second moves to a row of its own under the first, still at the trailing edge, so it is
// never cut. The first may be narrower than it asks for, down to its minimum (a chip
// that elides its text within itself): the row is never wider than the wider of the
// first's minimum and the second. Its height follows its width. A hidden widget takes no
// room.
class StackingPairRow : public QWidget {
    Q_OBJECT

public:
    // Both become the row's children.
    StackingPairRow(QWidget* leading, QWidget* trailing, int spacing, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Whether at `width` the trailing widget stands under the leading one.
    bool stacksAt(int width) const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize shownHint(const QWidget* widget) const;
    void place();

    QWidget* leading_;
    QWidget* trailing_;
    int spacing_;
};

}  // namespace dovede::app
