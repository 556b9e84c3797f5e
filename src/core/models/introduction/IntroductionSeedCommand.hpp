#pragma once

#include <cstdint>
#include <string>

#include "core/models/commands/WorkspaceCommandID.hpp"

namespace dovede {

// The request to seed a "Start Here" introduction project for the signed-in account.
// The display name and e-mail are passed as entered; the seed trims them.
struct IntroductionSeedCommand {
    WorkspaceCommandID commandID;
    std::string viewerDisplayName;
    std::string viewerEmail;
    std::int64_t version = 0;

    friend bool operator==(const IntroductionSeedCommand&, const IntroductionSeedCommand&) = default;
};

}  // namespace dovede
