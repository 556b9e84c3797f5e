/*
 * Ties each mappable field to its label and to its optional column slot in the mapping, so callers
 * can loop over the fields and read or write a choice without naming the member. The list and both
 * switches are kept by hand and have to agree with the enumerators.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/importing/csv/CSVColumnID.hpp"
#include "core/importing/csv/GenericCSVMapping.hpp"

namespace dovede {

// The task fields a generic CSV column can feed, in the order of the mapping card.
enum class GenericColumnField : std::uint8_t { title, description, status, project, sourceID, sourceURL };

// The array's size follows from this list, so an enumerator left out here drops out of loops
// without a compile error.
inline constexpr std::array genericColumnFields{GenericColumnField::title,   GenericColumnField::description,
                                               GenericColumnField::status,  GenericColumnField::project,
                                               GenericColumnField::sourceID, GenericColumnField::sourceURL};

// The row label of a field.
inline constexpr std::string_view genericColumnFieldTitle(GenericColumnField field) {
    switch (field) {
        case GenericColumnField::title: return "Title";
        case GenericColumnField::description: return "Description";
        case GenericColumnField::status: return "Status";
        case GenericColumnField::project: return "Project / group";
        case GenericColumnField::sourceID: return "Source ID";
        case GenericColumnField::sourceURL: return "Source URL";
    }
    // Reached only by a value that is no enumerator, such as one made by a cast; the label is then
    // empty.
    return {};
}

// The mapping's column choice a field reads and writes.
inline std::optional<CSVColumnID>& genericColumnChoice(GenericCSVMapping& mapping, GenericColumnField field) {
    switch (field) {
        case GenericColumnField::description: return mapping.description;
        case GenericColumnField::status: return mapping.status;
        case GenericColumnField::project: return mapping.project;
        case GenericColumnField::sourceID: return mapping.sourceID;
        case GenericColumnField::sourceURL: return mapping.sourceURL;
        case GenericColumnField::title: break;
    }
    // Title shares this return with unlisted values, because a reference has to bind to something.
    // A field without its own case would therefore read and write the title's column.
    return mapping.title;
}

inline const std::optional<CSVColumnID>& genericColumnChoice(const GenericCSVMapping& mapping, GenericColumnField field) {
    // Casting const away lets both overloads share one switch. It holds only while the other
    // overload just selects a member and writes nothing; the result is const again on return.
    return genericColumnChoice(const_cast<GenericCSVMapping&>(mapping), field);
}

}  // namespace dovede
