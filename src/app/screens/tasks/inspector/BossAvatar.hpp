#pragma once

#include <QWidget>

namespace dovede::app {

// The round initials badge of an assumption's leader, 28 points across.
class BossAvatar : public QWidget {
    Q_OBJECT
public:
    explicit BossAvatar(const QString& name = QString(), QWidget* parent = nullptr);
    void setName(const QString& name);
    const QString& initials() const { return initials_; }
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString initials_;
};

}  // namespace dovede::app
