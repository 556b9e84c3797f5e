#pragma once

#include <cstdint>
#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What one notice of the hand-back banner shows: the headline (the task's title, when the
// task still exists, before the reason), and the user's unsaved text, empty when there is
// nothing to offer for copying (then neither the text nor the copy button shows).
struct SharedEditHandBackNotice {
    std::int64_t handBackID = 0;
    std::string headline;
    std::string userText;
    // The text can be added to the thread of the assumption it was typed about (Varid Ez
    // offers it while the assumption stands).
    bool offersThread = false;

    bool showsUserText() const { return !userText.empty(); }

    friend bool operator==(const SharedEditHandBackNotice&, const SharedEditHandBackNotice&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(handBackID, headline, userText, offersThread).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedEditHandBackNotice);
