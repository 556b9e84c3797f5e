/*
 * Keeps the receipt of a pending import in one JSON file and sorts what can go wrong with it into
 * a few errors. Both parsing roads of load end in receiptOf, which tells a damaged file from one
 * of another contract version. remove and removeDamaged call load first and delete only on what it
 * reports, so any change to how load classifies a file also changes what gets deleted.
 */
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"

#include <string>
#include <string_view>

#include "core/importing/PendingWorkspaceImportV1Json.hpp"
#include "core/json/FileParsing.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/json/TapeParser.hpp"
#include "core/json/TapeValue.hpp"
#include "core/support/files/PlatformAtomicReplace.hpp"
#include "core/support/files/PlatformFiles.hpp"

namespace dovede {

namespace {

// The receipt in the parsed file, on either road: its contract version checked first, then
// read with the account client's lenient dates.
template <json::JsonValue V>
std::expected<std::optional<PendingWorkspaceImportV1>, PendingWorkspaceImportStoreError> receiptOf(const V& parsed) {
    if (!json::value::isObject(parsed)) return std::unexpected(PendingWorkspaceImportStoreError::corruptFile());
    const auto version = json::value::member(parsed, "contract_version");
    if (!version || !json::value::isString(*version)) {
        return std::unexpected(PendingWorkspaceImportStoreError::corruptFile());
    }
    const std::string_view found = json::value::text(*version);
    // Compared before the rest is decoded, so a receipt of another contract whose fields differ is
    // reported as unsupported and not as corrupt, which would let removeDamaged delete it. The
    // text is copied into the error because the parsed value ends with load.
    if (found != PendingWorkspaceImportV1::contractVersionText) {
        return std::unexpected(PendingWorkspaceImportStoreError::unsupportedContractVersion(std::string(found)));
    }
    // Has to stand before the decode and stay in scope throughout it.
    json::ScopedDateDecoding dates(json::DateDecoding::lenient);
    try {
        return std::optional(json::Codec<PendingWorkspaceImportV1>::decode(parsed));
    } catch (const json::DecodingError&) {
        return std::unexpected(PendingWorkspaceImportStoreError::corruptFile());
    }
}

}  // namespace

std::expected<std::optional<PendingWorkspaceImportV1>, PendingWorkspaceImportStoreError>
PendingWorkspaceImportStore::load() const {
    // No file is a success with an empty optional, not an error.
    if (!PlatformFiles::exists(url_)) return std::optional<PendingWorkspaceImportV1>{};
    {
        // On the tape, the text is read into one buffer of its size and handed back before
        // the receipt is built, and no string is held in buffers that grow by doubling.
        json::TapeParser parser = json::FileParsing::fileTapeParser();
        auto root = json::FileParsing::parseOnTape(url_, maximumFileBytes, maximumElements, parser);
        // Three outcomes: an error ends the load as corrupt, a value is decoded at once, and an
        // empty optional falls through to the other parser below.
        if (!root) return std::unexpected(PendingWorkspaceImportStoreError::corruptFile());
        if (*root) return receiptOf(**root);
    }
    // Parsed as it is read: the text is never held beside the parsed value.
    auto parsed = json::FileParsing::parse(url_, maximumFileBytes, maximumElements);
    if (!parsed) return std::unexpected(PendingWorkspaceImportStoreError::corruptFile());
    return receiptOf(*parsed);
}

std::expected<void, PendingWorkspaceImportStoreError> PendingWorkspaceImportStore::save(
    const PendingWorkspaceImportV1& receipt) const {
    // The folder is made first, since the temporary file is written beside the target.
    if (!PlatformFiles::createFolder(url_.parent_path())) return std::unexpected(PendingWorkspaceImportStoreError::writeFailed());
    const auto bytes = json::serialize(json::encode(receipt), {.pretty = true, .escapeSlashes = true});
    if (!PlatformAtomicReplace::write(bytes, url_)) return std::unexpected(PendingWorkspaceImportStoreError::writeFailed());
    return {};
}

std::expected<void, PendingWorkspaceImportStoreError> PendingWorkspaceImportStore::remove(const UUID& clientImportID) const {
    if (!PlatformFiles::exists(url_)) return {};
    auto receipt = load();
    // A receipt that cannot be read cannot be matched to an import, so the error is returned and
    // the file stays.
    if (!receipt) return std::unexpected(receipt.error());
    // Another import's receipt is left in place and still counts as success.
    if (!*receipt || (*receipt)->clientImportID != clientImportID) return {};
    if (!PlatformFiles::removeFile(url_)) return std::unexpected(PendingWorkspaceImportStoreError::removeFailed());
    return {};
}

std::expected<bool, PendingWorkspaceImportStoreError> PendingWorkspaceImportStore::removeDamaged() const {
    if (!PlatformFiles::exists(url_)) return false;
    const auto receipt = load();
    // A receipt that loads and one of an unsupported version both give false; only the corrupt
    // error leads on to the removal.
    if (receipt || !std::holds_alternative<PendingWorkspaceImportStoreError::CorruptFile>(receipt.error().value))
        return false;
    if (!PlatformFiles::removeFile(url_)) return std::unexpected(PendingWorkspaceImportStoreError::removeFailed());
    return true;
}

}  // namespace dovede
