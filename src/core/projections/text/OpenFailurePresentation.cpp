#include "core/projections/text/OpenFailurePresentation.hpp"

#include "core/support/text/IsolatedText.hpp"

namespace dovede::OpenFailurePresentation {

std::string noApplication(std::string_view name) { return "No app could open " + IsolatedText::isolated(name) + "."; }

}  // namespace dovede::OpenFailurePresentation
