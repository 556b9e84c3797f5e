/*
 * Builds the content to be saved from lists taken by value, so a caller's own drafts keep their
 * flag and order unless moved in.
 */
#include "core/storage/sharededits/KeptSharedEdits.hpp"

#include <algorithm>

namespace dovede {

KeptSharedEdits KeptSharedEdits::keeping(std::vector<SharedEditDraft> owing, std::vector<SharedEditHandBack> handBacks,
                                         std::vector<OwedSharedWrite> owedWrites) {
    for (auto& draft : owing) draft.isOwed = true;
    // Drafts sharing an identifier all stay, in the order given: b1, a, b2 becomes a, b1, b2.
    std::stable_sort(owing.begin(), owing.end(), [](const SharedEditDraft& a, const SharedEditDraft& b) {
        return a.itemID.rawValue < b.itemID.rawValue;
    });
    // Owed writes keep the caller's order; two with one command identifier make the saved file
    // read as incomplete.
    return KeptSharedEdits{currentSchemaVersion, std::move(owing), std::move(handBacks), std::move(owedWrites)};
}

}  // namespace dovede
