#pragma once

#include <optional>
#include <string>
#include <variant>

namespace dovede {

// How one write to a shared project ended: refused for a reason of the domain (sending it
// again will not help), not landed for a reason that may pass, or landed.
struct SharedWriteResult {
    struct Refused {
        std::string message;
        friend bool operator==(const Refused&, const Refused&) = default;
    };
    struct NotLanded {
        std::string message;
        friend bool operator==(const NotLanded&, const NotLanded&) = default;
    };
    struct Landed {
        friend bool operator==(const Landed&, const Landed&) = default;
    };

    std::variant<Refused, NotLanded, Landed> value = Landed{};

    static SharedWriteResult refused(std::string message) { return {Refused{std::move(message)}}; }
    static SharedWriteResult notLanded(std::string message) { return {NotLanded{std::move(message)}}; }
    static SharedWriteResult landed() { return {Landed{}}; }

    bool didLand() const { return std::holds_alternative<Landed>(value); }
    bool isRefused() const { return std::holds_alternative<Refused>(value); }
    // The sentence of a refusal or of a write that did not land.
    std::optional<std::string> message() const {
        if (const auto* refusal = std::get_if<Refused>(&value)) return refusal->message;
        if (const auto* miss = std::get_if<NotLanded>(&value)) return miss->message;
        return std::nullopt;
    }

    friend bool operator==(const SharedWriteResult&, const SharedWriteResult&) = default;
};

}  // namespace dovede
