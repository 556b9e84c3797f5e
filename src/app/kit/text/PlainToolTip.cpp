#include "app/kit/text/PlainToolTip.hpp"

#include <QTextDocument>
#include <QWidget>

namespace dovede::app::PlainToolTip {

QString text(const QString& text) {
    // The tooltip label makes the same guess, so text that passes it is drawn as written.
    if (!Qt::mightBeRichText(text)) return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}

void set(QWidget* widget, const QString& text) { widget->setToolTip(PlainToolTip::text(text)); }

}  // namespace dovede::app::PlainToolTip
