#pragma once

#include <optional>
#include <string>
#include <variant>

namespace dovede {

// How one write of a shared project ended. `refused`: for a reason of the domain, sending
// it again will not help (a conflict when someone else's change came first); `notLanded`:
// for a reason that may pass (the project closed, the transfer failed, the server was busy,
// the server's answer could not be applied); `landed`: the server took it and its events
// are applied, or there was nothing to send. The sentence is the user's.
struct SharedWriteResult {
    struct Refused {
        std::string message;
        // Someone else's change reached the server first: the write no longer applies.
        bool conflict = false;
        friend bool operator==(const Refused&, const Refused&) = default;
    };
    struct NotLanded {
        std::string message;
        // The request never reached the server: the transfer itself failed.
        bool serverUnreached = false;
        friend bool operator==(const NotLanded&, const NotLanded&) = default;
    };
    struct Landed {
        friend bool operator==(const Landed&, const Landed&) = default;
    };

    using Value = std::variant<Refused, NotLanded, Landed>;
    Value value = Landed{};

    static SharedWriteResult refused(std::string message) { return {Refused{std::move(message)}}; }
    static SharedWriteResult conflicted(std::string message) { return {Refused{std::move(message), true}}; }
    static SharedWriteResult notLanded(std::string message) { return {NotLanded{std::move(message)}}; }
    static SharedWriteResult landed() { return {Landed{}}; }
    // Not landed because the server could not be reached.
    static SharedWriteResult unreached(std::string message) { return {NotLanded{std::move(message), true}}; }

    bool didLand() const { return std::holds_alternative<Landed>(value); }
    bool isRefused() const { return std::holds_alternative<Refused>(value); }
    bool isNotLanded() const { return std::holds_alternative<NotLanded>(value); }
    bool isConflict() const {
        const auto* refused = std::get_if<Refused>(&value);
        return refused && refused->conflict;
    }
    bool isServerUnreached() const {
        const auto* miss = std::get_if<NotLanded>(&value);
        return miss && miss->serverUnreached;
    }
    // The sentence of a write that did not land; none for `landed`.
    std::optional<std::string> message() const {
        if (const auto* refused = std::get_if<Refused>(&value)) return refused->message;
        if (const auto* notLanded = std::get_if<NotLanded>(&value)) return notLanded->message;
        return std::nullopt;
    }

    friend bool operator==(const SharedWriteResult&, const SharedWriteResult&) = default;
};

}  // namespace dovede
