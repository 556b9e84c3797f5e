/*
 * Builds argument descriptions: described sets the kind and the text, and each factory adds what
 * its kind needs. No factory sets nonBlank, maximumLength or exactlyOne, so the code that builds a
 * description sets them on the result.
 */
#include "devserver/agents/McpArgument.hpp"

#include <utility>

namespace dovede::devserver {

namespace {

McpArgument described(McpArgument::Kind kind, std::string description) {
    McpArgument out;
    out.kind = kind;
    out.description = std::move(description);
    return out;
}

}  // namespace

McpArgument McpArgument::text(std::string description) { return described(Kind::text, std::move(description)); }

McpArgument McpArgument::uuidText(std::string description) {
    McpArgument out = described(Kind::text, std::move(description));
    out.uuid = true;
    return out;
}

McpArgument McpArgument::dateTimeText(std::string description) {
    McpArgument out = described(Kind::text, std::move(description));
    out.dateTime = true;
    return out;
}

McpArgument McpArgument::choice(std::vector<std::string> words, std::string description) {
    McpArgument out = described(Kind::text, std::move(description));
    // An empty word list leaves the text unrestricted, since the check and the schema both skip
    // empty choices.
    out.choices = std::move(words);
    return out;
}

McpArgument McpArgument::integer(std::string description) { return described(Kind::integer, std::move(description)); }

McpArgument McpArgument::boolean(std::string description) { return described(Kind::boolean, std::move(description)); }

McpArgument McpArgument::object(std::vector<Member> members, std::string description) {
    McpArgument out = described(Kind::object, std::move(description));
    out.members = std::move(members);
    return out;
}

McpArgument McpArgument::list(McpArgument element, std::string description) {
    McpArgument out = described(Kind::list, std::move(description));
    // A struct cannot hold a member of its own type by value, so the element sits behind a
    // pointer; being const, it can be shared by copies of the description.
    out.element = std::make_shared<const McpArgument>(std::move(element));
    return out;
}

McpArgument::Member McpArgument::required(std::string name, McpArgument value) {
    return Member{std::move(name), std::make_shared<const McpArgument>(std::move(value)), true};
}

// The flag alone tells optional from required; whether null is accepted also depends on the
// parent's exactlyOne.
McpArgument::Member McpArgument::optional(std::string name, McpArgument value) {
    return Member{std::move(name), std::make_shared<const McpArgument>(std::move(value)), false};
}

}  // namespace dovede::devserver
