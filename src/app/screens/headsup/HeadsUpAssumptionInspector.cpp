/*
 * Builds the decision view for one assumption from top to bottom: heading, whole title, linked
 * tasks, thread and decision section. Everything is laid out once in the constructor, from a copy
 * of the assumption and the snapshot of that moment. Afterwards refresh updates the existing
 * thread and decision widgets in place. The section's three buttons lead to three calls on the
 * assumptions store, each passing takesPress and then the section's send.
 */
#include "app/screens/headsup/HeadsUpAssumptionInspector.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "app/screens/headsup/HeadsUpDecisionSection.hpp"
#include "app/screens/headsup/HeadsUpThreadSection.hpp"
#include "app/screens/headsup/InspectorPrimitives.hpp"
#include "app/screens/headsup/LinkedTaskContextSection.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/projections/headsup/HeadsUpDecisionPresentation.hpp"
#include "core/projections/headsup/HeadsUpInspectorPresentation.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"

namespace dovede::app {

namespace {

// The doesn't-hold button names how many tasks it would stop, counted afresh on each
// refresh: linked tasks change while the inspector is open.
QString pauseTitle(const Assumption& assumption, const WorkspaceSnapshot& snapshot) {
    // The constructor and refresh both take the title from here, so the label is worded the same
    // way before and after an update.
    return QString::fromStdString(
        HeadsUpDecisionPresentation::pauseLabel(HeadsUpProjectionFactory::pauseCount(assumption, snapshot)));
}

}  // namespace

// The assumption is moved into its member, so the body works from assumption_; the parameter is
// spent by then.
HeadsUpAssumptionInspector::HeadsUpAssumptionInspector(const HeadsUpStores& stores, Assumption assumption, QWidget* parent)
    : HeadsUpInspectorPane(parent), stores_(stores), assumption_(std::move(assumption)) {
    setObjectName("headsUpAssumptionInspector");
    const auto& snapshot = stores_.access.context().snapshot;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    layout->addWidget(InspectorPrimitives::heading(
        "Does this still hold?",
        QString::fromStdString(
            HeadsUpProjectionFactory::assumptionRaisedContext(assumption_, snapshot, stores_.access.viewerPersonID(),
                                                              stores_.access.toldApartPersonNames())),
        "headsUpRaisedBy", this));
    // The card names the assumption by the start of its title; the whole title is here.
    InspectorPrimitives::addWholeTextWhenElided(layout, assumption_.title, "Whole assumption",
                                                "headsUpAssumptionWholeText", this);

    layout->addWidget(InspectorPrimitives::divider(this));
    layout->addWidget(new LinkedTaskContextSection(
        QStringLiteral("Depends on this"), HeadsUpInspectorPresentation::linkedContext(assumption_, snapshot), stores_,
        this));
    // The thread is placed when it is added, so this call has to stay between the linked tasks and
    // the divider above the decision.
    thread_ = HeadsUpThreadSection::addTo(layout, this);
    thread_->setEntries(stores_.headsUp.assumptionThread(assumption_.id), stores_.now());
    layout->addWidget(InspectorPrimitives::divider(this));

    // The fourth text labels the primary button and the fifth the secondary one. Their order must
    // match the handlers below, where primary confirms and secondary rejects.
    decision_ = new HeadsUpDecisionSection(
        {"Your decision",
         QStringLiteral("Confirm it holds and the work keeps moving. If it doesn't, the linked tasks pause until it's "
                        "worked out."),
         QStringLiteral("Add a reason — the person who raised this will see it."),
         QStringLiteral("Holds — keep going"),
         pauseTitle(assumption_, snapshot), TextField::challengeReason},
        this);
    layout->addWidget(decision_);

    // Passes typing on to whoever holds this pane; setReason carries text the other way, back into
    // the field.
    connect(decision_, &HeadsUpDecisionSection::reasonEdited, this, &HeadsUpInspectorPane::reasonEdited);
    connect(decision_, &HeadsUpDecisionSection::primaryClicked, this, [this] {
        // A press that takesPress turns down ends here, before send runs, so neither the store nor
        // the typed reason is touched. The other two handlers begin the same way.
        if (!takesPress()) return;
        // The store call is handed over as a function because send supplies the reason and works
        // with lastError around the call. Calling the store directly would bypass both.
        decision_->send(stores_.lastError,
                        [this](const std::string& reason) { stores_.assumptions.confirmAssumption(assumption_.id, reason); });
    });
    connect(decision_, &HeadsUpDecisionSection::secondaryClicked, this, [this] {
        if (!takesPress()) return;
        // Rejecting goes through the same send, so the reason typed for a confirmation serves
        // equally for a refusal.
        decision_->send(stores_.lastError,
                        [this](const std::string& reason) { stores_.assumptions.rejectAssumption(assumption_.id, reason); });
    });
    connect(decision_, &HeadsUpDecisionSection::commentClicked, this, [this] {
        if (!takesPress()) return;
        decision_->send(stores_.lastError,
                        [this](const std::string& reason) { stores_.assumptions.commentOnAssumption(assumption_.id, reason); });
    });
}

// Only the button's title and the thread's entries are replaced. The decision section itself lives
// on, so a refresh that arrives while the viewer is typing doesn't discard the field with its
// text. The time is read again too, so the entries are set against the present moment and not the
// one the pane was opened at.
void HeadsUpAssumptionInspector::refresh() {
    decision_->setSecondaryTitle(pauseTitle(assumption_, stores_.access.context().snapshot));
    thread_->setEntries(stores_.headsUp.assumptionThread(assumption_.id), stores_.now());
}

void HeadsUpAssumptionInspector::setReason(const QString& reason) { decision_->setReason(reason); }


}  // namespace dovede::app
