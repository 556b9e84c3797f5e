#include "core/models/sync/SharedEditHandBack.hpp"

namespace dovede {

std::string SharedEditHandBack::copyableText() const {
    std::string joined;
    for (const auto* part : {&title, &summary, &blockerWhat}) {
        if (!*part || (*part)->empty()) continue;
        if (!joined.empty()) joined += "\n\n";
        joined += **part;
    }
    return joined;
}

}  // namespace dovede
