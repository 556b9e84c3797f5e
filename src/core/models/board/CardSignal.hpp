#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "core/models/board/SignalTone.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/types/RawValueEnum.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// Which signal of a card this is. Reachable as CardSignal::Kind.
enum class CardSignalKind : std::uint8_t { blocker, meeting, assumption, stalledPeople, downstream, unblocking };

template <>
struct EnumTraits<CardSignalKind> {
    static constexpr std::string_view typeName = "Kind";
    static constexpr std::array cases{
        EnumCase<CardSignalKind>{CardSignalKind::blocker, "blocker"},
        EnumCase<CardSignalKind>{CardSignalKind::meeting, "meeting"},
        EnumCase<CardSignalKind>{CardSignalKind::assumption, "assumption"},
        EnumCase<CardSignalKind>{CardSignalKind::stalledPeople, "stalledPeople"},
        EnumCase<CardSignalKind>{CardSignalKind::downstream, "downstream"},
        EnumCase<CardSignalKind>{CardSignalKind::unblocking, "unblocking"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::CardSignalKind> {
    std::size_t operator()(dovede::CardSignalKind value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

namespace dovede {

// One small tinted glyph on a task card; its label is shown as help text. A card holds
// at most one signal of each kind.
struct CardSignal {
    using Kind = CardSignalKind;

    Kind kind = Kind::blocker;
    // A symbol name, such as "exclamationmark.octagon"; one of a few, shared by the cards.
    SharedText icon;
    SignalTone tone = SignalTone::neutral;
    // A short value beside the glyph: a waiting age ("3h", "2d") or a count ("2").
    std::optional<std::string> detail;
    std::string label;

    static constexpr auto members = std::tuple{
        &CardSignal::kind, &CardSignal::icon, &CardSignal::tone, &CardSignal::detail, &CardSignal::label
    };

    // The kind's raw text.
    std::string_view id() const { return rawValue(kind); }

    friend bool operator==(const CardSignal&, const CardSignal&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::CardSignal);
