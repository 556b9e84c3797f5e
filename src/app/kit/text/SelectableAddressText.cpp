/*
 * Shows plain text in a read-only edit whose height follows its width. The constructor dresses the
 * edit first, then sets font, colour and text. Layouts ask for its hints and for the height at a
 * given width, which is found by wrapping the live document to that width and reading its size
 * back. After a resize the held height is compared with the needed one, and the layout is asked
 * again when they differ.
 */
#include "app/kit/text/SelectableAddressText.hpp"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace dovede::app {

namespace {

// Asked for before it wraps: about this many characters of the font.
constexpr int preferredCharacters = 40;

}  // namespace

SelectableAddressText::SelectableAddressText(const QString& text, const QFont& font, const QColor& colour,
                                             QWidget* parent)
    : QTextEdit(parent) {
    dressAsCopyableText(*this, Qt::AlignLeft);
    setFont(font);
    document()->setDefaultFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, colour);
    setPalette(colours);
    setPlainText(text);
    setAccessibleDescription(text);
}

void SelectableAddressText::dressAsCopyableText(QTextEdit& edit, Qt::Alignment alignment) {
    edit.setReadOnly(true);
    edit.setAcceptRichText(false);
    edit.setFrameShape(QFrame::NoFrame);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit.setFocusPolicy(Qt::NoFocus);
    edit.viewport()->setAutoFillBackground(false);
    edit.setStyleSheet("QTextEdit { background: transparent; }");
    // A document margin would count in the height that is measured.
    edit.document()->setDocumentMargin(0);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit.document()->setDefaultTextOption(option);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // An edit that doesn't override `hasHeightForWidth` answers it from this flag.
    policy.setHeightForWidth(true);
    edit.setSizePolicy(policy);
}

int SelectableAddressText::heightForWidth(int width) const {
    // A negative text width means no wrapping at all, so the width is kept at 1 or more.
    document()->setTextWidth(std::max(width, 1));
    // Rounded up so the last line isn't clipped (40.2 gives 41), and at least one line tall.
    return std::max(static_cast<int>(std::ceil(document()->size().height())), QFontMetrics(font()).lineSpacing());
}

QSize SelectableAddressText::sizeHint() const {
    const QFontMetrics metrics(font());
    const int natural = metrics.horizontalAdvance(toPlainText()) + 4;
    // With 7-pixel average characters the limit is 280: a text needing 154 gets 154, one needing
    // 500 gets 280 and wraps.
    const int width = std::min(natural, preferredCharacters * metrics.averageCharWidth());
    return {width, heightForWidth(width)};
}

QSize SelectableAddressText::minimumSizeHint() const { return {60, QFontMetrics(font()).lineSpacing()}; }

void SelectableAddressText::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    // The height follows the width: a narrower row wraps onto more lines.
    if (height() != heightForWidth(width())) updateGeometry();
}

}  // namespace dovede::app
