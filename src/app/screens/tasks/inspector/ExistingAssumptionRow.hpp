#pragma once

#include <QAbstractButton>

#include "core/projections/assumptions/ExistingAssumptionRowContent.hpp"

class QLabel;

namespace dovede::app {

class BossAvatar;

// An assumption already linked to the task: its leader's initials, title, leader and
// state, and the state symbol. Clicking it asks to open the assumption.
class ExistingAssumptionRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit ExistingAssumptionRow(const ExistingAssumptionRowContent& content, QWidget* parent = nullptr);
    void setContent(const ExistingAssumptionRowContent& content);
    const ExistingAssumptionRowContent& content() const { return content_; }
    BossAvatar* avatar() const { return avatar_; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void openRequested(const dovede::AssumptionID& assumptionID);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ExistingAssumptionRowContent content_;
    BossAvatar* avatar_;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* stateIcon_;
};

}  // namespace dovede::app
