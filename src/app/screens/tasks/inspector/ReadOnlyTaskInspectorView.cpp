#include "app/screens/tasks/inspector/ReadOnlyTaskInspectorView.hpp"

#include <QLabel>
#include <QPushButton>
#include <QEvent>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cstddef>

#include "app/platform/Symbols.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/attachments/AttachmentRow.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/attachments/InspectorAttachmentsPresentation.hpp"
#include "core/projections/inspector/ReadOnlyTaskInspectorPresentation.hpp"
#include "core/support/text/ShownText.hpp"

namespace dovede::app {

namespace {

QLabel* wrappingLabel(const QFont& font, const QColor& color, const char* objectName, QWidget* parent) {
    auto* label = KitLabels::make(QString(), font, color, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

// A summary is read here, so its label shows more of it than a row does.
constexpr std::size_t summaryCharacters = 2'000;

}  // namespace

ReadOnlyTaskInspectorView::ReadOnlyTaskInspectorView(QWidget* parent) : QWidget(parent) {
    setObjectName("readOnlyTaskInspector");
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);
    inset_ = new ShellInset(this);
    inset_->setObjectName("contextTaskInset");
    new QVBoxLayout(inset_);
    inset_->layout()->setContentsMargins(0, 0, 0, 0);
    outer_->addWidget(inset_);

    body_ = new QWidget(this);
    body_->installEventFilter(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    chip_ = new QToolButton(body_);
    chip_->setObjectName("readOnlyChip");
    chip_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip_->setFont(Theme::font(12, QFont::DemiBold));
    chip_->setIcon(QIcon(Symbols::tinted(ReadOnlyTaskInspectorPresentation::chipSymbol, 12, Theme::accent(),
                                         devicePixelRatioF())));
    chip_->setIconSize(QSize(12, 12));
    chip_->setFocusPolicy(Qt::NoFocus);
    // It asks for its whole text, yet never makes the column wider: narrower, the text is
    // cut to fit (`fitChip`), down to the symbol and a letter or two.
    chip_->setMinimumWidth(48);
    // A label that looks like a capsule; it is never pressed, yet takes the pointer, so
    // that a cut owner's name shows whole in its tooltip.
    chip_->setStyleSheet(QString("QToolButton { color: %1; background: %2; border: none; border-radius: 11px;"
                                 " padding: 5px 9px; }")
                             .arg(Theme::accent().name(QColor::HexArgb), Theme::accentWash().name(QColor::HexArgb)));
    column->addWidget(chip_, 0, Qt::AlignLeft);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    title_ = textField(Theme::font(18, QFont::DemiBold), Theme::ink(), {"readOnlyTitle", "readOnlyWholeTitle", "title"},
                       ShownText::rowLength, texts);
    summary_ = textField(Theme::font(13.5), Theme::inkSoft(), {"readOnlySummary", "readOnlyWholeSummary", "summary"},
                         summaryCharacters, texts);
    blocked_ = textField(Theme::font(12.5), Theme::inkSoft(), {"readOnlyBlocked", "readOnlyWholeBlocked", "reason"},
                         ShownText::rowLength, texts);
    column->addLayout(texts);

    // The files, read-only: each opens in another application.
    files_ = new QWidget(body_);
    files_->setObjectName("readOnlyFiles");
    auto* filesColumn = new QVBoxLayout(files_);
    filesColumn->setContentsMargins(0, 0, 0, 0);
    filesColumn->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    auto* clip = new QLabel(files_);
    clip->setPixmap(Symbols::tinted("paperclip", 12, Theme::accent(), devicePixelRatioF()));
    heading->addWidget(clip);
    filesHeading_ = KitLabels::make(toQString(InspectorAttachmentsPresentation::sectionTitle),
                                    Theme::font(12.5, QFont::DemiBold), Theme::inkMeta(), files_);
    filesHeading_->setObjectName("readOnlyFilesHeading");
    heading->addWidget(filesHeading_, 1);
    filesColumn->addLayout(heading);
    files_->hide();
    column->addWidget(files_);

    note_ = wrappingLabel(Theme::font(12.5), Theme::inkMeta(), "readOnlyNote", body_);
    column->addWidget(note_);

    remove_ = new QPushButton(QString::fromUtf8(ReadOnlyTaskInspectorPresentation::removeFromBoardTitle), body_);
    remove_->setObjectName("removeFromBoardButton");
    remove_->setFont(Theme::font(13));
    InspectorButtons::dressPlain(remove_);
    column->addWidget(remove_, 0, Qt::AlignLeft);
    connect(remove_, &QPushButton::clicked, this, &ReadOnlyTaskInspectorView::removeFromBoardRequested);
}

ReadOnlyTaskInspectorView::TextField ReadOnlyTaskInspectorView::textField(const QFont& font, const QColor& color,
                                                                          const FieldNames& names,
                                                                          std::size_t shownCharacters,
                                                                          QVBoxLayout* texts) {
    TextField field;
    field.label = wrappingLabel(font, color, names.label, body_);
    field.column = new QVBoxLayout;
    field.column->setSpacing(6);
    field.column->addWidget(field.label);
    texts->addLayout(field.column);
    const QString noun = QString::fromLatin1(names.noun);
    field.names = {QStringLiteral("Show whole ") + noun, QStringLiteral("Hide whole ") + noun,
                   QString::fromLatin1(names.whole), QStringLiteral("Whole ") + noun};
    field.shownCharacters = shownCharacters;
    return field;
}

void ReadOnlyTaskInspectorView::showText(TextField& field, const QString& shown, const SharedText& whole) {
    // Selectable text is drawn by QLabel, which wraps only between words.
    field.label->setText(breakableLongWords(shown));
    if (field.reveal != nullptr && field.whole == whole) return;
    delete field.reveal;
    field.reveal = WholeTextReveal::whenElided(whole, field.shownCharacters, field.names, field.label->parentWidget());
    field.whole = field.reveal != nullptr ? whole : SharedText();
    if (field.reveal != nullptr) field.column->addWidget(field.reveal);
}

void ReadOnlyTaskInspectorView::setContent(const ReadOnlyTaskInspectorContent& content) {
    if (content_ == content) return;
    const bool faceChanged = !content_ || content_->isContextOnly != content.isContextOnly;
    content_ = content;
    if (faceChanged) {
        // The context-only face sits on the inset; the other stands on its own.
        outer_->removeWidget(body_);
        inset_->layout()->removeWidget(body_);
        if (content.isContextOnly) {
            inset_->layout()->addWidget(body_);
        } else {
            outer_->addWidget(body_);
        }
        inset_->setVisible(content.isContextOnly);
        body_->setVisible(true);
    }
    chipText_ = QString::fromStdString(content.chip);
    chip_->setAccessibleName(chipText_);
    fitChip();
    // Each label is handed the start of its text, laid out in a frame whatever its length.
    showText(title_, shownLabelText(content.title.view()), content.title);
    showText(summary_, shownLabelText(content.summary.view(), summaryCharacters), content.summary);
    summary_.label->setVisible(!content.summary.empty());
    const SharedText reason = content.blockedReason.value_or(SharedText());
    showText(blocked_, toQString(ReadOnlyTaskInspectorPresentation::blockedLine(reason.view())), reason);
    blocked_.label->setVisible(content.blockedReason.has_value());
    // Only the read-only face lets its texts be selected and copied.
    const auto selectable = content.isContextOnly ? Qt::NoTextInteraction : Qt::TextSelectableByMouse;
    title_.label->setTextInteractionFlags(selectable);
    summary_.label->setTextInteractionFlags(selectable);
    note_->setText(QString::fromStdString(content.note));
    remove_->setVisible(content.isContextOnly);
}

void ReadOnlyTaskInspectorView::setFiles(const std::vector<TaskAttachment>& files, const FileStores& stores) {
    files_->setVisible(!files.empty());
    if (files == shownFiles_) return;
    shownFiles_ = files;
    for (auto* row : files_->findChildren<AttachmentRow*>(QString(), Qt::FindDirectChildrenOnly)) delete row;
    auto* column = static_cast<QVBoxLayout*>(files_->layout());
    for (const auto& file : files) {
        column->addWidget(new AttachmentRow(stores.attachments, stores.lastError, stores.tasks, file, files_));
    }
}

// The body moves between the inset and the view with the face: its own width is the room.
bool ReadOnlyTaskInspectorView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && event->type() == QEvent::Resize) fitChip();
    return QWidget::eventFilter(watched, event);
}

// A teammate's name told apart by her address is long: the chip is cut with an ellipsis
// within the inspector's width, never past it, and its tooltip holds the whole.
void ReadOnlyTaskInspectorView::fitChip() {
    const QFontMetrics metrics(chip_->font());
    // What the capsule takes beside its text (padding, symbol, the gap beside it), as its
    // hint for the whole text says.
    if (chip_->text() != chipText_) chip_->setText(chipText_);
    const int frame = chip_->sizeHint().width() - metrics.horizontalAdvance(chipText_);
    const int room = body_->width() - frame;
    const bool cut = room > 0 && metrics.horizontalAdvance(chipText_) > room;
    const QString shown = cut ? metrics.elidedText(chipText_, Qt::ElideRight, room) : chipText_;
    if (chip_->text() != shown) chip_->setText(shown);
    PlainToolTip::set(chip_, cut ? chipText_ : QString());
}

}  // namespace dovede::app
