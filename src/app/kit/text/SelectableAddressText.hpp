#pragma once

#include <QTextEdit>

namespace dovede::app {

// An address the person copies by hand (an endpoint, a return link): plain text shown
// whole, wrapped anywhere since an address has no spaces to break at, and selectable as
// it is. A label would either elide it, so a selection copies "…", or widen its window.
class SelectableAddressText final : public QTextEdit {
public:
    SelectableAddressText(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);

    QString address() const { return toPlainText(); }

    // Makes `edit` read-only plain text on the canvas, wrapped anywhere, selectable by mouse
    // and keyboard but never focused, growing in height with its width: the form of any
    // value a person copies by hand.
    static void dressAsCopyableText(QTextEdit& edit, Qt::Alignment alignment);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace dovede::app
