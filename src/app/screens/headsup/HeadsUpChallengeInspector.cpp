/*
 * Lays out the challenge from top to bottom, then connects the decision section's three buttons to
 * the assumptions store. A press goes through takesPress, then through the section's send, which
 * hands the typed note to one store call. Typed text travels up as reasonEdited and comes back
 * through setReason. After construction, refresh renews only the thread; the title and the
 * challenge's reason stay as they were when the inspector was built.
 */
#include "app/screens/headsup/HeadsUpChallengeInspector.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "app/screens/headsup/HeadsUpDecisionSection.hpp"
#include "app/screens/headsup/HeadsUpThreadSection.hpp"
#include "app/screens/headsup/InspectorPrimitives.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"

namespace dovede::app {

// The parameter is moved into assumption_, so the body must read the member and not the parameter.
HeadsUpChallengeInspector::HeadsUpChallengeInspector(const HeadsUpStores& stores, Assumption assumption, QWidget* parent)
    : HeadsUpInspectorPane(parent), stores_(stores), assumption_(std::move(assumption)) {
    setObjectName("headsUpChallengeInspector");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    layout->addWidget(InspectorPrimitives::heading(
        "Respond to the challenge", "Your assumption was challenged — the linked work is paused until you respond.",
        "headsUpChallengeNote", this));
    // The card names the assumption by the start of its title; the whole title is here.
    InspectorPrimitives::addWholeTextWhenElided(layout, assumption_.title, "Whole assumption",
                                                "headsUpAssumptionWholeText", this);

    const auto reason = HeadsUpProjectionFactory::latestChallengeReason(assumption_.id, stores_.access.context().snapshot);
    // With no reason, or an empty one, the divider and heading are left out too, so no empty block
    // shows.
    if (reason && !reason->empty()) {
        layout->addWidget(InspectorPrimitives::divider(this));
        auto* block = new QVBoxLayout();
        block->setSpacing(8);
        block->addWidget(InspectorPrimitives::sectionLabel("The challenge", this));
        auto* text = InspectorPrimitives::paragraph(shownLabelText(*reason), 13.5, Theme::inkSoft(), this);
        text->setObjectName("headsUpChallengeReason");
        block->addWidget(text);
        layout->addLayout(block);
        InspectorPrimitives::addWholeTextWhenElided(layout, *reason, "Whole challenge", "headsUpChallengeWholeText",
                                                    this);
    }
    thread_ = HeadsUpThreadSection::addTo(layout, this);
    // Runs before decision_ has a value, so refresh may use thread_ but must not touch the
    // decision section.
    refresh();
    layout->addWidget(InspectorPrimitives::divider(this));

    // The values fill Texts in its declared order, so the first button title is the primary one;
    // nullopt leaves out the explanation.
    decision_ = new HeadsUpDecisionSection({"Your response", std::nullopt,
                                            QStringLiteral("Explain what you changed, or why it still holds."),
                                            QStringLiteral("Reworked it — resume the work"),
                                            QStringLiteral("Drop it — leave the work stopped"),
                                            TextField::assumptionNote},
                                           this);
    layout->addWidget(decision_);

    connect(decision_, &HeadsUpDecisionSection::reasonEdited, this, &HeadsUpInspectorPane::reasonEdited);
    connect(decision_, &HeadsUpDecisionSection::primaryClicked, this, [this] {
        // A press that is not taken ends here, before send, so nothing reaches the store and the
        // typed text stays.
        if (!takesPress()) return;
        // If the store call makes HeadsUpInspector swap panes, this one is removed with
        // deleteLater, so it still exists while the rest of send runs.
        decision_->send(stores_.lastError, [this](const std::string& note) {
            stores_.assumptions.resolveAssumption(assumption_.id, AssumptionResolutionOutcome::changed, note);
        });
    });
    // Takes the same path as the primary button; only the outcome differs, stopped instead of
    // changed.
    connect(decision_, &HeadsUpDecisionSection::secondaryClicked, this, [this] {
        if (!takesPress()) return;
        decision_->send(stores_.lastError, [this](const std::string& note) {
            stores_.assumptions.resolveAssumption(assumption_.id, AssumptionResolutionOutcome::stopped, note);
        });
    });
    // Calls commentOnAssumption, so the note goes out without an outcome.
    connect(decision_, &HeadsUpDecisionSection::commentClicked, this, [this] {
        if (!takesPress()) return;
        decision_->send(stores_.lastError,
                        [this](const std::string& note) { stores_.assumptions.commentOnAssumption(assumption_.id, note); });
    });
}

void HeadsUpChallengeInspector::refresh() {
    thread_->setEntries(stores_.headsUp.assumptionThread(assumption_.id), stores_.now());
}

// HeadsUpInspector calls this right after building a pane and again each time it keeps one, so
// decision_ must be set by the end of the constructor.
void HeadsUpChallengeInspector::setReason(const QString& reason) { decision_->setReason(reason); }

}  // namespace dovede::app
