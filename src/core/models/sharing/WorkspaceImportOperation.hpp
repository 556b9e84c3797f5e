#pragma once

#include <cstdint>

namespace dovede {

// Which import call is being answered; a refusal without a known code means something
// different for each.
enum class WorkspaceImportOperation : std::uint8_t { create, get };

}  // namespace dovede
