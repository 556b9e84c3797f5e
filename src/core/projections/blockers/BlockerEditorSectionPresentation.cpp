/*
 * Maps the chosen blocker kind to the form fields to show, with takesWhat deciding whether "What"
 * appears and the kind choosing its prompt.
 */
#include "core/projections/blockers/BlockerEditorSectionPresentation.hpp"

namespace dovede::BlockerEditorSectionPresentation {

BlockerEditorFields fields(const std::optional<BlockerKind>& kind) {
    if (!kind) return {};
    if (!takesWhat(*kind)) return BlockerEditorFields{false, true, {}};
    return BlockerEditorFields{true, true,
                               *kind == BlockerKind::dependency ? "Dependency needed" : "Decision needed"};
}

}  // namespace dovede::BlockerEditorSectionPresentation
