/*
 * Converts sentences and their runs to and from JSON. A sentence is written with both its runs and
 * its plain text, and decoding needs both; the list of runs goes through the run codec.
 */
#include "core/models/headsup/HeadsUpSentenceJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: a sentence built through its checking constructor, read through accessors
namespace dovede::json {

Json Codec<HeadsUpSentence::Run>::encode(const HeadsUpSentence::Run& value) {
    Json out = Json::object();
    write(out, "text", value.text);
    write(out, "strong", value.strong);
    return out;
}

HeadsUpSentence::Run Codec<HeadsUpSentence::Run>::decode(const Json& json) {
    expectObject(json);
    return HeadsUpSentence::Run{readRequired<std::string>(json, "text"), readRequired<bool>(json, "strong")};
}

Json Codec<HeadsUpSentence>::encode(const HeadsUpSentence& value) {
    Json out = Json::object();
    write(out, "runs", value.runs());
    write(out, "plainText", value.plainText());
    return out;
}

HeadsUpSentence Codec<HeadsUpSentence>::decode(const Json& json) {
    expectObject(json);
    auto runs = readRequired<std::vector<HeadsUpSentence::Run>>(json, "runs");
    auto plainText = readRequired<std::string>(json, "plainText");
    // Goes through stored() rather than the joining constructor, so the runs and the plain text
    // are not compared: if they differ in the document, they differ in the sentence too.
    return HeadsUpSentence::stored(std::move(runs), std::move(plainText));
}

}  // namespace dovede::json
