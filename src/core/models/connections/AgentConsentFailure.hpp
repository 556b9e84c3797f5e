#pragma once

#include <string>

namespace dovede {

// Why a consent read or decision gave no answer.
struct AgentConsentFailure {
    // The account, the store's scope or the request changed while it ran (the review then
    // shows its own "interrupted" sentence); otherwise `sentence` says what failed.
    bool interrupted = false;
    std::string sentence;

    static AgentConsentFailure interruption() { return {true, {}}; }
    static AgentConsentFailure failed(std::string sentence) { return {false, std::move(sentence)}; }

    friend bool operator==(const AgentConsentFailure&, const AgentConsentFailure&) = default;
};

}  // namespace dovede
