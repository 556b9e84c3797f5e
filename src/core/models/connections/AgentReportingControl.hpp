#pragma once

#include <cstdint>
#include <string>

namespace dovede {

// The trailing element of an agent-reporting row as the pane draws it: a progress
// indicator (`checking`), a status word (`on`, `off`) or a button (`turnOn`, `retry`).
struct AgentReportingControl {
    enum class Kind : std::uint8_t { checking, on, off, turnOn, retry };

    Kind kind = Kind::checking;
    // The status word or the button's title; empty for `checking`.
    std::string title;
    std::string accessibilityLabel;
    // Only `turnOn` can be disabled.
    bool isEnabled = true;

    friend bool operator==(const AgentReportingControl&, const AgentReportingControl&) = default;
};

}  // namespace dovede
