/*
 * Pairs an identifier with the type of thing it identifies, so two subjects are equal only when
 * both id and type match.
 */
#pragma once

#include "core/models/worldmodel/YondelCanonicalUUID.hpp"
#include "core/models/worldmodel/YondelSourceSubjectType.hpp"

namespace dovede {

// What a fact body is about.
struct YondelSourceFactSubject {
    YondelCanonicalUUID subjectID;
    YondelSourceSubjectType subjectType = YondelSourceSubjectType::task;

    friend bool operator==(const YondelSourceFactSubject&, const YondelSourceFactSubject&) = default;
};

}  // namespace dovede
