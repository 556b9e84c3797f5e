/*
 * Builds the JSON answers of the server's routes and reads such answers back. Plain errors pass
 * through one body builder, while a refusal that names an overtaking change builds a richer body
 * of the same outer shape. Successful answers are serialised and then moved into the response
 * without another copy. Request bodies are parsed without exceptions, and a bad one is turned into
 * an error answer on the spot, so the caller only has to return.
 */
#include "devserver/ApiReply.hpp"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "core/json/Iso8601.hpp"
#include "core/support/time/Instant.hpp"
#include "core/sync/StaleDecisionCheck.hpp"
#include "devserver/AppendRefusal.hpp"

namespace dovede::devserver::ApiReply {

// "code" is always present, as null when there is none, but "latest_sequence" is left out when
// absent. Without either, the body is {"detail":{"code":null,"message":"..."}}.
std::string errorBody(const std::string& message, const std::optional<std::string>& code,
                      std::optional<std::int64_t> latestSequence) {
    nlohmann::json detail = {{"message", message}, {"code", code ? nlohmann::json(*code) : nlohmann::json(nullptr)}};
    if (latestSequence) detail["latest_sequence"] = *latestSequence;
    return nlohmann::json{{"detail", detail}}.dump();
}

void fail(httplib::Response& response, int status, const std::string& message,
          const std::optional<std::string>& code, std::optional<std::int64_t> latestSequence) {
    response.status = status;
    response.set_content(errorBody(message, code, latestSequence), "application/json");
}

void fail(httplib::Response& response, const AppendRefusal& refusal) {
    // This form carries the change in place of the latest sequence, and returns before the
    // Retry-After header is considered.
    if (refusal.change) {
        nlohmann::json detail = {{"message", refusal.message},
                                 {"code", refusal.code ? nlohmann::json(*refusal.code) : nlohmann::json(nullptr)}};
        const OvertakingChange& change = *refusal.change;
        detail["change"] = {
            {"act", std::string(StaleDecisionCheck::actName(change.act))},
            {"actor_person_id", change.actor ? nlohmann::json(change.actor->rawValue) : nlohmann::json(nullptr)},
            {"command_id", change.commandID ? nlohmann::json(change.commandID->rawValue) : nlohmann::json(nullptr)}};
        response.status = refusal.status;
        response.set_content(nlohmann::json{{"detail", detail}}.dump(), "application/json");
        return;
    }
    fail(response, refusal.status, refusal.message, refusal.code, refusal.latestSequence);
    if (refusal.retryAfterSeconds) response.set_header("Retry-After", std::to_string(*refusal.retryAfterSeconds));
}

// Anything missing or of the wrong type leaves its default, so an answer with another body still
// yields its status with an empty message. The latest sequence, the change and the retry delay are
// not read back.
AppendRefusal refusalOf(const httplib::Response& response) {
    AppendRefusal refusal{response.status, std::nullopt, "", std::nullopt};
    const auto body = nlohmann::json::parse(response.body, nullptr, false);
    // `body` is const, and indexing a const JSON object with a missing key is undefined, so each
    // key is checked before it is used.
    if (!body.is_object() || !body.contains("detail") || !body["detail"].is_object()) return refusal;
    const auto& detail = body["detail"];
    if (detail.contains("message") && detail["message"].is_string()) refusal.message = detail["message"].get<std::string>();
    if (detail.contains("code") && detail["code"].is_string()) refusal.code = detail["code"].get<std::string>();
    return refusal;
}

void answer(httplib::Response& response, const nlohmann::json& body, int status) {
    answerText(response, body.dump(), status);
}

void answerText(httplib::Response& response, std::string body, int status) {
    response.status = status;
    // What `set_content` does, but the body is moved in: it takes its text by copy.
    response.body = std::move(body);
    // Headers are a multimap and set_header adds to it, so without the erase an earlier
    // Content-Type would be sent as well.
    response.headers.erase("Content-Type");
    response.set_header("Content-Type", "application/json");
}

std::optional<nlohmann::json> objectBody(const httplib::Request& request, httplib::Response& response) {
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    // Malformed text parses to a discarded value, which is not an object either, so it gets the
    // same 422 as an array or a number.
    if (!body.is_object()) {
        fail(response, 422, "The request body is not a JSON object.", "invalid_body");
        return std::nullopt;
    }
    return body;
}

std::string timestamp(std::int64_t unixSeconds) { return iso8601::format(Instant::fromUnixSeconds(unixSeconds)); }

}  // namespace dovede::devserver::ApiReply
