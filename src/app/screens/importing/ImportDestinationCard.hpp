#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/importing/plan/ImportDraft.hpp"
#include "core/importing/settings/TodoistSectionMappingRow.hpp"
#include "core/models/teams/CreateProjectOwnerOption.hpp"

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace dovede::app {

namespace ImportPaneParts {
class MenuField;
}

// One destination of the mapping screen: its name, owner, task setup and (for Todoist)
// its sections. Kept by index while the draft changes, so the name field keeps its focus
// and caret through each re-analysis. It holds only its own destination: an edit goes out
// as a change to apply to the session's current draft, so a card never sends back a stale
// copy of the others.
class ImportDestinationCard : public QWidget {
    Q_OBJECT

public:
    using Change = std::function<ImportDraft(ImportDraft)>;
    using Edit = std::function<void(Change)>;

    ImportDestinationCard(std::size_t index, Edit edit, QWidget* parent = nullptr);

    // Shows the destination among `destinationCount`, read from `draftSource` unless it
    // came from a file of its own. The values shown last time leave every widget as it is,
    // and a menu is rebuilt only when its entries change. Returns whether section rows
    // were added or removed.
    // The destination is kept as the draft shares it, so an update that hands the card the
    // same object again is told apart without reading its tasks.
    bool update(std::shared_ptr<const ImportDestinationDraft> destination, std::size_t destinationCount,
                const ImportSource& draftSource, const std::vector<CreateProjectOwnerOption>& owners);

    QLabel* heading() const { return heading_; }
    QLineEdit* nameField() const { return name_; }
    ImportPaneParts::MenuField* ownerField() const { return owner_; }
    ImportPaneParts::MenuField* taskSetupField() const { return taskSetup_; }
    QLabel* taskSetupHelp() const { return help_; }
    // The words of the count line.
    QLabel* countLine() const { return countText_; }
    // The section rows' menus, in row order.
    std::vector<ImportPaneParts::MenuField*> sectionMenus() const { return sectionMenus_; }

private:
    // What the card was built from: equal inputs show the same card.
    struct Shown {
        std::shared_ptr<const ImportDestinationDraft> destination;
        std::size_t destinationCount = 0;
        ImportSource draftSource;
        std::vector<CreateProjectOwnerOption> owners;
        // The name as typed, not only its canonical form: the field shows it letter for letter.
        friend bool operator==(const Shown& a, const Shown& b) {
            const bool sameDestination =
                a.destination == b.destination || (a.destination->projectName == b.destination->projectName &&
                                                   *a.destination == *b.destination);
            return sameDestination && a.destinationCount == b.destinationCount && a.draftSource == b.draftSource &&
                   a.owners == b.owners;
        }
    };

    std::size_t index_;
    Edit edit_;
    std::optional<Shown> shown_;
    // The choices the menus stand for, read when one is chosen.
    std::vector<CreateProjectOwnerOption> owners_;
    std::vector<TodoistSectionMappingRow> rows_;
    QLabel* heading_;
    QLineEdit* name_;
    ImportPaneParts::MenuField* owner_;
    ImportPaneParts::MenuField* taskSetup_;
    QLabel* help_;
    QWidget* sections_;
    QBoxLayout* sectionRows_;
    std::vector<ImportPaneParts::MenuField*> sectionMenus_;
    QWidget* count_;
    QLabel* countText_ = nullptr;
};

}  // namespace dovede::app
