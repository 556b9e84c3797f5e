/*
 * Shows whether agents may report into one project and lets a signed-in user turn that on. The
 * constructor builds every widget once; refresh then asks the Source callbacks for the current
 * facts, turns them into row_ and a control, and shows or hides the parts to match. A click goes
 * through activate, which either rereads the states or opens a confirmation, and only the
 * confirmed button reaches turnOn. The request's progress and refusal live here, in isTurningOn_
 * and turnOnError_, and each change to them must be followed by refresh to become visible.
 */
#include "app/kit/InspectorButtons.hpp"
#include "app/screens/projects/ProjectAgentReporting.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/SettingsForm.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/sheets/KitAlert.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/projections/connections/AgentReportingRowFactory.hpp"

namespace dovede::app {

ProjectAgentReporting::ProjectAgentReporting(Source source, AgentProjectRef project, std::string projectName,
                                             QWidget* parent)
    : QWidget(parent), source_(std::move(source)), project_(project), name_(std::move(projectName)) {
    setObjectName("projectAgentReporting");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new SettingsGroup("Agent reporting", this);
    auto* row = new SettingsRow(group);
    statusRow_ = row;
    auto* line = row->content();
    line->addWidget(KitLabels::make("Status", Theme::font(13), Theme::ink(), row));
    line->addStretch(1);
    checking_ = new QProgressBar(row);
    // An empty range makes Qt draw a busy bar with no measured progress, since how long the check
    // takes is not known.
    checking_->setRange(0, 0);
    checking_->setTextVisible(false);
    checking_->setFixedSize(28, 6);
    line->addWidget(checking_);
    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    dot_ = new QWidget(row);
    dot_->setFixedSize(8, 8);
    // A radius of half the 8 pixel side turns the square widget into a round dot.
    dot_->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                            .arg(Theme::color(DovedeColor::positive).name(QColor::HexArgb)));
    status->addWidget(dot_, 0, Qt::AlignVCenter);
    status_ = KitLabels::make(QString(), Theme::font(13), Theme::inkSoft(), row);
    status_->setObjectName("reportingStatus");
    status->addWidget(status_, 0, Qt::AlignVCenter);
    line->addLayout(status);
    button_ = new QPushButton(row);
    button_->setObjectName("reportingControl");
    button_->setAutoDefault(false);
    button_->setFont(Theme::font(13, QFont::Medium));
    // The kit's plain button, as the settings' other row controls.
    InspectorButtons::dressPlain(button_);
    connect(button_, &QPushButton::clicked, this, &ProjectAgentReporting::activate);
    line->addWidget(button_);
    group->addRow(row);

    // The lines below go into the layout the kit's footer area already has, which must be a
    // QVBoxLayout: for another kind the cast gives null.
    auto* footer = qobject_cast<QVBoxLayout*>(group->footerArea()->layout());
    footer->setSpacing(4);
    auto* detailLine = new QHBoxLayout;
    detailLine->setSpacing(6);
    detail_ = KitLabels::make(QString(), Theme::font(12), Theme::inkSoft(), group->footerArea());
    detail_->setObjectName("reportingDetail");
    detail_->setWordWrap(true);
    detailLine->addWidget(detail_, 0, Qt::AlignVCenter);
    manage_ = new QPushButton(QStringLiteral("Manage in Connections"), group->footerArea());
    manage_->setObjectName("manageConnections");
    manage_->setFlat(true);
    manage_->setAutoDefault(false);
    manage_->setCursor(Qt::PointingHandCursor);
    manage_->setFont(Theme::font(12, QFont::Medium));
    manage_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; padding: 0; }")
                               .arg(Theme::accent().name()));
    connect(manage_, &QPushButton::clicked, this, [this] {
        // The same two conditions decide in refresh whether the link is visible; they are tested
        // again here because row_ may have been replaced since, and an empty std::function throws
        // when called.
        if (row_.managesConnections() && source_.manageConnections) source_.manageConnections(project_.projectID);
    });
    detailLine->addWidget(manage_, 0, Qt::AlignVCenter);
    detailLine->addStretch(1);
    footer->addLayout(detailLine);
    footnote_ = KitLabels::make(QString(), Theme::font(12), Theme::inkSoft(), group->footerArea());
    footnote_->setObjectName("reportingFootnote");
    footnote_->setWordWrap(true);
    footer->addWidget(footnote_);
    error_ = KitLabels::make(QString(), Theme::font(12), Theme::color(DovedeColor::critical), group->footerArea());
    error_->setObjectName("reportingError");
    error_->setWordWrap(true);
    footer->addWidget(error_);
    column->addWidget(group);
    // Fills in the labels left empty above and hides what does not apply, so it has to come after
    // every widget is made.
    refresh();
}

// The name is part of the control's label and the accessible names, so a change needs a refresh;
// the same name costs nothing.
void ProjectAgentReporting::setProjectName(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    refresh();
}

// Recomputes everything shown from the sources, so it can be called at any time and any number of
// times. row_ is stored because activate and the manage link act on it later; the control is
// derived from it and used only here.
void ProjectAgentReporting::refresh() {
    const auto open = source_.openProjectID();
    // With no project open the comparison is false, so the row is made as for a project that is
    // not the open one.
    row_ = AgentReportingRowFactory::make(source_.state(project_.projectID), project_.projectID, source_.connections(),
                                          open && *open == project_.projectID);
    const AgentReportingControl control =
        AgentReportingRowFactory::control(row_, name_, isTurningOn_, source_.isSignedIn());
    using Kind = AgentReportingControl::Kind;
    checking_->setVisible(control.kind == Kind::checking);
    checking_->setAccessibleName(control.kind == Kind::checking ? toQString(control.accessibilityLabel) : QString());
    dot_->setVisible(control.kind == Kind::on);
    // Only on and off are told in words, and on adds the green dot. Checking shows the busy bar
    // instead, and turnOn and retry show the button, so the kinds handled here never show the word
    // and the button together.
    const bool word = control.kind == Kind::on || control.kind == Kind::off;
    status_->setVisible(word);
    status_->setText(word ? toQString(control.title) : QString());
    status_->setStyleSheet(QStringLiteral("color: %1;").arg(
        (control.kind == Kind::on ? Theme::color(DovedeColor::positive) : Theme::inkSoft()).name(QColor::HexArgb)));
    const bool button = control.kind == Kind::turnOn || control.kind == Kind::retry;
    button_->setVisible(button);
    // A hidden button keeps its last title and state, which does no harm, as they are set again
    // whenever it is shown.
    if (button) {
        button_->setText(toQString(control.title));
        button_->setAccessibleName(toQString(control.accessibilityLabel));
        button_->setEnabled(control.isEnabled);
    }
    statusRow_->setAccessibleName(QStringLiteral("Agent reporting for ") + toQString(name_));
    detail_->setText(toQString(row_.detail));
    const bool manages = row_.managesConnections() && static_cast<bool>(source_.manageConnections);
    manage_->setVisible(manages);
    manage_->setAccessibleName(QStringLiteral("Manage ") + toQString(name_) + QStringLiteral("'s connections"));
    const auto footnote = row_.footnote();
    footnote_->setText(footnote ? toQString(*footnote) : QString());
    footnote_->setVisible(footnote.has_value());
    // Both must hold: the row has to be in a state that allows the error, and a refusal has to be
    // stored. The sentence outlives a refresh that hides it and is cleared only by the next
    // turnOn.
    const bool showsError = row_.showsTurnOnError() && turnOnError_.has_value();
    error_->setText(showsError ? toQString(*turnOnError_) : QString());
    error_->setVisible(showsError);
}

// One button serves two actions, and the row last made by refresh decides which. In any other
// state the click does nothing.
void ProjectAgentReporting::activate() {
    if (row_.trailing == AgentReportingRow::Trailing::retry) {
        if (source_.reread) source_.reread();
        return;
    }
    if (row_.trailing == AgentReportingRow::Trailing::turnOn) confirmTurnOn();
}

void ProjectAgentReporting::confirmTurnOn() {
    // One confirmation at a time, none while a request runs and none when signed out.
    // confirmation_ stays set until the dialog is destroyed, not merely hidden, so a new one can
    // open only after that.
    if (confirmation_ || isTurningOn_ || !source_.isSignedIn()) return;
    auto* dialog = new KitAlert(toQString(AgentConnectionsCopy::turnOnTitle(name_)),
                                toQString(AgentConnectionsCopy::turnOnBody), this);
    dialog->setObjectName("turnOnConfirmation");
    auto* turnOn =
        dialog->addButton(toQString(AgentConnectionsCopy::turnOnButton), KitAlert::Role::irreversible, "turnOn");
    dialog->addButton(QStringLiteral("Cancel"), KitAlert::Role::cancel, "cancel");
    // Only this button leads on to the request; Cancel is left to the dialog itself.
    connect(turnOn, &QAbstractButton::clicked, this, &ProjectAgentReporting::turnOn);
    confirmation_ = dialog;
    connect(dialog, &QObject::destroyed, this, [this] { confirmation_ = nullptr; });
    dialog->open();
}

void ProjectAgentReporting::turnOn() {
    if (isTurningOn_) return;
    // The old refusal goes and the flag is set before refresh, so that the row already shows the
    // request as running when enable is called, even if the answer were to come back at once.
    turnOnError_.reset();
    isTurningOn_ = true;
    refresh();
    // The pane may delete this widget while the request runs, as when another project takes its
    // place; the late answer then finds a null guard.
    QPointer<ProjectAgentReporting> guard(this);
    source_.enable(project_, [guard](std::optional<std::string> sentence) {
        if (!guard) return;
        // None clears the error and a sentence stores it; either way the flag must fall before
        // refresh, or the control would still be made as for a running request.
        guard->turnOnError_ = std::move(sentence);
        guard->isTurningOn_ = false;
        guard->refresh();
    });
}

}  // namespace dovede::app
