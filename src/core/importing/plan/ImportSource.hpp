#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "core/importing/ImportNormalization.hpp"
#include "core/importing/plan/ImportAdapterVersion.hpp"
#include "core/importing/plan/ImportSourceKind.hpp"

namespace dovede {

// The identity of one source file as the server sees it; every commit intent carries one.
struct ImportSource {
    ImportSourceKind kind = ImportSourceKind::genericCSV;
    ImportAdapterVersion adapterVersion = ImportAdapterVersion::customV1;
    // Lower-case hexadecimal SHA-256 of the file's bytes.
    std::string sourceFingerprint;

    static constexpr auto members = std::tuple{
        &ImportSource::kind, &ImportSource::adapterVersion, &ImportSource::sourceFingerprint};

    // Exactly 64 UTF-8 bytes, each "0"-"9" or "a"-"f".
    static bool isLowercaseSHA256(std::string_view text);
    // One of the three pairs reading accepts.
    bool isValidCombination() const;

    friend bool operator==(const ImportSource& a, const ImportSource& b) {
        return a.kind == b.kind && a.adapterVersion == b.adapterVersion &&
               ImportNormalization::canonicallyEqual(a.sourceFingerprint, b.sourceFingerprint);
    }
};

}  // namespace dovede
