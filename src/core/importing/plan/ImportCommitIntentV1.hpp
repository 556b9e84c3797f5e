#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/importing/plan/ImportCommitDestinationV1.hpp"
#include "core/importing/plan/ImportCommitTaskV1.hpp"
#include "core/importing/plan/ImportSource.hpp"

namespace dovede {

// What the server is to create for one destination of an import. Writing tests nothing;
// reading tests again every bound validation guarantees, so an intent read back keeps them.
struct ImportCommitIntentV1 {
    static constexpr std::string_view contractVersionText = "dovede.workspace-import-intent.v1";

    std::string contractVersion{contractVersionText};
    ImportSource source;
    ImportCommitDestinationV1 destination;
    // In strictly ascending order of their logical records.
    std::vector<ImportCommitTaskV1> tasks;

    static constexpr auto members = std::tuple{
        &ImportCommitIntentV1::contractVersion, &ImportCommitIntentV1::source, &ImportCommitIntentV1::destination,
        &ImportCommitIntentV1::tasks};

    friend bool operator==(const ImportCommitIntentV1&, const ImportCommitIntentV1&) = default;
};

}  // namespace dovede
