#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace dovede::devserver {

struct AppendRefusal;

// The server's answers: JSON bodies, and errors as {"detail": {"code", "message",
// "latest_sequence"?}}, the one error form every route uses.
namespace ApiReply {

// The error form's text.
std::string errorBody(const std::string& message, const std::optional<std::string>& code,
                      std::optional<std::int64_t> latestSequence = std::nullopt);
void fail(httplib::Response& response, int status, const std::string& message,
          const std::optional<std::string>& code, std::optional<std::int64_t> latestSequence = std::nullopt);
void fail(httplib::Response& response, const AppendRefusal& refusal);
// The refusal an answer set by `fail` carries (its status, code and message).
AppendRefusal refusalOf(const httplib::Response& response);
void answer(httplib::Response& response, const nlohmann::json& body, int status = 200);
// A JSON text already serialised (stored envelopes are served as they were written).
void answerText(httplib::Response& response, std::string body, int status = 200);

// The request's body as a JSON object, or nothing with a 422 set.
std::optional<nlohmann::json> objectBody(const httplib::Request& request, httplib::Response& response);

// "2026-03-01T09:30:00Z" for Unix seconds.
std::string timestamp(std::int64_t unixSeconds);

}  // namespace ApiReply
}  // namespace dovede::devserver
