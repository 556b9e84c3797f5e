#include "app/screens/headsup/HeadsUpInspector.hpp"

#include "core/stores/access/AccessStore.hpp"

#include <QVBoxLayout>

#include "app/screens/headsup/HeadsUpAssumptionInspector.hpp"
#include "app/screens/headsup/HeadsUpBlockerInspector.hpp"
#include "app/screens/headsup/HeadsUpChallengeInspector.hpp"
#include "app/screens/headsup/HeadsUpInspectorPane.hpp"
#include "app/kit/EmptyStateView.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/ShellCard.hpp"
#include "core/projections/headsup/HeadsUpInspectorPresentation.hpp"
#include "core/projections/headsup/HeadsUpScreenPresentation.hpp"
#include "core/projections/selection/DecisionPressPolicy.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::app {

namespace {

class EmptyPane final : public HeadsUpInspectorPane {
public:
    explicit EmptyPane(QWidget* parent) : HeadsUpInspectorPane(parent) {
        setObjectName("headsUpInspectorEmpty");
        const auto texts = HeadsUpScreenPresentation::nothingSelected();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new EmptyStateView(QString::fromStdString(texts.title), QString::fromStdString(texts.detail),
                                             texts.symbol, this));
    }
};

}  // namespace

HeadsUpInspector::HeadsUpInspector(const HeadsUpStores& stores, QWidget* parent)
    : QWidget(parent), stores_(stores), card_(new ShellCard(20)), route_{HeadsUpInspectorRoute::Nothing{}} {
    setObjectName("headsUpInspector");
    auto* holder = new QWidget();
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(card_);
    holderLayout->addStretch(1);
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = QuietScrollArea::make(holder, this);
    layout->addWidget(scroll_);
}

void HeadsUpInspector::holdPresses() { movedAt_ = stores_.scheduler.now(); }

void HeadsUpInspector::showItem(const std::optional<HeadsUpItem>& item, const QString& reason) {
    auto route = HeadsUpInspectorPresentation::route(item, stores_.access.context().snapshot);
    if (shown_ && route == route_ && pane_ != nullptr) {
        pane_->refresh();
        pane_->setReason(reason);
        QuietScrollArea::refit(scroll_);
        return;
    }
    shown_ = true;
    route_ = std::move(route);
    if (pane_ != nullptr) {
        // Later, not now: the old inspector may be the one whose button led here.
        pane_->hide();
        pane_->disconnect(this);
        pane_->deleteLater();
    }
    pane_ = std::visit(
        Overloaded{
            [&](const HeadsUpInspectorRoute::Nothing&) -> HeadsUpInspectorPane* { return new EmptyPane(card_); },
            [&](const HeadsUpInspectorRoute::AssumptionDecision& decision) -> HeadsUpInspectorPane* {
                return new HeadsUpAssumptionInspector(stores_, decision.assumption, card_);
            },
            [&](const HeadsUpInspectorRoute::BlockerDecision& decision) -> HeadsUpInspectorPane* {
                return new HeadsUpBlockerInspector(stores_, decision.itemID, decision.blocker, card_);
            },
            [&](const HeadsUpInspectorRoute::ChallengeResponse& response) -> HeadsUpInspectorPane* {
                return new HeadsUpChallengeInspector(stores_, response.assumption, card_);
            },
        },
        route_.value);
    pane_->setReason(reason);
    // Asked at the press, of the inspector rather than the pane: a pane is built for the
    // row it shows and acts on that row alone, but what moved under the pointer is the
    // column's place.
    pane_->setPressGate([this] { return DecisionPressPolicy::takesPress(movedAt_, stores_.scheduler.now()); });
    connect(pane_, &HeadsUpInspectorPane::reasonEdited, this, &HeadsUpInspector::reasonEdited);
    card_->layout()->addWidget(pane_);
    // Shown now rather than on the next turn of the event loop, so that the fit below
    // measures the new inspector, not the card without it.
    pane_->show();
    // The card's size was last worked out for the inspector it held before.
    card_->layout()->invalidate();
    card_->updateGeometry();
    QuietScrollArea::refit(scroll_);
}

}  // namespace dovede::app
