#include "core/projections/signin/BossAvatarPresentation.hpp"

#include "core/support/text/Text.hpp"

namespace dovede::BossAvatarPresentation {

std::string initials(std::string_view name) {
    std::string letters;
    int taken = 0;
    std::size_t start = 0;
    while (taken < 2 && start < name.size()) {
        const std::size_t end = std::min(name.find(' ', start), name.size());
        if (end > start) {
            letters += text::firstGrapheme(name.substr(start, end - start));
            ++taken;
        }
        start = end + 1;
    }
    return taken == 0 ? std::string("?") : text::uppercased(letters);
}

}  // namespace dovede::BossAvatarPresentation
