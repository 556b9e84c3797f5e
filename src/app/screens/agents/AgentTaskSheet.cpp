/*
 * Shows one task's detail in a sheet and swaps it for a plain sentence once the task is gone. The
 * constructor takes over a detail view built elsewhere and lays it out beside the hidden sentence.
 * After that each showExpansion() call decides which of the two is visible and passes the new data
 * on to the detail view.
 */
#include "app/screens/agents/AgentTaskSheet.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/Theme.hpp"
#include "app/screens/agents/AgentBoardParts.hpp"
#include "app/screens/agents/AgentTaskDetailView.hpp"
#include "core/projections/agents/AgentBoardLook.hpp"

namespace dovede::app {

using namespace AgentBoardParts;

AgentTaskSheet::AgentTaskSheet(AgentTaskDetailView* detail, QWidget* parent) : KitSheet(parent), detail_(detail) {
    setObjectName("agentTaskSheet");
    setMinimumSize(560, 450);
    setOpeningSize(QSize(680, 700));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::canvas());
    palette.setColor(QPalette::WindowText, Theme::ink());
    setPalette(palette);
    setAutoFillBackground(true);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(24, 24, 24, 24);
    layout_->setSpacing(16);
    auto* titleRow = new QHBoxLayout();
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName("closeSheet");
    close_->setAutoDefault(false);
    InspectorButtons::dressPlain(close_);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    setCancelButton(close_);
    titleRow->addStretch(1);
    titleRow->addWidget(close_);
    layout_->addLayout(titleRow);
    detail_->setParent(this);
    layout_->addWidget(detail_, 1);
    gone_ = label(AgentBoardLook::taskGoneSentence, 13, QFont::Normal, Theme::ink(), this, true);
    gone_->setObjectName("taskGone");
    gone_->hide();
    layout_->addWidget(gone_);
    layout_->addStretch(0);
}

// An empty expansion leaves the detail view's last content in place and only hides it, so a later
// expansion can bring the view back.
void AgentTaskSheet::showExpansion(const std::optional<AgentTaskExpansionDisplay>& expansion, Instant asOf,
                          const ZonedCalendar& calendar) {
    const std::optional<AgentStateDisplay> state =
        expansion ? std::optional<AgentStateDisplay>(expansion->card.state) : std::nullopt;
    // The outer optional says whether an eyebrow was built yet, the inner one which state it
    // shows. A first call without an expansion therefore still builds one, while a repeated state
    // keeps the existing widget.
    if (!shownState_ || *shownState_ != state) {
        shownState_ = state;
        // The cast is unchecked: the title row must stay the first item of layout_.
        auto* titleRow = static_cast<QHBoxLayout*>(layout_->itemAt(0)->layout());
        if (eyebrow_ != nullptr) {
            // Deletion waits for the event loop, so the old eyebrow leaves the row and is hidden
            // first; otherwise both would show for a moment.
            titleRow->removeWidget(eyebrow_);
            eyebrow_->hide();
            eyebrow_->deleteLater();
        }
        eyebrow_ = eyebrow(state, this);
        titleRow->insertWidget(0, eyebrow_);
    }
    detail_->setVisible(expansion.has_value());
    gone_->setVisible(!expansion.has_value());
    if (expansion) detail_->setTask(expansion->card, expansion->detail, asOf, calendar);
}

}  // namespace dovede::app
