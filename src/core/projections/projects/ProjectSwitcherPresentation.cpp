/*
 * Works out what the project switcher shows and where the keyboard goes. Selection first settles
 * on a project that is really in the list, and the stepping functions move from there by position.
 * Building the cards indexes the bindings once, resolves the selection, then derives each card's
 * detail line and mode label from its project and binding. The card and tile looks depend only on
 * the flags passed in, so drawing needs no further state.
 */
#include "core/projections/projects/ProjectSwitcherPresentation.hpp"

#include <algorithm>

#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/sync/SyncCopy.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/time/RelativeTimeFormatter.hpp"

namespace dovede::ProjectSwitcherPresentation {

namespace {

constexpr ThemeColor white{1, 1, 1};

bool contains(const std::vector<WorkspaceProject>& projects, const ProjectID& id) {
    return std::ranges::any_of(projects, [&](const WorkspaceProject& project) { return project.id == id; });
}

}  // namespace

std::optional<ProjectID> effectiveSelection(const std::vector<WorkspaceProject>& switchable,
                                            const std::optional<ProjectID>& selected, const ProjectID& activeProjectID) {
    // A remembered selection may no longer be listed, so it is checked before use. The fallbacks
    // are the open project, then the first one; none remains only for an empty list.
    if (selected && contains(switchable, *selected)) return selected;
    if (contains(switchable, activeProjectID)) return activeProjectID;
    if (!switchable.empty()) return switchable.front().id;
    return std::nullopt;
}

std::optional<ProjectID> steppedSelection(const std::vector<WorkspaceProject>& switchable,
                                          const std::optional<ProjectID>& effective, int step) {
    if (switchable.empty()) return std::nullopt;
    // An absent or unlisted selection counts as the first card, so a step of 1 from no selection
    // lands on the second card if there is one.
    std::ptrdiff_t index = 0;
    if (effective) {
        const auto found = std::ranges::find_if(switchable, [&](const auto& project) { return project.id == *effective; });
        if (found != switchable.end()) index = found - switchable.begin();
    }
    const auto last = static_cast<std::ptrdiff_t>(switchable.size()) - 1;
    // Signed arithmetic lets a step go below zero before clamping. With three cards, step -1 from
    // 0 stays at 0 and step 5 from 1 stops at 2.
    return switchable[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index + step, 0, last))].id;
}

KeyboardSpot steppedSpot(const std::vector<WorkspaceProject>& switchable, const std::optional<ProjectID>& effective,
                         bool fromNewProjectTile, int step, bool wraps) {
    // Places 0 … n−1 are the cards, n the tile.
    const auto tile = static_cast<std::ptrdiff_t>(switchable.size());
    // The tile flag takes precedence over the selection. With no cards the tile is place 0, so the
    // only spot left is the tile itself.
    std::ptrdiff_t index = 0;
    if (fromNewProjectTile) {
        index = tile;
    } else if (effective) {
        const auto found = std::ranges::find_if(switchable, [&](const auto& project) { return project.id == *effective; });
        if (found != switchable.end()) index = found - switchable.begin();
    }
    const std::ptrdiff_t places = tile + 1;
    // C++ remainders keep the sign of the dividend, so the number of places is added before the
    // second remainder. With three cards there are four places: step -1 from card 0 gives (-1 + 4)
    // % 4 = 3, the tile, and step 1 from the tile gives 0. Without wrapping, both ends hold.
    const std::ptrdiff_t next = wraps ? ((index + step) % places + places) % places : std::clamp<std::ptrdiff_t>(index + step, 0, tile);
    // An empty spot stands for the tile; this return also keeps the index below within the cards.
    if (next == tile) return {};
    return {switchable[static_cast<std::size_t>(next)].id};
}

BindingsByProject bindingsByProject(const std::vector<SharedWorkspaceProjectBinding>& bindings) {
    // The map holds pointers into the given vector, so that vector must outlive the map and must
    // not be changed while it is in use.
    BindingsByProject index;
    index.reserve(bindings.size());
    // The first binding of a project wins.
    for (const auto& binding : bindings) index.try_emplace(binding.localProjectID, &binding);
    return index;
}

// One word for every count, a single work item included: the line is a tally, not a phrase.
std::string taskCount(std::size_t count) { return std::to_string(count) + " tasks"; }

std::string detail(const WorkspaceProject& project, const SharedWorkspaceProjectBinding* binding,
                   const DetailContext& context) {
    // The order sets the priority: the introduction keeps its fixed line even if bound or open, a
    // bound project names its workspace even while open, and the task count goes to an open
    // project without a binding. The rest show when they were last opened.
    if (project.isIntroduction()) return std::string(demoDetail);
    if (binding) {
        return binding->workspaceName + " \u00b7 " + (binding->role == SharedWorkspaceRole::member ? "member" : "owner");
    }
    if (project.id == context.activeProjectID) return taskCount(context.activeTaskCount);
    return "Opened " + context.relativeTime.format(project.lastOpenedAt, context.now);
}

ProjectSwitcherModeLabel modeLabel(const std::optional<ProjectBoardMode>& boardMode) {
    // No board mode means the project has no binding here, so it is labelled as local to the
    // device.
    if (!boardMode) return {"desktopcomputer", SyncCopy::deviceLocalLabel(deviceNoun), false};
    switch (*boardMode) {
        case ProjectBoardMode::collective: return {"rectangle.3.group.fill", "Collective board", true};
        case ProjectBoardMode::personal: return {"person.2.fill", "Personal boards", true};
    }
    // Reached only for a value outside the two enumerators, for which the label stays empty.
    return {};
}

std::vector<ProjectSwitcherCard> cards(const Input& input) {
    const BindingsByProject bindings = bindingsByProject(input.bindings);
    // While the new-project tile has the keyboard, no card is selected, so the two are never
    // highlighted together.
    const auto selected = input.newProjectTileHasKeyboard
                              ? std::nullopt
                              : effectiveSelection(input.switchable, input.selected, input.activeProjectID);
    const DetailContext context{input.activeProjectID, input.activeTaskCount, input.now, input.relativeTime};
    std::vector<ProjectSwitcherCard> made;
    made.reserve(input.switchable.size());
    for (const auto& project : input.switchable) {
        const auto found = bindings.find(project.id);
        // A null binding marks an unbound project, and both the detail line and the board mode
        // below rely on it.
        const SharedWorkspaceProjectBinding* binding = found == bindings.end() ? nullptr : found->second;
        ProjectSwitcherCard card;
        card.id = project.id;
        card.name = project.name;
        card.detail = detail(project, binding, context);
        if (binding) card.boardMode = binding->boardMode;
        card.modeLabel = modeLabel(card.boardMode);
        // Active and selected are separate: moving the selection to another card leaves the open
        // project marked as active.
        card.isActive = project.id == input.activeProjectID;
        card.isSelected = selected && project.id == *selected;
        made.push_back(std::move(card));
    }
    return made;
}

// The demo brings its own name, so a blank field is accepted for it.
bool canCreateProject(std::string_view name, bool includesDemo) { return includesDemo || !text::isBlank(name); }

std::string_view createTitle(bool includesDemo) { return includesDemo ? "Create Demo" : "Create"; }

std::string demoNote() {
    return "Creates \u201c" + std::string(IntroductionWorkspaceFactory::repeatableDemoProjectName) +
           "\u201d with Veze and the business-card walkthrough. This project stays local to this device.";
}

// Fill and outline come from the strongest state, in the order active, selected, hovered. The
// shadow depends on hovering alone, so an active card under the pointer keeps its accent wash and
// outline but still gets the deeper shadow.
ProjectSwitcherCardLook cardLook(bool isActive, bool isSelected, bool isHovered) {
    ProjectSwitcherCardLook look;
    if (isActive) {
        look.fill = DovedeColor::accentWash;
        look.stroke = DovedeColor::accent.withOpacity(0.48);
        look.lineWidth = 1.5;
    } else if (isSelected) {
        look.fill = DovedeColor::cardHover;
        look.stroke = DovedeColor::accent.withOpacity(0.3);
        // Selected and hovered share their colours; the wider outline, 1.5 against 1, is what
        // tells a selected card from one merely hovered.
        look.lineWidth = 1.5;
    } else if (isHovered) {
        look.fill = DovedeColor::cardHover;
        look.stroke = DovedeColor::accent.withOpacity(0.3);
        look.lineWidth = 1;
    } else {
        look.fill = DovedeColor::inset.withOpacity(0.82);
        look.stroke = white.withOpacity(0.28);
        look.lineWidth = 1;
    }
    if (isHovered) {
        look.shadowOpacity = 0.1;
        look.shadowRadius = 12;
        look.shadowOffsetY = 6;
    } else {
        look.shadowOpacity = 0.04;
        look.shadowRadius = 3;
        look.shadowOffsetY = 1;
    }
    return look;
}

ProjectSwitcherCardLook newProjectTileLook(bool isHovered) {
    if (isHovered) {
        // The values follow the struct's field order: fill, stroke, line width, then shadow
        // opacity, radius and offset. Reordering those fields would silently change the numbers'
        // meaning here.
        return {DovedeColor::cardHover, DovedeColor::accent.withOpacity(0.32), 1, 0.08, 10, 5};
    }
    return {DovedeColor::inset.withOpacity(0.76), DovedeColor::inkFaint.withOpacity(0.18), 1, 0.02, 2, 1};
}

ThemeColor keyboardRingColor() { return DovedeColor::accent; }

}  // namespace dovede::ProjectSwitcherPresentation
