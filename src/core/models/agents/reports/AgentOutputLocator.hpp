#pragma once

#include <string>
#include <tuple>
#include <variant>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Where an agent's output is: a web page, or an attachment of the same task named by
// the raw text of its AttachmentID. A locator only names its target; nothing here says
// that the attachment exists or that the page answers.
struct AgentOutputLocator {
    struct Web {
        std::string url;
        static constexpr auto members = std::tuple{&Web::url};
        friend bool operator==(const Web&, const Web&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    struct Attachment {
        std::string id;
        static constexpr auto members = std::tuple{&Attachment::id};
        friend bool operator==(const Attachment&, const Attachment&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };

    using Value = std::variant<Web, Attachment>;
    Value value;

    static AgentOutputLocator web(std::string url) { return {Web{std::move(url)}}; }
    static AgentOutputLocator attachment(std::string id) { return {Attachment{std::move(id)}}; }

    friend bool operator==(const AgentOutputLocator&, const AgentOutputLocator&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentOutputLocator::Web);
DOVEDE_STD_HASH(dovede::AgentOutputLocator::Attachment);
DOVEDE_STD_HASH(dovede::AgentOutputLocator);
