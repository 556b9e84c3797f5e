#include "core/storage/imports/PendingWorkspaceImportStore.hpp"

#include "core/importing/PendingWorkspaceImportV1Json.hpp"
#include "core/json/FileParsing.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/support/files/PlatformAtomicReplace.hpp"
#include "core/support/files/PlatformFiles.hpp"

namespace dovede {

std::expected<std::optional<PendingWorkspaceImportV1>, PendingWorkspaceImportStoreError>
PendingWorkspaceImportStore::load() const {
    if (!PlatformFiles::exists(url_)) return std::optional<PendingWorkspaceImportV1>{};
    // Parsed as it is read: the text is never held beside the parsed value.
    auto parsed = json::FileParsing::parse(url_, maximumFileBytes, maximumElements);
    if (!parsed || !parsed->is_object()) return std::unexpected(PendingWorkspaceImportStoreError::corruptFile());
    auto version = parsed->find("contract_version");
    if (version == parsed->end() || !version->is_string()) {
        return std::unexpected(PendingWorkspaceImportStoreError::corruptFile());
    }
    const auto& found = version->get_ref<const std::string&>();
    if (found != PendingWorkspaceImportV1::contractVersionText) {
        return std::unexpected(PendingWorkspaceImportStoreError::unsupportedContractVersion(found));
    }

    auto receipt = json::decode<PendingWorkspaceImportV1>(*parsed, json::DateDecoding::lenient);
    if (!receipt) return std::unexpected(PendingWorkspaceImportStoreError::corruptFile());
    return std::optional(std::move(*receipt));
}

std::expected<void, PendingWorkspaceImportStoreError> PendingWorkspaceImportStore::save(
    const PendingWorkspaceImportV1& receipt) const {
    if (!PlatformFiles::createFolder(url_.parent_path())) return std::unexpected(PendingWorkspaceImportStoreError::writeFailed());
    const auto bytes = json::serialize(json::encode(receipt), {.pretty = true, .escapeSlashes = true});
    if (!PlatformAtomicReplace::write(bytes, url_)) return std::unexpected(PendingWorkspaceImportStoreError::writeFailed());
    return {};
}

std::expected<void, PendingWorkspaceImportStoreError> PendingWorkspaceImportStore::remove(const UUID& clientImportID) const {
    if (!PlatformFiles::exists(url_)) return {};
    auto receipt = load();
    if (!receipt) return std::unexpected(receipt.error());
    if (!*receipt || (*receipt)->clientImportID != clientImportID) return {};
    if (!PlatformFiles::removeFile(url_)) return std::unexpected(PendingWorkspaceImportStoreError::removeFailed());
    return {};
}

std::expected<bool, PendingWorkspaceImportStoreError> PendingWorkspaceImportStore::removeDamaged() const {
    if (!PlatformFiles::exists(url_)) return false;
    const auto receipt = load();
    if (receipt || !std::holds_alternative<PendingWorkspaceImportStoreError::CorruptFile>(receipt.error().value))
        return false;
    if (!PlatformFiles::removeFile(url_)) return std::unexpected(PendingWorkspaceImportStoreError::removeFailed());
    return true;
}

}  // namespace dovede
