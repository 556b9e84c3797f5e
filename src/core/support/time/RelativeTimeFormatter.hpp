#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/support/time/Instant.hpp"

namespace dovede {

// How far an instant lies from now, in the locale's short relative style ("3 days ago",
// "2 hr. ago", "in 5 min."), by the largest whole unit of fixed length (a week is seven
// days, a month thirty, a year 365). One formatter serves many instants: making it loads
// the locale's data, formatting reuses it and remembers each text it made.
class RelativeTimeFormatter {
public:
    // `localeIdentifier` is an ICU or BCP 47 locale name ("en_US", "de-DE").
    explicit RelativeTimeFormatter(std::string_view localeIdentifier);
    RelativeTimeFormatter(const RelativeTimeFormatter&) = delete;
    RelativeTimeFormatter& operator=(const RelativeTimeFormatter&) = delete;
    ~RelativeTimeFormatter();

    std::string format(Instant instant, Instant now) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dovede
