#pragma once

#include <QString>

#include "app/kit/text/WrappingLabel.hpp"

class QColor;

namespace dovede::app {

// Plain text wrapped to the width and cut after `maximumLines`, the last line ending in
// an ellipsis when text was left out. Never markup. A wrapping label set up once: the
// lines are laid out, cached and drawn by WrappingLabel; this keeps the short form the
// cards and titles build it with, and the modest size it asks for before it has a width.
class ElidedTextLabel : public WrappingLabel {
    Q_OBJECT

public:
    ElidedTextLabel(const QString& text, int maximumLines, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setTextColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace dovede::app
