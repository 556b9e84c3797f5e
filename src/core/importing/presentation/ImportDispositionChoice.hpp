#pragma once

#include <array>
#include <cstdint>

#include "core/importing/plan/ImportTaskDisposition.hpp"

namespace dovede {

// Where the rows of a source section or status go, in menu order.
enum class ImportDispositionChoice : std::uint8_t { backlog, inProgress, skip };

inline constexpr std::array importDispositionChoices{ImportDispositionChoice::backlog, ImportDispositionChoice::inProgress,
                                                     ImportDispositionChoice::skip};

// Skip reads as skip, in motion as In Progress, every other active status as Backlog.
inline ImportDispositionChoice importDispositionChoice(const ImportTaskDisposition& disposition) {
    if (disposition.isSkip()) return ImportDispositionChoice::skip;
    return disposition.activeStatus() == WorkStatus::inMotion ? ImportDispositionChoice::inProgress
                                                              : ImportDispositionChoice::backlog;
}

inline ImportTaskDisposition importDisposition(ImportDispositionChoice choice) {
    switch (choice) {
        case ImportDispositionChoice::inProgress: return ImportTaskDisposition::inMotion();
        case ImportDispositionChoice::skip: return ImportTaskDisposition::skip();
        case ImportDispositionChoice::backlog: break;
    }
    return ImportTaskDisposition::backlog();
}

}  // namespace dovede
