#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "core/projections/vizaduze/MomentumTabBadges.hpp"
#include "core/projections/vizaduze/MomentumStatusLine.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedBadges.hpp"

namespace dovede::app {

// One tab of the bar: its title and, with a count, a capsule badge; the badge's sentence
// is its tooltip and spoken description.
class MomentumTabButton final : public QAbstractButton {
    Q_OBJECT

public:
    MomentumTabButton(MomentumTab tab, std::optional<MomentumTabBadge> badge, bool selected, QWidget* parent);
    MomentumTab tab() const { return tab_; }
    const std::optional<MomentumTabBadge>& badge() const { return badge_; }
    bool isChosen() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MomentumTab tab_;
    std::optional<MomentumTabBadge> badge_;
    bool selected_;
};

// The segmented bar of the screen's tabs with their count badges; a click on another tab
// is reported, the selected one does nothing.
class MomentumTabBar final : public QWidget {
    Q_OBJECT

public:
    MomentumTabBar(const std::vector<MomentumTab>& tabs, MomentumTab selected, const MomentumTabBadges& badges,
                   QWidget* parent);
    // The governed layout's bar: each of the first three tabs wears its governed badge
    // when there is one, whatever its count; the Away tab none.
    MomentumTabBar(const std::vector<MomentumTab>& tabs, MomentumTab selected, const MomentumGovernedBadges& badges,
                   QWidget* parent);
    MomentumTabButton* button(MomentumTab tab) const;
    const std::vector<MomentumTabButton*>& buttons() const { return buttons_; }

Q_SIGNALS:
    void tabChosen(dovede::MomentumTab tab);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MomentumTabBar(const std::vector<MomentumTab>& tabs, MomentumTab selected,
                   const std::function<std::optional<MomentumTabBadge>(MomentumTab)>& badge, QWidget* parent);

    std::vector<MomentumTabButton*> buttons_;
};

// The one-sentence line about the workspace's momentum answer, in its tone.
class MomentumStatusLineView final : public QWidget {
    Q_OBJECT

public:
    MomentumStatusLineView(const MomentumStatusLine& line, QWidget* parent);
    const MomentumStatusLine& line() const { return line_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MomentumStatusLine line_;
};

}  // namespace dovede::app
