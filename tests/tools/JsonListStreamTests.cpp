// A body read with one list taken an element at a time: every element handed over in
// order, the rest of the body as a plain reading builds it, and the same answer as the
// plain reading wherever the body is odd (the list named twice, not a list, not JSON).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devserver/bodies/JsonListStream.hpp"

namespace dovede::devserver {
namespace json_list_stream_tests {

using Json = nlohmann::json;

struct Read {
    Json value;
    std::vector<Json> elements;
    int starts = 0;
};

Read readList(const std::string& text, const std::vector<std::string>& path) {
    Read out;
    out.value = JsonListStream::read(text, path,
                                     {[&] {
                                          ++out.starts;
                                          out.elements.clear();
                                      },
                                      [&](Json&& element) { out.elements.push_back(std::move(element)); }});
    return out;
}

TEST(JsonListStreamTests, handsOverTheListAtThePathAndKeepsTheRestAsThePlainReadingDoes) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> path;
        int starts;
        // The elements handed over, and the body as it is left, each as JSON text.
        std::string elements;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"elements of every kind, in order, nested lists kept whole", R"({"a":1,"events":[{"x":[1,[2]]},3,"s",[4,{"y":null}],true],"z":{"events":[9]}})",
         {"events"}, 1, R"([{"x":[1,[2]]},3,"s",[4,{"y":null}],true])", R"({"a":1,"events":[],"z":{"events":[9]}})"},
        {"a list two members down", R"({"intent":{"tasks":[{"t":1},{"t":2}],"b":[5]},"tasks":[7]})", {"intent", "tasks"}, 1,
         R"([{"t":1},{"t":2}])", R"({"intent":{"b":[5],"tasks":[]},"tasks":[7]})"},
        {"an empty list", R"({"events":[]})", {"events"}, 1, "[]", R"({"events":[]})"},
        {"no list at the path", R"({"other":[1,2]})", {"events"}, 0, "[]", R"({"other":[1,2]})"},
        {"a value at the path that is not a list", R"({"events":{"0":1}})", {"events"}, 0, "[]", R"({"events":{"0":1}})"},
        {"the same name inside a list, not a member of the root", R"({"x":[{"events":[1]}]})", {"events"}, 0, "[]",
         R"({"x":[{"events":[1]}]})"},
        {"the list named twice: the later one counts", R"({"events":[1,2],"events":[3]})", {"events"}, 2, "[3]",
         R"({"events":[]})"},
        {"a list, then the same member again as another value", R"({"events":[1,2],"events":5})", {"events"}, 1, "[1,2]",
         R"({"events":5})"},
        {"a body that is a list itself", R"([{"events":[1]}])", {"events"}, 0, "[]", R"([{"events":[1]}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = readList(c.text, c.path);
        EXPECT_EQ(read.starts, c.starts);
        EXPECT_EQ(Json(read.elements), Json::parse(c.elements));
        EXPECT_EQ(read.value, Json::parse(c.value));
    }
}

TEST(JsonListStreamTests, aBodyThatIsNotJsonReadsAsDiscardedAsThePlainReadingHasIt) {
    for (const std::string text : {R"({"events":[1,2,)", R"({"events":[1,2]} trailing)", "", R"({"events":[1,}]})"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(readList(text, {"events"}).value.is_discarded());
        EXPECT_TRUE(Json::parse(text, nullptr, false).is_discarded());
    }
}

}  // namespace json_list_stream_tests
}  // namespace dovede::devserver
