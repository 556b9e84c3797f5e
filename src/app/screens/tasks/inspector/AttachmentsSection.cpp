#include "app/screens/tasks/inspector/AttachmentsSection.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/platform/Symbols.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/screens/tasks/inspector/KeyedRows.hpp"
#include "app/kit/EditorSubsection.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/attachments/AttachmentRowPresentation.hpp"
#include "core/projections/attachments/InspectorAttachmentsPresentation.hpp"

namespace dovede::app {

namespace {

// The local files among dropped URLs, in their order; links to elsewhere are not files.
QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    return paths;
}

}  // namespace

// One file: its symbol, name and kind; for a picked file the button that drops it, for a
// saved one the buttons that open and replace it.
class AttachmentsSection::Row : public QWidget {
public:
    Row(const RowValue& value, AttachmentsSection* section) : QWidget(nullptr), value_(value) {
        setObjectName("attachmentRow");
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        icon_ = new QLabel(this);
        icon_->setFixedSize(16, 16);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        name_ = KitLabels::make(QString(), Theme::font(13.5, QFont::DemiBold), Theme::ink(), this);
        name_->setObjectName("attachmentFilename");
        row->addWidget(name_, 1, Qt::AlignVCenter);
        detail_ = KitLabels::make(QString(), Theme::font(12), Theme::inkMeta(), this);
        detail_->setObjectName("attachmentDetail");
        row->addWidget(detail_, 0, Qt::AlignVCenter);
        if (value.draftID) {
            auto* remove =
                InspectorButtons::symbolButton("minus.circle", 14, Theme::inkFaint(), "draftAttachmentRemove", this);
            row->addWidget(remove, 0, Qt::AlignVCenter);
            const UUID id = *value.draftID;
            QObject::connect(remove, &QToolButton::clicked, section,
                             [section, id] { Q_EMIT section->draftRemoveRequested(id); });
            remove_ = remove;
        }
        if (value.attachment) {
            open_ = InspectorButtons::symbolButton("eye", 13, Theme::inkMeta(), "attachmentOpen", this);
            replace_ = InspectorButtons::symbolButton("arrow.triangle.2.circlepath", 13, Theme::inkMeta(),
                                                      "attachmentReplace", this);
            row->addWidget(open_, 0, Qt::AlignVCenter);
            row->addWidget(replace_, 0, Qt::AlignVCenter);
            QObject::connect(open_, &QToolButton::clicked, section, [this, section] {
                if (value_.attachment) Q_EMIT section->openRequested(*value_.attachment);
            });
            QObject::connect(replace_, &QToolButton::clicked, section, [this, section] {
                if (value_.attachment) Q_EMIT section->replaceRequested(*value_.attachment);
            });
        }
        update(value);
    }

    const RowValue& value() const { return value_; }

    void update(const RowValue& value) {
        value_ = value;
        const QColor tint = value.fileExists ? Theme::accent() : Theme::color(DovedeColor::critical);
        icon_->setPixmap(Symbols::tinted(value.symbol, 16, tint, devicePixelRatioF()));
        name_->setText(value.filename);
        detail_->setText(value.detail);
        setAccessibleName(value.filename);
        if (remove_) {
            remove_->setToolTip("Remove " + value.filename);
            remove_->setAccessibleName(remove_->toolTip());
        }
        if (value.attachment) {
            namespace R = AttachmentRowPresentation;
            const auto& attachment = *value.attachment;
            const auto symbol = R::openSymbol(attachment.previewKind);
            open_->setIcon(QIcon(Symbols::tinted(std::string(symbol), 13, Theme::inkMeta(), devicePixelRatioF())));
            setTip(open_, R::openTooltip(attachment.previewKind));
            open_->setEnabled(R::canOpen(attachment.storageKind, value.fileExists));
            setTip(replace_, R::replaceTooltip(value.fileExists));
            replace_->setEnabled(R::canReplace(attachment.storageKind));
        }
    }

private:
    static void setTip(QToolButton* button, std::string_view tip) {
        button->setToolTip(QString::fromUtf8(tip.data(), qsizetype(tip.size())));
        button->setAccessibleName(button->toolTip());
    }

    RowValue value_;
    QLabel* icon_;
    QLabel* name_;
    QLabel* detail_;
    QToolButton* remove_ = nullptr;
    QToolButton* open_ = nullptr;
    QToolButton* replace_ = nullptr;
};

AttachmentsSection::AttachmentsSection(QWidget* parent) : QWidget(parent) {
    const auto title = InspectorAttachmentsPresentation::sectionTitle;
    setObjectName("attachmentsSection");
    setAccessibleName(QString::fromUtf8(title.data(), qsizetype(title.size())));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    subsection_ = new EditorSubsection(accessibleName(), this);
    layout->addWidget(subsection_);
    auto* rows = new QWidget;
    rowsColumn_ = new QVBoxLayout(rows);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(8);
    subsection_->contentLayout()->addWidget(rows);
    add_ = new QPushButton("Add files");
    add_->setObjectName("addAttachmentsButton");
    add_->setAccessibleName(add_->text());
    InspectorButtons::dressAccentLink(add_, "paperclip");
    subsection_->contentLayout()->addWidget(add_, 0, Qt::AlignLeft);
    connect(add_, &QPushButton::clicked, this, &AttachmentsSection::addRequested);
}

void AttachmentsSection::setAttachments(const std::vector<TaskAttachment>& attachments, const FileCheck& fileExists) {
    std::vector<RowValue> values;
    for (const auto& attachment : attachments) {
        const bool exists = !fileExists || fileExists(attachment);
        const QString size = QLocale().formattedDataSize(attachment.byteSize, 1, QLocale::DataSizeTraditionalFormat);
        const std::string detail = AttachmentRowPresentation::detail(size.toStdString(), attachment.previewKind,
                                                                     attachment.storageKind, exists);
        values.push_back(RowValue{QString::fromStdString(attachment.id.rawValue),
                                  QString::fromStdString(attachment.filename), QString::fromStdString(detail),
                                  std::string(attachment.fileIconName()), std::nullopt, attachment, exists});
    }
    showRows(values);
}

void AttachmentsSection::setDraftAttachments(const std::vector<DraftTaskAttachment>& drafts) {
    std::vector<RowValue> values;
    for (const auto& draft : drafts) {
        const std::string filename = draft.filename();
        values.push_back(RowValue{QString::fromStdString(draft.id.uuidString()), QString::fromStdString(filename),
                                  QString(), std::string(TaskAttachment::fileIconName(
                                                 filename, AttachmentPreviewKind::unsupported)),
                                  draft.id});
    }
    showRows(values);
}

QStringList AttachmentsSection::rowTitles() const {
    QStringList titles;
    for (const Row* row : rows_) titles << row->value().filename;
    return titles;
}

void AttachmentsSection::showRows(const std::vector<RowValue>& values) {
    rows_ = KeyedRows::reconcile<Row>(
        rows_, values, rowsColumn_, [](const Row* row) { return row->value().key; },
        [](const RowValue& value) { return value.key; },
        [this](const RowValue& value) { return new Row(value, this); },
        [](Row* row, const RowValue& value) {
            if (!(row->value() == value)) row->update(value);
        });
}

void AttachmentsSection::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void AttachmentsSection::dropEvent(QDropEvent* event) {
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    Q_EMIT filesDropped(paths);
}

}  // namespace dovede::app
