#pragma once

#include <cstdint>
#include <functional>

namespace dovede {

// Numbers one analysis (of a file selection, an edited mapping or an edited column
// configuration); a larger value is newer. Only the store mints them, from its counter.
struct ImportAnalysisGeneration {
    std::int64_t rawValue = 0;

    friend bool operator==(const ImportAnalysisGeneration&, const ImportAnalysisGeneration&) = default;
    friend auto operator<=>(const ImportAnalysisGeneration&, const ImportAnalysisGeneration&) = default;
};

}  // namespace dovede

template <>
struct std::hash<dovede::ImportAnalysisGeneration> {
    std::size_t operator()(const dovede::ImportAnalysisGeneration& g) const noexcept {
        return std::hash<std::int64_t>{}(g.rawValue);
    }
};
