/*
 * Shows a text read-only in a box of fixed height. A shared text is taken in by stretches: the
 * scroll bar's signals start a pass that appends until more than a page lies below the view or
 * nothing is pending. `taken_` marks how far into the shared text the document has come, and
 * `filling_` keeps the bar's own movement from starting a pass within a pass.
 */
#include "app/kit/text/WholeTextView.hpp"

#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollBar>
#include <QTextDocument>

#include <utility>

#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "core/projections/text/TextStretches.hpp"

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
    PiecedPlainTextEdit::setText(toQString(text));
}

// Starts as an empty view. The text must be in place before the first fill, which is called
// directly rather than left to a signal from the bar.
WholeTextView::WholeTextView(SharedText text, QWidget* parent) : WholeTextView(std::string_view(), parent) {
    whole_ = std::move(text);
    // The bar's range grows as stretches come in and as the shown ones are laid out.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillTowardsView(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fillTowardsView(); });
    fillTowardsView();
}

QString WholeTextView::text() const {
    QString taken = PiecedPlainTextEdit::text();
    // The rest is added to the answer only, not to the document: with 4,000 of 10,000 bytes taken,
    // the last 6,000 are read from the shared text.
    if (pendingBytes() > 0) taken += toQString(whole_.view().substr(taken_));
    return taken;
}

void WholeTextView::setText(const QString& text) {
    // Dropped before the new text goes in: that moves the bar, and a fill would otherwise append
    // what was left of the old text.
    whole_.clear();
    taken_ = 0;
    PiecedPlainTextEdit::setText(text);
}

void WholeTextView::keyPressEvent(QKeyEvent* event) {
    // Selecting all reaches only what the document holds, so everything pending is taken in first,
    // however long it is.
    if (event->matches(QKeySequence::SelectAll)) {
        while (pendingBytes() > 0) takeNextStretch();
    }
    PiecedPlainTextEdit::keyPressEvent(event);
}

void WholeTextView::fillTowardsView() {
    // Taking a stretch in moves the bar, which asks again: one pass at a time.
    if (filling_) return;
    filling_ = true;
    // With a maximum of 1000 and a page of 200, a value of 850 leaves 150 and takes another
    // stretch; a value of 700 leaves 300 and stops.
    const QScrollBar* bar = verticalScrollBar();
    while (pendingBytes() > 0 && bar->maximum() - bar->value() <= bar->pageStep()) takeNextStretch();
    filling_ = false;
}

void WholeTextView::takeNextStretch() {
    const std::string_view whole = whole_.view();
    // `from` gets the old mark while `taken_` moves to the stretch's end. The loops that call this
    // end only if that mark moves forward each time.
    const std::size_t from = std::exchange(taken_, TextStretches::end(whole, taken_, stretchBytes));
    // The bar moves while the stretch goes in; it must not ask for the next one meanwhile.
    const bool filling = std::exchange(filling_, true);
    // Each stretch is decoded alone, so it must end between UTF-8 characters; a split one would be
    // lost on both sides.
    appendText(toQString(whole.substr(from, taken_ - from)));
    // Put back rather than cleared, since a running fill still needs it set.
    filling_ = filling;
}

}  // namespace dovede::app
