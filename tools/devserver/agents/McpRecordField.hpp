#pragma once

#include <string>
#include <vector>

namespace dovede::devserver {

// One field of the change a reporting tool records, and where its value comes from: the
// tool's argument of that name, or the server. A tool lists its fields in the order its
// change's case declares them, so the case is built from the list directly.
struct McpRecordField {
    // What the server puts in a field itself.
    enum class Stamp {
        none,      // read from the argument
        agent,     // the reporting agent's id
        executor,  // the reporting agent, as the work's executor
        batch,     // the time or revision of the batch that records the change, left empty here
    };

    std::string argument;  // empty when the server stamps the field
    std::string field;     // the field's name in the change's JSON
    Stamp stamp = Stamp::none;
    // An argument that holds a record some of whose own fields the server stamps: how each
    // of the record's fields is filled, in the record's order.
    std::vector<McpRecordField> members;
    // The tool's own argument read in its place when this one is left out or null (a
    // coordination request's id is the tool's).
    std::string otherwise;
    // A UUID text kept in lower case: the owner stops an attempt by its id as the stop
    // sends it.
    bool lowercase = false;

    static McpRecordField read(std::string name) { return {name, name}; }
    static McpRecordField stamped(std::string field, Stamp stamp) { return {{}, std::move(field), stamp}; }
};

}  // namespace dovede::devserver
