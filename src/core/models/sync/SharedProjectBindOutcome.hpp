#pragma once

#include <string>
#include <variant>

namespace dovede {

// How binding a listed server project to its local id ended.
struct SharedProjectBindOutcome {
    // The request names no bindable project, the wrong local id, or a binding conflict.
    struct Refused {
        std::string message;
        friend bool operator==(const Refused&, const Refused&) = default;
    };
    // No workspace listing has been loaded in this store yet.
    struct NotReconciled {
        std::string message;
        friend bool operator==(const NotReconciled&, const NotReconciled&) = default;
    };
    // Saving the new binding failed; the bindings are as they were.
    struct Failed {
        std::string message;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    // A new binding was added and saved.
    struct Bound {
        friend bool operator==(const Bound&, const Bound&) = default;
    };
    // Exactly this binding already exists; nothing changed.
    struct AlreadyBound {
        friend bool operator==(const AlreadyBound&, const AlreadyBound&) = default;
    };

    std::variant<Refused, NotReconciled, Failed, Bound, AlreadyBound> value;

    static SharedProjectBindOutcome refused(std::string message) { return {Refused{std::move(message)}}; }
    static SharedProjectBindOutcome notReconciled(std::string message) { return {NotReconciled{std::move(message)}}; }
    static SharedProjectBindOutcome failed(std::string message) { return {Failed{std::move(message)}}; }
    static SharedProjectBindOutcome bound() { return {Bound{}}; }
    static SharedProjectBindOutcome alreadyBound() { return {AlreadyBound{}}; }

    friend bool operator==(const SharedProjectBindOutcome&, const SharedProjectBindOutcome&) = default;
};

}  // namespace dovede
