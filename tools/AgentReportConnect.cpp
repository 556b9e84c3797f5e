/*
 * Runs the browser sign-in for an agent as one straight sequence in runConnect, with small helpers
 * that either return a usable value or throw a Failure. Connector makes the JSON requests,
 * LoopbackListener holds the local port that the browser is sent back to, and writeTokenFile
 * stores the result. The order matters: the listener must exist before registration because its
 * port is part of the return address, and the same return address, client id and verifier must
 * last until the code is exchanged. Usage errors are answered with status 2 before any request is
 * sent, and a Failure after that ends in status 1.
 */
#include "AgentReportConnect.hpp"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/http/HTTPURL.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"
#include "core/support/identity/Base64.hpp"
#include "core/support/identity/Sha256.hpp"

// Handed to posix_spawnp, so the browser opener inherits this process's environment, including the
// display variables that openInBrowser checks.
extern char** environ;

// `connect`: the agent's side of the authorization. It learns the authorization server
// from the MCP endpoint's metadata, registers a loopback return address, shows (and on a
// desktop opens) the sign-in address, waits a bounded time for the browser to come back
// with a code, exchanges it with its PKCE verifier and writes the tokens to a file only
// the user can read.
namespace dovede::agent_report {
namespace {

using Json = nlohmann::json;

// Thrown by the helpers and caught once at the end of runConnect, which prints the sentence as it
// stands. The text must therefore make sense to the user without further context.
struct Failure {
    std::string sentence;
};

// The result is longer than the count asked for, since base64 carries 6 bits per character: 32
// bytes are 256 bits and need 43 characters. The URL alphabet lets callers put it into a query
// without escaping.
std::string randomText(std::size_t bytes) {
    std::string raw(bytes, '\0');
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than requested, so the loop asks for the rest. An error
    // throws instead of leaving zero bytes in a value that has to be unguessable.
    while (filled < bytes) {
        const ssize_t n = ::getrandom(raw.data() + filled, bytes - filled, 0);
        if (n <= 0) throw Failure{"No random bytes are available on this computer."};
        filled += static_cast<std::size_t>(n);
    }
    return base64::encodeURL(raw);
}

// Every byte outside the unreserved characters encoded, as in a request path segment.
std::string escaped(std::string_view text) { return SharedWorkspaceRequestBuilding::pathSegment(text); }

// Decodes form-style query text: "a+b%2Bc" becomes "a b+c". A percent sign without two hex digits
// after it is kept as an ordinary character, so malformed input never makes stoi throw.
std::string unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // Skips the two hex digits; the loop's own increment then steps past the percent
            // sign's position.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value of one parameter of a query text.
std::optional<std::string> queryValue(std::string_view query, std::string_view name) {
    // Takes one pair per round and returns the first match. For "state=ab&code=x" the first round
    // has end 8 and removes 9 characters, leaving "code=x".
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        const std::size_t equals = pair.find('=');
        // Names are compared after decoding. Without an equals sign the position is npos, so
        // substr yields the whole pair as the name.
        if (unescaped(pair.substr(0, equals)) == name) {
            // A parameter that is present without a value gives an empty string, while an absent
            // one gives nullopt; callers can tell the two apart.
            return equals == std::string_view::npos ? std::string() : unescaped(pair.substr(equals + 1));
        }
        // On the last pair there is no ampersand to skip, so the count is capped at the remaining
        // size; remove_prefix must not be given more than that. The view is then empty and the
        // loop ends.
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return std::nullopt;
}

// Every request of one run goes through the same transport. A caller gets back a JSON object from
// a status below 400, or a Failure is thrown, so no status checks are needed at the call sites.
class Connector {
public:
    Json getJSON(const std::string& url) { return send("GET", url, std::nullopt, ""); }

    Json send(const std::string& method, const std::string& url, const std::optional<std::string>& body,
              const std::string& contentType) {
        HTTPRequest request;
        request.method = method;
        request.url = url;
        request.setHeader("Accept", "application/json");
        // A GET passes nullopt, which leaves out both the body and its Content-Type.
        if (body) {
            request.setHeader("Content-Type", contentType);
            request.body = *body;
        }
        request.timeoutSeconds = 30;
        request.maximumResponseBytes = 1024 * 1024;
        auto response = transport_.send(request);
        if (!response) throw Failure{"The Dovede server could not be reached: " + response.error().description};
        // The false argument turns parse exceptions off: broken JSON comes back as a discarded
        // value, which fails the is_object test just as an array or a number does.
        Json answer = Json::parse(response->body, nullptr, false);
        if (!answer.is_object()) {
            throw Failure{"The server's answer is not JSON (HTTP " + std::to_string(response->statusCode) + ")."};
        }
        // Checked after parsing because a refusal's body may hold the reason. The OAuth field
        // error_description is preferred, then message, then a fixed sentence. A refusal with an
        // HTML body has already been reported above with its HTTP status.
        if (response->statusCode >= 400) {
            throw Failure{answer.value("error_description", answer.value("message", std::string("The server refused.")))};
        }
        return answer;
    }

private:
    CurlHTTPTransport transport_;
};

// A listening socket on 127.0.0.1 with a port of the system's choosing.
class LoopbackListener {
public:
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The braces zero the structure, so sin_port stays 0, which asks bind for a free port.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The steps run left to right and stop at the first that fails. getsockname comes last
        // because the port is known only once bind has chosen it.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 8) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw Failure{"No local port could be opened for the browser's return."};
        }
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The object owns the descriptor; a copy would close it a second time.
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }

    // The query of the first request for `path` within the deadline; other requests (a
    // browser's icon, a stray visitor) are answered 404 and the wait goes on.
    std::optional<std::string> awaitReturn(const std::string& path, std::chrono::steady_clock::time_point deadline) {
        while (true) {
            // Recomputed on each round, so stray visitors use up the wait and cannot extend it.
            // Less than a millisecond rounds to 0 and counts as expired.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd watched{fd_, POLLIN, 0};
            // A timeout or an interrupted poll returns to the top, where the clock decides. The
            // longest wait runConnect accepts, 3600 seconds, is 3,600,000 milliseconds and fits an
            // int.
            if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) continue;
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            const std::string head = readHead(client, deadline);
            // "GET /callback?… HTTP/1.1"
            const std::size_t start = head.find(' ');
            // For "GET /callback?code=a HTTP/1.1" start is 3 and end is 20, so the target is the
            // 16 characters between them. If either space is missing, the target is empty and the
            // request gets a 404.
            const std::size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
            const std::string target = end == std::string::npos ? "" : head.substr(start + 1, end - start - 1);
            const std::size_t question = target.find('?');
            const bool ours = head.starts_with("GET ") && target.substr(0, question) == path;
            // The page only says that an answer arrived, because runConnect checks the state,
            // error and code afterwards.
            reply(client, ours ? 200 : 404,
                  ours ? "Dovede received the answer. You can close this window and return to your app."
                       : "Not found.");
            ::close(client);
            // A return without a question mark gives an empty query, which differs from the
            // nullopt of an expired wait.
            if (ours) return question == std::string::npos ? std::string() : target.substr(question + 1);
        }
    }

private:
    // Reads up to the blank line that ends the request headers. If the client closes, fails or
    // falls silent, whatever has arrived is returned, and awaitReturn judges that.
    static std::string readHead(int client, std::chrono::steady_clock::time_point deadline) {
        std::string head;
        char buffer[2048];
        // The size is tested before each read, so the head can exceed 16 KiB by less than one
        // buffer.
        while (head.size() < 16 * 1024 && head.find("\r\n\r\n") == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd watched{client, POLLIN, 0};
            // Clients are served one at a time, so a silent one is given up after 10 seconds, or
            // sooner if the overall deadline is nearer.
            if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(std::min<long long>(left.count(), 10'000))) <= 0) break;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        return head;
    }
    static void reply(int client, int status, const std::string& text) {
        const std::string body = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Dovede</title></head><body><p>" +
                                 text + "</p></body></html>";
        const std::string message = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
                                    "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        // Without MSG_NOSIGNAL, a browser that has already closed the connection would raise
        // SIGPIPE and end the program. The result is ignored because the query is already in hand.
        [[maybe_unused]] const ssize_t sent = ::send(client, message.data(), message.size(), MSG_NOSIGNAL);
    }

    int fd_ = -1;
    int port_ = 0;
};

// Opens the address in the desktop's browser when there is a desktop; never through a
// shell, so nothing in the address is interpreted.
void openInBrowser(const std::string& url) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset. Returning quietly is enough, since runConnect has printed
    // the address already.
    if ((!display || !*display) && (!wayland || !*wayland)) return;
    // argv takes pointers to modifiable characters, hence the local copies.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    // A failed start is not reported, as the user can still open the printed address. After a
    // successful one, waitpid collects the child so that it does not stay behind as a zombie.
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

// Writes the file afresh with owner-only permissions, never through a link.
void writeTokenFile(const std::string& path, const std::string& text) {
    ::unlink(path.c_str());
    // With O_EXCL the open fails if anything exists at the path again after the unlink, so the
    // tokens never go into a file someone else created.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw Failure{"The token file " + path + " could not be written."};
    // The mode given to open is narrowed by the umask; fchmod sets exactly 0600. The reporter's
    // readToken refuses a file with any group or other permission.
    bool written = ::fchmod(fd, 0600) == 0;
    std::size_t at = 0;
    // write may take only part of the text, so the loop continues from where it stopped.
    while (written && at < text.size()) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n <= 0) written = false;
        else at += static_cast<std::size_t>(n);
    }
    // The call stands before "&& written" so that it runs even after an earlier failure; the same
    // order below makes sure the descriptor is closed. Errors that only show up at fsync or close
    // still count as a failed write.
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written) throw Failure{"The token file " + path + " could not be written."};
}

constexpr const char* connectUsage =
    "usage: dovede-agent-report connect --url <MCP URL> --token-file <path> [--client-name <name>] "
    "[--wait-seconds <1-3600>]\n";

}  // namespace

int runConnect(int argc, char** argv) {
    std::string url;
    std::string tokenFile;
    std::string clientName = "dovede-agent-report";
    long waitSeconds = 300;
    // Options start at 2 because argv[1] is the word connect. Each option takes a value, so a last
    // argument standing alone is a usage error.
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (i + 1 >= argc) {
            std::cerr << connectUsage;
            return 2;
        }
        const std::string value = argv[++i];
        if (argument == "--url") {
            url = value;
        } else if (argument == "--token-file") {
            tokenFile = value;
        } else if (argument == "--client-name") {
            clientName = value;
        } else if (argument == "--wait-seconds") {
            char* end = nullptr;
            waitSeconds = std::strtol(value.c_str(), &end, 10);
            // Rejects text without digits, trailing characters as in "30s", and values out of
            // range. strtol clamps an overflowing number to the limits of long, which the range
            // test also catches.
            if (end == value.c_str() || *end != '\0' || waitSeconds < 1 || waitSeconds > 3600) {
                std::cerr << connectUsage;
                return 2;
            }
        } else {
            std::cerr << connectUsage;
            return 2;
        }
    }
    const auto endpoint = HTTPURL::parse(url);
    if (url.empty() || tokenFile.empty() || !endpoint) {
        std::cerr << connectUsage;
        return 2;
    }
    if (!endpoint->mayCarryCredentials()) {
        std::cerr << insecureServerAddressSentence << '\n';
        return 2;
    }
    try {
        Connector http;
        const Json resource = http.getJSON(endpoint->origin() + "/.well-known/oauth-protected-resource" + endpoint->path);
        const Json servers = resource.value("authorization_servers", Json::array());
        // Only the first server listed is used.
        if (!servers.is_array() || servers.empty() || !servers[0].is_string()) {
            throw Failure{"The server names no authorization server for this MCP address."};
        }
        const Json metadata = http.getJSON(servers[0].get<std::string>() + "/.well-known/oauth-authorization-server");
        // All three endpoints are checked before the first is used. The code below reads them from
        // the const metadata without testing again, and indexing a missing key there would be
        // undefined behaviour.
        for (const char* key : {"authorization_endpoint", "token_endpoint", "registration_endpoint"}) {
            const auto address = metadata.contains(key) && metadata[key].is_string()
                                     ? HTTPURL::parse(metadata[key].get<std::string>())
                                     : std::nullopt;
            if (!address || !address->mayCarryCredentials()) {
                throw Failure{"The authorization server's metadata lacks a safe " + std::string(key) + "."};
            }
        }
        // Stays open until the end of the try block. It is already listening when the browser
        // starts, so an early return waits in the socket's queue.
        LoopbackListener listener;
        const std::string redirectURI = "http://127.0.0.1:" + std::to_string(listener.port()) + "/callback";
        // The method "none" registers a client without a secret; the PKCE verifier ties the later
        // exchange to this run instead.
        const Json registered = http.send("POST", metadata["registration_endpoint"], Json{
                                              {"client_name", clientName},
                                              {"redirect_uris", Json::array({redirectURI})},
                                              {"grant_types", Json::array({"authorization_code", "refresh_token"})},
                                              {"token_endpoint_auth_method", "none"}}.dump(),
                                          "application/json");
        const std::string clientID = registered.value("client_id", "");
        if (clientID.empty()) throw Failure{"The server registered no client id."};
        // Only its SHA-256 digest goes into the browser address. The verifier itself is first sent
        // with the code, which shows that both requests come from the same client.
        const std::string verifier = randomText(32);
        const auto digest = sha256::digest(verifier);
        const std::string challenge =
            base64::encodeURL(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
        const std::string state = randomText(16);
        // The same text is sent as the resource in both the authorization and the token request,
        // and is stored in the token file.
        const std::string mcpURL = endpoint->textWithoutQuery();
        const std::string authorize = metadata["authorization_endpoint"].get<std::string>() + "?response_type=code" +
                                      "&client_id=" + escaped(clientID) + "&redirect_uri=" + escaped(redirectURI) +
                                      "&code_challenge=" + challenge + "&code_challenge_method=S256" +
                                      "&state=" + state + "&resource=" + escaped(mcpURL);
        std::cout << "Open this address in your browser, sign in and approve the connection in Dovede:\n"
                  << authorize << std::endl;
        openInBrowser(authorize);
        // The wait is counted from here, after openInBrowser has returned.
        const auto query = listener.awaitReturn("/callback", std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds));
        if (!query) {
            throw Failure{"No approval came back within " + std::to_string(waitSeconds) +
                          " seconds; run connect again to start over."};
        }
        // Compared before error or code is looked at, so nothing from a foreign answer is used. A
        // missing state is nullopt, which is unequal to the expected text and is refused too.
        if (queryValue(*query, "state") != state) throw Failure{"The browser returned an answer to another request; nothing was saved."};
        // A refusal by the user gets its own sentence; other errors show the server's description,
        // or the bare error code when there is none.
        if (const auto error = queryValue(*query, "error")) {
            throw Failure{*error == "access_denied" ? std::string("The connection was not approved.")
                                                    : queryValue(*query, "error_description").value_or(*error)};
        }
        const auto code = queryValue(*query, "code");
        if (!code || code->empty()) throw Failure{"The browser returned without a code."};
        // The return address and client id repeat those of the authorization request, since the
        // server matches the code against them.
        const Json tokens = http.send("POST", metadata["token_endpoint"],
                                      "grant_type=authorization_code&code=" + escaped(*code) + "&client_id=" +
                                          escaped(clientID) + "&redirect_uri=" + escaped(redirectURI) +
                                          "&code_verifier=" + verifier + "&resource=" + escaped(mcpURL),
                                      "application/x-www-form-urlencoded");
        if (!tokens.contains("access_token") || !tokens["access_token"].is_string()) {
            throw Failure{"The server issued no access token."};
        }
        // readToken in the reporter takes access_token from this object. A server that issues no
        // refresh token leaves an empty string in its field.
        writeTokenFile(tokenFile, Json{{"access_token", tokens["access_token"]},
                                       {"refresh_token", tokens.value("refresh_token", "")},
                                       {"token_endpoint", metadata["token_endpoint"]},
                                       {"client_id", clientID},
                                       {"mcp_url", mcpURL}}
                                      .dump() +
                                      "\n");
        std::cout << "Connected. The token is in " << tokenFile << "." << std::endl;
        return 0;
    } catch (const Failure& failure) {
        std::cerr << failure.sentence << '\n';
        return 1;
    }
}

}  // namespace dovede::agent_report
