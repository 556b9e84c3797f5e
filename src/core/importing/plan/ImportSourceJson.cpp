/*
 * Maps an import source to and from JSON through one field table, and checks the decoded value as
 * a whole before handing it out.
 */
#include "core/importing/plan/ImportSourceJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede {

bool ImportSource::isLowercaseSHA256(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        // Upper-case digits are refused too, so "AB" fails where "ab" passes.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool ImportSource::isValidCombination() const {
    switch (kind) {
        case ImportSourceKind::todoistCSV: return adapterVersion == ImportAdapterVersion::todoistV1;
        case ImportSourceKind::genericCSV:
            return adapterVersion == ImportAdapterVersion::jiraV1 || adapterVersion == ImportAdapterVersion::customV1;
    }
    // Reached only if kind holds a value outside its enumerators.
    return false;
}

}  // namespace dovede

namespace dovede::json {

namespace {
// The names follow the order of ImportSource::members; changing one order means changing the
// other.
constexpr auto importSourceFields = fieldsOf<ImportSource>("kind", "adapter_version", "source_fingerprint");
}  // namespace

Json Codec<ImportSource>::encode(const ImportSource& value) { return encodeFields(value, importSourceFields); }

ImportSource Codec<ImportSource>::decode(const Json& json) {
    ImportSource source = decodeFields<ImportSource>(json, importSourceFields);
    // These rules span fields or look inside a string, so they run after the fields are decoded.
    if (!source.isValidCombination() || !ImportSource::isLowercaseSHA256(source.sourceFingerprint)) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Invalid import source adapter or fingerprint",
                            "source_fingerprint");
    }
    return source;
}

}  // namespace dovede::json
