#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/importing/plan/ImportSource.hpp"
#include "core/importing/plan/ImportedDetail.hpp"

// The summary of an imported task: the source's own summary, then a block of the details
// the adapter kept under a heading naming the source. Never shortened; validation judges
// its length.
namespace dovede::ImportSummaryComposer {

std::string compose(std::string_view nativeSummary, const std::vector<ImportedDetail>& importedDetails,
                    const ImportSource& source);

}  // namespace dovede::ImportSummaryComposer
