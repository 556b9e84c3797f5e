#pragma once

#include <cstdint>
#include <variant>

namespace dovede {

// What an import does about one kind of failure.
struct ImportFailureDisposition {
    // Wait that long, then send the same request again.
    struct Wait {
        std::int64_t seconds = 0;
        friend bool operator==(const Wait&, const Wait&) = default;
    };
    enum class Kind : std::uint8_t {
        // The same request may safely be sent again.
        retrySameIntent,
        // The outcome is uncertain: look the receipt up before anything else.
        reconcile,
        signIn,
        // No further destination can be created now.
        stopCommits,
        // Ownership, team policy or quota changed; the mapping has to change.
        refreshAuthority,
        // The destination must be corrected or split.
        rebuildIntent,
        // Client and server disagree about the contract.
        implementationFailure,
        showExistingResult,
        // The user decides for this destination alone.
        destinationAction,
        // The request must be rebuilt from the same source file, chosen again.
        reselectSource,
    };

    std::variant<Wait, Kind> value;

    static ImportFailureDisposition wait(std::int64_t seconds) { return {Wait{seconds}}; }
    static ImportFailureDisposition of(Kind kind) { return {kind}; }

    friend bool operator==(const ImportFailureDisposition&, const ImportFailureDisposition&) = default;
};

}  // namespace dovede
