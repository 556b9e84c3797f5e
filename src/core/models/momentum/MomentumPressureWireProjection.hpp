/*
 * Plain data for a team-pressure reading in document form: one projection owns its person rows and
 * explainer items, and display texts are held as finished strings. Nothing here derives one field
 * from another, so whoever fills the document must keep the flags, counts and lists in step. Each
 * type lists its fields in members, which drives the hash and gives the JSON field tables their
 * order.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/board/SignalTone.hpp"
#include "core/models/momentum/MomentumPressureWireSource.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One person of the team-pressure document (the reading's confidence is not carried).
struct MomentumPressureWirePersonRow {
    // A plain string, unlike the PersonID of the card's own row.
    std::string personID;
    std::string name;
    // Holds the band as worded text with its tone beside it, not as a band value, so a reader of
    // the document needs no band table.
    std::string bandTitle;
    SignalTone bandTone = SignalTone::neutral;
    // Empty when the person has no trend to show, which is distinct from an empty label.
    std::optional<std::string> trendLabel;
    std::vector<std::string> reasonLabels;
    std::vector<std::string> bucketLabels;

    // The order matters beyond this type: the JSON table names these fields by position, so a
    // field added or moved here needs the same change there.
    static constexpr auto members = std::tuple{
        &MomentumPressureWirePersonRow::personID,   &MomentumPressureWirePersonRow::name,
        &MomentumPressureWirePersonRow::bandTitle,  &MomentumPressureWirePersonRow::bandTone,
        &MomentumPressureWirePersonRow::trendLabel, &MomentumPressureWirePersonRow::reasonLabels,
        &MomentumPressureWirePersonRow::bucketLabels};
    friend bool operator==(const MomentumPressureWirePersonRow&, const MomentumPressureWirePersonRow&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

// One item of the card's explainer.
struct MomentumPressureWireExplainerItem {
    std::string title;
    std::string detail;

    // Title first, then detail, matching the two names in the JSON table. Both are strings, so a
    // swap would still compile and would exchange the two texts.
    static constexpr auto members =
        std::tuple{&MomentumPressureWireExplainerItem::title, &MomentumPressureWireExplainerItem::detail};
    friend bool operator==(const MomentumPressureWireExplainerItem&, const MomentumPressureWireExplainerItem&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

// A team-pressure reading as a document, every text worded.
struct MomentumPressureWireProjection {
    // The defaults describe an empty document with visible signals only and zero counts, though
    // its texts start blank.
    MomentumPressureWireSource source = MomentumPressureWireSource::visibleOnly;
    std::string scopeLabel;
    // A stored flag, not computed from the lists below; adding rows does not clear it.
    bool isEmpty = true;
    std::int64_t stalledVisibleCount = 0;
    std::int64_t tasksBlockingYouCount = 0;
    std::int64_t tasksYoureBlockingCount = 0;
    // Owned by value, so copying, comparing or hashing the document covers its rows as well.
    std::vector<MomentumPressureWirePersonRow> personRows;
    std::vector<std::string> reasonCategories;
    std::vector<std::string> aggregateLabels;
    // The empty-state and explainer wording travels inside the document, along with the readings.
    std::string emptyStateTitle;
    std::string emptyStateDetail;
    std::string explainerTitle;
    std::vector<MomentumPressureWireExplainerItem> explainerItems;

    // Thirteen entries in declaration order, paired by position with the thirteen JSON names.
    // Neighbouring counts and strings share a type, so the compiler would not notice two of them
    // changing places.
    static constexpr auto members = std::tuple{
        &MomentumPressureWireProjection::source,
        &MomentumPressureWireProjection::scopeLabel,
        &MomentumPressureWireProjection::isEmpty,
        &MomentumPressureWireProjection::stalledVisibleCount,
        &MomentumPressureWireProjection::tasksBlockingYouCount,
        &MomentumPressureWireProjection::tasksYoureBlockingCount,
        &MomentumPressureWireProjection::personRows,
        &MomentumPressureWireProjection::reasonCategories,
        &MomentumPressureWireProjection::aggregateLabels,
        &MomentumPressureWireProjection::emptyStateTitle,
        &MomentumPressureWireProjection::emptyStateDetail,
        &MomentumPressureWireProjection::explainerTitle,
        &MomentumPressureWireProjection::explainerItems};
    friend bool operator==(const MomentumPressureWireProjection&, const MomentumPressureWireProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

// The row and item types are registered too, since the document holds lists of them.
DOVEDE_STD_HASH(dovede::MomentumPressureWirePersonRow);
DOVEDE_STD_HASH(dovede::MomentumPressureWireExplainerItem);
DOVEDE_STD_HASH(dovede::MomentumPressureWireProjection);
