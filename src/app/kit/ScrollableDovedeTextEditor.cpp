#include "app/kit/ScrollableDovedeTextEditor.hpp"

#include <QEvent>
#include <QKeyEvent>

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/PiecedPlainTextEdit.hpp"
#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

ScrollableDovedeTextEditor::ScrollableDovedeTextEditor(const QString& prompt, double height, QWidget* parent)
    : QWidget(parent) {
    setObjectName("scrollableDovedeTextEditor");
    setFixedHeight(static_cast<int>(std::lround(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    // Padding 8 by 6 around the editor, and the text's own inset, put the first line
    // where the prompt stands (13 by 14), so typing replaces the prompt in place.
    layout->setContentsMargins(8, 9, 8, 6);
    editor_ = new PiecedPlainTextEdit(this);
    editor_->setObjectName("textEditor");
    editor_->setAccessibleName(prompt);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setFont(Theme::font(14.5));
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->viewport()->setAutoFillBackground(false);
    QPalette colours = editor_->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, Theme::ink());
    colours.setColor(QPalette::Highlight, Theme::accent());
    colours.setColor(QPalette::HighlightedText, Qt::white);
    editor_->setPalette(colours);
    editor_->document()->setDocumentMargin(5);
    // Tab and Shift+Tab go to the next and previous field, as in every other field; a
    // tab character, where one is wanted, is Ctrl+Tab.
    editor_->setTabChangesFocus(true);
    // The field's height is fixed and the text scrolls inside it: the editor fills what the
    // field leaves it, however low, rather than asking for a scroll area's usual least height.
    editor_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout->addWidget(editor_);

    placeholder_ = KitLabels::make(prompt, Theme::font(14.5), Theme::inkMeta(), this);
    placeholder_->setObjectName("placeholder");
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A long prompt wraps inside the field instead of running past its edge.
    placeholder_->setWordWrap(true);
    placeholder_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeholder_->raise();
    placePlaceholder();

    // The field's focus mark follows the editor inside it.
    editor_->installEventFilter(this);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        syncPlaceholder();
        if (!settingText_) Q_EMIT textEdited(text());
    });
    syncPlaceholder();
}

QString ScrollableDovedeTextEditor::text() const { return editor_->text(); }

void ScrollableDovedeTextEditor::setText(const QString& text) {
    if (text == this->text()) return;
    settingText_ = true;
    editor_->setText(text);
    settingText_ = false;
}

void ScrollableDovedeTextEditor::syncPlaceholder() { placeholder_->setVisible(editor_->document()->isEmpty()); }

void ScrollableDovedeTextEditor::placePlaceholder() {
    const int width = std::max(0, this->width() - 2 * placeholderInset.x());
    const int height = std::max(0, this->height() - placeholderInset.y() - 6);
    placeholder_->setGeometry(placeholderInset.x(), placeholderInset.y(), width,
                              std::min(height, placeholder_->heightForWidth(width)));
}

void ScrollableDovedeTextEditor::resizeEvent(QResizeEvent*) { placePlaceholder(); }

bool ScrollableDovedeTextEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
            !editor_->isReadOnly()) {
            editor_->insertText(QStringLiteral("\t"));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ScrollableDovedeTextEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ShellChrome::paintField(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (editor_->hasFocus()) ShellChrome::paintFocusRing(painter, QRectF(rect()), Theme::fieldRadius);
}

}  // namespace dovede::app
