#pragma once

#include "app/screens/headsup/LinkedTaskContextCard.hpp"
#include "core/models/blockers/Blocker.hpp"

namespace dovede::app {

// Stands in for the board card of a blocked task the viewer's snapshot does not hold,
// drawn only from what the blocker recorded: its title and snippet.
class HeadsUpPrivateTaskCard : public LinkedTaskContextCard {
    Q_OBJECT

public:
    explicit HeadsUpPrivateTaskCard(const Blocker& blocker, QWidget* parent = nullptr);
};

}  // namespace dovede::app
