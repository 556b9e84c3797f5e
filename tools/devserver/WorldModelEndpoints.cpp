#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "core/json/Iso8601.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;

std::string lowerCased(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The world-model ingest: envelopes kept once per account and source event.
class WorldModelEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    // One ingest at a time, so the duplicate check and the write of an envelope are one step.
    std::mutex ingestMutex;

    // One world-model envelope's verdict: stored once per account and source event.
    Json ingestOne(const StoredUser& user, const Json& envelope) {
        Json result = Json::object();
        if (envelope.is_object() && envelope.contains("source_event_id") && envelope["source_event_id"].is_string()) {
            result["source_event_id"] = envelope["source_event_id"];
        }
        auto reject = [&](const std::string& reason) {
            result["status"] = "rejected";
            result["reason"] = reason;
            return result;
        };
        if (!envelope.is_object()) return reject("The envelope is not an object.");
        for (const char* key : {"tenant_id", "source_app", "source_event_id", "actor_source_user_id", "actor_email",
                                "subject_type", "subject_id", "event_type", "mapping_version", "occurred_at"}) {
            if (!envelope.contains(key) || !envelope[key].is_string() || envelope[key].get<std::string>().empty()) {
                return reject(std::string("\"") + key + "\" is missing.");
            }
        }
        if (envelope["subject_type"] != "task" && envelope["subject_type"] != "assumption") {
            return reject("\"subject_type\" must be task or assumption.");
        }
        if (!envelope.contains("payload_schema_version") || !envelope["payload_schema_version"].is_number_integer() ||
            !envelope.contains("payload") || !envelope["payload"].is_object() ||
            !iso8601::parseInternetDateTime(envelope["occurred_at"].get<std::string>(), true)) {
            return reject("The envelope's version, payload or time is not valid.");
        }
        // The tenant is the account the token belongs to: no account writes into another's.
        if (lowerCased(envelope["tenant_id"].get<std::string>()) != lowerCased(user.email)) {
            return reject("\"tenant_id\" is not this account's.");
        }
        const std::string key = user.id + "\n" + envelope["tenant_id"].get<std::string>() + "\n" +
                                envelope["source_event_id"].get<std::string>();
        if (auto existing = db.document("world-model", key)) {
            result["status"] = "duplicate";
            result["event_id"] = Json::parse(*existing).value("event_id", "");
            return result;
        }
        Json stored = envelope;
        stored["event_id"] = newID();
        if (!db.putDocument("world-model", key, user.id, stored.dump())) return reject("The envelope could not be stored.");
        result["status"] = "accepted";
        result["event_id"] = stored["event_id"];
        return result;
    }

    void ingestWorldModel(const StoredUser& user, const Request& request, Response& response) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_array()) return fail(response, 422, "The body must be a list of envelopes.", "invalid_body");
        std::lock_guard lock(ingestMutex);
        int accepted = 0, duplicates = 0, rejected = 0;
        Json results = Json::array();
        for (const auto& envelope : body) {
            Json result = ingestOne(user, envelope);
            const std::string status = result["status"];
            (status == "accepted" ? accepted : status == "duplicate" ? duplicates : rejected) += 1;
            results.push_back(std::move(result));
        }
        answer(response, {{"accepted", accepted}, {"duplicates", duplicates}, {"rejected", rejected}, {"results", results}});
    }
};

}  // namespace

void installWorldModelEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<WorldModelEndpoints>(shared);
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    server.Post("/world-model/ingest/dovede", on(&WorldModelEndpoints::ingestWorldModel));
}

}  // namespace dovede::devserver
