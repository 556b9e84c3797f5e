#pragma once

#include <cstdint>
#include <vector>

#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/sync/SharedEditHandBack.hpp"
#include "core/storage/sharededits/OwedSharedWrite.hpp"

namespace dovede {

// The content of "kept-shared-edits.json": the shared edits and typed writes still owed to
// the server and the open hand-backs, kept across quitting and signing out.
struct KeptSharedEdits {
    static constexpr std::int64_t currentSchemaVersion = 1;

    std::int64_t schemaVersion = currentSchemaVersion;
    std::vector<SharedEditDraft> records;
    std::vector<SharedEditHandBack> handBacks;
    std::vector<OwedSharedWrite> owedWrites;

    // The content to keep: every draft marked owed and ordered by task identifier (stable),
    // the hand-backs as given.
    static KeptSharedEdits keeping(std::vector<SharedEditDraft> owing, std::vector<SharedEditHandBack> handBacks,
                                   std::vector<OwedSharedWrite> owedWrites = {});

    friend bool operator==(const KeptSharedEdits&, const KeptSharedEdits&) = default;
};

}  // namespace dovede
