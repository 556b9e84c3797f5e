#pragma once

#include "app/kit/ShellCard.hpp"
#include "core/models/assumptions/RecentlyDecidedItem.hpp"
#include "core/support/time/Instant.hpp"

class QLabel;

namespace dovede::app {

// One decision of the "Recently decided" tab: the outcome's pill, the sentence with its
// note, and how long ago it was taken.
class RecentlyDecidedRow : public ShellCard {
    Q_OBJECT

public:
    RecentlyDecidedRow(const RecentlyDecidedItem& item, Instant now, QWidget* parent = nullptr);

    QLabel* pill() const { return pill_; }
    QLabel* sentence() const { return sentence_; }
    QLabel* subtext() const { return subtext_; }
    QLabel* age() const { return age_; }

private:
    QLabel* pill_;
    QLabel* sentence_;
    QLabel* subtext_ = nullptr;
    QLabel* age_;
};

}  // namespace dovede::app
