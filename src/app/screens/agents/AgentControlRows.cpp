/*
 * Shows the owner's stop and reopen controls for an agent task and turns a click into a confirmed
 * request. The rows keep no progress of their own: each works out its control key once, reads the
 * state held under that key in the shared AgentControlStates and redraws when `changed` names the
 * key. A click opens an alert, whose confirm button calls `stop` or `reopen` on the states; the
 * result comes back by the same signal. Two rows with the same key therefore show the same
 * progress and outcome.
 */
#include "app/screens/agents/AgentControlRows.hpp"

#include <QAccessible>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/sheets/KitAlert.hpp"
#include "app/screens/agents/AgentBoardParts.hpp"
#include "app/screens/agents/AgentControlStates.hpp"
#include "core/models/agents/AgentTaskDetailDisplay.hpp"
#include "core/projections/agents/AgentBoardLook.hpp"

namespace dovede::app {

using namespace AgentBoardParts;

namespace {

QProgressBar* makeBusyIndicator(std::string_view name, QWidget* parent) {
    auto* busy = new QProgressBar(parent);
    busy->setObjectName("controlBusy");
    // An empty range from 0 to 0 makes Qt draw a moving bar instead of a percentage, as the state
    // tells only whether the operation runs.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(28, 8);
    busy->setAccessibleName(qt(name));
    busy->hide();
    return busy;
}

QLabel* makeOutcomeLabel(QWidget* parent) {
    auto* outcome = label("", 12, QFont::Normal, Theme::inkSoft(), parent, true);
    outcome->setObjectName("controlOutcome");
    outcome->hide();
    return outcome;
}

// Shows the sentence in its colour; a new sentence is told to the reader by a change of
// the label's name (spoken announcements need a newer Qt).
void showOutcome(QLabel* outcome, const AgentControlStates::State& state) {
    // Hiding leaves the old text in the label, so the comparison below is with the last sentence
    // shown, even if it was hidden in between.
    outcome->setVisible(state.message.has_value());
    if (!state.message) return;
    const QString sentence = shown(*state.message);
    setColor(outcome, Theme::color(AgentBoardLook::outcomeColor(state.problem)));
    outcome->setProperty("problem", state.problem);
    // A refresh can come with the sentence unchanged; the name change is sent only for a different
    // one, so the reader is not told twice.
    if (outcome->text() != sentence) {
        outcome->setText(sentence);
        outcome->setAccessibleName(sentence);
        QAccessibleEvent event(outcome, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace

namespace AgentControlRows {

// Task "T1" with attempt "A2" gives "T1/A2". A later attempt gets its own key, so a finished stop
// of the earlier one does not hide its button.
std::string stopControl(const WorkItemID& task, const AgentStopDisplay& offer) {
    return task.rawValue + "/" + offer.attemptID;
}

// The completion time is part of the key so that a task done again after a reopen starts with a
// fresh state, not the finished one that hides the button.
std::string reopenControl(const WorkItemID& task, const AgentReopenDisplay& offer) {
    const double seconds = offer.completedAt.secondsSince(Instant::fromReferenceSeconds(0));
    // Whole seconds are written without decimals: 1200.0 gives "1200", while 1200.5 differs from
    // its floor and gives "1200.500000".
    const auto whole = static_cast<long long>(std::floor(seconds));
    return task.rawValue + "/" +
           (seconds == static_cast<double>(whole) ? std::to_string(whole) : std::to_string(seconds));
}

QWidget* stateNote(const AgentOwnerState& state, const std::string& note, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName("agentStateNote");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QColor tone = Theme::color(AgentBoardLook::color(state.tone()));
    layout->addWidget(symbol(AgentBoardLook::symbolName(state), 14, tone, row), 0, Qt::AlignTop);
    auto* text = label(note, 13, QFont::Normal, Theme::inkSoft(), row, true);
    text->setObjectName("stateNoteText");
    layout->addWidget(text, 1);
    row->setAccessibleName(shown(note));
    return row;
}

}  // namespace AgentControlRows

// The key is built from `task_` and `offer_`, since the parameters have been moved from by then.
// This needs `control_` to stay declared after both members.
AgentStopRow::AgentStopRow(AgentStopDisplay offer, WorkItemID task, AgentControlStates& states, QWidget* parent)
    : QWidget(parent),
      offer_(std::move(offer)),
      task_(std::move(task)),
      states_(states),
      control_(AgentControlRows::stopControl(task_, offer_)) {
    setObjectName("agentStopRow");
    auto* panel = new RoundedPanel({Theme::inset(), Qt::transparent, 20}, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    auto* line = new QHBoxLayout();
    line->setSpacing(10);
    auto* sentence = label(offer_.row, 13, QFont::Normal, Theme::ink(), panel, true);
    sentence->setObjectName("stopSentence");
    line->addWidget(sentence, 1);
    auto* button = new QPushButton(qt(offer_.button), panel);
    button->setObjectName("stopButton");
    InspectorButtons::dressPlain(button);
    button_ = button;
    busy_ = makeBusyIndicator(AgentBoardLook::stoppingLabel, panel);
    line->addWidget(button_);
    line->addWidget(busy_);
    column->addLayout(line);
    outcome_ = makeOutcomeLabel(panel);
    column->addWidget(outcome_);
    connect(button_, &QAbstractButton::clicked, this, &AgentStopRow::askToStop);
    // The signal is shared by the rows of all controls, so each row picks out its own key. With
    // the row as context, the connection ends when the row is deleted.
    connect(&states_, &AgentControlStates::changed, this, [this](const std::string& control) {
        if (control == control_) refresh();
    });
    // The states may already hold a running or finished operation from an earlier row with this
    // key, so the first look is read here without waiting for a signal.
    refresh();
}

void AgentStopRow::refresh() {
    const auto state = states_.state(control_);
    const bool running = state.running;
    busy_->setVisible(running);
    // One stop or reopen per task: while another control of the task runs, no button.
    button_->setVisible(!running && !state.finished && !states_.busy(task_));
    showOutcome(outcome_, state);
}

void AgentStopRow::askToStop() {
    // `alert_` turns null by itself when the dialog is deleted; until then another click opens no
    // second alert.
    if (alert_) return;
    auto* alert = new KitAlert(qt(offer_.confirmTitle), qt(offer_.confirmBody), window());
    alert->setObjectName("stopAlert");
    QPushButton* confirm = alert->addButton(qt(offer_.confirmButton), KitAlert::Role::destructive, "confirmStop");
    QPushButton* cancel = alert->addButton(QStringLiteral("Cancel"), KitAlert::Role::cancel, "cancelStop");
    alert->setDefaultButton(cancel);
    // The row may go while the alert is open: the stop still runs, in the store's tasks.
    AgentControlStates* states = &states_;
    // These are copies because the confirm handler may run after the row and its members are gone.
    const std::string control = control_;
    const WorkItemID task = task_;
    const std::string attempt = offer_.attemptID;
    // The alert is the context, so the handler lives as long as the dialog and not the row. `stop`
    // checks again whether the task is busy, so a confirmation given after another control has
    // started does nothing.
    connect(confirm, &QAbstractButton::clicked, alert, [states, control, task, attempt] {
        states->stop(control, task, attempt);
    });
    alert_ = alert;
    // `open` returns at once, so the answer arrives through the buttons' signals and not as a
    // result here.
    alert->open();
}

// `state` and `note` only build the note widget and are not kept, so a changed owner state needs a
// new row.
AgentReopenRow::AgentReopenRow(AgentOwnerState state, std::string note, AgentReopenDisplay offer, WorkItemID task,
                               AgentControlStates& states, QWidget* parent)
    : QWidget(parent),
      offer_(std::move(offer)),
      task_(std::move(task)),
      states_(states),
      control_(AgentControlRows::reopenControl(task_, offer_)) {
    setObjectName("agentReopenRow");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* line = new QHBoxLayout();
    line->setSpacing(10);
    line->addWidget(AgentControlRows::stateNote(state, note, this), 1, Qt::AlignTop);
    auto* button = new QPushButton(qt(offer_.button), this);
    button->setObjectName("reopenButton");
    InspectorButtons::dressPlain(button);
    button_ = button;
    busy_ = makeBusyIndicator(AgentBoardLook::reopeningLabel, this);
    line->addWidget(button_, 0, Qt::AlignTop);
    line->addWidget(busy_, 0, Qt::AlignTop);
    column->addLayout(line);
    outcome_ = makeOutcomeLabel(this);
    column->addWidget(outcome_);
    connect(button_, &QAbstractButton::clicked, this, &AgentReopenRow::askToReopen);
    connect(&states_, &AgentControlStates::changed, this, [this](const std::string& control) {
        if (control == control_) refresh();
    });
    refresh();
}

void AgentReopenRow::refresh() {
    const auto state = states_.state(control_);
    busy_->setVisible(state.running);
    // The button needs all three: this control not running, not yet succeeded, and no other
    // control of the task at work. After a failed try it comes back.
    button_->setVisible(!state.running && !state.finished && !states_.busy(task_));
    showOutcome(outcome_, state);
}

// The field is found by the object name given in `askToReopen`, so the two names must change
// together.
QLineEdit* AgentReopenRow::noteField() const { return alert_ ? alert_->findChild<QLineEdit*>("reopenNote") : nullptr; }

void AgentReopenRow::askToReopen() {
    if (alert_) return;
    auto* alert = new KitAlert(qt(offer_.confirmTitle), qt(offer_.confirmBody), window());
    alert->setObjectName("reopenAlert");
    // The lookups use the names KitAlert gives its labels; from here on the labels answer only to
    // the reopen names.
    alert->findChild<QLabel*>("alertTitle")->setObjectName("reopenAlertTitle");
    alert->findChild<QLabel*>("alertMessage")->setObjectName("reopenAlertBody");
    auto* field = new DovedeField(36, alert);
    field->setObjectName("reopenNote");
    field->setPlaceholderText(qt(offer_.notePlaceholder));
    // The draft of an earlier try is filled in before `textChanged` is connected, so filling it
    // does not write it back.
    field->setText(states_.state(control_).draft);
    alert->addControl(field);
    QPushButton* confirm = alert->addButton(qt(offer_.confirmButton), KitAlert::Role::confirm, "confirmReopen");
    alert->addButton(QStringLiteral("Cancel"), KitAlert::Role::cancel, "cancelReopen");
    AgentControlStates* states = &states_;
    const std::string control = control_;
    const WorkItemID task = task_;
    // The note never holds more than its limit: text typed or pasted past it goes at once.
    connect(field, &QLineEdit::textChanged, alert, [states, control, field](const QString& text) {
        // Putting back the cut text fires this handler once more; it stops as soon as `setDraft`
        // returns the text it was given.
        const QString kept = states->setDraft(control, text);
        if (kept != text) field->setText(kept);
    });
    // No note is passed: `reopen` takes the draft from the states, where each edit has already
    // been stored.
    connect(confirm, &QPushButton::clicked, alert, [states, control, task] { states->reopen(control, task); });
    alert_ = alert;
    alert->open();
}

}  // namespace dovede::app
