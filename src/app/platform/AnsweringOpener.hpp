#pragma once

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
        if (context != nullptr) outcome(Answer{opened, std::nullopt});
    }

private:
    std::function<bool(const QUrl&)> answer_;
};

}  // namespace dovede::app
