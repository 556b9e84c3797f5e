/*
 * Orders texts by language with ICU collators, either pair by pair or through precomputed byte
 * keys. Both paths take their collator from the same per-thread cache, so they share its locale
 * and strength. When no collator can be made, both fall back to the plain bytes of the text.
 */
#include "core/support/text/DovedeTextOrder.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <string>

namespace dovede::DovedeTextOrder {

namespace {

// Collators are costly to make and not shareable between threads: one per thread and
// locale.
icu::Collator* collatorFor(std::string_view localeID) {
    // The map owns the collators, so the returned pointer must stay on this thread and must not be
    // deleted. The transparent comparator lets a lookup run without building a string.
    thread_local std::map<std::string, std::unique_ptr<icu::Collator>, std::less<>> collators;
    if (auto found = collators.find(localeID); found != collators.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(
        icu::Collator::createInstance(icu::Locale::createCanonical(std::string(localeID).c_str()), status));
    if (U_FAILURE(status) || !made) {
        // ICU calls do nothing when handed a failed status, so it is cleared before the root
        // locale is tried.
        status = U_ZERO_ERROR;
        made.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    // Secondary strength compares base letters and accents but leaves out case, which is a
    // tertiary difference.
    if (made) made->setStrength(icu::Collator::SECONDARY);
    // A null result is cached too, so a locale that failed is not tried again on this thread.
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

std::string sortKey(std::string_view text, std::string_view localeID) {
    icu::Collator* collator = collatorFor(localeID);
    if (!collator) return std::string(text);
    const icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // A first guess at the key's size: 10 UTF-16 units get 56 bytes.
    std::string key(static_cast<std::size_t>(unicode.length()) * 4 + 16, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(key.data());
    int32_t length = collator->getSortKey(unicode, bytes, static_cast<int32_t>(key.size()));
    // ICU reports the full length needed even when the buffer is too small, so one retry at that
    // size is enough.
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(length));
        bytes = reinterpret_cast<uint8_t*>(key.data());
        length = collator->getSortKey(unicode, bytes, length);
    }
    // The key ends in a zero byte, which every key shares; it adds nothing to the order.
    key.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
    return key;
}

}  // namespace dovede::DovedeTextOrder
