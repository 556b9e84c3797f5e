#include "app/screens/headsup/HeadsUpPrivateTaskCard.hpp"

#include "core/projections/headsup/HeadsUpInspectorPresentation.hpp"

namespace dovede::app {

namespace {

std::optional<QString> snippetOf(const Blocker& blocker) {
    // Only an empty snippet is left out; blanks are what was recorded.
    if (blocker.snippet.empty()) return std::nullopt;
    return QString::fromStdString(blocker.snippet);
}

}  // namespace

HeadsUpPrivateTaskCard::HeadsUpPrivateTaskCard(const Blocker& blocker, QWidget* parent)
    : LinkedTaskContextCard(QString::fromStdString(HeadsUpInspectorPresentation::privateTaskTitle(blocker)),
                            snippetOf(blocker), nullptr, {}, 6, parent) {
    setObjectName("headsUpPrivateTaskCard");
}

}  // namespace dovede::app
