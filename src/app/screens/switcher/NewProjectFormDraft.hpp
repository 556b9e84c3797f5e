#pragma once

#include <QString>

namespace dovede::app {

// What the switcher's new-project form held when the switcher was closed under it by a menu
// command: the next switcher opens its form holding the same.
struct NewProjectFormDraft {
    QString name;
    bool demo = false;

    bool operator==(const NewProjectFormDraft&) const = default;
};

}  // namespace dovede::app
