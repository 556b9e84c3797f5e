#include "app/kit/text/WholeTextView.hpp"

#include <QTextDocument>

#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"

namespace dovede::app {

WholeTextView::WholeTextView(QWidget* parent) : WholeTextView(std::string_view(), parent) {}

WholeTextView::WholeTextView(std::string_view text, QWidget* parent) : PiecedPlainTextEdit(parent) {
    setObjectName("wholeTextView");
    setAccessibleName("Whole text");
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QuietScrollArea::applyLook(this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFont(Theme::font(13));
    document()->setDocumentMargin(8);
    setStyleSheet(styleSheet() + QString("QPlainTextEdit { background: %1; color: %2; border-radius: 10px; }")
                                     .arg(Theme::inset().name(QColor::HexArgb), Theme::ink().name(QColor::HexArgb)));
    setFixedHeight(shownHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(toQString(text));
}

}  // namespace dovede::app
