#pragma once

#include <optional>
#include <string>
#include <variant>

#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/headsup/HeadsUpItemKind.hpp"
#include "core/projections/headsup/HeadsUpTab.hpp"

namespace dovede {

// What happens to the heads-up screen: the person's input and the store's notifications.
struct HeadsUpScreenAction {
    // The screen is shown for the first time.
    struct Appear {
        friend bool operator==(const Appear&, const Appear&) = default;
    };
    // The store told of a change; the screen compares what it sees with what it last saw.
    struct InputsChanged {
        friend bool operator==(const InputsChanged&, const InputsChanged&) = default;
    };
    struct ChooseTab {
        HeadsUpTab tab = HeadsUpTab::needsYou;
        friend bool operator==(const ChooseTab&, const ChooseTab&) = default;
    };
    struct ChooseKindFilter {
        std::optional<HeadsUpItemKind> kind;
        friend bool operator==(const ChooseKindFilter&, const ChooseKindFilter&) = default;
    };
    // A card was clicked.
    struct SelectItem {
        HeadsUpItem::Ref ref;
        friend bool operator==(const SelectItem&, const SelectItem&) = default;
    };
    // The inspector's text changed: typed, or emptied after a decision went through.
    struct EditReason {
        std::string text;
        friend bool operator==(const EditReason&, const EditReason&) = default;
    };

    using Value = std::variant<Appear, InputsChanged, ChooseTab, ChooseKindFilter, SelectItem, EditReason>;
    Value value;

    friend bool operator==(const HeadsUpScreenAction&, const HeadsUpScreenAction&) = default;
};

}  // namespace dovede
