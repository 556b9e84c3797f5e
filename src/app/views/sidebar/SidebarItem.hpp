#pragma once

#include <QAbstractButton>
#include <cstdint>
#include <optional>

#include "core/projections/SidebarPresentation.hpp"

namespace dovede::app {

class SidebarNotificationBadge;

// One section row of the sidebar: symbol, title and, when there is a count, its badge.
class SidebarItem : public QAbstractButton {
    Q_OBJECT

public:
    explicit SidebarItem(const SidebarRow& row, QWidget* parent = nullptr);

    void setRow(const SidebarRow& row);
    const SidebarRow& row() const { return row_; }
    bool isHovered() const { return hovered_; }
    SidebarNotificationBadge* badge() const { return badge_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void placeBadge();

    SidebarRow row_;
    bool hovered_ = false;
    SidebarNotificationBadge* badge_;
};

}  // namespace dovede::app
