/*
 * Groups a fact's kind, subject and payload as plain data; the struct checks nothing itself, so
 * their agreement is enforced where a body is read from JSON.
 */
#pragma once

#include "core/models/worldmodel/YondelSourceFactKind.hpp"
#include "core/models/worldmodel/YondelSourceFactPayload.hpp"
#include "core/models/worldmodel/YondelSourceFactSubject.hpp"

namespace dovede {

// One fact the source states about a change.
struct YondelSourceFactBody {
    YondelSourceFactKind factKind = YondelSourceFactKind::taskStateTransitioned;
    YondelSourceFactSubject subject;
    YondelSourceFactPayload payload;

    friend bool operator==(const YondelSourceFactBody&, const YondelSourceFactBody&) = default;
};

}  // namespace dovede
