/*
 * Looks up a section title, reduced to a normalised key, in three fixed name sets. Both public
 * functions use the same key and sets, so they agree on which spellings count as known. Entries
 * must be trimmed and lower-case, or no key can match them.
 */
#include "core/importing/csv/TodoistSectionSemantics.hpp"

#include <string>
#include <unordered_set>

#include "core/importing/ImportNormalization.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::TodoistSectionSemantics {
namespace {

using NameSet = std::unordered_set<std::string>;

// Built once, on first use (thread-safe), and read-only afterwards.
const NameSet& backlogNames() {
    // These names get the same disposition as unknown ones; listing them matters only to
    // isWorkflowSection.
    static const NameSet names{"backlog", "to do", "todo"};
    return names;
}
const NameSet& inMotionNames() {
    static const NameSet names{"doing", "in progress", "in-progress", "started"};
    return names;
}
const NameSet& completedNames() {
    static const NameSet names{"closed", "complete", "completed", "done"};
    return names;
}

// Trimmed, then lower-cased without a locale.
std::string sectionKey(std::optional<std::string_view> title) {
    return text::lowercased(ImportNormalization::trimmedView(title.value_or(std::string_view())));
}

}  // namespace

ImportTaskDisposition suggestedDisposition(std::optional<std::string_view> sectionTitle) {
    const std::string key = sectionKey(sectionTitle);
    // The whole key must match: " Done " becomes "done" and is skipped, while "done today" is in
    // no set and falls through to backlog.
    if (completedNames().contains(key)) return ImportTaskDisposition::skip();
    if (inMotionNames().contains(key)) return ImportTaskDisposition::inMotion();
    return ImportTaskDisposition::backlog();
}

bool isWorkflowSection(std::optional<std::string_view> sectionTitle) {
    if (!sectionTitle) return false;
    const std::string key = sectionKey(sectionTitle);
    return backlogNames().contains(key) || inMotionNames().contains(key) || completedNames().contains(key);
}

}  // namespace dovede::TodoistSectionSemantics
