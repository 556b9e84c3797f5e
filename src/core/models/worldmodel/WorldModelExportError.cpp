/*
 * Turns an export error into the sentence the user reads, with one lambda for each kind of error;
 * a new alternative in the variant needs its own lambda before this compiles.
 */
#include "core/models/worldmodel/WorldModelExportError.hpp"

#include "core/support/text/IsolatedText.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede {

std::string WorldModelExportError::description() const {
    return std::visit(Overloaded{
                          [](const Transport& error) { return error.message; },
                          // The server's own words, quoted as every sentence of the app
                          // quotes a server's; a blank answer says nothing.
                          [](const Server& error) {
                              std::string quoted = IsolatedText::quotedReason(error.message);
                              // The status code plays no part in the sentence. Only when quoting
                              // leaves nothing does the general failure sentence take over, so a
                              // server error still has a text.
                              if (!quoted.empty()) return quoted;
                              return std::string(worldModelExportFailedSentence);
                          },
                          [](const InvalidBaseURL&) { return std::string(worldModelInvalidBaseURLSentence); },
                          [](const NoSignedInAccount&) { return std::string(worldModelNoSignedInAccountSentence); },
                          [](const NoCurrentPerson&) { return std::string(worldModelNoCurrentPersonSentence); },
                      },
                      value);
}

}  // namespace dovede
