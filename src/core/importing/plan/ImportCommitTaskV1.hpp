/*
 * Holds one task of an import intent and lists its members for the JSON codec.
 */
#pragma once

#include <string>
#include <tuple>

#include "core/importing/ImportNormalization.hpp"
#include "core/importing/plan/ImportInitialStatus.hpp"

namespace dovede {

// One task the server is to create.
struct ImportCommitTaskV1 {
    // In the form "sha256:<fingerprint>:record:<number>", where the fingerprint must be that of
    // the intent's source.
    std::string sourceRowKey;
    // Trimmed.
    std::string title;
    std::string composedSummary;
    ImportInitialStatus initialStatus = ImportInitialStatus::backlog;

    // Same order as the codec's key names; change both together.
    static constexpr auto members = std::tuple{
        &ImportCommitTaskV1::sourceRowKey, &ImportCommitTaskV1::title, &ImportCommitTaskV1::composedSummary,
        &ImportCommitTaskV1::initialStatus};

    // The three texts compare by canonical equivalence, not byte by byte, so equal tasks can still
    // encode to different bytes.
    friend bool operator==(const ImportCommitTaskV1& a, const ImportCommitTaskV1& b) {
        using ImportNormalization::canonicallyEqual;
        return canonicallyEqual(a.sourceRowKey, b.sourceRowKey) && canonicallyEqual(a.title, b.title) &&
               canonicallyEqual(a.composedSummary, b.composedSummary) && a.initialStatus == b.initialStatus;
    }
};

}  // namespace dovede
