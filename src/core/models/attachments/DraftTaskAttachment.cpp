/*
 * Names a draft by what follows the last slash: "/tmp/a.txt" gives "a.txt", "notes" stays "notes".
 */
#include "core/models/attachments/DraftTaskAttachment.hpp"

namespace dovede {

std::string DraftTaskAttachment::filename() const {
    const auto slash = url.find_last_of('/');
    std::string last = slash == std::string::npos ? url : url.substr(slash + 1);
    if (last.empty()) return "attachment";
    return last;
}

}  // namespace dovede
