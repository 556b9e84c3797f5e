/*
 * Shows a task's files as rows and reports clicks and dropped files as signals; the rows change
 * when a setter is called, not when a button is pressed. The setters for saved and for picked
 * files both turn their input into RowValue and meet in showRows, which matches rows by key and
 * refreshes the ones whose value differs. showNotices then works out the count, the add button and
 * the empty notice from rows_, canAdd_ and uploading_, so each path that changes one of these
 * three has to end with it.
 */
#include "app/screens/tasks/inspector/AttachmentsSection.hpp"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/platform/Symbols.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/layout/KeyedRows.hpp"
#include "app/kit/EditorSubsection.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/projections/attachments/AttachmentRowPresentation.hpp"
#include "core/projections/attachments/InspectorAttachmentsPresentation.hpp"

namespace dovede::app {

namespace {

namespace R = AttachmentRowPresentation;

// The local files among dropped URLs, in their order; links to elsewhere are not files.
QStringList localFiles(const QMimeData* data) {
    // Null data, or data without URLs, gives an empty list, which the drag handlers take as
    // nothing to attach.
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    return paths;
}

// A colour as style sheets write it, with its opacity.
QString css(const QColor& color) {
    // QColor::alpha() runs from 0 to 255 and Qt style sheets read the fourth number on that scale,
    // so half opacity is written as 128, not as the 0.5 of web CSS.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// The buttons carry an icon and no text, so the tip doubles as the name a screen reader speaks.
void setTip(QToolButton* button, std::string_view tip) {
    PlainToolTip::set(button, toQString(tip));
    button->setAccessibleName(toQString(tip));
}

void setSymbol(QToolButton* button, std::string_view symbol, const QColor& color) {
    button->setIcon(QIcon(Symbols::tinted(std::string(symbol), 13, color, button->devicePixelRatioF())));
}

}  // namespace

// One file: its symbol, name and detail; for a picked file the button that drops it, for a
// saved one the buttons that open it, sync it to the team or replace it, and remove it.
class AttachmentsSection::Row : public QWidget {
public:
    // Which buttons exist is settled here, once, by whether the value holds a draft id or an
    // attachment. update() never adds any, so a row made for a draft must not later be given a
    // saved attachment: that branch of update() uses open_, sync_ and replace_, which are null in
    // a draft's row.
    Row(const RowValue& value, AttachmentsSection* section) : QWidget(nullptr), value_(value) {
        setObjectName("attachmentRow");
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        setAttribute(Qt::WA_StyledBackground, true);
        // The selector by object name keeps the background on the row itself and off the labels
        // and buttons inside it.
        setStyleSheet(QStringLiteral("#attachmentRow { background: %1; border-radius: 10px; }")
                          .arg(css(Theme::color(DovedeColor::field, 0.82))));
        row->setContentsMargins(8, 7, 8, 7);
        // The file's symbol on a tinted tile: accent while the file can be had, critical when not.
        icon_ = new QLabel(this);
        icon_->setObjectName("attachmentIcon");
        icon_->setFixedSize(24, 24);
        icon_->setAlignment(Qt::AlignCenter);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        name_ = KitLabels::make(QString(), Theme::font(13.5, QFont::DemiBold), Theme::ink(), this);
        name_->setObjectName("attachmentFilename");
        detail_ = KitLabels::make(QString(), Theme::font(12), Theme::inkMeta(), this);
        detail_->setObjectName("attachmentDetail");
        text->addWidget(name_);
        text->addWidget(detail_);
        // The stretch gives the text column the spare width, which keeps the buttons at the row's
        // right edge.
        row->addLayout(text, 1);
        if (value.draftID) {
            auto* remove = InspectorButtons::symbolButton("trash", 13, Theme::inkMeta(), "draftAttachmentRemove", this);
            setTip(remove, "Remove");
            row->addWidget(remove, 0, Qt::AlignVCenter);
            // Copied for the lambda, since the value parameter is only a reference and may be gone
            // by the time of a click.
            const UUID id = *value.draftID;
            QObject::connect(remove, &QToolButton::clicked, section,
                             [section, id] { Q_EMIT section->draftRemoveRequested(id); });
            remove_ = remove;
        }
        if (value.attachment) {
            open_ = InspectorButtons::symbolButton("eye", 13, Theme::inkMeta(), "attachmentOpen", this);
            sync_ = InspectorButtons::symbolButton("icloud.and.arrow.up", 13, Theme::inkMeta(), "attachmentSync", this);
            replace_ = InspectorButtons::symbolButton("arrow.triangle.2.circlepath", 13, Theme::inkMeta(),
                                                      "attachmentReplace", this);
            remove_ = InspectorButtons::symbolButton("trash", 13, Theme::inkMeta(), "attachmentRemove", this);
            setTip(remove_, "Remove");
            for (auto* button : {open_, sync_, replace_, remove_}) row->addWidget(button, 0, Qt::AlignVCenter);
            // Builds one click handler per signal. It reads value_ when the click comes rather
            // than when the row is made, so after an update() the signal carries the attachment as
            // it is now shown.
            const auto emitFor = [this, section](void (AttachmentsSection::*signal)(const TaskAttachment&)) {
                return [this, section, signal] {
                    if (value_.attachment) Q_EMIT(section->*signal)(*value_.attachment);
                };
            };
            QObject::connect(open_, &QToolButton::clicked, section, emitFor(&AttachmentsSection::openRequested));
            QObject::connect(sync_, &QToolButton::clicked, section, emitFor(&AttachmentsSection::promoteRequested));
            QObject::connect(replace_, &QToolButton::clicked, section, emitFor(&AttachmentsSection::replaceRequested));
            QObject::connect(remove_, &QToolButton::clicked, section, emitFor(&AttachmentsSection::removeRequested));
        }
        // Has to come last: the labels are still blank and the buttons for a saved file have no
        // state yet, and update() writes to all of them.
        update(value);
    }

    const RowValue& value() const { return value_; }

    // Brings an existing row to a new value without rebuilding its widgets. Storing the value
    // first keeps the click handlers and the comparison in showRows in step with what is on
    // screen. The name hides QWidget::update() within Row, so a plain repaint has to be asked for
    // as QWidget::update().
    void update(const RowValue& value) {
        value_ = value;
        name_->setText(value.filename);
        detail_->setText(value.detail);
        setAccessibleName(value.filename);
        const QColor critical = Theme::color(DovedeColor::critical);
        // A draft's row stops here because it has no open, sync or replace button to set; its icon
        // is never critical.
        if (!value.attachment) {
            showIcon(value.symbol, false);
            return;
        }
        const auto& state = value.state;
        showIcon(value.symbol, R::iconIsCritical(state));
        // The colour is set on each update, in both cases, so a detail line that was critical
        // returns to the ordinary ink once the state recovers.
        QPalette colours = detail_->palette();
        colours.setColor(QPalette::WindowText, R::detailIsCritical(state) ? critical : Theme::inkMeta());
        detail_->setPalette(colours);
        setSymbol(open_, R::openButtonSymbol(state), Theme::inkMeta());
        setTip(open_, R::openButtonTooltip(state));
        open_->setEnabled(R::openButtonEnabled(state));
        // Sync and replace share the place between open and remove, and at most one is visible.
        // For Kind::replace, sync_ is hidden and replace_ gets the symbol, tip and enabled state;
        // for Kind::none both are hidden and neither is touched further.
        const auto middle = R::middleButton(state, true, value.offers.canCreateLocalAttachments,
                                            value.offers.isSharedWorkspaceWorking);
        using Kind = R::MiddleButton::Kind;
        sync_->setVisible(middle.kind == Kind::syncToTeam);
        replace_->setVisible(middle.kind == Kind::replace);
        QToolButton* shown = middle.kind == Kind::syncToTeam ? sync_ : replace_;
        if (middle.kind != Kind::none) {
            setSymbol(shown, middle.symbol, Theme::inkMeta());
            setTip(shown, middle.tooltip);
            shown->setEnabled(middle.enabled);
        }
    }

private:
    // Symbol and tile change together, so that a critical symbol never sits on an accent tile or
    // the other way round.
    void showIcon(const std::string& symbol, bool critical) {
        icon_->setPixmap(Symbols::tinted(symbol, 14, Theme::color(critical ? DovedeColor::critical : DovedeColor::accent),
                                         devicePixelRatioF()));
        icon_->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 7px;")
                .arg(css(Theme::color(critical ? DovedeColor::criticalWash : DovedeColor::accentWash))));
    }

    // The value last shown: the click handlers send its attachment, and showRows reads its key and
    // compares it with the new value.
    RowValue value_;
    QLabel* icon_;
    QLabel* name_;
    QLabel* detail_;
    // Set in both kinds of row; the three buttons below stay null in a draft's row.
    QToolButton* remove_ = nullptr;
    QToolButton* open_ = nullptr;
    QToolButton* sync_ = nullptr;
    QToolButton* replace_ = nullptr;
};

AttachmentsSection::AttachmentsSection(QWidget* parent) : QWidget(parent) {
    namespace P = InspectorAttachmentsPresentation;
    setObjectName("attachmentsSection");
    setAccessibleName(toQString(P::sectionTitle));
    setAcceptDrops(true);
    // Makes Qt fill the section with its palette's Window colour, which is what setDropTargeted
    // changes to show the highlight.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Takes the title from the accessible name, so that name has to be set before this line.
    subsection_ = new EditorSubsection(accessibleName(), this);
    layout->addWidget(subsection_);

    // The header: the count and the add button.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* clip = new QLabel;
    clip->setPixmap(Symbols::tinted("paperclip", 13, Theme::accent(), devicePixelRatioF()));
    header->addWidget(clip);
    count_ = KitLabels::make(QString(), Theme::font(12.5, QFont::Medium), Theme::inkMeta(), this);
    count_->setObjectName("attachmentsCount");
    header->addWidget(count_);
    header->addStretch(1);
    add_ = new QPushButton;
    add_->setObjectName("addAttachmentsButton");
    add_->setToolTip(toQString(P::addTooltip));
    add_->setAccessibleName(add_->toolTip());
    InspectorButtons::dressAccentLink(add_, "plus");
    header->addWidget(add_);
    subsection_->contentLayout()->addLayout(header);
    connect(add_, &QPushButton::clicked, this, &AttachmentsSection::addRequested);

    // The upload running into the task: status and percentage, the bar, the file's name.
    upload_ = new QWidget;
    upload_->setObjectName("attachmentUploadProgress");
    auto* uploadColumn = new QVBoxLayout(upload_);
    uploadColumn->setContentsMargins(8, 7, 8, 7);
    uploadColumn->setSpacing(6);
    auto* statusLine = new QHBoxLayout;
    auto* cloud = new QLabel;
    cloud->setPixmap(Symbols::tinted("icloud.and.arrow.up", 12, Theme::accent(), devicePixelRatioF()));
    statusLine->addWidget(cloud);
    uploadStatus_ = KitLabels::make(QString(), Theme::font(12.5, QFont::DemiBold), Theme::ink(), upload_);
    uploadStatus_->setObjectName("attachmentUploadStatus");
    statusLine->addWidget(uploadStatus_, 1);
    uploadPercent_ = KitLabels::make(QString(), Theme::font(11.5, QFont::DemiBold), Theme::inkMeta(), upload_);
    uploadPercent_->setObjectName("attachmentUploadPercent");
    statusLine->addWidget(uploadPercent_);
    uploadColumn->addLayout(statusLine);
    uploadBar_ = new QProgressBar;
    uploadBar_->setObjectName("attachmentUploadBar");
    // The bar takes whole numbers, so a range of 1000 lets it move in tenths of a percent.
    uploadBar_->setRange(0, 1000);
    uploadBar_->setTextVisible(false);
    uploadBar_->setMaximumHeight(6);
    uploadColumn->addWidget(uploadBar_);
    uploadFile_ = KitLabels::make(QString(), Theme::font(11.5), Theme::inkMeta(), upload_);
    uploadFile_->setObjectName("attachmentUploadFilename");
    uploadColumn->addWidget(uploadFile_);
    upload_->setAttribute(Qt::WA_StyledBackground, true);
    upload_->setStyleSheet(QStringLiteral("#attachmentUploadProgress { background: %1; border-radius: 9px; }")
                               .arg(css(Theme::color(DovedeColor::accentWash, 0.72))));
    // Starts hidden to agree with uploading_, which starts false.
    upload_->hide();
    subsection_->contentLayout()->addWidget(upload_);

    inlineImages_ = new AttachmentInlineImagePreviews;
    subsection_->contentLayout()->addWidget(inlineImages_);
    connect(inlineImages_, &AttachmentInlineImagePreviews::previewRequested, this,
            &AttachmentsSection::inlinePreviewRequested);

    auto* rows = new QWidget;
    // A column of its own, so that showRows deals with rows alone and never with the header, the
    // upload or the empty notice.
    rowsColumn_ = new QVBoxLayout(rows);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(6);
    subsection_->contentLayout()->addWidget(rows);
    empty_ = KitLabels::make(QString(), Theme::font(12.5), Theme::foreground(SignalTone::neutral), this);
    empty_->setObjectName("attachmentsEmptyNotice");
    empty_->setContentsMargins(8, 6, 8, 6);
    subsection_->contentLayout()->addWidget(empty_);
    // Fills in the texts for an empty list, so the section reads properly before any setter is
    // called; it needs count_, add_ and empty_ to exist.
    showNotices();
}

// The short form for callers that know only whether a file is present. It keeps the current
// canAdd_, lets local files be replaced and assumes no shared work is running. Capturing
// fileExists by reference is enough because the states are asked for before this call returns.
void AttachmentsSection::setAttachments(const std::vector<TaskAttachment>& attachments, const FileCheck& fileExists) {
    setAttachments(
        attachments,
        [&fileExists](const TaskAttachment& attachment) {
            AttachmentRowState state;
            state.previewKind = attachment.previewKind;
            state.storageKind = attachment.storageKind;
            // The empty check comes first because calling an empty std::function throws; without a
            // check, each file counts as present.
            state.fileExists = !fileExists || fileExists(attachment);
            return state;
        },
        Offers{canAdd_, true, false});
}

void AttachmentsSection::setAttachments(const std::vector<TaskAttachment>& attachments, const RowStates& states,
                                        const Offers& offers) {
    // Stored before showRows, whose closing showNotices reads it for the add button and the empty
    // notice.
    canAdd_ = offers.canAdd;
    std::vector<RowValue> values;
    for (const auto& attachment : attachments) {
        const AttachmentRowState state = states(attachment);
        // The traditional format counts in steps of 1024 but writes kB and MB: 1536 bytes become
        // "1.5 kB" in an English locale.
        const QString size = QLocale().formattedDataSize(attachment.byteSize, 1, QLocale::DataSizeTraditionalFormat);
        const std::string detail = R::rowDetail(state, size.toStdString());
        // The values follow the field order of RowValue. State and offers are part of it, so a
        // change in either, such as shared work starting, makes the value differ and refreshes the
        // row even when the attachment is the same.
        values.push_back(RowValue{QString::fromStdString(attachment.id.rawValue),
                                  QString::fromStdString(attachment.filename), QString::fromStdString(detail),
                                  std::string(attachment.fileIconName()), std::nullopt, attachment, state, offers});
    }
    showRows(values);
}

// Leaves the attachment unset, which is how Row knows to build only the remove button. canAdd_ is
// not touched here; setCanAdd governs it for picked files.
void AttachmentsSection::setDraftAttachments(const std::vector<DraftTaskAttachment>& drafts) {
    std::vector<RowValue> values;
    for (const auto& draft : drafts) {
        const std::string filename = draft.filename();
        values.push_back(RowValue{QString::fromStdString(draft.id.uuidString()), QString::fromStdString(filename),
                                  toQString(InspectorAttachmentsPresentation::draftDetail),
                                  std::string(InspectorAttachmentsPresentation::draftSymbol), draft.id});
    }
    showRows(values);
}

void AttachmentsSection::setInlineImages(AttachmentImageCache* cache,
                                         std::vector<AttachmentInlineImagePreviews::Candidate> candidates) {
    inlineImages_->setCache(cache);
    inlineImages_->setCandidates(std::move(candidates));
}

// Affects the add button, the empty notice and drops. Rows keep the offers they were last given,
// and a later setAttachments with offers replaces this setting.
void AttachmentsSection::setCanAdd(bool canAdd) {
    canAdd_ = canAdd;
    showNotices();
}

// Without progress the labels keep their last texts and are merely hidden, which is why
// uploadStatusText and uploadPercentText test uploading_ before reading them.
void AttachmentsSection::setUploadProgress(const std::optional<AttachmentUploadProgress>& progress) {
    uploading_ = progress.has_value();
    if (progress) {
        uploadStatus_->setText(QString::fromStdString(progress->status));
        uploadPercent_->setText(QString::fromStdString(progress->percentText()));
        // Adding 0.5 rounds to the nearest step, as the cast alone would cut down: a fraction of
        // 0.4567 gives 457.2 and so 457, not 456.
        uploadBar_->setValue(int(progress->clampedFraction() * 1000 + 0.5));
        uploadFile_->setText(QString::fromStdString(progress->filename));
    }
    upload_->setVisible(uploading_);
    showNotices();
}

QStringList AttachmentsSection::rowTitles() const {
    QStringList titles;
    for (const Row* row : rows_) titles << row->value().filename;
    return titles;
}

QString AttachmentsSection::countText() const { return count_->text(); }
// isVisibleTo asks whether the notice would show if the section did, so the answer holds even
// while the whole form is off screen.
QString AttachmentsSection::emptyNoticeText() const { return empty_->isVisibleTo(this) ? empty_->text() : QString(); }
QString AttachmentsSection::uploadStatusText() const { return uploading_ ? uploadStatus_->text() : QString(); }
QString AttachmentsSection::uploadPercentText() const { return uploading_ ? uploadPercent_->text() : QString(); }

void AttachmentsSection::showRows(const std::vector<RowValue>& values) {
    // Old rows and new values are matched by key: an attachment's id or a draft's UUID. The
    // callbacks say how to read a key from either side, how to make a row for a new key and how to
    // refresh a kept one. The returned list becomes rows_, which the count and rowTitles read.
    rows_ = KeyedRows::reconcile<Row>(
        rows_, values, rowsColumn_, [](const Row* row) { return row->value().key; },
        [](const RowValue& value) { return value.key; },
        [this](const RowValue& value) { return new Row(value, this); },
        [](Row* row, const RowValue& value) {
            // An unchanged row is left alone, which spares redrawing its icons.
            if (!(row->value() == value)) row->update(value);
        });
    // Comes after rows_ is replaced, since the count and the empty notice depend on its size.
    showNotices();
}

void AttachmentsSection::showNotices() {
    namespace P = InspectorAttachmentsPresentation;
    count_->setText(QString::fromStdString(P::headerText(rows_.size())));
    add_->setEnabled(canAdd_);
    empty_->setText(toQString(P::emptyNotice(canAdd_)));
    empty_->setVisible(P::showsEmptyNotice(rows_.size(), uploading_));
}

void AttachmentsSection::setDropTargeted(bool targeted) {
    QPalette palette = this->palette();
    // Transparent when not targeted, so that the automatic fill lets the parent show through.
    palette.setColor(QPalette::Window, targeted ? Theme::color(DovedeColor::accentWash) : QColor(Qt::transparent));
    setPalette(palette);
}

void AttachmentsSection::dragEnterEvent(QDragEnterEvent* event) {
    // Only files, and only where files can be attached.
    if (!canAdd_ || localFiles(event->mimeData()).isEmpty()) return;
    // Accepting is what makes this section the drop target; a drag refused above brings no drop
    // here.
    event->acceptProposedAction();
    setDropTargeted(true);
}

void AttachmentsSection::dragLeaveEvent(QDragLeaveEvent*) { setDropTargeted(false); }

void AttachmentsSection::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the highlight is cleared first, before the return
    // below can skip it.
    setDropTargeted(false);
    const QStringList paths = localFiles(event->mimeData());
    // Asked again because canAdd_ may have been switched off while the drag was over the section.
    if (!canAdd_ || paths.isEmpty()) return;
    event->acceptProposedAction();
    Q_EMIT filesDropped(paths);
}

}  // namespace dovede::app
