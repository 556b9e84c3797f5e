#pragma once

#include <QWidget>

#include "core/models/worldmodel/governed/MomentumGovernedNotice.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedPresentation.hpp"
#include "core/projections/vizaduze/MomentumTab.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedTaskSectionPresentation.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedTeamPresentation.hpp"

// The views of the governed momentum presentation: display only, built from their value
// and nothing else, every list in the order given. Texts from the server and the project
// are plain text.
namespace dovede::app::MomentumGovernedViews {

// The notice over the tab bar, in its tone's colour on its tone's wash.
QWidget* banner(const MomentumGovernedNotice& notice, QWidget* parent);
// A notice inside a card: symbol, text and detail on the inset panel.
QWidget* noticeInset(const MomentumGovernedNotice& notice, QWidget* parent);
// A task section: its header, then its rows (and footnote) or its notice.
QWidget* taskListCard(const MomentumGovernedTaskSectionPresentation& section, QWidget* parent);
// The team-pressure card: its notices, the people by band, the summary's lines.
QWidget* teamCard(const MomentumGovernedTeamPresentation& team, QWidget* parent);

// The content of one tab of the governed layout: a task section's card or the team card
// (an empty widget for a tab the presentation has nothing for).
QWidget* tabContent(const MomentumGovernedPresentation& presentation, MomentumTab tab, QWidget* parent);

}  // namespace dovede::app::MomentumGovernedViews
