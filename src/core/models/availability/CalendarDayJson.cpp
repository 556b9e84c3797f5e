#include "core/models/availability/CalendarDayJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/support/text/IsolatedText.hpp"

// hand-written: a scalar: the day as its yyyy-MM-dd text
namespace dovede::json {

Json Codec<CalendarDay>::encode(const CalendarDay& value) { return value.iso(); }

CalendarDay Codec<CalendarDay>::decode(const Json& json) {
    const std::string text = Codec<std::string>::decode(json);
    if (auto day = CalendarDay::fromISO(text)) return *day;
    throwDataCorrupted("Not a yyyy-MM-dd day: " + IsolatedText::quotedReason(text));
}

}  // namespace dovede::json
