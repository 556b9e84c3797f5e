#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <string>

#include "core/models/agents/AgentOwnerState.hpp"
#include "core/models/agents/AgentTaskDetailDisplay.hpp"
#include "core/models/workspace/WorkItemID.hpp"

class QAbstractButton;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace dovede::app {

class AgentControlStates;

// The owner's stop control in a task's detail: a sentence and a button that asks first in
// an alert; while the stop runs a small busy indicator named "Stopping" stands in for the
// button, then the outcome's sentence shows under the row (soft, or critical for a
// problem). After a stop that took, the button is gone.
class AgentStopRow : public QWidget {
    Q_OBJECT

public:
    AgentStopRow(AgentStopDisplay offer, WorkItemID task, AgentControlStates& states, QWidget* parent = nullptr);

    const std::string& control() const { return control_; }
    QAbstractButton* button() const { return button_; }
    QProgressBar* busyIndicator() const { return busy_; }
    QLabel* outcomeLabel() const { return outcome_; }
    // The open alert, while asking.
    QDialog* alert() const { return alert_; }
    void askToStop();

private:
    void refresh();

    AgentStopDisplay offer_;
    WorkItemID task_;
    AgentControlStates& states_;
    std::string control_;
    QAbstractButton* button_;
    QProgressBar* busy_;
    QLabel* outcome_;
    QPointer<QDialog> alert_;
};

// The reopen control of a done task: the state note beside a button that asks first in an
// alert holding an optional note (never over its limit, kept across failed tries); the
// busy indicator is named "Reopening".
class AgentReopenRow : public QWidget {
    Q_OBJECT

public:
    AgentReopenRow(AgentOwnerState state, std::string note, AgentReopenDisplay offer, WorkItemID task,
                   AgentControlStates& states, QWidget* parent = nullptr);

    const std::string& control() const { return control_; }
    QAbstractButton* button() const { return button_; }
    QProgressBar* busyIndicator() const { return busy_; }
    QLabel* outcomeLabel() const { return outcome_; }
    QDialog* alert() const { return alert_; }
    // The alert's note field, while asking.
    QLineEdit* noteField() const;
    void askToReopen();

private:
    void refresh();

    AgentReopenDisplay offer_;
    WorkItemID task_;
    AgentControlStates& states_;
    std::string control_;
    QAbstractButton* button_;
    QProgressBar* busy_;
    QLabel* outcome_;
    QPointer<QDialog> alert_;
};

namespace AgentControlRows {

// The identities the controls keep their state by: the task and the attempt, or the task
// and the completion's time in seconds since the reference date.
std::string stopControl(const WorkItemID& task, const AgentStopDisplay& offer);
std::string reopenControl(const WorkItemID& task, const AgentReopenDisplay& offer);

// The state's symbol in its tone and the wrapping note, read as the note alone.
QWidget* stateNote(const AgentOwnerState& state, const std::string& note, QWidget* parent);

}  // namespace AgentControlRows

}  // namespace dovede::app
