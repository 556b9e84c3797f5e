#pragma once

#include <string>

#include "core/models/worldmodel/governed/MomentumGovernedTaskListPresentation.hpp"

namespace dovede {

// One task section of the governed momentum screen: its title, its detail and its list.
struct MomentumGovernedTaskSectionPresentation {
    std::string title;
    std::string detail;
    MomentumGovernedTaskListPresentation list;

    friend bool operator==(const MomentumGovernedTaskSectionPresentation&,
                           const MomentumGovernedTaskSectionPresentation&) = default;
};

}  // namespace dovede
