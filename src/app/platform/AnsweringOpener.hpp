/*
 * Answers open requests from a caller-supplied predicate instead of launching anything, and runs
 * the outcome before open returns.
 */
#pragma once

#include <QByteArray>

#include <functional>
#include <utility>

#include "app/platform/ExternalOpener.hpp"

namespace dovede::app {

// An opener that launches nothing: `answer` says at once whether each URL opened.
class AnsweringOpener final : public ExternalOpener {
public:
    explicit AnsweringOpener(std::function<bool(const QUrl&)> answer) : answer_(std::move(answer)) {}

    void open(const QUrl& url, QObject* context, Outcome outcome) override {
        const bool opened = answer_(url);
        // With a null context the predicate has still been asked, but its answer goes nowhere.
        if (context != nullptr) outcome(Answer{opened ? Answer::Result::opened : Answer::Result::notOpened, std::nullopt});
    }

    void openAddress(std::string_view address, QObject* context, Outcome outcome) override {
        // Strict parsing turns a malformed address into an empty QUrl, which the predicate still
        // gets to judge.
        open(QUrl::fromEncoded(QByteArray(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode),
             context, std::move(outcome));
    }

private:
    std::function<bool(const QUrl&)> answer_;
};

}  // namespace dovede::app
