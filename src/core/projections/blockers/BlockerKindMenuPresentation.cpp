/*
 * Builds the blocker kind menu: the title on its closed face and its rows, "None" first and then
 * each kind in the order of EnumTraits.
 */
#include "core/projections/blockers/BlockerKindMenuPresentation.hpp"

namespace dovede::BlockerKindMenuPresentation {

std::string faceTitle(const std::optional<BlockerKind>& selection) {
    return selection ? std::string(title(*selection)) : std::string("None");
}

std::vector<BlockerKindMenuItem> items(const std::optional<BlockerKind>& selection) {
    std::vector<BlockerKindMenuItem> rows{{std::nullopt, "None", !selection.has_value()}};
    for (const auto& kindCase : EnumTraits<BlockerKind>::cases) {
        // An empty selection equals no kind, so then only the "None" row is marked.
        rows.push_back({kindCase.value, std::string(title(kindCase.value)), selection == kindCase.value});
    }
    return rows;
}

}  // namespace dovede::BlockerKindMenuPresentation
