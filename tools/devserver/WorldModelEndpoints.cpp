#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/json/Iso8601.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"
#include "devserver/bodies/KeyedTextHash.hpp"
#include "devserver/texts/WrittenTextRules.hpp"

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

// One turn at a time per key, any number of keys at once; a key's entry lives while
// someone holds or waits for its turn.
class KeyedTurns {
public:
    class Turn {
    public:
        Turn(KeyedTurns& turns, const std::string& key) : turns_(turns), key_(key) {
            std::shared_ptr<std::mutex> held;
            {
                std::lock_guard lock(turns_.mutex_);
                auto& entry = turns_.entries_[key_];
                if (!entry.mutex) entry.mutex = std::make_shared<std::mutex>();
                ++entry.users;
                held = entry.mutex;
            }
            held->lock();
            held_ = std::move(held);
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() {
            held_->unlock();
            std::lock_guard lock(turns_.mutex_);
            const auto found = turns_.entries_.find(key_);
            if (--found->second.users == 0) turns_.entries_.erase(found);
        }

    private:
        KeyedTurns& turns_;
        std::string key_;
        std::shared_ptr<std::mutex> held_;
    };

private:
    struct Entry {
        std::shared_ptr<std::mutex> mutex;
        std::size_t users = 0;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

// The world-model ingest: envelopes kept once per account and source event.
class WorldModelEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    // The most envelopes one request carries: the client sends batches of at most this many.
    static constexpr std::size_t maximumEnvelopes = 500;

    // An account's ingests take turns, so its duplicate checks and its write are one step;
    // other accounts' ingests never wait for them.
    KeyedTurns accountTurns;

    // What is wrong with the envelope for this account, or nothing.
    static std::optional<std::string> refusal(const StoredUser& user, const Json& envelope) {
        if (!envelope.is_object()) return "The envelope is not an object.";
        for (const char* key : {"tenant_id", "source_app", "source_event_id", "actor_source_user_id", "actor_email",
                                "subject_type", "subject_id", "event_type", "mapping_version", "occurred_at"}) {
            if (!envelope.contains(key) || !envelope[key].is_string() || envelope[key].get<std::string>().empty()) {
                return std::string("\"") + key + "\" is missing.";
            }
        }
        if (envelope["subject_type"] != "task" && envelope["subject_type"] != "assumption") {
            return "\"subject_type\" must be task or assumption.";
        }
        if (!envelope.contains("payload_schema_version") || !envelope["payload_schema_version"].is_number_integer() ||
            !envelope.contains("payload") || !envelope["payload"].is_object() ||
            !iso8601::parseInternetDateTime(envelope["occurred_at"].get<std::string>(), true)) {
            return "The envelope's version, payload or time is not valid.";
        }
        // The tenant is the account the token belongs to: no account writes into another's.
        if (lowerCased(envelope["tenant_id"].get<std::string>()) != lowerCased(user.email)) {
            return "\"tenant_id\" is not this account's.";
        }
        return WrittenTextRules::envelopeFault(envelope);
    }

    void ingestWorldModel(const StoredUser& user, const Request& request, Response& response) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_array()) return fail(response, 422, "The body must be a list of envelopes.", "invalid_body");
        if (body.size() > maximumEnvelopes) {
            return fail(response, 413, "An ingest takes at most 500 envelopes at a time.", "too_many_envelopes");
        }
        KeyedTurns::Turn turn(accountTurns, user.id);
        if (shared.context.whileIngesting) shared.context.whileIngesting(user.id);
        int accepted = 0, duplicates = 0, rejected = 0;
        Json results = Json::array();
        std::vector<WorkspaceDatabase::Document> stored;
        // The event ids given in this batch, so a source event sent twice in it is one.
        std::unordered_map<std::string, std::string, KeyedTextHash> batchEventIDs;
        for (const auto& envelope : body) {
            Json result = Json::object();
            if (envelope.is_object() && envelope.contains("source_event_id") && envelope["source_event_id"].is_string()) {
                result["source_event_id"] = envelope["source_event_id"];
            }
            if (const auto reason = refusal(user, envelope)) {
                result["status"] = "rejected";
                result["reason"] = *reason;
                ++rejected;
                results.push_back(std::move(result));
                continue;
            }
            // The account and the source event name an envelope: the tenant is the account's
            // e-mail however it is written.
            const std::string key = user.id + "\n" + envelope["source_event_id"].get<std::string>();
            std::optional<std::string> earlier;
            if (const auto inBatch = batchEventIDs.find(key); inBatch != batchEventIDs.end()) {
                earlier = inBatch->second;
            } else if (const auto existing = db.document("world-model", key)) {
                earlier = Json::parse(*existing, nullptr, false).value("event_id", "");
            }
            if (earlier) {
                result["status"] = "duplicate";
                result["event_id"] = *earlier;
                ++duplicates;
                results.push_back(std::move(result));
                continue;
            }
            Json kept = envelope;
            kept["event_id"] = newID();
            batchEventIDs.emplace(key, kept["event_id"].get<std::string>());
            result["status"] = "accepted";
            result["event_id"] = kept["event_id"];
            stored.push_back({"world-model", key, user.id, kept.dump()});
            ++accepted;
            results.push_back(std::move(result));
        }
        // The batch's envelopes are written together: one commit, however many there are.
        if (!stored.empty() && !db.putDocuments(stored)) {
            return fail(response, 500, "The envelopes could not be stored.", "storage_failed");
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
