#include "core/models/introduction/IntroductionJourneyPresentationJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/introduction/IntroductionJourneyActionJson.hpp"

namespace dovede::json {

Json Codec<IntroductionJourneyPresentation>::encode(const IntroductionJourneyPresentation& value) {
    Json object = Json::object();
    write(object, "heading", value.heading);
    write(object, "detail", value.detail);
    write(object, "primaryTitle", value.primaryTitle);
    write(object, "primaryAction", value.primaryAction);
    return object;
}

IntroductionJourneyPresentation Codec<IntroductionJourneyPresentation>::decode(const Json& json) {
    const Json& object = expectObject(json);
    IntroductionJourneyPresentation presentation;
    presentation.heading = readRequired<std::string>(object, "heading");
    presentation.detail = readRequired<std::string>(object, "detail");
    presentation.primaryTitle = readRequired<std::string>(object, "primaryTitle");
    presentation.primaryAction = readRequired<IntroductionJourneyAction>(object, "primaryAction");
    return presentation;
}

}  // namespace dovede::json
