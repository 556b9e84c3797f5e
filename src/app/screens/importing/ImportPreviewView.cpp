/*
 * Shows a validated import plan and collects the confirmations needed before it is imported. The
 * constructor builds the fixed frame once, and update fills it from an Input, rebuilding chips,
 * warnings and destinations only for a new plan and refreshing the rest on each call. Ticks and
 * clicks go out through the actions, and the confirmed state comes back in the next Input, so the
 * view itself remembers only the plan it last drew.
 */
#include "app/screens/importing/ImportPreviewView.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "core/importing/settings/ImportSettingsProjection.hpp"
#include "core/importing/presentation/ImportPreviewPresentation.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app {

namespace {

namespace PreviewText = ImportPreviewPresentation;
using namespace ImportPaneParts;

QWidget* chip(const ImportLabelLook& look, QWidget* parent) {
    auto* made = symbolLine(look, 12.5, QFont::Medium, parent);
    // A plain QWidget does not paint a style sheet background without this attribute.
    made->setAttribute(Qt::WA_StyledBackground);
    made->setObjectName("countChip");
    // Selecting by object name keeps the background and rounding to the chip; a bare rule would be
    // inherited by the icon and the words inside it.
    made->setStyleSheet(QStringLiteral("#countChip { background: %1; border-radius: 14px; }")
                            .arg(Theme::inset().name(QColor::HexArgb)));
    made->layout()->setContentsMargins(9, 6, 9, 6);
    made->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return made;
}

// The panel owns the layout; `column` only lends it to the caller for adding rows, and must not be
// null.
ShellInset* inset(QBoxLayout** column, int spacing, QWidget* parent) {
    auto* panel = new ShellInset(parent);
    *column = new QVBoxLayout(panel);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(spacing);
    return panel;
}

// One destination: its header, board line and sample of tasks.
QWidget* destinationPanel(const ValidatedImportDestination& destination, QWidget* parent) {
    QBoxLayout* column = nullptr;
    auto* panel = inset(&column, 8, parent);
    panel->setObjectName("previewDestination");
    const auto& intent = destination.intent;
    auto* header = new QHBoxLayout;
    auto* name = label(toQString(intent.destination.projectName), 14, QFont::DemiBold, DovedeColor::ink, panel);
    name->setObjectName("destinationName");
    header->addWidget(name, 1);
    // The name takes the spare width and wraps, while the counts are made without wrapping and
    // stay on one line beside it.
    header->addWidget(label(toQString(PreviewText::destinationCounts(static_cast<std::int64_t>(intent.tasks.size()),
                                                           destination.skippedTaskCount)),
                            12.5, QFont::Normal, DovedeColor::inkMeta, panel, false));
    column->addLayout(header);
    column->addWidget(label(toQString(PreviewText::boardLine(intent.destination.boardMode)), 12.5, QFont::Normal, DovedeColor::inkSoft, panel));
    // Both limits are needed: a destination with fewer tasks than the sample size shows them all,
    // and one with none shows no rows.
    for (std::size_t i = 0; i < intent.tasks.size() && i < PreviewText::sampleTaskCount; ++i) {
        const auto& task = intent.tasks[i];
        auto* title = symbolLine({task.title, PreviewText::taskSymbol(task.initialStatus), DovedeColor::inkMeta}, 12.5, QFont::Normal, panel);
        title->setObjectName("sampleTask");
        // The line was made in one muted colour for symbol and words. Only the words are darkened
        // here, which updateSymbolLine would undo if it were run on this row.
        ImportPaneParts::setLabelColor(title->findChild<QLabel*>("text"), DovedeColor::ink);
        column->addWidget(title);
        if (!task.composedSummary.empty()) {
            auto* summary = label(toQString(task.composedSummary), 12, QFont::Normal, DovedeColor::inkMeta, panel);
            // The indent sets the summary under the title's words instead of under its symbol.
            summary->setContentsMargins(24, 0, 0, 0);
            column->addWidget(summary);
        }
    }
    // The function is given the total number of tasks, not the number left over, and returns
    // nothing when no line is called for.
    if (const auto more = PreviewText::moreTasksLine(intent.tasks.size()))
        column->addWidget(label(toQString(*more), 12, QFont::Normal, DovedeColor::inkMeta, panel));
    return panel;
}

}  // namespace

// Texts that depend on the plan start empty here, so update has to run before the view has
// anything to show.
ImportPreviewView::ImportPreviewView(Actions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    chips_ = new QHBoxLayout;
    chips_->setSpacing(10);
    column->addLayout(chips_);
    quota_ = symbolLine({}, 12.5, QFont::Normal, this, &quotaText_);
    quota_->setObjectName("quotaLine");
    column->addWidget(quota_);
    advisory_ = label(QString(), 12, QFont::Normal, DovedeColor::inkMeta, this);
    column->addWidget(advisory_);
    reminder_ = label(toQString(PreviewText::todoistReminder), 12.5, QFont::Normal, DovedeColor::warning, this);
    reminder_->setObjectName("todoistReminder");
    column->addWidget(reminder_);

    // The column is kept in warnings_ because update empties and refills it. The confirmation
    // panels below need theirs only while being built, so those stay local.
    warningsPanel_ = inset(&warnings_, 6, this);
    warningsPanel_->setObjectName("warningsPanel");
    column->addWidget(warningsPanel_);

    destinations_ = new QWidget(this);
    destinationColumn_ = new QVBoxLayout(destinations_);
    destinationColumn_->setContentsMargins(0, 0, 0, 0);
    destinationColumn_->setSpacing(14);
    column->addWidget(destinations_);

    QBoxLayout* confirmColumn = nullptr;
    auto* confirmPanel = inset(&confirmColumn, 8, this);
    confirmNew_ = new Checkbox(QString(), confirmPanel);
    confirmNew_->setObjectName("confirmNewProjects");
    confirmColumn->addWidget(confirmNew_);
    retention_ = label(QString(), 12.5, QFont::Normal, DovedeColor::inkMeta, confirmPanel);
    retention_->setContentsMargins(30, 0, 0, 0);
    confirmColumn->addWidget(retention_);
    column->addWidget(confirmPanel);

    QBoxLayout* skippedColumn = nullptr;
    skippedPanel_ = inset(&skippedColumn, 8, this);
    confirmSkipped_ = new Checkbox(toQString(PreviewText::skippedContentConfirmation), skippedPanel_);
    confirmSkipped_->setObjectName("confirmSkippedContent");
    skippedColumn->addWidget(confirmSkipped_);
    column->addWidget(skippedPanel_);

    error_ = label(QString(), 13, QFont::Normal, DovedeColor::critical, this);
    error_->setObjectName("commitError");
    column->addWidget(error_);

    auto* actionsRow = new QHBoxLayout;
    startOver_ = plainButton("Start over", DovedeColor::inkMeta, this);
    startOver_->setObjectName("startOver");
    import_ = prominentButton(QString(), "square.and.arrow.down", this);
    import_->setObjectName("importButton");
    actionsRow->addWidget(startOver_);
    actionsRow->addStretch(1);
    actionsRow->addWidget(import_);
    column->addLayout(actionsRow);

    // The four actions are called without a check, so each must be set when the view is made.
    connect(confirmNew_, &Checkbox::toggled, this, [this](bool on) { actions_.confirmNewProjects(on); });
    connect(confirmSkipped_, &Checkbox::toggled, this, [this](bool on) { actions_.confirmSkippedContent(on); });
    connect(startOver_, &QPushButton::clicked, this, [this] { actions_.startOver(); });
    connect(import_, &QPushButton::clicked, this, [this] { actions_.import(); });
}

void ImportPreviewView::update(const Input& input) {
    const auto& plan = input.plan;
    const bool single = plan.destinations.size() == 1;
    // The plan's panels are rebuilt only when the plan changes.
    if (!shownPlan_ || !(*shownPlan_ == plan)) {
        // Kept as the measure for the next call: an update that only brings a changed tick or
        // error finds an equal plan and leaves these panels alone.
        shownPlan_ = plan;
        clear(chips_);
        for (const auto& look : PreviewText::countChips(input.projection)) chips_->addWidget(chip(look, this));
        // clear took the stretch away with the old chips. Without a new one the row's spare width
        // would be spread among the chips instead of staying at the right.
        chips_->addStretch(1);
        clear(warnings_);
        // The heading lies in the same column as the warnings and is cleared with them, so it is
        // added again each time, even for a plan without warnings, whose panel is then hidden.
        warnings_->addWidget(label("Warnings", 13, QFont::DemiBold, DovedeColor::ink, warningsPanel_, false));
        for (const auto& warning : plan.warnings)
            warnings_->addWidget(symbolLine({ImportSettingsProjection::problemMessage(warning), "exclamationmark.triangle",
                                             DovedeColor::warning},
                                            12.5, QFont::Normal, warningsPanel_));
        warningsPanel_->setVisible(!plan.warnings.empty());
        clear(destinationColumn_);
        for (const auto& destination : plan.destinations.elements())
            destinationColumn_->addWidget(destinationPanel(destination, destinations_));
    }
    // Outside the plan check, because the remaining quota can change while the plan stays the
    // same.
    updateSymbolLine(quota_, PreviewText::quotaLine(input.quota.requestedProjects, input.quota.lastKnownRemaining,
                                          input.quota.maximumOwnedWorkspaces));
    advisory_->setText(toQString(PreviewText::advisoryLine(single)));
    reminder_->setVisible(PreviewText::showsTodoistReminder(plan));
    confirmNew_->setText(toQString(PreviewText::confirmationTitle(plan)));
    retention_->setText(toQString(PreviewText::retentionLine(single)));
    // The panel is hidden when the plan asks for no such confirmation; its box is still set from
    // the input below.
    const bool asksSkipped = PreviewText::requiresSkippedContentConfirmation(plan);
    skippedPanel_->setVisible(asksSkipped);
    {
        // setChecked would emit toggled and report the value back through the actions as if the
        // user had ticked the box. The blockers sit on the inner boxes, where Checkbox's own
        // signal starts, and end with this scope.
        const QSignalBlocker quietNew(confirmNew_->box());
        const QSignalBlocker quietSkipped(confirmSkipped_->box());
        confirmNew_->setChecked(input.confirmedNewProjects);
        confirmSkipped_->setChecked(input.confirmedSkippedContent);
    }
    // A missing error empties the label as well as hiding it, so an old refusal does not linger in
    // its text.
    error_->setText(input.commitError ? toQString(*input.commitError) : QString());
    error_->setVisible(input.commitError.has_value());
    import_->setText(toQString(PreviewText::importButtonTitle(plan.destinations.size())));
    // Decided from the input rather than the boxes, which were just set to the same values. A tick
    // therefore affects the button only once it returns in a new Input.
    import_->setEnabled(PreviewText::canImport(plan, input.confirmedNewProjects, input.confirmedSkippedContent));
}

}  // namespace dovede::app
