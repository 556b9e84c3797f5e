/*
 * Builds the complete HTTP/1.1 bytes of an answer in one string, with the message itself or the
 * JSON from `errorBody_` as its body; the HEAD form makes the same text and cuts it.
 */
#include "devserver/front/EarlyAnswerText.hpp"

namespace dovede::devserver {

namespace {

const char* reasonPhraseOf(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 415: return "Unsupported Media Type";
        case 422: return "Unprocessable Entity";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

}  // namespace

std::string EarlyAnswerText::operator()(const EarlyAnswer& answer, bool closes) const {
    const std::string body = answer.plainText ? answer.message : errorBody_(answer);
    // Optional headers start with their own line break, so when there are none no blank line ends
    // the headers early; a wait of 1 gives "\r\nRetry-After: 1".
    std::string retry = answer.retryAfterSeconds ? "\r\nRetry-After: " + std::to_string(*answer.retryAfterSeconds) : "";
    for (const auto& [name, value] : answer.fields) retry += "\r\n" + name + ": " + value;
    const char* const type = answer.plainText ? "text/plain; charset=utf-8" : "application/json";
    return "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonPhraseOf(answer.status) +
           "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) + retry +
           (closes ? "\r\nConnection: close\r\n\r\n" : "\r\n\r\n") + body;
}

std::string EarlyAnswerText::operator()(const EarlyAnswer& answer, const RequestHead& head, bool closes) const {
    std::string text = (*this)(answer, closes);
    // The first blank line ends the headers, and the 4 keeps its bytes; Content-Length still tells
    // the size of the body cut off.
    if (head.method == "HEAD") text.resize(text.find("\r\n\r\n") + 4);
    return text;
}

}  // namespace dovede::devserver
