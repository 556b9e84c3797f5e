#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include <string_view>
#include <vector>

namespace dovede::app::VizaduzeParts {

// A plain-text label (text from the project or the server is never markup) in `font`
// and `color`; `lines` 0 wraps freely, 1 is one line cut with an ellipsis, more wrap and
// cut after that many lines.
QWidget* text(const QString& value, const QFont& font, const QColor& color, int lines, QWidget* parent);
// A section's title over its one-line detail.
QWidget* sectionHeader(std::string_view title, std::string_view detail, QWidget* parent);
// A symbol drawn in one colour, `size` points square.
QLabel* symbol(std::string_view name, int size, const QColor& color, QWidget* parent);
// A person's away note under their row: an airplane (away now) or a calendar (coming), and
// the note's line, in the info colour, as plain text.
QWidget* awayNote(const QString& line, bool isCurrent, QWidget* parent);

// The widget with room on both sides as wide as a card's shadow, so its edge lines up
// with the cards' painted edges below it.
QWidget* alignedWithCards(QWidget* widget, QWidget* parent);

// A rounded panel behind its layout: a fill and a corner radius (a capsule when the
// radius is half the height or more).
class Panel : public QWidget {
public:
    Panel(QColor fill, double radius, QWidget* parent);
    void setFill(QColor fill);
    // A hairline around the fill, for a panel on a surface of nearly its own colour.
    void setOutline(QColor outline);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor outline_ = Qt::transparent;
    double radius_;
};

// A label chip: its text on the quiet capsule.
QWidget* chip(const QString& value, int horizontalPadding, int verticalPadding, QWidget* parent);

// Equal columns at least `minimumColumnWidth` wide, `spacing` apart (as many as fit, at
// least one), filled row by row; each item sits at its cell's leading edge at its natural
// width, at most the cell's.
class ChipGrid : public QWidget {
public:
    ChipGrid(int minimumColumnWidth, int spacing, QWidget* parent);
    void addItem(QWidget* item);
    int count() const { return static_cast<int>(items_.size()); }
    int columnCount(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    int minimumColumnWidth_;
    int spacing_;
    std::vector<QWidget*> items_;
};

}  // namespace dovede::app::VizaduzeParts
