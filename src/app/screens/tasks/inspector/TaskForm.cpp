#include "app/screens/tasks/inspector/TaskForm.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"
#include "app/screens/tasks/inspector/AttachmentsSection.hpp"
#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"
#include "app/kit/CoachTargetRegistry.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/screens/tasks/inspector/ProgressMark.hpp"
#include "app/screens/tasks/inspector/WorkLaneMenu.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/AdditionBoundValidator.hpp"
#include "app/kit/text/AdditionCutNotice.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/inspector/TaskTextBounds.hpp"

namespace dovede::app {

namespace {

// A label of at most `lines` lines that wraps: taller when it must, never wider.
QLabel* wrappedNote(const QColor& color, int lines, QWidget* parent) {
    auto* label = new WrappingLabel(parent);
    label->setFont(Theme::font(12.5));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    label->setWordWrap(true);
    label->setMaximumLines(lines);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// The field shows a long title from its start; reached from the keyboard, typing goes on
// at its end as before. A click puts the caret where it falls.
class TitleCaretOnFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
            if (auto* field = qobject_cast<QLineEdit*>(watched); field != nullptr && !field->hasSelectedText()) {
                field->end(false);
            }
        }
        return false;
    }
};

// A hidden line under the field's box, shown when an addition to the field was cut.
QLabel* noticeUnder(LabeledDovedeField* field, const char* objectName) {
    QLabel* notice = AdditionCutNotice::makeLine(field, objectName);
    field->layout()->addWidget(notice);
    return notice;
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
    auto* titleRow = new LabeledDovedeField("Title", title_);
    column->addWidget(titleRow);
    titleNotice_ = noticeUnder(titleRow, "taskTitleNotice");
    titleBound_ = new AdditionBoundValidator(&TaskTextBounds::titleAddition, title_);
    title_->setValidator(titleBound_);
    summary_ = new ScrollableDovedeTextEditor("What is happening?", summaryHeight);
    summary_->setObjectName("taskSummaryEditor");
    summary_->setAccessibleName("Summary");
    summary_->editor()->setAdditionRule(&TaskTextBounds::summaryAddition);
    auto* summaryRow = new LabeledDovedeField("Summary", summary_);
    column->addWidget(summaryRow);
    summaryNotice_ = noticeUnder(summaryRow, "taskSummaryNotice");

    attachments_ = new AttachmentsSection;
    column->addWidget(attachments_);

    laneMenu_ = new WorkLaneMenu(WorkLane::backlog, {});
    laneRow_ = new LabeledDovedeField("Column", laneMenu_);
    column->addWidget(laneRow_);

    // The assumptions and the blocker share a box: the tour points at the two together.
    auto* relationships = new QWidget;
    relationships->setObjectName("taskFormRelationships");
    auto* relationshipsColumn = new QVBoxLayout(relationships);
    relationshipsColumn->setContentsMargins(0, 0, 0, 0);
    relationshipsColumn->setSpacing(12);
    assumptions_ = new AssumptionsEditorSection(nullptr, reachability);
    relationshipsColumn->addWidget(assumptions_);
    blocker_ = new BlockerEditorSection(nullptr, reachability);
    relationshipsColumn->addWidget(blocker_);
    column->addWidget(relationships);

    // The note takes the footer's whole width, and the composer's buttons a line of their
    // own under it: beside them, in a column this narrow, its sentence did not fit its
    // two lines.
    auto* footer = new QWidget;
    footer->setObjectName("taskFormFooter");
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(10);
    auto* footerRow = new QHBoxLayout();
    footerRow->setSpacing(8);
    footerColumn->addLayout(footerRow);
    footerNote_ = wrappedNote(Theme::inkMeta(), 2, footer);
    footerNote_->setObjectName("taskFormFooterNote");
    footerRow->addWidget(footerNote_, 1);
    progress_ = new ProgressMark(footer);
    footerRow->addWidget(progress_, 0, Qt::AlignVCenter);
    buttonsRow_ = new QWidget(footer);
    buttonsRow_->setObjectName("taskFormFooterButtons");
    auto* buttons = new QHBoxLayout(buttonsRow_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    footerColumn->addWidget(buttonsRow_);
    cancel_ = new QPushButton("Cancel", buttonsRow_);
    cancel_->setObjectName("cancelCreateButton");
    InspectorButtons::dressPlain(cancel_);
    buttons->addWidget(cancel_, 0, Qt::AlignVCenter);
    create_ = new QPushButton("Create task", buttonsRow_);
    create_->setObjectName("createTaskButton");
    create_->setFont(Theme::font(13, QFont::DemiBold));
    InspectorButtons::dressProminent(create_);
    buttons->addWidget(create_, 0, Qt::AlignVCenter);
    column->addWidget(footer);

    createError_ = wrappedNote(Theme::color(DovedeColor::critical), 3, this);
    createError_->setObjectName("createTaskError");
    column->addWidget(createError_);

    CoachTargetRegistry::mark(title_, IntroductionCoachTarget::taskCreatorTitleField());
    CoachTargetRegistry::mark(relationships, IntroductionCoachTarget::taskCreatorRelationships());
    CoachTargetRegistry::mark(create_, IntroductionCoachTarget::taskCreatorSubmitControl());

    for (QPushButton* button : {cancel_, create_}) button->setAccessibleName(button->text());
    title_->installEventFilter(new TitleCaretOnFocus(title_));
    titleCut_ = new AdditionCutNotice(titleNotice_);
    connect(titleBound_, &AdditionBoundValidator::additionCut, titleCut_, &AdditionCutNotice::cutBeforeEdit);
    connect(title_, &QLineEdit::textEdited, titleCut_, &AdditionCutNotice::edited);
    summaryCut_ = new AdditionCutNotice(summaryNotice_);
    connect(summary_->editor(), &PiecedPlainTextEdit::additionCut, summaryCut_, &AdditionCutNotice::cutAfterEdit);
    connect(summary_, &ScrollableDovedeTextEditor::textEdited, summaryCut_, &AdditionCutNotice::edited);
    connect(title_, &QLineEdit::textEdited, this, &TaskForm::titleEdited);
    connect(title_, &QLineEdit::returnPressed, this, &TaskForm::titleSubmitted);
    // A title longer than the field was scrolled to its end while typing; once entered,
    // the field shows its start again.
    connect(title_, &QLineEdit::returnPressed, title_, [field = title_] { field->home(false); });
    connect(title_, &QLineEdit::editingFinished, title_, [field = title_] {
        if (!field->hasFocus()) field->home(false);
    });
    connect(summary_, &ScrollableDovedeTextEditor::textEdited, this, &TaskForm::summaryEdited);
    connect(cancel_, &QPushButton::clicked, this, &TaskForm::cancelRequested);
    connect(create_, &QPushButton::clicked, this, &TaskForm::createRequested);
    render();
}

void TaskForm::setCreating(bool creating) {
    // A created task, or the composer opened again, starts without the last edit's line.
    if (creating != creating_) {
        titleCut_->hide();
        summaryCut_->hide();
    }
    creating_ = creating;
    render();
}

void TaskForm::setTitle(const QString& title) {
    if (title_->text() == title) return;
    titleCut_->hide();
    // A stored title is shown whole, past the limit too.
    titleBound_->setTextUnchecked(title);
    // A long title is read from its start; the end is where typing would go, not reading.
    if (!title_->hasFocus()) title_->setCursorPosition(0);
}

void TaskForm::setSummary(const QString& summary) {
    if (summary_->text() == summary) return;
    summaryCut_->hide();
    summary_->setText(summary);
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

void TaskForm::revealCreateControl() {
    if (!creating_) return;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(create_, 0, 24);
            return;
        }
    }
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
    buttonsRow_->setVisible(creating_);
    // One press creates at most one task: the button waits for the running creation.
    create_->setEnabled(createEnabled_ && !submitting_);
    progress_->setVisible(submitting_);
    createError_->setText(createErrorText_.value_or(QString()));
    createError_->setVisible(creating_ && createErrorText_.has_value());
}

namespace {

bool takesTab(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           widget->focusProxy() == nullptr;
}

// The window's controls in reading order: its widget tree depth first, the children of each
// widget by where they stand (top to bottom, then left to right). Qt's own focus chain
// follows the order widgets were made in instead, whoever made them.
void readingOrder(QWidget* parent, std::vector<QWidget*>& into) {
    std::vector<QWidget*> children;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isWindow() && widget->isVisible()) children.push_back(widget);
    }
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    for (QWidget* child : children) {
        if (takesTab(child)) into.push_back(child);
        readingOrder(child, into);
    }
}

}  // namespace

// Rows that the sections make for each task shown (the assumption rows, the blocker's chip)
// join Qt's focus chain at its end, wherever they stand: Tab from the blocker's Who field
// would jump back up into the assumptions. So the form walks its own fields by where they
// stand, top to bottom and left to right. Past its ends the keyboard goes on in the
// window's reading order, not down Qt's chain: there a board card made after the inspector
// (a task just moved to Done) would come next.
bool TaskForm::focusNextPrevChild(bool next) {
    QWidget* current = QApplication::focusWidget();
    if (!current || !isAncestorOf(current)) return QWidget::focusNextPrevChild(next);
    std::vector<QWidget*> fields;
    for (QWidget* widget : findChildren<QWidget*>()) {
        if ((widget->isVisibleTo(this) && takesTab(widget)) || widget == current) fields.push_back(widget);
    }
    // A row is read by its middle line: "Cancel" and the taller "Create task" beside it,
    // both centred in the footer, are one row, read left to right.
    const auto place = [this](QWidget* widget) {
        const QPoint at = widget->mapTo(this, QPoint(0, 0));
        return QPoint(at.x(), (2 * at.y() + widget->height()) / 8);
    };
    std::stable_sort(fields.begin(), fields.end(), [&](QWidget* a, QWidget* b) {
        const QPoint pa = place(a), pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    const auto at = std::find(fields.begin(), fields.end(), current);
    if (at != fields.end()) {
        if (next && at + 1 != fields.end()) {
            (*(at + 1))->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (!next && at != fields.begin()) {
            (*(at - 1))->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    // Past the form's first or last field: the nearest control outside the form in the
    // window's reading order, round from one end of the window to the other.
    // A sheet's form goes round the sheet alone.
    QWidget* room = window();
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (qobject_cast<QDialog*>(up) != nullptr) {
            room = up;
            break;
        }
    }
    std::vector<QWidget*> order;
    readingOrder(room, order);
    const auto inForm = [this](const QWidget* widget) { return widget == this || isAncestorOf(widget); };
    const auto first = std::find_if(order.begin(), order.end(), inForm);
    if (first != order.end()) {
        const auto last = std::find_if(order.rbegin(), order.rend(), inForm).base();
        std::vector<QWidget*> around;
        if (next) {
            around.insert(around.end(), last, order.end());
            around.insert(around.end(), order.begin(), first);
        } else {
            around.insert(around.end(), std::make_reverse_iterator(first), order.rend());
            around.insert(around.end(), order.rbegin(), std::make_reverse_iterator(last));
        }
        for (QWidget* candidate : around) {
            if (inForm(candidate)) continue;
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

}  // namespace dovede::app
