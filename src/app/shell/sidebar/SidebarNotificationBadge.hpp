#pragma once

#include <QWidget>
#include <cstdint>

namespace dovede::app {

// The count capsule at the end of a sidebar row: the full number, never shortened.
class SidebarNotificationBadge : public QWidget {
    Q_OBJECT

public:
    explicit SidebarNotificationBadge(QWidget* parent = nullptr);

    void setValue(std::int64_t value);
    std::int64_t value() const { return value_; }
    QString text() const;
    void setEmphasized(bool emphasized);
    bool isEmphasized() const { return emphasized_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t value_ = 0;
    bool emphasized_ = false;
};

}  // namespace dovede::app
