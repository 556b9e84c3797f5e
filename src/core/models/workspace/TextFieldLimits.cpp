#include "core/models/workspace/TextFieldLimits.hpp"

#include <cstddef>

namespace dovede::TextFieldLimits {

static_assert([] {
    for (std::size_t at = 0; at < table.size(); ++at) {
        if (static_cast<std::size_t>(table[at].field) != at) return false;
    }
    return true;
}(), "the table's rows follow the order of TextField");
static_assert(table.size() == static_cast<std::size_t>(TextField::meetingSummary) + 1, "every field has a row");

std::string grouped(std::int64_t number) {
    std::string digits = std::to_string(number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string bound(Measure measure, std::int64_t maximum) {
    return "at most " + grouped(maximum) + (measure == Measure::bytes ? " bytes of text" : " characters");
}

std::string sentence(TextField field) {
    const Row& limit = row(field);
    return std::string(limit.name) + " can hold " + bound(limit.measure, limit.maximum) + ".";
}

}  // namespace dovede::TextFieldLimits
