#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/blockers/BlockerKindMenuItem.hpp"

namespace dovede::BlockerKindMenuPresentation {

// The menu's face: the selected kind's title, or "None".
std::string faceTitle(const std::optional<BlockerKind>& selection);
// "None" and then every kind in declaration order, the current choice marked.
std::vector<BlockerKindMenuItem> items(const std::optional<BlockerKind>& selection);

}  // namespace dovede::BlockerKindMenuPresentation
