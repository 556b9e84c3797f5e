/*
 * Multiplies an event log in memory by copying its events under renamed identifiers. One recursive
 * walk over the JSON finds the identifiers by the keys they sit under, and serves both to rename
 * them and to list them. `scale` keeps the source as replica 0, builds the renamed replicas,
 * interleaves them into one envelope and, if asked, spreads that envelope's timestamps over a
 * window of days. `replicaIdentifier` and `sourceIdentifier` are inverses, which lets the
 * verification trace a renamed identifier back to its source.
 */
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

#include "core/json/Iso8601.hpp"
#include "core/scaler/WorkspaceEventLogScaler.hpp"

namespace dovede::WorkspaceEventLogScaler {
namespace {

using Json = nlohmann::json;

Error failure(Failure::Value value) { return Error{Failure{std::move(value)}}; }

// Replica 3 gives `r3`. Renaming and its inverse both take the marker from here, so they cannot
// drift apart.
std::string replicaMarker(std::int64_t replica) {
    std::string marker(1, 'r');
    marker += std::to_string(replica);
    return marker;
}

// Walks the value as `mapIdentifiers` does, calling `visit` on every identifier text and
// using its answer in place of the text.
template <typename Visit>
Json mapped(const Json& value, bool underIdentifierKey, Visit& visit) {
    // `underIdentifierKey` says whether text at this level is an identifier. Arrays pass it on to
    // their elements, so the strings in a list under `dependencyIDs` are visited while those under
    // `title` are copied.
    switch (value.type()) {
        case Json::value_t::string:
            return underIdentifierKey ? Json(visit(value.get_ref<const std::string&>())) : value;
        case Json::value_t::array: {
            Json out = Json::array();
            out.get_ref<Json::array_t&>().reserve(value.size());
            for (const auto& element : value) out.push_back(mapped(element, underIdentifierKey, visit));
            return out;
        }
        case Json::value_t::object: {
            Json out = Json::object();
            if (!underIdentifierKey) {
                for (auto it = value.begin(); it != value.end(); ++it) {
                    // Below an ordinary object the flag is worked out afresh from each key.
                    out[it.key()] = mapped(it.value(), isIdentifierKey(it.key()), visit);
                }
            } else if (value.size() == 1 && value.begin().key() == "rawValue") {
                // A lone `rawValue` member wraps an identifier, so its key must survive. Handled
                // as a dictionary, the key itself would become `r1.rawValue`.
                out["rawValue"] = mapped(value.begin().value(), true, visit);
            } else {
                // An object under an identifier key is a dictionary keyed by identifiers.
                for (auto it = value.begin(); it != value.end(); ++it) {
                    std::string key = visit(it.key());
                    out[std::move(key)] = mapped(it.value(), true, visit);
                }
            }
            return out;
        }
        default:
            return value;
    }
}

// seconds × numerator ÷ denominator, rounded down, without overflow for any 64-bit input.
std::int64_t floorMulDiv(std::int64_t seconds, std::int64_t numerator, std::int64_t denominator) {
    // The product of two 64-bit values fits in 128 bits, so the clamp can wait until after the
    // division.
    const __int128 product = static_cast<__int128>(seconds) * numerator;
    __int128 quotient = product / denominator;
    // C++ division rounds toward zero, so an inexact negative quotient is lowered by one: -7 × 1 ÷
    // 2 gives -3, then -4.
    if ((product % denominator != 0) && ((product < 0) != (denominator < 0))) --quotient;
    const __int128 limit = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::clamp<__int128>(quotient, -limit, limit));
}

// The instant `seconds` after `start`, kept within what an Instant can hold.
Instant addingWholeSeconds(Instant start, __int128 seconds) {
    // Worked out in 128 bits because seconds times microseconds per second can exceed 64 bits
    // before the clamp.
    const __int128 micros = static_cast<__int128>(start.microsecondsSinceEpoch) + seconds * Instant::microsecondsPerSecond;
    const __int128 limit = std::numeric_limits<std::int64_t>::max();
    return Instant::fromUnixMicroseconds(static_cast<std::int64_t>(std::clamp<__int128>(micros, -limit, limit)));
}

}  // namespace

// Case matters: `commandID` and `dependencyIDs` match, `grid` does not. An identifier stored under
// a key that fails this test would stay shared between replicas.
bool isIdentifierKey(std::string_view key) {
    return key == "id" || key == "createdBy" || key.ends_with("ID") || key.ends_with("IDs") || key.ends_with("IDsV2");
}

// The marker goes in after the first dot, which keeps the leading part in front: `work.a.b` in
// replica 2 becomes `work.r2.a.b`. Without a dot it leads, so `abc` becomes `r2.abc`. Replica 0
// and below leave the text alone.
std::string replicaIdentifier(std::string_view identifier, std::int64_t replica) {
    if (replica < 1) return std::string(identifier);
    const auto dot = identifier.find('.');
    if (dot == std::string_view::npos) {
        std::string out = replicaMarker(replica);
        out += '.';
        out += identifier;
        return out;
    }
    std::string out(identifier.substr(0, dot));
    out += ".";
    out += replicaMarker(replica);
    out += identifier.substr(dot);
    return out;
}

// Undoes `replicaIdentifier`, and gives nullopt when the text lacks this replica's marker, which
// is how a missed rename shows up.
std::optional<std::string> sourceIdentifier(std::string_view identifier, std::int64_t replica) {
    if (replica < 1) return std::string(identifier);
    const std::string marker = replicaMarker(replica);
    if (const auto dot = identifier.find('.'); dot != std::string_view::npos) {
        std::string infix(1, '.');
        infix += marker;
        infix += '.';
        // The infix includes the closing dot, so replica 1 does not match `work.r10.a`. For
        // `work.r2.a` and replica 2, the cut resumes at index 4 + 1 + 2 = 7 and yields `work.a`.
        if (identifier.substr(dot).starts_with(infix)) {
            return std::string(identifier.substr(0, dot)) + std::string(identifier.substr(dot + 1 + marker.size()));
        }
    }
    // Tried second, for identifiers that had no dot: `r2.abc` gives `abc`.
    std::string prefix = marker;
    prefix += '.';
    if (identifier.starts_with(prefix)) return std::string(identifier.substr(prefix.size()));
    return std::nullopt;
}

Json mapIdentifiers(const Json& value, bool underIdentifierKey,
                    const std::function<std::string(const std::string&)>& transform) {
    return mapped(value, underIdentifierKey, transform);
}

// Runs the renaming walk with a visitor that returns the text unchanged and throws the rebuilt
// JSON away. Repeated identifiers stay in the list, one entry per place.
std::vector<std::string> identifierSlots(const Json& event) {
    std::vector<std::string> slots;
    auto record = [&slots](const std::string& identifier) {
        slots.push_back(identifier);
        return identifier;
    };
    (void)mapped(event, false, record);
    return slots;
}

// An event is an object whose members are payloads. The first payload with a text `at` decides; if
// that text does not parse, later payloads are not tried.
std::optional<Instant> timestamp(const Json& event) {
    if (!event.is_object()) return std::nullopt;
    for (const auto& payload : event) {
        if (!payload.is_object()) continue;
        auto at = payload.find("at");
        if (at == payload.end() || !at->is_string()) continue;
        return iso8601::parseInternetDateTime(at->get_ref<const std::string&>(), false);
    }
    return std::nullopt;
}

// Works on a copy and replaces an existing `at` without adding one to payloads that lack it.
Json withTimestamp(const Json& event, Instant at) {
    Json out = event;
    if (!out.is_object()) return out;
    const std::string text = iso8601::format(at);
    for (auto& payload : out) {
        if (payload.is_object() && payload.contains("at")) payload["at"] = text;
    }
    return out;
}

Result<Scaled> scale(const Envelope& envelope, std::int64_t multiplier, std::optional<std::int64_t> respreadDays) {
    if (multiplier < 1) return std::unexpected(failure(Failure::MultiplierOutOfRange{multiplier}));
    if (respreadDays && *respreadDays < 1) {
        return std::unexpected(failure(Failure::RespreadDaysOutOfRange{*respreadDays}));
    }

    Scaled scaled;
    scaled.replicas.reserve(static_cast<std::size_t>(multiplier));
    // Replica 0 is the source itself, so an index in this list equals the replica number used in
    // the markers.
    scaled.replicas.push_back(envelope);
    for (std::int64_t replica = 1; replica < multiplier; ++replica) {
        auto rename = [replica](const std::string& identifier) { return replicaIdentifier(identifier, replica); };
        Envelope copy{envelope.schemaVersion, {}};
        copy.events.reserve(envelope.events.size());
        for (const auto& event : envelope.events) copy.events.push_back(mapped(event, false, rename));
        scaled.replicas.push_back(std::move(copy));
    }

    scaled.envelope.schemaVersion = envelope.schemaVersion;
    auto& output = scaled.envelope.events;
    output.reserve(envelope.events.size() * static_cast<std::size_t>(multiplier));
    // Copies of one source event stay side by side: events A and B with multiplier 3 give A, A1,
    // A2, B, B1, B2. The source order therefore holds within each replica.
    for (std::size_t i = 0; i < envelope.events.size(); ++i) {
        for (const auto& replica : scaled.replicas) output.push_back(replica.events[i]);
    }

    if (respreadDays && !output.empty()) {
        std::optional<Instant> latest;
        for (const auto& event : envelope.events) {
            // The source alone is searched, because renaming leaves the times of the replicas
            // unchanged.
            auto time = timestamp(event);
            if (!time) {
                return std::unexpected(failure(Failure::SourceNotAnEventLog{"an event has no readable `at` timestamp."}));
            }
            if (!latest || *time > *latest) latest = time;
        }
        const __int128 windowSeconds = static_cast<__int128>(*respreadDays) * 86'400;
        const Instant end = *latest;
        const Instant start = addingWholeSeconds(end, -windowSeconds);
        const auto count = static_cast<std::int64_t>(output.size());
        for (std::int64_t k = 0; k < count; ++k) {
            // Q events spread over the window: the k-th at start + ⌊window × k ÷ (Q − 1)⌋.
            const __int128 offset = count == 1 ? windowSeconds
                                               : static_cast<__int128>(floorMulDiv(
                                                     static_cast<std::int64_t>(std::min<__int128>(
                                                         windowSeconds, std::numeric_limits<std::int64_t>::max())),
                                                     k, count - 1));
            // Touches the merged envelope only; `scaled.replicas` keep the source's times.
            output[static_cast<std::size_t>(k)] =
                withTimestamp(output[static_cast<std::size_t>(k)], addingWholeSeconds(start, offset));
        }
        scaled.respreadWindow = RespreadWindow{start, end};
    }
    return scaled;
}

}  // namespace dovede::WorkspaceEventLogScaler
