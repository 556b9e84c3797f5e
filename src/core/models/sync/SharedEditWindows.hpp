#pragma once

#include <chrono>

namespace dovede {

// How long a staged change to a shared task waits before it is sent.
struct SharedEditWindows {
    std::chrono::milliseconds edit{5'000};

    static constexpr SharedEditWindows standard() { return SharedEditWindows{}; }

    friend bool operator==(const SharedEditWindows&, const SharedEditWindows&) = default;
};

}  // namespace dovede
