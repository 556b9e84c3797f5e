#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dovede {

// A shared project's agent-reporting row in the projects pane.
struct AgentReportingRow {
    // What the trailing side shows.
    enum class Trailing : std::uint8_t {
        // Not read yet.
        checking,
        on,
        // Off, and the user cannot turn it on.
        off,
        // Off, and the user can turn it on.
        turnOn,
        // Reading it failed.
        retry,
    };

    Trailing trailing = Trailing::checking;
    std::string detail;
    // The row belongs to the open shared project, whose connections the store holds.
    bool isOpenProject = false;

    bool managesConnections() const { return trailing == Trailing::on && isOpenProject; }
    std::optional<std::string> footnote() const {
        if (trailing != Trailing::on) return std::nullopt;
        return "Agent reporting can't be turned off once it's on.";
    }
    bool showsTurnOnError() const { return trailing == Trailing::turnOn; }

    friend bool operator==(const AgentReportingRow&, const AgentReportingRow&) = default;
};

}  // namespace dovede
