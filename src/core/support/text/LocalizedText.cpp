#include "core/support/text/LocalizedText.hpp"

#include <memory>
#include <string_view>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

namespace dovede::text {

namespace {

// ICU collators are not safe to use from two threads at once; each thread gets its own.
icu::Collator* collator() {
    thread_local std::unique_ptr<icu::Collator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        // A "C" or "POSIX" environment maps to ICU's POSIX locale, whose collation orders
        // by code point (every capital before every small letter); the user then gets the
        // language-neutral order instead.
        icu::Locale locale = icu::Locale::getDefault();
        if (std::string_view(locale.getName()) == "en_US_POSIX") locale = icu::Locale::getRoot();
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(locale, status));
        if (U_FAILURE(status) || !made) {
            status = U_ZERO_ERROR;
            made.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        }
        // Secondary strength: base letters and accents count, case does not.
        if (made) made->setStrength(icu::Collator::SECONDARY);
        return made;
    }();
    return instance.get();
}

}  // namespace

std::weak_ordering localizedCaseInsensitiveCompare(std::string_view lhs, std::string_view rhs) {
    UErrorCode status = U_ZERO_ERROR;
    auto* active = collator();
    if (active) {
        UCollationResult result = active->compareUTF8(icu::StringPiece(lhs.data(), static_cast<int32_t>(lhs.size())),
                                                       icu::StringPiece(rhs.data(), static_cast<int32_t>(rhs.size())),
                                                       status);
        if (U_SUCCESS(status)) {
            if (result == UCOL_LESS) return std::weak_ordering::less;
            if (result == UCOL_GREATER) return std::weak_ordering::greater;
            return std::weak_ordering::equivalent;
        }
    }
    const int plain = lhs.compare(rhs);
    return plain < 0 ? std::weak_ordering::less : plain > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

}  // namespace dovede::text
