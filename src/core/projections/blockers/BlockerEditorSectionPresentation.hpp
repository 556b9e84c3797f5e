#pragma once

#include <optional>

#include "core/models/blockers/BlockerEditorFields.hpp"
#include "core/models/blockers/BlockerKind.hpp"

// The "Blocker" part of the task form: its kind menu decides which fields follow.
namespace dovede::BlockerEditorSectionPresentation {

inline constexpr const char* sectionTitle = "Blocker";
inline constexpr const char* typeLabel = "Type";
inline constexpr const char* whatLabel = "What";
inline constexpr const char* whoLabel = "Who";

// Dependency and decision ask what is needed and who; a meeting or a review only who;
// no blocker asks nothing. Hiding "What" never clears what was typed in it.
BlockerEditorFields fields(const std::optional<BlockerKind>& kind);

}  // namespace dovede::BlockerEditorSectionPresentation
