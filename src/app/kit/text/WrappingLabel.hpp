#pragma once

#include <QLabel>
#include <QMargins>
#include <QString>
#include <QStringList>

#include <array>

#include "app/kit/text/LabelHeightMemo.hpp"

namespace dovede::app {

// A plain-text label that never makes its container wider than the container offers. With
// word wrap on, its lines break between words and, inside a word longer than the width
// (a pasted address, a path), anywhere; with `maximumLines` set, the last line ends in an
// ellipsis when text was left out. Without word wrap it is one line, cut with an ellipsis
// when it is narrower than its text. Everything else is QLabel's: text(), font, palette.
class WrappingLabel : public QLabel {
public:
    explicit WrappingLabel(QWidget* parent = nullptr);
    explicit WrappingLabel(const QString& text, QWidget* parent = nullptr);

    // 0 is no limit.
    void setMaximumLines(int lines);
    int maximumLines() const { return maximumLines_; }
    // Room added between two wrapped lines, beyond the font's own line spacing.
    void setExtraLineSpacing(int pixels);
    int extraLineSpacing() const { return extraLineSpacing_; }
    // The lines drawn at the present width, and whether text was left out.
    QStringList visibleLines() const;
    bool isElided() const;

    bool hasHeightForWidth() const override { return wordWrap(); }
    bool drawnByQLabel() const;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Lines {
        QStringList lines;
        bool elided = false;
    };
    // The lines at `width` of the text area; a label asked many times per layout pass at a
    // few widths shapes its text once per width.
    const Lines& linesFor(int width) const;
    void forget() const;
    int textWidth() const;

    int maximumLines_ = 0;
    int extraLineSpacing_ = 0;
    struct Cached {
        int width = -1;
        bool wrapped = false;
        QString text;
        Lines lines;
    };
    mutable std::array<Cached, 4> cached_;
    // QLabel's own height of selectable text at a width: QLabel lays it out anew at every
    // ask, and a layout pass asks dozens of times.
    mutable LabelHeightMemo selectableHeights_;
    mutable std::size_t next_ = 0;
};

}  // namespace dovede::app
