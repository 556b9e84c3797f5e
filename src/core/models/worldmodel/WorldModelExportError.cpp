#include "core/models/worldmodel/WorldModelExportError.hpp"

#include "core/support/types/Overloaded.hpp"

namespace dovede {

std::string WorldModelExportError::description() const {
    return std::visit(Overloaded{
                          [](const Transport& error) { return error.message; },
                          [](const Server& error) { return error.message; },
                          [](const InvalidBaseURL&) { return std::string(worldModelInvalidBaseURLSentence); },
                          [](const NoSignedInAccount&) { return std::string(worldModelNoSignedInAccountSentence); },
                          [](const NoCurrentPerson&) { return std::string(worldModelNoCurrentPersonSentence); },
                      },
                      value);
}

}  // namespace dovede
