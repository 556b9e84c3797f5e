#pragma once

#include <cstdint>
#include <string>

namespace dovede {

// One labelled line of the sync status panel. Identifiers, paths and counts are shown in
// a monospaced face; a critical row's value is drawn in the critical colour.
struct SyncStatusRow {
    enum class Tone : std::uint8_t { normal, critical };

    std::string label;
    std::string value;
    bool monospaced = false;
    Tone tone = Tone::normal;

    friend bool operator==(const SyncStatusRow&, const SyncStatusRow&) = default;
};

}  // namespace dovede
