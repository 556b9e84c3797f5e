/*
 * Stacks a title over its subtitle without outer margins, so that the surrounding pane alone
 * decides the inset, and gives both one spoken name.
 */
#include "app/screens/projects/PaneTitle.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"

namespace dovede::app {

PaneTitle::PaneTitle(const std::string& title, const std::string& subtitle, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    // At most two lines, the second ending in "…" when the name goes on.
    title_ = KitLabels::makeWrapped(toQString(title), Theme::font(19, QFont::DemiBold), Theme::ink(), 2, this);
    subtitle_ = KitLabels::make(toQString(subtitle), Theme::font(13), Theme::inkSoft(), this);
    subtitle_->setWordWrap(true);
    column->addWidget(title_);
    column->addWidget(subtitle_);
    // Built from the full strings, so a title cut on screen is still read whole: "Garden" over
    // "Shared" gives "Garden, Shared".
    setAccessibleName(toQString(title) + ", " + toQString(subtitle));
}

}  // namespace dovede::app
