#pragma once

#include <string>

namespace dovede {

// The title and summary an editor shows, or last sent, for a shared task.
struct SentText {
    std::string title;
    std::string summary;

    friend bool operator==(const SentText&, const SentText&) = default;
};

}  // namespace dovede
