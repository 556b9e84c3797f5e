/*
 * Shows a CSV column mapping and turns the user's input into edited copies of it. The constructor
 * builds the fixed widgets; update fills them from a configuration and keeps a copy in
 * configuration_. A handler applies one change to that copy and hands the result to edit_ without
 * storing it, so the change becomes the base of the next edit once the owner passes it back to
 * update. Showing a value must not raise an edit, so the handlers listen to signals of user input.
 * The status rows vary in number and are made in update.
 */
#include "app/screens/importing/GenericColumnMappingCard.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/kit/DovedeField.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "core/importing/presentation/GenericColumnMappingPresentation.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app {

namespace {

namespace ColumnText = GenericColumnMappingPresentation;
using namespace ImportPaneParts;

// The left title in a 128-point column, the right one after it.
QWidget* headings(const QString& left, QLabel** right, QWidget* parent) {
    // The right label is handed back through the pointer because the caller sets its text later.
    // The left one is created first, which the constructor relies on to find it again.
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    auto* leftLabel = label(left, 11.5, QFont::DemiBold, DovedeColor::inkMeta, row, false);
    leftLabel->setFixedWidth(128);
    line->addWidget(leftLabel);
    *right = label(QString(), 11.5, QFont::DemiBold, DovedeColor::inkMeta, row, false);
    line->addWidget(*right, 1);
    return row;
}

// A row label in its 128-point column, then the control.
QWidget* labelledRow(QLabel* rowLabel, QWidget* control, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    // The control becomes a child of the row as well: update goes from a status menu to its
    // parentWidget() to reach the label beside it.
    rowLabel->setParent(row);
    rowLabel->setFixedWidth(128);
    line->addWidget(rowLabel);
    control->setParent(row);
    line->addWidget(control, 1);
    return row;
}

}  // namespace

// `edit` is called without a check, so it must hold a callable. Until the first update
// configuration_ is a default one, and input would be applied to that.
GenericColumnMappingCard::GenericColumnMappingCard(Edit edit, QWidget* parent) : QWidget(parent), edit_(std::move(edit)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    title_ = label(QString(), 14, QFont::DemiBold, DovedeColor::ink, this, false);
    title_->setObjectName("mappingCardTitle");
    columnCount_ = label(QString(), 12.5, QFont::Normal, DovedeColor::inkMeta, this, false);
    titleRow->addWidget(title_, 1);
    titleRow->addWidget(columnCount_);
    column->addLayout(titleRow);
    column->addWidget(headings("Dovede field", &columnHeading_, this));
    for (auto field : genericColumnFields) {
        auto* menu = new MenuField(this);
        menu->setObjectName(QStringLiteral("column-") + toQString(genericColumnFieldTitle(field)));
        menu->setAccessibleName(toQString(genericColumnFieldTitle(field)));
        auto* rowLabel = label(toQString(genericColumnFieldTitle(field)), 13, QFont::Medium, DovedeColor::ink, this, false);
        column->addWidget(labelledRow(rowLabel, menu, this));
        // Menus are pushed in the order of genericColumnFields, while fieldMenu looks one up by
        // the field's enum value. The two orders have to agree and start at zero, or a field would
        // get another field's menu.
        fieldMenus_.push_back(menu);
    }

    jiraBaseURL_ = new DovedeField(42, this);
    jiraBaseURL_->setObjectName("jiraBaseURL");
    jiraBaseURL_->setPlaceholderText(toQString(ColumnText::jiraBaseURLPrompt));
    jiraBaseURL_->setAccessibleDescription(toQString(ColumnText::jiraBaseURLHint));
    jiraGroup_ = new QWidget(this);
    auto* jiraColumn = new QVBoxLayout(jiraGroup_);
    jiraColumn->setContentsMargins(0, 0, 0, 0);
    jiraColumn->setSpacing(6);
    jiraColumn->addWidget(new LabeledDovedeField(toQString(ColumnText::jiraBaseURLLabel), jiraBaseURL_, jiraGroup_));
    jiraColumn->addWidget(label(toQString(ColumnText::jiraBaseURLCaption), 12, QFont::Normal, DovedeColor::inkMeta, jiraGroup_));
    column->addWidget(jiraGroup_);
    // textEdited fires for typing and not for setText, so update can fill the field without
    // causing an edit.
    connect(jiraBaseURL_, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit_(ColumnText::withJiraBaseURL(configuration_, text.toStdString())); });

    projectName_ = new DovedeField(42, this);
    projectName_->setObjectName("fixedProjectName");
    projectName_->setPlaceholderText("Imported tasks");
    projectGroup_ = new LabeledDovedeField("Project name", projectName_, this);
    column->addWidget(projectGroup_);
    connect(projectName_, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit_(ColumnText::withFixedProjectName(configuration_, text.toStdString())); });

    retain_ = new Checkbox(QString(), this);
    retain_->setObjectName("retainToggle");
    column->addWidget(retain_);
    // Unlike toggled, clicked is not emitted by setChecked, so update can set the box without
    // causing an edit.
    connect(retain_->box(), &QCheckBox::clicked, this, [this](bool on) { edit_(ColumnText::withRetain(configuration_, on)); });

    statuses_ = new QWidget(this);
    statuses_->setObjectName("statusSection");
    auto* statusColumn = new QVBoxLayout(statuses_);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    statusColumn->setSpacing(10);
    auto* divider = new QFrame(statuses_);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet("color: rgba(64,69,79,40);");
    statusColumn->addWidget(divider);
    statusColumn->addWidget(label("Source statuses", 13, QFont::DemiBold, DovedeColor::ink, statuses_, false));
    QLabel* destinationHeading = nullptr;
    auto* statusHeadings = headings(QString(), &destinationHeading, statuses_);
    // headings returns the row alone, so its left label is fetched as the first QLabel child. It
    // is kept because its text depends on the preset; the right one has a fixed text, set once
    // here.
    statusHeading_ = statusHeadings->findChildren<QLabel*>().front();
    destinationHeading->setText(toQString(ColumnText::destinationHeading));
    statusColumn->addWidget(statusHeadings);
    auto* rows = new QWidget(statuses_);
    statusRows_ = new QVBoxLayout(rows);
    statusRows_->setContentsMargins(0, 0, 0, 0);
    statusRows_->setSpacing(8);
    statusColumn->addWidget(rows);
    column->addWidget(statuses_);

    column->addWidget(label(toQString(ColumnText::assigneesNote), 12.5, QFont::Normal, DovedeColor::inkMeta, this));
}

ImportPaneParts::MenuField* GenericColumnMappingCard::fieldMenu(GenericColumnField field) const {
    return fieldMenus_[static_cast<std::size_t>(field)];
}

void GenericColumnMappingCard::update(const GenericCSVConfiguration& configuration) {
    // Stored because the callbacks read the member when the user acts, which may be long after the
    // parameter is gone.
    configuration_ = configuration;
    const auto texts = ColumnText::presetTexts(configuration.preset);
    title_->setText(toQString(texts.cardTitle));
    columnCount_->setText(toQString(ColumnText::columnCountLine(configuration)));
    columnHeading_->setText(toQString(texts.columnHeading));
    statusHeading_->setText(toQString(texts.statusHeading));

    std::vector<QString> columnNames;
    for (const auto& column : configuration.columns()) columnNames.push_back(toQString(ColumnText::columnLabel(column)));
    for (auto field : genericColumnFields) {
        auto* menu = fieldMenu(field);
        menu->setTitle(toQString(ColumnText::shownTitle(configuration, field)));
        const auto& choice = genericColumnChoice(configuration.mapping, field);
        // Entry 0 is the placeholder for no column, so column i sits at entry i + 1. With columns
        // A, B and C and B chosen, i is 1 and selected becomes 2.
        std::vector<QString> titles{toQString(ColumnText::placeholder(field))};
        titles.insert(titles.end(), columnNames.begin(), columnNames.end());
        // A chosen id that matches none of the columns leaves -1, so the menu does not claim the
        // placeholder as the choice.
        int selected = choice ? -1 : 0;
        for (std::size_t i = 0; choice && i < configuration.columns().size(); ++i) {
            if (configuration.columns()[i].id == *choice) selected = static_cast<int>(i + 1);
        }
        menu->setChoices(titles, selected, [this, field](int chosen) {
            std::optional<CSVColumnID> column;
            // Undoes the shift by one: entry 2 gives columns()[1], and entry 0 leaves the optional
            // empty, which stands for no column.
            if (chosen > 0) column = configuration_.columns()[static_cast<std::size_t>(chosen - 1)].id;
            edit_(ColumnText::withColumn(configuration_, field, column));
        }, {}, 0);
    }

    jiraGroup_->setVisible(texts.showsJiraBaseURL);
    const QString url = toQString(configuration.jiraBaseURL);
    // setText moves the cursor to the end and clears the undo history. It is left out when the
    // text already matches, as when the user's own keystroke comes back through update.
    if (jiraBaseURL_->text() != url) jiraBaseURL_->setText(url);
    // While a project column is chosen the field is hidden, not emptied; its text goes on
    // following fixedProjectName below.
    projectGroup_->setVisible(!configuration.mapping.project.has_value());
    const QString fixed = toQString(configuration.mapping.fixedProjectName);
    if (projectName_->text() != fixed) projectName_->setText(fixed);
    retain_->setText(toQString(texts.retainToggle));
    {
        // The box emits nothing, toggled included, while its state is set to the configuration's.
        const QSignalBlocker quiet(retain_->box());
        retain_->setChecked(ColumnText::retains(configuration));
    }

    const auto& statuses = configuration.mapping.statuses;
    statuses_->setVisible(!statuses.empty());
    // Rows are rebuilt when their number changes and otherwise reused by position, with new texts
    // and callbacks below. Going from 3 statuses to 5 makes five new rows. The menu pointers are
    // cleared along with the old rows, so statusMenus_[i] is again the menu of row i.
    if (statuses.size() != statusMenus_.size()) {
        clear(statusRows_);
        statusMenus_.clear();
        auto* holder = statusRows_->parentWidget();
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            auto* rowLabel = label(QString(), 13, QFont::Medium, DovedeColor::ink, holder, false);
            rowLabel->setObjectName("statusLabel");
            auto* menu = new MenuField(holder);
            menu->setObjectName("statusMenu");
            statusRows_->addWidget(labelledRow(rowLabel, menu, holder));
            statusMenus_.push_back(menu);
        }
    }
    std::vector<QString> choiceTitles;
    for (auto choice : importDispositionChoices) choiceTitles.push_back(toQString(ColumnText::statusChoiceTitle(choice)));
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        auto* menu = statusMenus_[i];
        const QString rowLabel = toQString(ColumnText::statusRowLabel(statuses[i]));
        // The label is found by the object name given when the row was made; with another name
        // there this would be a null pointer.
        menu->parentWidget()->findChild<QLabel*>("statusLabel")->setText(rowLabel);
        // The choice's enum value is used as its position in choiceTitles, so
        // importDispositionChoices has to list the choices in enum order.
        const auto choice = importDispositionChoice(statuses[i].disposition);
        menu->setTitle(toQString(ColumnText::statusChoiceTitle(choice)));
        menu->setAccessibleName(QStringLiteral("Destination for ") + rowLabel);
        // i is the position in mapping.statuses, captured by value; `chosen` is a position in
        // importDispositionChoices, the array the titles were made from.
        menu->setChoices(choiceTitles, static_cast<int>(choice), [this, i](int chosen) {
            edit_(ColumnText::withStatusChoice(configuration_, i, importDispositionChoices[static_cast<std::size_t>(chosen)]));
        });
    }
}

}  // namespace dovede::app
