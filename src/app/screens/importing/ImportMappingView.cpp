/*
 * Builds the mapping screen once, then brings it in line with each mapping state it is given. The
 * constructor creates the fixed parts; update() shows, hides or refills them and grows or shrinks
 * the card list to match the draft. Edits and button presses leave through the stored actions, and
 * their effect appears when update() is called with the resulting state. A refused resume is
 * different: the Continue handler writes its sentence here directly.
 */
#include "app/screens/importing/ImportMappingView.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/progress/ProgressSpinner.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/importing/GenericColumnMappingCard.hpp"
#include "app/screens/importing/ImportDestinationCard.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "core/importing/presentation/ImportMappingPresentation.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app {

namespace {

namespace MappingText = ImportMappingPresentation;
using namespace ImportPaneParts;

}  // namespace

ImportMappingView::ImportMappingView(Actions actions, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    checking_ = new QWidget(this);
    checking_->setObjectName("checkingRow");
    auto* checkingRow = new QHBoxLayout(checking_);
    checkingRow->setContentsMargins(0, 0, 0, 0);
    checkingRow->setSpacing(8);
    checkingRow->addWidget(new ProgressSpinner(scheduler, 14, Theme::color(DovedeColor::inkMeta), checking_));
    checkingRow->addWidget(label(toQString(MappingText::checkingLine), 12.5, QFont::Normal, DovedeColor::inkMeta, checking_, false));
    checkingRow->addStretch(1);
    checking_->setAccessibleName(toQString(MappingText::checkingLine));
    column->addWidget(checking_);

    auto* genericShell = new ShellCard(20, this);
    genericHolder_ = genericShell;
    auto* genericLayout = new QVBoxLayout(genericShell);
    generic_ = new GenericColumnMappingCard([this](GenericCSVConfiguration c) { actions_.editConfiguration(std::move(c)); },
                                            genericShell);
    genericLayout->addWidget(generic_);
    column->addWidget(genericShell);

    // The cards get a holder of their own, so cards added later stay above the issues card and the
    // footer. update() finds the holder again through the layout's parent widget.
    auto* cards = new QWidget(this);
    cardColumn_ = new QVBoxLayout(cards);
    cardColumn_->setContentsMargins(0, 0, 0, 0);
    cardColumn_->setSpacing(14);
    column->addWidget(cards);

    auto* issuesCard = new ShellCard(20, this);
    issuesCard->setObjectName("issuesCard");
    issuesCard->setAccessibleName("Import issues and warnings");
    issuesCard_ = issuesCard;
    auto* issuesColumn = new QVBoxLayout(issuesCard);
    issuesColumn->setSpacing(8);
    issuesColumn->addWidget(label("Issues and warnings", 13.5, QFont::DemiBold, DovedeColor::ink, issuesCard, false));
    // The lines sit apart from the heading, so update() can empty and refill them without losing
    // it.
    auto* issueLines = new QWidget(issuesCard);
    issues_ = new QVBoxLayout(issueLines);
    issues_->setContentsMargins(0, 0, 0, 0);
    issues_->setSpacing(8);
    issuesColumn->addWidget(issueLines);
    column->addWidget(issuesCard);

    recoveryError_ = label(QString(), 13, QFont::Normal, DovedeColor::critical, this);
    recoveryError_->setObjectName("recoveryError");
    recoveryError_->hide();
    column->addWidget(recoveryError_);

    auto* footer = new QVBoxLayout;
    footer->setSpacing(7);
    hint_ = label(QString(), 12.5, QFont::Medium, DovedeColor::inkSoft, this, false);
    hint_->setObjectName("footerHint");
    hint_->setAlignment(Qt::AlignRight);
    footer->addWidget(hint_, 0, Qt::AlignRight);
    auto* buttons = new QHBoxLayout;
    cancel_ = plainButton("Cancel", DovedeColor::inkMeta, this);
    cancel_->setObjectName("mappingCancel");
    continue_ = prominentButton("Continue to preview", "arrow.right.circle", this);
    continue_->setObjectName("continueFromMapping");
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(continue_);
    footer->addLayout(buttons);
    column->addLayout(footer);

    connect(cancel_, &QPushButton::clicked, this, [this] { actions_.cancel(); });
    // The button keeps one handler for both uses and reads resumes_ at the moment of the click, so
    // it follows the latest update().
    connect(continue_, &QPushButton::clicked, this, [this] {
        if (!resumes_) {
            actions_.showPreview();
            return;
        }
        const auto refusal = actions_.resume();
        // A resume that goes through also clears and hides the sentence left by an earlier
        // refusal.
        recoveryError_->setText(refusal ? toQString(*refusal) : QString());
        recoveryError_->setVisible(refusal.has_value());
    });
}

ImportDestinationCard* ImportMappingView::destinationCard(std::size_t index) const {
    return index < cards_.size() ? cards_[index] : nullptr;
}

bool ImportMappingView::update(const ImportMappingState& mapping, bool canContinue,
                               const std::vector<CreateProjectOwnerOption>& owners) {
    // Decides both the title of the Continue button and what its click does, so the two always
    // agree.
    resumes_ = mapping.recoveryReceipt.has_value();
    checking_->setVisible(mapping.isAnalysing);
    genericHolder_->setVisible(mapping.genericConfiguration.has_value());
    if (mapping.genericConfiguration) generic_->update(*mapping.genericConfiguration);

    // Cards are kept by index: a name being typed keeps its field.
    const auto& destinations = mapping.draft.destinations;
    // Compared before the loops below, which make both counts equal.
    bool reshaped = cards_.size() != destinations.size();
    while (cards_.size() > destinations.size()) {
        // The parent is the shell around the card, so both go together. Deletion waits for the
        // event loop, which keeps a card alive if its own signal led here; hiding takes it off the
        // screen at once.
        cards_.back()->parentWidget()->deleteLater();
        cards_.back()->parentWidget()->hide();
        cards_.pop_back();
    }
    while (cards_.size() < destinations.size()) {
        auto* shell = new ShellCard(20, cardColumn_->parentWidget());
        shell->setObjectName(QStringLiteral("destinationCard%1").arg(cards_.size()));
        auto* inner = new QVBoxLayout(shell);
        // The count before the push is the new card's index: with two cards present, the third
        // gets index 2 and the name destinationCard2. Cards leave only from the back, so an index
        // given here stays right.
        auto* card = new ImportDestinationCard(
            cards_.size(), [this](ImportDestinationCard::Change change) { actions_.editDraft(std::move(change)); }, shell);
        inner->addWidget(card);
        cardColumn_->addWidget(shell);
        cards_.push_back(card);
    }
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        // Every card is updated, even once reshaped is true, because the call also refreshes what
        // the card shows.
        if (cards_[i]->update(destinations.shared(i), destinations.size(), mapping.draft.source, owners))
            reshaped = true;
    }

    const auto& problems = mapping.analysis->problems;
    issuesCard_->setVisible(!problems.empty());
    // shownProblems_ starts without a value, so the first update differs even from an empty list
    // and reports a reshape. Later updates with equal problems keep their lines.
    if (shownProblems_ != problems) {
        shownProblems_ = problems;
        reshaped = true;
        clear(issues_);
        auto* holder = issues_->parentWidget();
        for (std::size_t i = 0; i < problems.size() && i < MappingText::shownProblemCount; ++i)
            issues_->addWidget(symbolLine(MappingText::problemLook(problems[i]), 12.5, QFont::Normal, holder));
        // Given the full count, not the number left over; when it returns nothing, no closing line
        // is added.
        if (const auto more = MappingText::moreProblemsLine(problems.size())) {
            auto* line = label(toQString(*more), 12, QFont::Normal, DovedeColor::inkMeta, holder);
            line->setObjectName("moreProblems");
            issues_->addWidget(line);
        }
    }

    const auto hint = MappingText::footerHint(canContinue, mapping.isAnalysing);
    hint_->setText(hint ? toQString(*hint) : QString());
    hint_->setVisible(hint.has_value());
    continue_->setText(toQString(MappingText::continueTitle(resumes_)));
    continue_->setEnabled(canContinue);
    return reshaped;
}

}  // namespace dovede::app
