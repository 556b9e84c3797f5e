#pragma once

// The members of CaseUnion that visit every case. Included only by a union's own source
// file, next to its `template struct CaseUnion<...>;`.

#include "core/support/identity/Hashing.hpp"
#include "core/support/types/CaseUnion.hpp"

namespace dovede {

template <typename Cases>
CaseUnion<Cases>::CaseUnion(const CaseUnion&) = default;
template <typename Cases>
CaseUnion<Cases>::CaseUnion(CaseUnion&&) noexcept = default;
template <typename Cases>
CaseUnion<Cases>& CaseUnion<Cases>::operator=(const CaseUnion&) = default;
template <typename Cases>
CaseUnion<Cases>& CaseUnion<Cases>::operator=(CaseUnion&&) noexcept = default;
template <typename Cases>
CaseUnion<Cases>::~CaseUnion() = default;

template <typename Cases>
bool CaseUnion<Cases>::operator==(const CaseUnion& other) const {
    return value == other.value;
}

template <typename Cases>
std::size_t CaseUnion<Cases>::hashValue() const {
    return Hasher{}.combine(value).finalize();
}

}  // namespace dovede
