#pragma once

#include "devserver/ConnectionFrontEnd.hpp"

#include <functional>
#include <utility>
#include <string>

namespace dovede::devserver {

// The bytes of an answer the front end gives itself (`EarlyAnswer`), its JSON body made by
// `errorBody`.
class EarlyAnswerText {
public:
    explicit EarlyAnswerText(std::function<std::string(const EarlyAnswer&)> errorBody)
        : errorBody_(std::move(errorBody)) {}

    // The whole answer; with `closes`, it tells the client the connection closes.
    std::string operator()(const EarlyAnswer& answer, bool closes = true) const;
    // The answer to a request whose head is `head`: an answer to HEAD has no body.
    std::string operator()(const EarlyAnswer& answer, const RequestHead& head, bool closes = true) const;

private:
    std::function<std::string(const EarlyAnswer&)> errorBody_;
};

}  // namespace dovede::devserver
