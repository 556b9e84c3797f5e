/*
 * Shows a lane's heading with either its number or a moving bar at the right end. The constructor
 * builds the widgets empty and gives the first values to setLane, so the first showing and later
 * updates take the same path.
 */
#include "app/screens/agents/AgentLaneTitle.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "app/kit/BoardLanePanel.hpp"
#include "app/kit/Theme.hpp"
#include "app/screens/agents/AgentBoardParts.hpp"
#include "core/projections/board/BoardColumnHeaderPolicy.hpp"

namespace dovede::app {

AgentLaneTitle::AgentLaneTitle(const std::string& title, std::optional<std::int64_t> count, QWidget* parent)
    : QWidget(parent) {
    setObjectName("agentLaneTitle");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    QFont titleFont = Theme::font(12.5, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    title_ = AgentBoardParts::label("", 12.5, QFont::DemiBold, BoardLanePanel::ink(), this);
    title_->setFont(titleFont);
    title_->setObjectName("laneTitle");
    count_ = AgentBoardParts::label("", 13, QFont::DemiBold, BoardLanePanel::ink(), this);
    count_->setObjectName("laneCount");
    busy_ = new QProgressBar(this);
    busy_->setObjectName("laneBusy");
    // A minimum and maximum both at 0 put the bar in Qt's busy mode: it moves without telling a
    // percentage.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(28, 6);
    busy_->setAccessibleName(QStringLiteral("Loading"));
    row->addWidget(title_);
    row->addStretch(1);
    row->addWidget(count_);
    row->addWidget(busy_);
    setFixedHeight(22);
    setLane(title, count);
}

void AgentLaneTitle::setLane(const std::string& title, std::optional<std::int64_t> count) {
    // Shown in capitals like the main board's lanes; read aloud as given.
    title_->setText(AgentBoardParts::qt(BoardColumnHeaderPolicy::displayedTitle(title)));
    // One of the two shows at a time. A count of 0 is still a count and shows "0"; only an absent
    // count brings the bar.
    count_->setVisible(count.has_value());
    busy_->setVisible(!count.has_value());
    if (count) count_->setText(QString::number(*count));
    // Built from the title as given, so "Backlog" with 3 cards becomes "Backlog, 3", and the title
    // stands alone without a count.
    setAccessibleName(count ? AgentBoardParts::qt(title) + QStringLiteral(", ") + QString::number(*count)
                            : AgentBoardParts::qt(title));
}

}  // namespace dovede::app
