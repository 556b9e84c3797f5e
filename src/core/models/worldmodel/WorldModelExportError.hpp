#pragma once

#include <string>
#include <variant>

namespace dovede {

// Why an export step failed, with the sentence the user reads.
struct WorldModelExportError {
    // No answer, or an answer that could not be read; `message` is the user's sentence.
    struct Transport {
        std::string message;
        friend bool operator==(const Transport&, const Transport&) = default;
    };
    // The server answered with a status outside 2xx; `message` is its body text, quoted
    // (isolated and bounded) by `description`.
    struct Server {
        int statusCode = 0;
        std::string message;
        friend bool operator==(const Server&, const Server&) = default;
    };
    struct InvalidBaseURL {
        friend bool operator==(const InvalidBaseURL&, const InvalidBaseURL&) = default;
    };
    struct NoSignedInAccount {
        friend bool operator==(const NoSignedInAccount&, const NoSignedInAccount&) = default;
    };
    struct NoCurrentPerson {
        friend bool operator==(const NoCurrentPerson&, const NoCurrentPerson&) = default;
    };

    std::variant<Transport, Server, InvalidBaseURL, NoSignedInAccount, NoCurrentPerson> value;

    static WorldModelExportError transport(std::string message) { return {Transport{std::move(message)}}; }
    static WorldModelExportError server(int statusCode, std::string message) {
        return {Server{statusCode, std::move(message)}};
    }

    // The sentence shown wherever the error is described.
    std::string description() const;

    friend bool operator==(const WorldModelExportError&, const WorldModelExportError&) = default;
};

inline constexpr const char* worldModelExportFailedSentence = "Data export failed.";
inline constexpr const char* worldModelInvalidBaseURLSentence = "The data export API URL is not valid.";
inline constexpr const char* worldModelNoSignedInAccountSentence = "Sign in before exporting Dovede data.";
inline constexpr const char* worldModelNoCurrentPersonSentence = "Select or create your profile before exporting.";

}  // namespace dovede
