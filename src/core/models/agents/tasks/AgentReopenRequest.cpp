#include "core/models/agents/tasks/AgentReopenRequest.hpp"

#include "core/models/agents/tasks/AgentReopenNote.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

std::string AgentReopenRequest::limited(std::string_view text) { return text::prefixWithinScalarLimit(text, noteLimit); }

std::optional<std::string> AgentReopenRequest::note(std::string_view typed) {
    std::string lines;
    lines.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] != '\r') {
            lines += typed[i];
            continue;
        }
        lines += '\n';
        if (i + 1 < typed.size() && typed[i + 1] == '\n') ++i;
    }
    std::string cut = limited(lines);
    // The C0 controls and DEL are single bytes; the C1 controls U+0080 to U+009F are the
    // two bytes C2 80 to C2 9F. Each becomes one space, so the scalar count stays.
    std::string out;
    out.reserve(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cut[i]);
        if (byte == '\n') {
            out += '\n';
        } else if (byte < 0x20 || byte == 0x7F) {
            out += ' ';
        } else if (byte == 0xC2 && i + 1 < cut.size() && static_cast<unsigned char>(cut[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(cut[i + 1]) <= 0x9F) {
            out += ' ';
            ++i;
        } else {
            out += cut[i];
        }
    }
    if (!AgentReopenNote::meaningful(out)) return std::nullopt;
    return out;
}

}  // namespace dovede
