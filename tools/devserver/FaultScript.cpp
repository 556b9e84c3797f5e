/*
 * Keeps a mutex-guarded queue of scripted faults that requests draw from, and holds two stateless
 * helpers: one turns JSON text into a fault, the other edits the event list inside an answer.
 * Adding, clearing and taking lock the same mutex, so concurrent requests cannot both use up a
 * fault's last application.
 */
#include "devserver/FaultScript.hpp"

#include <nlohmann/json.hpp>

namespace dovede::devserver {

void FaultScript::add(Fault fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(std::move(fault));
}

void FaultScript::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<Fault> FaultScript::take(const std::string& method, const std::string& path) {
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        // An empty prefix matches every path, since every string starts with it.
        if ((!it->method.empty() && it->method != method) || !path.starts_with(it->pathPrefix)) continue;
        // Copied before the count drops, because the erase below destroys the entry. With times 2,
        // the first take returns a copy saying 2 and leaves 1; the second returns 1 and removes
        // the entry.
        Fault fault = *it;
        if (--it->times <= 0) faults_.erase(it);
        return fault;
    }
    return std::nullopt;
}

std::optional<Fault> FaultScript::parse(const std::string& text) {
    // With exceptions off, malformed text gives a discarded value, which the object check below
    // turns away.
    const nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (!body.is_object()) return std::nullopt;
    Fault fault;
    try {
        // A member of the wrong JSON type throws here, and the catch refuses the whole fault.
        fault.method = body.value("method", "");
        fault.pathPrefix = body.value("path", "");
        fault.times = body.value("times", 1);
        fault.delay = std::chrono::milliseconds(body.value("delay_ms", 0));
        if (body.contains("status")) fault.status = body["status"].get<int>();
        if (body.contains("code")) fault.code = body["code"].get<std::string>();
        fault.message = body.value("message", fault.message);
        if (body.contains("latest_sequence")) fault.latestSequence = body["latest_sequence"].get<std::int64_t>();
        if (body.contains("retry_after")) fault.retryAfter = body["retry_after"].get<std::string>();
        fault.noContent = body.value("no_content", false);
        fault.garbled = body.value("garbled", false);
        fault.drop = body.value("drop", false);
        fault.dropAfterHandling = body.value("drop_after_handling", false);
        if (body.contains("redirect_to")) fault.redirectTo = body["redirect_to"].get<std::string>();
        if (body.contains("envelopes")) fault.envelopes = body["envelopes"].get<std::string>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // alterEnvelopes treats every word but "duplicate" as a removal, so other words must be
    // stopped here.
    if (fault.times < 1 || (fault.envelopes && *fault.envelopes != "duplicate" && *fault.envelopes != "missing")) {
        return std::nullopt;
    }
    return fault;
}

std::string FaultScript::alterEnvelopes(const std::string& body, const std::string& change) {
    nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    // Points into the parsed answer, so the edit below shows up in its dump.
    nlohmann::json* envelopes = answer.is_array() ? &answer : answer.is_object() && answer.contains("events") ? &answer["events"] : nullptr;
    if (!envelopes || !envelopes->is_array() || envelopes->empty()) return body;
    if (change == "duplicate") {
        // The copy goes to the end: [a, b] becomes [a, b, a].
        envelopes->push_back((*envelopes)[0]);
    } else {
        envelopes->erase(envelopes->begin());
    }
    return answer.dump();
}

}  // namespace dovede::devserver
