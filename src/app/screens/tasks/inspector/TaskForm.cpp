#include "app/screens/tasks/inspector/TaskForm.hpp"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"
#include "app/screens/tasks/inspector/AttachmentsSection.hpp"
#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/screens/tasks/inspector/ProgressMark.hpp"
#include "app/screens/tasks/inspector/WorkLaneMenu.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/KitLabels.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/Theme.hpp"
#include "core/models/DovedeColor.hpp"

namespace dovede::app {

namespace {

// A label of at most `lines` lines that wraps: taller when it must, never wider.
QLabel* wrappedNote(const QColor& color, int lines, QWidget* parent) {
    auto* label = KitLabels::make(QString(), Theme::font(12.5), color, parent);
    label->setWordWrap(true);
    label->setMaximumHeight(lines * label->fontMetrics().lineSpacing());
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

TaskForm::TaskForm(double summaryHeight, QWidget* parent, NetworkReachability* reachability) : QWidget(parent) {
    setObjectName("taskForm");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    title_ = new DovedeField(42);
    title_->setObjectName("taskTitleField");
    title_->setAccessibleName("Title");
    title_->setPlaceholderText("Short task name");
    column->addWidget(new LabeledDovedeField("Title", title_));
    summary_ = new ScrollableDovedeTextEditor("What is happening?", summaryHeight);
    summary_->setObjectName("taskSummaryEditor");
    summary_->setAccessibleName("Summary");
    column->addWidget(new LabeledDovedeField("Summary", summary_));

    attachments_ = new AttachmentsSection;
    column->addWidget(attachments_);

    laneMenu_ = new WorkLaneMenu(WorkLane::backlog, {});
    laneRow_ = new LabeledDovedeField("Column", laneMenu_);
    column->addWidget(laneRow_);

    assumptions_ = new AssumptionsEditorSection(nullptr, reachability);
    column->addWidget(assumptions_);
    blocker_ = new BlockerEditorSection(nullptr, reachability);
    column->addWidget(blocker_);

    auto* footer = new QWidget;
    footer->setObjectName("taskFormFooter");
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->setSpacing(8);
    footerNote_ = wrappedNote(Theme::inkMeta(), 2, footer);
    footerNote_->setObjectName("taskFormFooterNote");
    footerRow->addWidget(footerNote_, 1);
    progress_ = new ProgressMark(footer);
    footerRow->addWidget(progress_, 0, Qt::AlignVCenter);
    cancel_ = new QPushButton("Cancel", footer);
    cancel_->setObjectName("cancelCreateButton");
    InspectorButtons::dressPlain(cancel_);
    footerRow->addWidget(cancel_, 0, Qt::AlignVCenter);
    create_ = new QPushButton("Create task", footer);
    create_->setObjectName("createTaskButton");
    create_->setFont(Theme::font(13, QFont::DemiBold));
    InspectorButtons::dressProminent(create_);
    footerRow->addWidget(create_, 0, Qt::AlignVCenter);
    column->addWidget(footer);

    createError_ = wrappedNote(Theme::color(DovedeColor::critical), 3, this);
    createError_->setObjectName("createTaskError");
    column->addWidget(createError_);

    for (QPushButton* button : {cancel_, create_}) button->setAccessibleName(button->text());
    connect(title_, &QLineEdit::textEdited, this, &TaskForm::titleEdited);
    connect(title_, &QLineEdit::returnPressed, this, &TaskForm::titleSubmitted);
    connect(summary_, &ScrollableDovedeTextEditor::textEdited, this, &TaskForm::summaryEdited);
    connect(cancel_, &QPushButton::clicked, this, &TaskForm::cancelRequested);
    connect(create_, &QPushButton::clicked, this, &TaskForm::createRequested);
    render();
}

void TaskForm::setCreating(bool creating) {
    creating_ = creating;
    render();
}

void TaskForm::setTitle(const QString& title) {
    if (title_->text() != title) title_->setText(title);
}

void TaskForm::setSummary(const QString& summary) {
    if (summary_->text() != summary) summary_->setText(summary);
}

void TaskForm::setCreateLane(WorkLane lane, std::vector<WorkLane> lanes) {
    laneMenu_->setLanes(std::move(lanes));
    laneMenu_->setSelection(lane);
}

void TaskForm::setShowsAttachments(bool shows) {
    showsAttachments_ = shows;
    render();
}

void TaskForm::setFooterNote(const QString& note) { footerNote_->setText(note); }

void TaskForm::setSubmitting(bool submitting) {
    submitting_ = submitting;
    render();
}

void TaskForm::setCreateEnabled(bool enabled) {
    createEnabled_ = enabled;
    render();
}

void TaskForm::setCreateError(const std::optional<QString>& error) {
    const bool appears = error && error != createErrorText_;
    createErrorText_ = error;
    render();
    // The sentence sits under the footer, which a long composer keeps below the fold (the
    // title's Return creates without the footer in sight): once laid out, the column
    // scrolls it into view.
    if (appears && creating_) QMetaObject::invokeMethod(this, &TaskForm::revealCreateError, Qt::QueuedConnection);
}

void TaskForm::revealCreateError() {
    if (!createError_->isVisible()) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(createError_, 0, 12);
            return;
        }
    }
}

void TaskForm::render() {
    attachments_->setVisible(showsAttachments_);
    laneRow_->setVisible(creating_);
    cancel_->setVisible(creating_);
    create_->setVisible(creating_);
    // One press creates at most one task: the button waits for the running creation.
    create_->setEnabled(createEnabled_ && !submitting_);
    progress_->setVisible(submitting_);
    createError_->setText(createErrorText_.value_or(QString()));
    createError_->setVisible(creating_ && createErrorText_.has_value());
}

}  // namespace dovede::app
