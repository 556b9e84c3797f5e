// hand-written: strict readers (exact key sets, cross-field rules, payloads checked by kind).
#include "core/models/worldmodel/YondelSourceFactJson.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/worldmodel/YondelSourceFactInputKind.hpp"
#include "core/support/text/Utf8Sequence.hpp"
#include "core/support/types/JsonNesting.hpp"
#include "core/support/types/JsonNumberLength.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::YondelSourceFactJson {

namespace {

using Json = nlohmann::json;

// Carries a refusal out of any depth of the readers. As it derives from `std::exception`,
// `decodeWith` catches it together with the parser's own errors and returns its message to the
// caller.
struct InvalidShape : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void invalid(const std::string& why) { throw InvalidShape(why); }

// Equal counts plus every present key being expected prove the two sets equal, so a missing key
// needs no separate search. With six keys expected, five good ones fail on the count, and five
// good ones plus a stranger fail in the loop.
void requireExactKeys(const Json& object, std::initializer_list<std::string_view> keys) {
    if (!object.is_object()) invalid("not an object");
    std::set<std::string_view> expected(keys.begin(), keys.end());
    if (object.size() != expected.size()) invalid("unexpected keys");
    for (const auto& [key, value] : object.items()) {
        if (!expected.contains(key)) invalid("unexpected key " + key);
    }
}

const Json& member(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) invalid(std::string("missing ") + key);
    return *found;
}

std::string text(const Json& object, const char* key) {
    const Json& value = member(object, key);
    if (!value.is_string()) invalid(std::string(key) + " is not a string");
    return value.get<std::string>();
}

bool flag(const Json& object, const char* key) {
    const Json& value = member(object, key);
    if (!value.is_boolean()) invalid(std::string(key) + " is not a boolean");
    return value.get<bool>();
}

// Reads a required enum: an absent key, a value that is not a string and a text matching no case
// each throw, so the returned value is always a listed case.
template <RawValueEnum E>
E vocabulary(const Json& object, const char* key) {
    const auto value = fromRawValue<E>(text(object, key));
    if (!value) invalid(std::string(key) + " names no case");
    return *value;
}

// The key itself must be present, since `member` throws when it is missing; only an explicit null
// gives an empty result. Any other value must name a case.
template <RawValueEnum E>
std::optional<E> nullableVocabulary(const Json& object, const char* key) {
    if (member(object, key).is_null()) return std::nullopt;
    return vocabulary<E>(object, key);
}

YondelCanonicalUUID uuid(const Json& value) {
    if (!value.is_string()) invalid("an identifier is not a string");
    auto parsed = YondelCanonicalUUID::make(value.get<std::string>());
    if (!parsed) invalid("an identifier is not canonical");
    return std::move(*parsed);
}

YondelCanonicalUUID uuid(const Json& object, const char* key) { return uuid(member(object, key)); }

// The kind text is only compared, not stored: the readers leave `inputKind` out of their
// initializers, so the record keeps its own default.
void requireKind(const Json& object, std::string_view kind) {
    if (text(object, "input_kind") != kind) invalid("input_kind differs from the record");
}

YondelTaskStateInput readTaskState(const Json& object) {
    requireExactKeys(object, {"input_kind", "event_kind", "task_id", "prior_state_available", "prior_state", "next_state"});
    requireKind(object, "task_state");
    // Designated initializers run in order, so when several fields are bad the message names the
    // first one in this list.
    YondelTaskStateInput input{.eventKind = vocabulary<YondelTaskTransitionBasis>(object, "event_kind"),
                               .taskID = uuid(object, "task_id"),
                               .priorStateAvailable = flag(object, "prior_state_available"),
                               .priorState = nullableVocabulary<YondelSourceTaskState>(object, "prior_state"),
                               .nextState = nullableVocabulary<YondelSourceTaskState>(object, "next_state")};
    // The flag and the value must tell the same story: true needs a state and false needs null.
    if (input.priorState.has_value() != input.priorStateAvailable) invalid("prior_state against its availability");
    // Equality is the refused case here. A deletion with a next state gives true == true and a
    // non-deletion without one gives false == false; both throw, so null goes with a deletion and
    // a state with everything else.
    if (input.nextState.has_value() == (input.eventKind == YondelTaskTransitionBasis::deletion)) {
        invalid("next_state against the event kind");
    }
    return input;
}

YondelBlockerLifecycleInput readBlockerLifecycle(const Json& object) {
    requireExactKeys(object, {"input_kind", "event_kind", "task_id", "blocker_episode_id", "blocker_relation_id",
                              "matches_active_episode"});
    requireKind(object, "blocker_lifecycle");
    // `matches_active_episode` is carried over as stated. A false value is still a well-formed
    // document, so it is left to whoever uses the record.
    return {.eventKind = vocabulary<YondelBlockerLifecycleEvent>(object, "event_kind"),
            .taskID = uuid(object, "task_id"),
            .blockerEpisodeID = uuid(object, "blocker_episode_id"),
            .blockerRelationID = uuid(object, "blocker_relation_id"),
            .matchesActiveEpisode = flag(object, "matches_active_episode")};
}

YondelTaskReleaseInput readTaskRelease(const Json& object) {
    requireExactKeys(object, {"input_kind", "event_kind", "task_id", "blocker_episode_id", "blocker_relation_id",
                              "source_semantic_available"});
    requireKind(object, "task_release");
    return {.eventKind = vocabulary<YondelTaskReleaseEvent>(object, "event_kind"),
            .taskID = uuid(object, "task_id"),
            .blockerEpisodeID = uuid(object, "blocker_episode_id"),
            .blockerRelationID = uuid(object, "blocker_relation_id"),
            .sourceSemanticAvailable = flag(object, "source_semantic_available")};
}

YondelConsequenceClassificationInput readConsequence(const Json& object) {
    requireExactKeys(object, {"input_kind", "event_kind", "task_id", "classification_episode_id", "actor_authenticated",
                              "classification_policy_version", "matches_active_episode", "end_reason"});
    requireKind(object, "consequence_classification");
    // The version type has no default constructor and can only come from `make`, so it must be
    // built and checked before the record that holds it.
    auto version = YondelConsequencePolicyVersion::make(text(object, "classification_policy_version"));
    if (!version) invalid("classification_policy_version is not valid");
    YondelConsequenceClassificationInput input{
        .eventKind = vocabulary<YondelConsequenceClassificationEvent>(object, "event_kind"),
        .taskID = uuid(object, "task_id"),
        .classificationEpisodeID = uuid(object, "classification_episode_id"),
        .actorAuthenticated = flag(object, "actor_authenticated"),
        .classificationPolicyVersion = std::move(*version),
        .matchesActiveEpisode = flag(object, "matches_active_episode"),
        .endReason = nullableVocabulary<YondelConsequenceEndReason>(object, "end_reason")};
    // An end must give its reason and an assertion must have null; the key is required in both
    // cases.
    if (input.endReason.has_value() != (input.eventKind == YondelConsequenceClassificationEvent::end)) {
        invalid("end_reason against the event kind");
    }
    return input;
}

YondelSourceFactInput readInput(const Json& object) {
    if (!object.is_object() || !object.contains("input_kind")) invalid("no input_kind");
    switch (vocabulary<YondelSourceFactInputKind>(object, "input_kind")) {
        case YondelSourceFactInputKind::taskState: return readTaskState(object);
        case YondelSourceFactInputKind::blockerLifecycle: return readBlockerLifecycle(object);
        case YondelSourceFactInputKind::taskRelease: return readTaskRelease(object);
        case YondelSourceFactInputKind::consequenceClassification: return readConsequence(object);
    }
    // Reached only if the enum holds a value outside its cases; `invalid` does not return, so the
    // function needs no result here.
    invalid("no input_kind");
}

// Checks the shape of a payload only. Which codes and references belong to a fact kind is decided
// afterwards by `accepts`, once `readBody` knows the kind.
YondelSourceFactPayload readPayload(const Json& object) {
    if (!object.is_object()) invalid("payload is not an object");
    const bool hasRefs = object.contains("entity_refs");
    // With `codes` present, one member means codes alone and two means codes plus `entity_refs`;
    // any other count reveals an unknown key. This test must also stay ahead of `object["codes"]`,
    // because indexing a const object by an absent key is undefined in nlohmann.
    if (!object.contains("codes") || object.size() != (hasRefs ? 2u : 1u)) invalid("payload keys");
    YondelSourceFactPayload payload;
    const Json& codes = object["codes"];
    if (!codes.is_object()) invalid("codes is not an object");
    for (const auto& [key, value] : codes.items()) {
        if (!value.is_string()) invalid("a code is not a string");
        payload.codes.emplace(key, value.get<std::string>());
    }
    if (payload.codes.empty()) invalid("no codes");
    // A null `entity_refs` reads the same as an absent one: `entityRefs` stays unset. When it is
    // given, it must hold at least one list.
    if (hasRefs && !object["entity_refs"].is_null()) {
        const Json& refs = object["entity_refs"];
        if (!refs.is_object() || refs.empty()) invalid("entity_refs");
        std::map<std::string, std::vector<YondelCanonicalUUID>> lists;
        for (const auto& [key, value] : refs.items()) {
            if (!value.is_array() || value.empty()) invalid("an entity list is empty");
            std::vector<YondelCanonicalUUID> ids;
            for (const auto& element : value) {
                ids.push_back(uuid(element));
                // Comparing each new identifier with the one before it is enough to keep the list
                // strictly ascending, and so free of duplicates: after a, b a second b is not
                // greater than its neighbour and is refused.
                if (ids.size() > 1 && !(ids[ids.size() - 2] < ids.back())) invalid("an entity list is not ascending");
            }
            lists.emplace(key, std::move(ids));
        }
        payload.entityRefs = std::move(lists);
    }
    return payload;
}

YondelSourceFactBody readBody(const Json& object) {
    requireExactKeys(object, {"fact_kind", "subject", "payload"});
    const Json& subjectObject = member(object, "subject");
    requireExactKeys(subjectObject, {"subject_id", "subject_type"});
    YondelSourceFactBody body{.factKind = vocabulary<YondelSourceFactKind>(object, "fact_kind"),
                              .subject = {uuid(subjectObject, "subject_id"),
                                          vocabulary<YondelSourceSubjectType>(subjectObject, "subject_type")},
                              .payload = readPayload(member(object, "payload"))};
    // The two blocker causality kinds are about a relation and all other kinds about a task. The
    // subject type in the document is therefore redundant, but it must agree with the kind.
    const bool relation = body.factKind == YondelSourceFactKind::taskBlockerCausalityAsserted ||
                          body.factKind == YondelSourceFactKind::taskBlockerCausalityEnded;
    const auto fitting = relation ? YondelSourceSubjectType::taskBlockerRelation : YondelSourceSubjectType::task;
    if (body.subject.subjectType != fitting) invalid("subject type does not fit the kind");
    if (!accepts(body.factKind, body.payload)) invalid("payload does not fit the kind");
    return body;
}

// Writes an empty value as an explicit null instead of leaving the key out, because the readers
// demand the exact key set and would refuse a document without it.
template <RawValueEnum E>
Json nullable(const std::optional<E>& value) {
    return value ? Json(rawValue(*value)) : Json(nullptr);
}

// Mirrors the record readers key for key, so a key added to one side must be added to the other.
// The cross-field rules are not applied here: a record built by hand with, say, an end reason on
// an assertion is written out and then refused on reading.
Json inputObject(const YondelSourceFactInput& input) {
    return std::visit(
        Overloaded{
            [](const YondelTaskStateInput& in) {
                return Json{{"input_kind", in.inputKind},        {"event_kind", rawValue(in.eventKind)},
                            {"task_id", in.taskID.rawValue()},  {"prior_state_available", in.priorStateAvailable},
                            {"prior_state", nullable(in.priorState)}, {"next_state", nullable(in.nextState)}};
            },
            [](const YondelBlockerLifecycleInput& in) {
                return Json{{"input_kind", in.inputKind},
                            {"event_kind", rawValue(in.eventKind)},
                            {"task_id", in.taskID.rawValue()},
                            {"blocker_episode_id", in.blockerEpisodeID.rawValue()},
                            {"blocker_relation_id", in.blockerRelationID.rawValue()},
                            {"matches_active_episode", in.matchesActiveEpisode}};
            },
            [](const YondelTaskReleaseInput& in) {
                return Json{{"input_kind", in.inputKind},
                            {"event_kind", rawValue(in.eventKind)},
                            {"task_id", in.taskID.rawValue()},
                            {"blocker_episode_id", in.blockerEpisodeID.rawValue()},
                            {"blocker_relation_id", in.blockerRelationID.rawValue()},
                            {"source_semantic_available", in.sourceSemanticAvailable}};
            },
            [](const YondelConsequenceClassificationInput& in) {
                return Json{{"input_kind", in.inputKind},
                            {"event_kind", rawValue(in.eventKind)},
                            {"task_id", in.taskID.rawValue()},
                            {"classification_episode_id", in.classificationEpisodeID.rawValue()},
                            {"actor_authenticated", in.actorAuthenticated},
                            {"classification_policy_version", in.classificationPolicyVersion.rawValue()},
                            {"matches_active_episode", in.matchesActiveEpisode},
                            {"end_reason", nullable(in.endReason)}};
            },
        },
        input);
}

// Compact, keys sorted (nlohmann keeps an object's members in key order), "/" as itself.
std::string canonicalText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::strict); }

// The canonical check walks the bytes once, without building the value: it accepts exactly
// the documents that the canonical writer (`canonicalText`) writes back unchanged.
class CanonicalScan {
public:
    // Keeps only a view, so the bytes must outlive the scan. The position starts at zero and is
    // not reset, which makes an instance good for one document.
    explicit CanonicalScan(std::string_view bytes) : bytes_(bytes) {}

    bool wholeDocument() {
        // A bare string, number or literal is refused at the top level, although each is valid
        // JSON.
        if (at_ == bytes_.size() || (bytes_[at_] != '{' && bytes_[at_] != '[')) return false;
        // Requiring the position to reach the end refuses trailing bytes, even a single newline.
        return value(0) && at_ == bytes_.size();
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    // The previous key read at each depth, decoded; kept across objects so their storage is reused.
    std::vector<std::string> previousKeys_;
    // Backs the key view that `string` returns when a key has escapes; the next key scanned
    // overwrites it, so the text must be compared or copied before then.
    std::string decodedKey_;

    bool next(char c) {
        if (at_ == bytes_.size() || bytes_[at_] != c) return false;
        ++at_;
        return true;
    }

    bool literal(std::string_view word) {
        // Near the end of the input `substr` returns fewer bytes, which then differ from the word,
        // so a cut-off "tru" fails without reading past the end.
        if (bytes_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    // Expects the first byte of a value at the current position. Whitespace is not skipped: a
    // space falls to `number`, which refuses it for not being a digit, and this is how spaced or
    // indented documents fail.
    bool value(std::size_t depth) {
        if (at_ == bytes_.size()) return false;
        switch (bytes_[at_]) {
            case '{': return object(depth + 1);
            case '[': return array(depth + 1);
            // Values need only be checked, not compared, so no decoded text is asked for.
            case '"': return string(nullptr);
            case 't': return literal("true");
            case 'f': return literal("false");
            case 'n': return literal("null");
            default: return number();
        }
    }

    bool array(std::size_t depth) {
        // The outermost container has depth 1. The bound also limits how deep `value`, `array` and
        // `object` call one another, and so the stack they use.
        if (depth > JsonNesting::maximumDepth) return false;
        ++at_;
        if (next(']')) return true;
        do {
            // After a comma another value is required, so "[1,]" fails here when `value` meets the
            // closing bracket.
            if (!value(depth)) return false;
        } while (next(','));
        return next(']');
    }

    // Members in strictly ascending order of their decoded keys, compared byte by byte as
    // the writer orders them: no key twice, none out of place.
    bool object(std::size_t depth) {
        if (depth > JsonNesting::maximumDepth) return false;
        ++at_;
        if (next('}')) return true;
        if (previousKeys_.size() < depth) previousKeys_.resize(depth);
        // The slot for this depth may still hold a key of an earlier sibling. In [{"b":1},{"a":2}]
        // the second object finds "b" there, and without this flag its first key "a" would be
        // refused as out of order.
        bool first = true;
        do {
            std::string_view key;
            if (at_ == bytes_.size() || bytes_[at_] != '"' || !string(&key)) return false;
            // Taken afresh for each member and not used after `value` below, since a deeper object
            // may resize the vector and leave the reference dangling. Deeper objects write to
            // their own slots, so this key is intact when the scan returns.
            std::string& previous = previousKeys_[depth - 1];
            if (!first && !(std::string_view(previous) < key)) return false;
            // Copied because the view may point into `decodedKey_`, which a key inside the
            // member's value can overwrite.
            previous.assign(key);
            first = false;
            if (!next(':') || !value(depth)) return false;
        } while (next(','));
        return next('}');
    }

    // A string as the writer writes it: well-formed UTF-8 as itself, and only these escapes:
    // quote, backslash, the five short forms, and "\u00xx" in lower-case hex for the other
    // control characters. Starts at the opening quote; with `key`, also hands back the
    // decoded text.
    bool string(std::string_view* key) {
        ++at_;
        const std::size_t start = at_;
        bool escaped = false;
        if (key) decodedKey_.clear();
        // Marks where the run of plain bytes not yet copied begins. For a key written a\nb, the
        // escape appends "a" and then a newline and moves the mark to "b", which is appended at
        // the closing quote.
        std::size_t plainFrom = start;
        while (at_ < bytes_.size()) {
            const auto byte = static_cast<unsigned char>(bytes_[at_]);
            if (byte == '"') {
                if (key) {
                    // A key without escapes is returned as a view of the input itself, with no
                    // copy; only an escaped one needs the decoded buffer.
                    if (escaped) {
                        decodedKey_.append(bytes_.substr(plainFrom, at_ - plainFrom));
                        *key = decodedKey_;
                    } else {
                        *key = bytes_.substr(start, at_ - start);
                    }
                }
                ++at_;
                return true;
            }
            // Control bytes below 0x20 must be escaped in JSON, so a raw one is refused.
            if (byte < 0x20) return false;
            if (byte == '\\') {
                if (key) decodedKey_.append(bytes_.substr(plainFrom, at_ - plainFrom));
                const auto decoded = escape();
                if (!decoded) return false;
                if (key) decodedKey_.push_back(*decoded);
                escaped = true;
                plainFrom = at_;
            } else if (byte < 0x80) {
                ++at_;
            } else if (!multibyte()) {
                return false;
            }
        }
        // The input ended before a closing quote.
        return false;
    }

    // Starts at the backslash and, on success, leaves the position after the whole escape. An
    // escaped slash reaches the default case and is refused, because the writer leaves "/" as it
    // is.
    std::optional<char> escape() {
        if (at_ + 1 >= bytes_.size()) return std::nullopt;
        const char kind = bytes_[at_ + 1];
        at_ += 2;
        switch (kind) {
            case '"': return '"';
            case '\\': return '\\';
            case 'b': return '\b';
            case 'f': return '\f';
            case 'n': return '\n';
            case 'r': return '\r';
            case 't': return '\t';
            case 'u': break;
            default: return std::nullopt;
        }
        const auto hex = bytes_.substr(at_, 4);
        // Only 0000 to 001f can pass, since the writer escapes nothing higher in this form. A
        // cut-off escape yields fewer than four characters and fails on the size before any index
        // is read.
        if (hex.size() != 4 || hex[0] != '0' || hex[1] != '0' || (hex[2] != '0' && hex[2] != '1')) return std::nullopt;
        const char low = hex[3];
        int lowValue = 0;
        if (low >= '0' && low <= '9') {
            lowValue = low - '0';
        } else if (low >= 'a' && low <= 'f') {
            lowValue = low - 'a' + 10;
        } else {
            return std::nullopt;
        }
        // For "001f" this is 1 * 16 + 15 = 31. For "000a" it is 10, a newline, which the next
        // check refuses in favour of the short form.
        const char control = static_cast<char>((hex[2] - '0') * 16 + lowValue);
        // These five have short forms, which the writer uses instead.
        if (control == '\b' || control == '\t' || control == '\n' || control == '\f' || control == '\r') {
            return std::nullopt;
        }
        at_ += 4;
        return control;
    }

    // One well-formed UTF-8 sequence of two to four bytes: no overlong form, no surrogate,
    // nothing above U+10FFFF.
    bool multibyte() {
        const auto length = utf8::wellFormedLength(reinterpret_cast<const unsigned char*>(bytes_.data()), at_,
                                                   bytes_.size());
        // A length of zero means the sequence is malformed; the position then stays put and the
        // caller stops.
        at_ += length;
        return length != 0;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // An integer is canonical as plain digits that fit the writer's 64-bit integers (no
    // "-0"); a number with a fraction or an exponent is read as a double and must be the
    // writer's shortest form of that double.
    bool number() {
        const std::size_t start = at_;
        const bool negative = next('-');
        const std::size_t digitsFrom = at_;
        if (at_ == bytes_.size() || !digit(bytes_[at_])) return false;
        // A leading zero ends the integer part. For "01" the scan accepts "0" and leaves "1"
        // behind, which the enclosing array or object refuses because it expects a comma or a
        // closing bracket.
        if (bytes_[at_] == '0') {
            ++at_;
        } else {
            while (at_ < bytes_.size() && digit(bytes_[at_])) ++at_;
        }
        const std::string_view integer = bytes_.substr(digitsFrom, at_ - digitsFrom);
        bool whole = true;
        if (next('.')) {
            whole = false;
            if (at_ == bytes_.size() || !digit(bytes_[at_])) return false;
            while (at_ < bytes_.size() && digit(bytes_[at_])) ++at_;
        }
        if (at_ < bytes_.size() && (bytes_[at_] == 'e' || bytes_[at_] == 'E')) {
            whole = false;
            ++at_;
            if (at_ < bytes_.size() && (bytes_[at_] == '+' || bytes_[at_] == '-')) ++at_;
            if (at_ == bytes_.size() || !digit(bytes_[at_])) return false;
            while (at_ < bytes_.size() && digit(bytes_[at_])) ++at_;
        }
        if (whole) return fitsInteger(integer, negative);
        return canonicalFloat(bytes_.substr(start, at_ - start));
    }

    static bool fitsInteger(std::string_view digits, bool negative) {
        // The writer has no negative zero among its integers and would write this back as "0".
        if (negative && digits == "0") return false;
        // The largest magnitudes: 2^64 - 1 unsigned, and 2^63 for a negative number.
        const std::string_view largest = negative ? "9223372036854775808" : "18446744073709551615";
        // Comparing text works as comparing numbers because `number` lets no leading zeros
        // through: fewer digits means smaller, and at equal length the order of the digits
        // decides. 18446744073709551615 passes and 18446744073709551616 does not.
        return digits.size() < largest.size() || (digits.size() == largest.size() && digits <= largest);
    }

    // Rare in the contract's documents, so read through the general reader.
    static bool canonicalFloat(std::string_view token) {
        try {
            // Writing the parsed number back and comparing settles the form: "1.5" returns
            // unchanged, while "1.50" returns as "1.5" and "1e2" as "100.0", so both are refused.
            // A number too large for a double makes the parser throw, which also counts as not
            // canonical.
            return canonicalText(Json::parse(token)) == token;
        } catch (const std::exception&) {
            return false;
        }
    }
};

// Runs both limits on the raw text before any value is built, then parses and reads. Parser errors
// and reader refusals both arrive as exceptions and leave as the error string, so callers of the
// decoders check one result.
template <typename T, typename Read>
std::expected<T, std::string> decodeWith(std::string_view text, Read read) {
    if (!JsonNesting::isWithinLimit(text)) return std::unexpected(std::string("The document nests too deeply."));
    if (!JsonNumberLength::isWithinLimit(text)) return std::unexpected(std::string("The document holds a number too long to read."));
    try {
        const Json parsed = Json::parse(text);
        return read(parsed);
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

// The code `key` of `codes` read as a case of E.
template <RawValueEnum E>
std::optional<E> code(const std::map<std::string, std::string>& codes, const char* key) {
    const auto found = codes.find(key);
    if (found == codes.end()) return std::nullopt;
    return fromRawValue<E>(found->second);
}

// The keys passed in must be distinct: with equal counts, finding each of them then proves that
// the map holds nothing else.
bool hasExactly(const std::map<std::string, std::string>& codes, std::initializer_list<std::string_view> keys) {
    if (codes.size() != keys.size()) return false;
    for (const auto key : keys) {
        if (!codes.contains(std::string(key))) return false;
    }
    return true;
}

bool codeIs(const std::map<std::string, std::string>& codes, const char* key, std::string_view value) {
    const auto found = codes.find(key);
    return found != codes.end() && found->second == value;
}

// The entity references hold exactly these keys, one identifier each.
bool singleRefs(const YondelSourceFactPayload& payload, std::initializer_list<std::string_view> keys) {
    // Payloads without references fail here, so a kind that uses this check makes them mandatory.
    if (!payload.entityRefs || payload.entityRefs->size() != keys.size()) return false;
    for (const auto key : keys) {
        const auto found = payload.entityRefs->find(std::string(key));
        if (found == payload.entityRefs->end() || found->second.size() != 1) return false;
    }
    return true;
}

bool validVersion(const std::map<std::string, std::string>& codes) {
    const auto found = codes.find("classification_policy_version");
    return found != codes.end() && YondelConsequencePolicyVersion::isValid(std::string_view(found->second));
}

}  // namespace

// Decides whether a payload has exactly the codes and references its fact kind calls for.
// `readBody` applies it to what it reads; `canonicalBody` does not, so a body assembled in code
// has to be checked by its builder.
bool accepts(YondelSourceFactKind kind, const YondelSourceFactPayload& payload) {
    const auto& codes = payload.codes;
    switch (kind) {
        case YondelSourceFactKind::taskStateTransitioned: {
            // A state transition names no other entities, so the presence of references is itself
            // a refusal.
            if (payload.entityRefs || !hasExactly(codes, {"from_state", "to_state", "transition_basis"})) return false;
            const auto from = code<YondelSourceTaskState>(codes, "from_state");
            const auto to = code<YondelSourceTaskState>(codes, "to_state");
            const auto basis = code<YondelTaskTransitionBasis>(codes, "transition_basis");
            // Three known codes are not enough: the basis must also allow this pair of states. The
            // null tests come first because the optionals are dereferenced in the last call.
            return from && to && basis && isLegalFactTransition(*basis, *from, *to);
        }
        case YondelSourceFactKind::taskBlockerCausalityAsserted:
        case YondelSourceFactKind::taskBlockerCausalityEnded: {
            const bool asserted = kind == YondelSourceFactKind::taskBlockerCausalityAsserted;
            // Both kinds share one layout and differ only in the event text, so an "ended" payload
            // under the asserted kind is refused.
            return hasExactly(codes, {"causal_role", "lifecycle_event"}) && codeIs(codes, "causal_role", "blocked_by") &&
                   codeIs(codes, "lifecycle_event", asserted ? "asserted" : "ended") &&
                   singleRefs(payload, {"blocker_episode", "task"});
        }
        case YondelSourceFactKind::taskWaitReleased:
            return hasExactly(codes, {"release_basis"}) && codeIs(codes, "release_basis", "blocker_episode_closed") &&
                   singleRefs(payload, {"blocker_episode", "blocker_relation"});
        case YondelSourceFactKind::taskConsequenceClassificationAsserted:
            // Three of the four codes have a single permitted value; only the policy version
            // varies, and it is checked by its format.
            return hasExactly(codes, {"authority_basis", "classification", "classification_policy_version",
                                      "lifecycle_event"}) &&
                   codeIs(codes, "classification", "consequential") &&
                   codeIs(codes, "authority_basis", "explicit_company_policy") &&
                   codeIs(codes, "lifecycle_event", "asserted") && validVersion(codes) &&
                   singleRefs(payload, {"classification_episode"});
        case YondelSourceFactKind::taskConsequenceClassificationEnded:
            // Unlike an assertion, an end carries no classification or authority basis, and the
            // exact key check refuses them if present. The reason may be any case of its enum.
            return hasExactly(codes, {"classification_policy_version", "end_reason", "lifecycle_event"}) &&
                   validVersion(codes) && code<YondelConsequenceEndReason>(codes, "end_reason").has_value() &&
                   codeIs(codes, "lifecycle_event", "ended") && singleRefs(payload, {"classification_episode"});
    }
    // The switch has no default, which lets a compiler warn when a new kind is not handled; a
    // value outside the enum is refused.
    return false;
}

// Judges only the form of the bytes, not whether they make a valid input or body. The size is
// tested first, so an oversized document costs no scan.
bool isCanonicalJSON(std::string_view bytes) {
    if (bytes.size() > maximumInputBytes) return false;
    // Nothing of the contract nests deeply; a deeper document is refused as it is walked.
    return CanonicalScan(bytes).wholeDocument();
}

// Accepts any JSON layout, including spaces and unsorted keys; a caller that needs the canonical
// form must also ask `isCanonicalJSON`.
std::expected<YondelSourceFactInput, std::string> decodeInput(std::string_view text) {
    return decodeWith<YondelSourceFactInput>(text, readInput);
}

std::expected<YondelSourceFactBody, std::string> decodeBody(std::string_view text) {
    return decodeWith<YondelSourceFactBody>(text, readBody);
}

std::string encodeInput(const YondelSourceFactInput& input) { return canonicalText(inputObject(input)); }

// Writes one text for equal bodies, as the members are sorted and the spacing is fixed. The strict
// writer throws on a code that is not valid UTF-8 instead of replacing its bytes.
std::string canonicalBody(const YondelSourceFactBody& body) {
    Json payload{{"codes", body.payload.codes}};
    // Absent references leave the key out altogether. A document read with "entity_refs": null is
    // therefore written back without that key.
    if (body.payload.entityRefs) {
        // Started as an object, and each list below as an array, because a default-constructed
        // value is null and would be written as null if nothing were added.
        Json refs = Json::object();
        for (const auto& [key, ids] : *body.payload.entityRefs) {
            Json list = Json::array();
            for (const auto& id : ids) list.push_back(id.rawValue());
            refs[key] = std::move(list);
        }
        payload["entity_refs"] = std::move(refs);
    }
    const Json object{{"fact_kind", rawValue(body.factKind)},
                      {"subject",
                       {{"subject_id", body.subject.subjectID.rawValue()},
                        {"subject_type", rawValue(body.subject.subjectType)}}},
                      {"payload", std::move(payload)}};
    return canonicalText(object);
}

}  // namespace dovede::YondelSourceFactJson
