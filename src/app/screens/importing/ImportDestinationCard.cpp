#include "app/screens/importing/ImportDestinationCard.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/kit/DovedeField.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "core/importing/presentation/ImportMappingPresentation.hpp"
#include "core/importing/settings/TodoistSectionMappingProjection.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app {

namespace {

namespace MappingText = ImportMappingPresentation;
using namespace ImportPaneParts;

// A caption over a control.
QWidget* captioned(const QString& caption, QWidget* control, QWidget* extra, QWidget* parent) {
    // Adding the widgets to the column moves them from the card into this box. `extra` may be null
    // and then adds nothing.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(label(caption, 13, QFont::DemiBold, DovedeColor::inkSoft, box, false));
    column->addWidget(control);
    if (extra) column->addWidget(extra);
    return box;
}

}  // namespace

ImportDestinationCard::ImportDestinationCard(std::size_t index, Edit edit, QWidget* parent)
    : QWidget(parent), index_(index), edit_(std::move(edit)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    heading_ = label(QString(), 15, QFont::DemiBold, DovedeColor::ink, this, false);
    heading_->setObjectName("destinationHeading");
    column->addWidget(heading_);
    name_ = new DovedeField(42, this);
    name_->setObjectName("projectName");
    name_->setPlaceholderText("Project name");
    column->addWidget(new LabeledDovedeField("Project name", name_, this));
    // Each keystroke is an edit: the name is stored as typed.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The function captures the index and the text by value and nothing of the card, so it
        // does not need the card when it is applied.
        edit_([index = index_, name = text.toStdString()](ImportDraft draft) {
            return MappingText::renamed(std::move(draft), index, name);
        });
    });

    auto* fields = new QHBoxLayout;
    fields->setSpacing(12);
    owner_ = new MenuField(this);
    owner_->setObjectName("ownerField");
    owner_->setAccessibleName("Owner");
    taskSetup_ = new MenuField(this);
    taskSetup_->setObjectName("taskSetupField");
    taskSetup_->setAccessibleName("Task setup");
    help_ = label(QString(), 11.5, QFont::Normal, DovedeColor::inkMeta, this);
    help_->setObjectName("taskSetupHelp");
    // Equal stretch shares the width between the two; top alignment keeps the menus level although
    // the help text makes the right column taller.
    fields->addWidget(captioned("Owner", owner_, nullptr, this), 1, Qt::AlignTop);
    fields->addWidget(captioned("Task setup", taskSetup_, help_, this), 1, Qt::AlignTop);
    column->addLayout(fields);

    // This block is built once and then shown or hidden by update. Its rows layout starts empty,
    // since the sections are not known yet.
    sections_ = new QWidget(this);
    sections_->setObjectName("todoistSections");
    auto* sectionColumn = new QVBoxLayout(sections_);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(9);
    auto* divider = new QFrame(sections_);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet("color: rgba(64,69,79,40);");
    sectionColumn->addWidget(divider);
    sectionColumn->addWidget(label("Todoist sections", 13, QFont::DemiBold, DovedeColor::inkSoft, sections_, false));
    sectionColumn->addWidget(label(toQString(MappingText::sectionsHelp), 11.5, QFont::Normal, DovedeColor::inkMeta, sections_));
    auto* rows = new QWidget(sections_);
    sectionRows_ = new QVBoxLayout(rows);
    sectionRows_->setContentsMargins(0, 0, 0, 0);
    sectionRows_->setSpacing(9);
    sectionColumn->addWidget(rows);
    column->addWidget(sections_);

    count_ = symbolLine({}, 12.5, QFont::Medium, this, &countText_);
    count_->setObjectName("taskCountSummary");
    column->addWidget(count_);
}

// `shared` must not be null. The result tells whether the section rows were rebuilt, not whether
// anything changed: a new project name alone returns false.
bool ImportDestinationCard::update(std::shared_ptr<const ImportDestinationDraft> shared, std::size_t destinationCount,
                                   const ImportSource& draftSource, const std::vector<CreateProjectOwnerOption>& owners) {
    // Most updates come from another card's edit or an analysis that changed nothing here.
    Shown next{std::move(shared), destinationCount, draftSource, owners};
    // On equal input the widgets, their callbacks and the members behind them stay as they are.
    if (shown_ == next) return false;
    // `shared` has been moved from by now, so the destination is read through shown_, which also
    // keeps it alive for the reference taken next.
    shown_ = std::move(next);
    const ImportDestinationDraft& destination = *shown_->destination;
    owners_ = owners;
    const std::size_t index = index_;

    heading_->setText(toQString(MappingText::cardHeading(index, destinationCount)));
    const QString name = toQString(destination.projectName);
    // Setting equal text again would send the cursor to the end whenever a keystroke comes back as
    // an update.
    if (name_->text() != name) name_->setText(name);

    // The owner: a fixed face while there is nothing to choose.
    const auto selected = MappingText::selectedOwnerIndex(owners, destination.authority);
    // An empty owner list is not indexed; the fixed text stands in for it. The disclosure mark on
    // the next line needs at least two owners, as one leaves no choice.
    owner_->setTitle(owners.empty() ? QStringLiteral("Just me") : toQString(owners[selected].title));
    owner_->setShowsDisclosure(owners.size() >= 2);
    std::vector<QString> ownerTitles;
    for (const auto& option : owners) ownerTitles.push_back(toQString(option.title));
    owner_->setChoices(ownerTitles, static_cast<int>(selected), [this, index](int chosen) {
        // Looked up when chosen and then copied, so the edit carries the owner itself and not a
        // position in a list that a later update may replace.
        const auto owner = owners_.at(static_cast<std::size_t>(chosen));
        edit_([index, owner](ImportDraft draft) { return MappingText::withOwner(std::move(draft), index, owner); });
    });

    const bool teamOwned = destination.authority.ownerTeamID.has_value();
    const auto mode = destination.authority.boardMode;
    taskSetup_->setTitle(toQString(MappingText::boardModeTitle(mode)));
    // Entry 0 is personal and entry 1 collective, both in the selected index and in the callback,
    // so the order of these titles must not change alone. The last argument names entry 1 when no
    // team owns the project and is empty when one does.
    taskSetup_->setChoices({toQString(MappingText::boardModeTitle(ProjectBoardMode::personal)),
                            toQString(MappingText::boardModeTitle(ProjectBoardMode::collective))},
                           mode == ProjectBoardMode::collective ? 1 : 0,
                           [this, index](int chosen) {
                               const auto mode = chosen == 1 ? ProjectBoardMode::collective : ProjectBoardMode::personal;
                               edit_([index, mode](ImportDraft draft) { return MappingText::withBoardMode(std::move(draft), index, mode); });
                           },
                           teamOwned ? std::vector<int>{} : std::vector<int>{1});
    // An empty owner list counts as one owner, in line with the "Just me" shown above.
    help_->setText(toQString(MappingText::ownerHelp(teamOwned, std::max<std::size_t>(owners.size(), 1))));

    // The destination's own source comes first; the draft's is used when it has none.
    const ImportSource& source = destination.source ? *destination.source : draftSource;
    const bool todoist = source.kind == ImportSourceKind::todoistCSV;
    sections_->setVisible(todoist);
    // Kept in a member because the menu callbacks read it after update has returned. Another kind
    // of source gives an empty list, so the loop that fills the rows does nothing.
    rows_ = todoist ? TodoistSectionMappingProjection::rows(destination) : std::vector<TodoistSectionMappingRow>{};
    const bool reshaped = todoist && rows_.size() != sectionMenus_.size();
    if (reshaped) {
        clear(sectionRows_);
        sectionMenus_.clear();
        auto* holder = sectionRows_->parentWidget();
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            auto* row = new QWidget(holder);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(12);
            auto* titles = new QVBoxLayout;
            titles->setSpacing(2);
            auto* title = label(QString(), 13, QFont::Medium, DovedeColor::ink, row);
            title->setObjectName("sectionTitle");
            auto* count = label(QString(), 11.5, QFont::Normal, DovedeColor::inkMeta, row, false);
            count->setObjectName("sectionCount");
            titles->addWidget(title);
            titles->addWidget(count);
            line->addLayout(titles, 1);
            auto* menu = new MenuField(row);
            menu->setObjectName("sectionMenu");
            menu->setFixedWidth(190);
            line->addWidget(menu);
            sectionRows_->addWidget(row);
            sectionMenus_.push_back(menu);
        }
    }
    std::vector<QString> choiceTitles;
    for (auto choice : importDispositionChoices) choiceTitles.push_back(toQString(MappingText::dispositionTitle(choice)));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const auto& row = rows_[i];
        auto* menu = sectionMenus_[i];
        auto* holder = menu->parentWidget();
        holder->findChild<QLabel*>("sectionTitle")->setText(toQString(row.displayTitle()));
        holder->findChild<QLabel*>("sectionCount")->setText(toQString(MappingText::taskCountLine(row.taskCount)));
        menu->setTitle(toQString(MappingText::sectionMenuTitle(row)));
        menu->setAccessibleName(QStringLiteral("Destination for ") + toQString(row.displayTitle()));
        // A section without a disposition gets -1, no entry selected; otherwise the choice's enum
        // value serves as its position in choiceTitles.
        const int chosenBefore = row.disposition ? static_cast<int>(importDispositionChoice(*row.disposition)) : -1;
        menu->setChoices(choiceTitles, chosenBefore, [this, index, i](int chosen) {
            // Reads the row as of the latest update and copies it into the edit, so the change
            // does not depend on rows_ when it is applied.
            const auto row = rows_.at(i);
            const auto choice = importDispositionChoices[static_cast<std::size_t>(chosen)];
            edit_([index, row, choice](ImportDraft draft) {
                return MappingText::withSectionChoice(std::move(draft), index, row, choice);
            });
        });
    }
    updateSymbolLine(count_, MappingText::taskCountLook(destination, draftSource));
    return reshaped;
}

}  // namespace dovede::app
