/*
 * Builds one notice as a headline, the start of the user's text and a row of buttons, and fills
 * them from a `SharedEditHandBackNotice`. The constructor lays out empty widgets and then runs
 * `setNotice`, the same path later updates take. The stored `notice_` is what the buttons act on:
 * copying reads its full text, and the other two send its ID to whoever listens.
 */
#include "app/kit/notices/SharedEditHandBackNoticeView.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/text/WholeTextReveal.hpp"
#include "app/kit/Theme.hpp"
#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/text/ShownText.hpp"

namespace dovede::app {

namespace {

constexpr int userTextLineLimit = 6;

// The accessible name is read back from the button, so it is the title as decoded from UTF-8.
// Callers place the button and connect its click.
QPushButton* smallButton(const char* title, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(title), parent);
    button->setObjectName(objectName);
    button->setAccessibleName(button->text());
    button->setFont(Theme::font(12));
    InspectorButtons::dressPlain(button);
    return button;
}

}  // namespace

SharedEditHandBackNoticeView::SharedEditHandBackNoticeView(const SharedEditHandBackNotice& notice, QWidget* parent)
    : QWidget(parent) {
    setObjectName("sharedEditHandBackNotice");
    column_ = new QVBoxLayout(this);
    auto* column = column_;
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);

    headline_ = KitLabels::make(QString(), Theme::font(12.5, QFont::DemiBold), Theme::color(DovedeColor::critical), this);
    headline_->setObjectName("handBackHeadline");
    headline_->setWordWrap(true);
    column->addWidget(headline_);

    userText_ = KitLabels::make(QString(), Theme::font(12.5), Theme::ink(), this);
    userText_->setObjectName("handBackUserText");
    userText_->setWordWrap(true);
    // The user may select their words; still plain text, never a link.
    userText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The cap comes from the label's own line spacing: at 16 pixels a line, six lines allow 96
    // pixels. Shorter text may take less.
    userText_->setMaximumHeight(userTextLineLimit * userText_->fontMetrics().lineSpacing());
    userText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(userText_);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    copy_ = smallButton(SharedEditHandBackPresentation::copyButtonTitle, "handBackCopyButton", this);
    thread_ = smallButton(SharedEditHandBackPresentation::addToThreadButtonTitle, "handBackAddToThreadButton", this);
    dismiss_ = smallButton(SharedEditHandBackPresentation::dismissButtonTitle, "handBackDismissButton", this);
    row->addWidget(copy_);
    row->addWidget(thread_);
    row->addStretch(1);
    row->addWidget(dismiss_);
    column->addLayout(row);

    connect(copy_, &QPushButton::clicked, this, [this] { copyUserText(); });
    // The ID is read from `notice_` at the moment of the click, so the button stays right after
    // `setNotice` replaces the notice.
    connect(thread_, &QPushButton::clicked, this, [this] { Q_EMIT addToThreadRequested(notice_.handBackID); });
    connect(dismiss_, &QPushButton::clicked, this, [this] { Q_EMIT dismissRequested(notice_.handBackID); });
    // Comes last because `setNotice` writes to the labels and buttons made above.
    setNotice(notice);
}

// Can be called again at any time with a new notice. The text label and its reveal are rebuilt
// only when the user's text differs, so a change of headline alone leaves an opened reveal as it
// is.
void SharedEditHandBackNoticeView::setNotice(const SharedEditHandBackNotice& notice) {
    // Compared before `notice_` is overwritten; afterwards the two would always be equal.
    const bool textChanged = notice.userText != notice_.userText;
    notice_ = notice;
    headline_->setText(QString::fromStdString(notice.headline));
    if (textChanged) {
        // The label is handed the start of the text, laid out in a frame however long the
        // text is; the whole is one press away, laid out only then.
        userText_->setText(shownLabelText(notice.userText));
        // The old reveal belongs to the old text. Deleting it also takes it out of the column, and
        // on the first call the pointer is null, which `delete` accepts.
        delete wholeText_;
        wholeText_ = WholeTextReveal::whenElided(SharedText(std::string_view(notice.userText)), ShownText::rowLength,
                                                 {QStringLiteral("Show whole text"), QStringLiteral("Hide whole text"),
                                                  QStringLiteral("handBackWholeText"), QStringLiteral("Whole text")},
                                                 this);
        // The place is looked up from the label, so the reveal lands directly beneath it and above
        // the buttons. A null result means there is nothing to insert.
        if (wholeText_ != nullptr) column_->insertWidget(column_->indexOf(userText_) + 1, wholeText_);
    }
    userText_->setVisible(notice.showsUserText());
    copy_->setVisible(notice.showsUserText());
    // Offering a thread is not enough: with no user text to show, the button stays hidden as well.
    thread_->setVisible(notice.showsUserText() && notice.offersThread);
    setAccessibleName(headline_->text());
}

// Copies from `notice_` rather than from the label, which may hold only the start of the text. The
// clipboard takes ownership of the `QMimeData`, so it is not deleted here.
void SharedEditHandBackNoticeView::copyUserText() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(notice_.userText));
    clipboard->setMimeData(data);
}

// Qt paints a parent before its children, so this rounded fill lies behind the labels and buttons.
void SharedEditHandBackNoticeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(path, Theme::color(DovedeColor::critical, 0.08));
}

}  // namespace dovede::app
