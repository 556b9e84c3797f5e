#pragma once

#include <QLabel>
#include <QString>

#include <array>
#include <cstddef>

class QEvent;

namespace dovede::app {

// A wrapping QLabel whose height at a width is laid out once per text. A layout pass asks
// each label its height at a few widths many times over, and QLabel lays rich text out
// anew at every ask: a list of cards resized laid every card's sentence out dozens of
// times. For rich text built from escaped texts; plain text has WrappingLabel.
class HeightCachedLabel : public QLabel {
public:
    explicit HeightCachedLabel(QWidget* parent = nullptr);
    HeightCachedLabel(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Cached {
        int width = -1;
        QString text;
        int height = 0;
    };
    mutable std::array<Cached, 4> cached_;
    mutable std::size_t next_ = 0;
};

}  // namespace dovede::app
