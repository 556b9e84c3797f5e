#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace dovede {

// How a governed task row may be titled: with a title the snapshot gives, or as a private
// placeholder when the viewer holds neither the task nor a usable blocker title.
struct MomentumGovernedRowPresentation {
    struct Visible {
        std::string title;
        friend bool operator==(const Visible&, const Visible&) = default;
    };
    struct PrivatePlaceholder {
        friend bool operator==(const PrivatePlaceholder&, const PrivatePlaceholder&) = default;
    };
    using Value = std::variant<Visible, PrivatePlaceholder>;

    static constexpr std::string_view placeholderTitle = "Private linked task";

    Value value = PrivatePlaceholder{};

    static MomentumGovernedRowPresentation visible(std::string title) { return {Visible{std::move(title)}}; }
    static MomentumGovernedRowPresentation privatePlaceholder() { return {PrivatePlaceholder{}}; }
    bool isPlaceholder() const { return std::holds_alternative<PrivatePlaceholder>(value); }
    std::string title() const {
        if (const auto* shown = std::get_if<Visible>(&value)) return shown->title;
        return std::string(placeholderTitle);
    }

    friend bool operator==(const MomentumGovernedRowPresentation&, const MomentumGovernedRowPresentation&) = default;
};

}  // namespace dovede
