#include "core/importing/plan/ImportSourceJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede {

bool ImportSource::isLowercaseSHA256(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text) {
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
    return false;
}

}  // namespace dovede

namespace dovede::json {

Json Codec<ImportSource>::encode(const ImportSource& value) {
    Json out = Json::object();
    write(out, "kind", value.kind);
    write(out, "adapter_version", value.adapterVersion);
    write(out, "source_fingerprint", value.sourceFingerprint);
    return out;
}

ImportSource Codec<ImportSource>::decode(const Json& json) {
    expectObject(json);
    ImportSource source{readRequired<ImportSourceKind>(json, "kind"),
                        readRequired<ImportAdapterVersion>(json, "adapter_version"),
                        readRequired<std::string>(json, "source_fingerprint")};
    if (!source.isValidCombination() || !ImportSource::isLowercaseSHA256(source.sourceFingerprint)) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Invalid import source adapter or fingerprint",
                            "source_fingerprint");
    }
    return source;
}

}  // namespace dovede::json
