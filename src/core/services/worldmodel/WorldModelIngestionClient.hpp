#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/services/worldmodel/WorldModelIngestionClienting.hpp"

namespace dovede {

class BackgroundExecutor;
class HTTPTransport;
class MainQueue;

// The world-model ingest of the workspace server, "/world-model/ingest/dovede" at the root
// of the API base URL. The bearer token travels only over https, or over http to this
// computer named exactly ("localhost", "127.0.0.1", "::1"); redirects are not followed
// and no header is logged. One request per push, no retries (the coordinator retries).
class WorldModelIngestionClient final : public WorldModelIngestionClienting {
public:
    static constexpr std::string_view ingestPath = "/world-model/ingest/dovede";
    static constexpr std::string_view insecureSentence =
        "Data export requires HTTPS, except for localhost development.";
    static constexpr std::string_view invalidResponseSentence = "The data export server returned an invalid response.";
    static constexpr std::string_view failedSentence = worldModelExportFailedSentence;

    WorldModelIngestionClient(std::string baseURL, std::shared_ptr<HTTPTransport> transport,
                              BackgroundExecutor& executor, MainQueue& mainQueue);

    PushResult push(std::span<const WorldModelEnvelope> envelopes, std::string accessToken) override;

    // Whether the bearer token may travel to `baseURL`.
    static bool allowsBearerTransport(std::string_view baseURL);
    // The request body: one JSON array of the envelopes, in order.
    static std::string encodedBody(std::span<const WorldModelEnvelope> envelopes);

private:
    std::string baseURL_;
    std::shared_ptr<HTTPTransport> transport_;
    BackgroundExecutor& executor_;
    MainQueue& mainQueue_;
};

}  // namespace dovede
