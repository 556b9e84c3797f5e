/*
 * Derives the card's texts from a CSV configuration and builds edited copies of it. Each edit
 * takes the configuration by value, changes that copy and returns it, so the caller's own stays as
 * it was. Choosing a column has the widest effect: it can reset fallbacks, rebuild the status list
 * and refresh the retained columns. The retained list doubles as the on/off state of retention, so
 * an empty list means off.
 */
#include "core/importing/presentation/GenericColumnMappingPresentation.hpp"

#include <unordered_set>

#include "core/importing/csv/GenericCSVConfigurationBuilder.hpp"

namespace dovede::GenericColumnMappingPresentation {

namespace {

// Compares plain ASCII characters, so the locale has no effect and bytes of a multi-byte UTF-8
// character are not taken for space.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text, which has to outlive it. Text of nothing but spaces
// ends as an empty view.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

PresetTexts presetTexts(GenericCSVImportPreset preset) {
    if (preset == GenericCSVImportPreset::jira) {
        return {"Jira preset", "Jira CSV column", "Jira status", "Retain useful Jira fields in Imported details", true};
    }
    return {"Custom CSV mapping", "CSV column", "CSV status", "Retain unmapped columns in Imported details", false};
}

std::string columnLabel(const CSVColumn& column) {
    const auto header = trimmed(column.header);
    std::string label = header.empty() ? std::string("Unnamed column") : std::string(header);
    // The occurrence index counts from zero: the first "Status" column stays plain, and index 1
    // gives "Status (2)".
    if (column.id.occurrenceIndex > 0) label += " (" + std::to_string(column.id.occurrenceIndex + 1) + ")";
    return label;
}

std::optional<std::string> columnTitle(const GenericCSVConfiguration& configuration, const CSVColumnID& id) {
    for (const auto& column : configuration.columns()) {
        if (column.id == id) return columnLabel(column);
    }
    return std::nullopt;
}

std::string placeholder(GenericColumnField field) {
    return field == GenericColumnField::title ? "Choose a column" : "Not mapped";
}

std::string shownTitle(const GenericCSVConfiguration& configuration, GenericColumnField field) {
    if (const auto& choice = genericColumnChoice(configuration.mapping, field)) {
        // A choice whose column is not in the table falls through to the placeholder, just like no
        // choice.
        if (auto title = columnTitle(configuration, *choice)) return *title;
    }
    return placeholder(field);
}

std::string columnCountLine(const GenericCSVConfiguration& configuration) {
    return std::to_string(configuration.columns().size()) + " columns";
}

std::string statusRowLabel(const GenericStatusMapping& status) {
    return status.sourceValue.empty() ? std::string("Blank status") : status.sourceValue;
}

std::string statusChoiceTitle(ImportDispositionChoice choice) {
    switch (choice) {
        case ImportDispositionChoice::backlog: return "Backlog";
        case ImportDispositionChoice::inProgress: return "In Progress";
        case ImportDispositionChoice::skip: return "Skip";
    }
    return {};
}

bool retains(const GenericCSVConfiguration& configuration) { return !configuration.mapping.retainedColumns.empty(); }

std::vector<CSVColumnID> suggestedRetainedColumns(const GenericCSVConfiguration& configuration) {
    const auto& m = configuration.mapping;
    // Fallback columns count as mapped too, and the set keeps a column chosen for two fields only
    // once.
    std::unordered_set<CSVColumnID> mapped;
    for (const auto* choice : {&m.title, &m.description, &m.status, &m.statusFallback, &m.project, &m.projectFallback,
                               &m.sourceID, &m.sourceURL}) {
        if (*choice) mapped.insert(**choice);
    }
    return GenericCSVConfigurationBuilder::suggestedRetainedColumns(configuration.table, configuration.preset, mapped);
}

GenericCSVConfiguration withColumn(GenericCSVConfiguration configuration, GenericColumnField field,
                                   std::optional<CSVColumnID> column) {
    auto& mapping = configuration.mapping;
    // This comes first because the steps below read the new choice through the same mapping.
    genericColumnChoice(mapping, field) = std::move(column);
    if (field == GenericColumnField::status) {
        mapping.statusFallback.reset();
        // A status column chosen again lists its values afresh, every one at Backlog.
        mapping.statuses.clear();
        // With the column cleared, the status list stays empty.
        if (mapping.status) {
            for (const auto& value : configuration.distinctStatusValues())
                mapping.statuses.emplace_back(value, ImportTaskDisposition::backlog());
        }
    }
    if (field == GenericColumnField::project) mapping.projectFallback.reset();
    // This runs last, since a fallback still set would count as mapped and be withheld from the
    // suggestions. If project had fallback B and now gets C, B is free to be suggested again. The
    // emptiness check keeps retention off when it was off.
    if (!mapping.retainedColumns.empty()) mapping.retainedColumns = suggestedRetainedColumns(configuration);
    return configuration;
}

GenericCSVConfiguration withRetain(GenericCSVConfiguration configuration, bool on) {
    // Switching on computes the list afresh from the current mapping. If nothing is suggested, the
    // list stays empty and retains() still answers false.
    configuration.mapping.retainedColumns = on ? suggestedRetainedColumns(configuration) : std::vector<CSVColumnID>{};
    return configuration;
}

GenericCSVConfiguration withStatusChoice(GenericCSVConfiguration configuration, std::size_t index,
                                         ImportDispositionChoice choice) {
    auto& statuses = configuration.mapping.statuses;
    // The entry is replaced whole, carrying its source value over; an index past the end changes
    // nothing.
    if (index < statuses.size()) statuses[index] = GenericStatusMapping(statuses[index].sourceValue, importDisposition(choice));
    return configuration;
}

GenericCSVConfiguration withJiraBaseURL(GenericCSVConfiguration configuration, std::string text) {
    configuration.jiraBaseURL = std::move(text);
    return configuration;
}

GenericCSVConfiguration withFixedProjectName(GenericCSVConfiguration configuration, std::string text) {
    configuration.mapping.fixedProjectName = std::move(text);
    return configuration;
}

}  // namespace dovede::GenericColumnMappingPresentation
