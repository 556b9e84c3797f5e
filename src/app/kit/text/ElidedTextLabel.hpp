#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

namespace dovede::app {

// Plain text wrapped to the width and cut after `maximumLines`, the last line ending in
// an ellipsis when text was left out. Never markup.
class ElidedTextLabel : public QWidget {
    Q_OBJECT

public:
    ElidedTextLabel(const QString& text, int maximumLines, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setTextColor(const QColor& color);
    int maximumLines() const { return maximumLines_; }
    // The lines drawn at the present width, and whether text was left out.
    QStringList visibleLines() const;
    bool isElided() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        QStringList lines;
        bool elided = false;
    };
    const Layout& layoutFor(int width) const;

    QString text_;
    int maximumLines_;
    // The last layouts made, by width: a board asks every card's height many times per
    // layout pass, at a few widths, and shaping the text again each time is most of a
    // pass's cost.
    struct CachedLayout {
        int width = -1;
        Layout layout;
    };
    mutable std::array<CachedLayout, 4> cached_;
    mutable std::size_t nextCached_ = 0;
    void forgetLayouts();
};

}  // namespace dovede::app
