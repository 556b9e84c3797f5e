#pragma once

#include <QAbstractButton>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/kit/EasedAmount.hpp"
#include "core/projections/shell/SidebarPresentation.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

class SidebarNotificationBadge;

// One section row of the sidebar: symbol, title and, when there is a count, its badge. A
// stop of the Tab chain, ringed while it holds the keys; Space and Return open its section,
// Up and Down go to the rows above and below.
class SidebarItem : public QAbstractButton {
    Q_OBJECT

public:
    // The row's look eases between rest, hovered and selected over this long.
    static constexpr double lookChangeSeconds = 0.12;

    explicit SidebarItem(const SidebarRow& row, QWidget* parent = nullptr);
    ~SidebarItem() override;

    // With a scheduler, changes of hover and selection ease in and out on it; without
    // one (reduced motion) the row changes its look at once.
    void setScheduler(Scheduler* scheduler);

    void setRow(const SidebarRow& row);
    const SidebarRow& row() const { return row_; }
    bool isHovered() const { return hovered_; }
    SidebarNotificationBadge* badge() const { return badge_; }
    // How far the row's look has gone towards hovered and towards selected, 0 to 1.
    double hoverAmount() const { return hover_.value(); }
    double selectionAmount() const { return selection_.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeBadge();

    SidebarRow row_;
    bool hovered_ = false;
    SidebarNotificationBadge* badge_;
    EasedAmount hover_{lookChangeSeconds, [this] { update(); }};
    EasedAmount selection_{lookChangeSeconds, [this] { update(); }};
};

}  // namespace dovede::app
