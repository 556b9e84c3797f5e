#pragma once

#include <string>
#include <vector>

#include "core/support/text/SharedText.hpp"

namespace dovede {

// What one step of an agents board build read, written out so that a later build can
// tell it reads the same: the parts in one text, and each long shared text by its stored
// block rather than its characters. Texts never change in place, so while the block is
// held here, the same block is the same text; a page-long title or reason then costs
// the record a count, not a copy. (The same characters in another block read as a
// change, and the step is taken again, to the same result.)
struct AgentStepInputs {
    std::string written;
    std::vector<SharedText> held;

    bool empty() const { return written.empty(); }
    void clear() {
        written.clear();
        held.clear();
    }
};

}  // namespace dovede
