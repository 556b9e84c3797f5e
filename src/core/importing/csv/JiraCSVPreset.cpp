/*
 * Chains two steps: the configuration builder proposes a configuration with the Jira preset, and
 * that configuration then makes the draft. Both steps get the same cancel test, and a failure of
 * the first is passed on unchanged.
 */
#include "core/importing/csv/JiraCSVPreset.hpp"

#include "core/importing/csv/GenericCSVConfigurationBuilder.hpp"

namespace dovede::JiraCSVPreset {

std::expected<ImportDraft, CSVParseFailure> adapt(const CSVTable& table, std::string_view sourceFingerprint,
                                                  std::string_view fallbackProjectName,
                                                  const ImportDestinationAuthority& authority,
                                                  const ImportCancelTest& shouldCancel) {
    auto configuration = GenericCSVConfigurationBuilder::suggested(table, sourceFingerprint, GenericCSVImportPreset::jira,
                                                                   fallbackProjectName, authority, shouldCancel);
    if (!configuration) return std::unexpected(configuration.error());
    return configuration->makeDraft(shouldCancel);
}

ImportDraft adapt(const CSVTable& table, std::string_view sourceFingerprint, std::string_view fallbackProjectName,
                  const ImportDestinationAuthority& authority) {
    // The dereference needs a result that holds a draft; on a failure it would be undefined
    // behaviour. A failure cause other than cancellation would have to be handled here.
    return *adapt(table, sourceFingerprint, fallbackProjectName, authority, importNeverCancels);
}

}  // namespace dovede::JiraCSVPreset
