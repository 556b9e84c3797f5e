/*
 * Holds the destination part of an import intent and lists its members for the JSON codec.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/importing/ImportNormalization.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The project the server is to create.
struct ImportCommitDestinationV1 {
    // Trimmed, then NFC.
    std::string projectName;
    // Must be set when the board is collective; a personal board is valid with or without it.
    std::optional<UUID> ownerTeamID;
    ProjectBoardMode boardMode = ProjectBoardMode::personal;

    // The codec's key names are given in this same order, so a change here needs the same change
    // there.
    static constexpr auto members = std::tuple{
        &ImportCommitDestinationV1::projectName, &ImportCommitDestinationV1::ownerTeamID,
        &ImportCommitDestinationV1::boardMode};

    // Names compare by canonical equivalence, so a composed "é" equals "e" plus a combining
    // accent.
    friend bool operator==(const ImportCommitDestinationV1& a, const ImportCommitDestinationV1& b) {
        return ImportNormalization::canonicallyEqual(a.projectName, b.projectName) && a.ownerTeamID == b.ownerTeamID &&
               a.boardMode == b.boardMode;
    }
};

}  // namespace dovede
