#include "core/support/DovedeTextOrder.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <map>
#include <memory>
#include <string>

namespace dovede::DovedeTextOrder {

namespace {

// Collators are costly to make and not shareable between threads: one per thread and
// locale.
icu::Collator* collatorFor(std::string_view localeID) {
    thread_local std::map<std::string, std::unique_ptr<icu::Collator>, std::less<>> collators;
    if (auto found = collators.find(localeID); found != collators.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(
        icu::Collator::createInstance(icu::Locale::createCanonical(std::string(localeID).c_str()), status));
    if (U_FAILURE(status) || !made) {
        status = U_ZERO_ERROR;
        made.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (made) made->setStrength(icu::Collator::SECONDARY);
    return collators.emplace(std::string(localeID), std::move(made)).first->second.get();
}

}  // namespace

std::weak_ordering compare(std::string_view lhs, std::string_view rhs, std::string_view localeID) {
    if (icu::Collator* collator = collatorFor(localeID)) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            collator->compareUTF8(icu::StringPiece(lhs.data(), static_cast<int32_t>(lhs.size())),
                                  icu::StringPiece(rhs.data(), static_cast<int32_t>(rhs.size())), status);
        if (U_SUCCESS(status)) {
            if (result == UCOL_LESS) return std::weak_ordering::less;
            if (result == UCOL_GREATER) return std::weak_ordering::greater;
            return std::weak_ordering::equivalent;
        }
    }
    const int plain = lhs.compare(rhs);
    return plain < 0 ? std::weak_ordering::less : plain > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

}  // namespace dovede::DovedeTextOrder
