/*
 * Builds the text offered for copying, the hand-back's own texts first and then the one its
 * command yields.
 */
#include "core/models/sync/SharedEditHandBack.hpp"

#include "core/models/sync/SharedTypedWrite.hpp"

namespace dovede {

std::string SharedEditHandBack::copyableText() const {
    std::string joined;
    for (const auto* part : {&title, &summary, &blockerWhat}) {
        if (!*part || (*part)->empty()) continue;
        // Title "A", no summary and blocker text "B" give "A", a blank line, "B".
        if (!joined.empty()) joined += "\n\n";
        joined += **part;
    }
    if (command) {
        if (auto typed = SharedTypedWrite::typed(*command); typed && !typed->text.empty()) {
            if (!joined.empty()) joined += "\n\n";
            joined += typed->text;
        }
    }
    return joined;
}

}  // namespace dovede
