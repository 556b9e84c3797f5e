#pragma once

#include <QLabel>
#include <QString>


#include "app/kit/text/LabelHeightMemo.hpp"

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
    mutable LabelHeightMemo heights_;
};

}  // namespace dovede::app
