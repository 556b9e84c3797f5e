#pragma once

#include <QWidget>

#include "core/models/momentum/MomentumTeamPressureSummary.hpp"

namespace dovede::app {

// Team pressure for the project without private tasks: the explainer, three counters, a
// row per person with a reading and the aggregate reasons; the explainer and an empty
// state when there is nothing to show.
class MomentumTeamPressureCard final : public QWidget {
    Q_OBJECT

public:
    MomentumTeamPressureCard(const MomentumTeamPressureSummary& summary, QWidget* parent);
};

}  // namespace dovede::app
