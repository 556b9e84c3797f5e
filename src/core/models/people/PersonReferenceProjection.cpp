/*
 * Builds the reference by which a screen names a person.
 */
#include "core/models/people/PersonReferenceProjection.hpp"

#include "core/support/text/Text.hpp"

namespace dovede {

PersonReferenceProjection PersonReferenceProjection::of(const Person& person) {
    std::string name = text::trimmed(person.name);
    // Testing after the trim makes a name of only spaces count as blank.
    return PersonReferenceProjection{person.id, name.empty() ? person.id.rawValue : std::move(name)};
}

}  // namespace dovede
