#include "app/screens/importing/ImportSourceSelectionView.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/sheets/SheetFocusRing.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/importing/presentation/ImportSourcePresentation.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app {

namespace {

namespace SourceText = ImportSourcePresentation;
using namespace ImportPaneParts;

// The symbol in a 24-point column, then the title over the detail.
QWidget* cardHeader(std::string_view symbol, const QString& title, const QString& detail, QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* icon = new QLabel(header);
    // A fixed width keeps the titles of both cards on the same left edge, whatever the width of
    // the symbol. The 18-point symbol leaves 6 points of the 24 free.
    icon->setFixedWidth(24);
    // The pixel ratio comes from the parent, so parent must not be null here. Passing it lets the
    // symbol be rendered for the screen's density.
    icon->setPixmap(Symbols::tinted(symbol, 18, Theme::accent(), parent->devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(label(title, 14.5, QFont::DemiBold, DovedeColor::ink, header));
    titles->addWidget(label(detail, 12.5, QFont::Normal, DovedeColor::inkSoft, header));
    row->addLayout(titles, 1);
    return header;
}

// Makes a button that looks like a text link. It has no action of its own, so each caller must
// connect clicked to the address it stands for.
QPushButton* helpLink(const QString& title, QWidget* parent) {
    auto* link = new QPushButton(title + QStringLiteral(" \u2197"), parent);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(Theme::font(12.5, QFont::DemiBold));
    link->setToolTip(QStringLiteral("Opens in your browser"));
    link->setAccessibleDescription(QStringLiteral("Opens in your browser"));
    link->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; text-align: left; }"
                                       "QPushButton:hover { text-decoration: underline; }")
                            .arg(css(DovedeColor::accent)));
    // With a fixed policy the button stays as wide as its text, so the empty space beside it in
    // the column is not clickable and does not underline on hover.
    link->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return link;
}

}  // namespace

// Builds both cards top to bottom, then the privacy note and the error line. Widgets that change
// later are kept in members, and the rest are reached through their parents or object names.
ImportSourceSelectionView::ImportSourceSelectionView(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // The Todoist card.
    auto* todoistCard = new ShellCard(20, this);
    todoistCard->setObjectName("todoistCard");
    auto* todoistColumn = new QVBoxLayout(todoistCard);
    todoistColumn->setSpacing(12);
    todoistColumn->addWidget(cardHeader("checklist", "Todoist CSV",
                                        "Import active tasks from one or more Todoist project exports.", todoistCard));
    todoist_ = capsuleButton("Choose Todoist CSV", "doc.badge.plus", todoistCard);
    todoist_->setObjectName("chooseTodoist");
    todoistColumn->addWidget(todoist_, 0, Qt::AlignLeft);
    todoistDetails_ = new DetailsGroup(toQString(SourceText::detailsTitle), todoistCard);
    todoistDetails_->setObjectName("todoistDetails");
    for (const auto& note : SourceText::todoistDetails())
        todoistDetails_->contentLayout()->addWidget(label(toQString(note), 12.5, QFont::Normal, DovedeColor::inkSoft, todoistDetails_));
    auto* todoistHelp = helpLink(toQString(SourceText::todoistHelpTitle), todoistDetails_);
    todoistHelp->setObjectName("todoistHelp");
    todoistDetails_->contentLayout()->addWidget(todoistHelp);
    todoistColumn->addWidget(todoistDetails_);
    column->addWidget(todoistCard);
    connect(todoist_, &QPushButton::clicked, this, &ImportSourceSelectionView::todoistChosen);
    // Only the address is sent out, and opening it is left to whoever handles helpRequested.
    connect(todoistHelp, &QPushButton::clicked, this, [this] { Q_EMIT helpRequested(toQString(SourceText::todoistHelpAddress)); });

    // The CSV card.
    auto* genericCard = new ShellCard(20, this);
    genericCard->setObjectName("genericCard");
    auto* genericColumn = new QVBoxLayout(genericCard);
    genericColumn->setSpacing(12);
    genericColumn->addWidget(cardHeader("tablecells", "CSV file", "Map columns from Jira or another task system.", genericCard));
    auto* picker = new QWidget(genericCard);
    picker->setObjectName("presetPicker");
    picker->setAccessibleName("CSV format");
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(14);
    pickerRow->addWidget(label("CSV format", 13, QFont::Medium, DovedeColor::ink, picker, false));
    auto* segments = new QWidget(picker);
    segments->setObjectName("presetSegments");
    // Lets a plain QWidget paint the background that its style sheet gives it.
    segments->setAttribute(Qt::WA_StyledBackground);
    // The selector must match the object name set above. It also limits the rule to this
    // container, since a bare declaration would pass the border on to the buttons inside. HexArgb
    // keeps the border colour's alpha, which the default name() drops.
    segments->setStyleSheet(QStringLiteral("#presetSegments { background: %1; border: 1px solid %2; border-radius: 18px; }")
                                .arg(css(DovedeColor::field), Theme::fieldBorder().name(QColor::HexArgb)));
    auto* segmentRow = new QHBoxLayout(segments);
    // With two buttons at least 112 by 34, a gap of 4 and margins of 4, the layout needs at least
    // 112 + 112 + 4 + 8 = 236 across and 34 + 8 = 42 down.
    segmentRow->setContentsMargins(4, 4, 4, 4);
    segmentRow->setSpacing(4);
    // The order here is the order on screen, and eventFilter() relies on it: Left means the first
    // button and Right the second.
    for (auto preset : {GenericCSVImportPreset::jira, GenericCSVImportPreset::custom}) {
        auto* button = new QPushButton(toQString(SourceText::presetTitle(preset)), segments);
        button->setObjectName(preset == GenericCSVImportPreset::jira ? "presetJira" : "presetCustom");
        button->setCheckable(true);
        // Exclusivity works among buttons with the same parent, so both must be children of
        // segments. Checking one then unchecks the other.
        button->setAutoExclusive(true);
        button->setMinimumSize(112, 34);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(Theme::font(13, QFont::DemiBold));
        button->setFocusPolicy(Qt::StrongFocus);
        PlainToolTip::set(button, toQString(SourceText::presetHint(preset)));
        button->setAccessibleDescription(toQString(SourceText::presetHint(preset)));
        // The 2px border is always present, transparent at rest, so gaining focus changes its
        // colour and not the button's size. When checked, the fill is already the accent, so the
        // focused border turns white to remain visible.
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 2px solid transparent;"
                                             " border-radius: 12px; padding: 0 12px; }"
                                             "QPushButton:focus { border-color: %3; }"
                                             "QPushButton:checked { color: white; background: %3; }"
                                             "QPushButton:checked:focus { border-color: white; }")
                                  .arg(css(DovedeColor::ink), css(DovedeColor::field), css(DovedeColor::accent)));
        // Checked, the button is filled with the accent: the kit's ring stands outside it.
        SheetFocusRing::whileFocused(button);
        // Sends the button's events through eventFilter() first, where the arrow and Return keys
        // are handled.
        button->installEventFilter(this);
        // The preset is captured by value because the loop variable changes on the next pass. By
        // the time clicked arrives, Qt has already checked the button.
        connect(button, &QPushButton::clicked, this, [this, preset] { setPreset(preset); });
        segmentRow->addWidget(button);
        (preset == GenericCSVImportPreset::jira ? jiraPreset_ : customPreset_) = button;
    }
    pickerRow->addWidget(segments);
    pickerRow->addStretch(1);
    genericColumn->addWidget(picker);
    generic_ = capsuleButton("Choose CSV", "doc.badge.plus", genericCard);
    generic_->setObjectName("chooseGeneric");
    genericColumn->addWidget(generic_, 0, Qt::AlignLeft);
    genericDetails_ = new DetailsGroup(toQString(SourceText::detailsTitle), genericCard);
    genericDetails_->setObjectName("genericDetails");
    // The notes that depend on the preset get a container of their own, so refreshPreset() can
    // clear them without removing the one-file limit, which stays below them.
    auto* notes = new QWidget(genericDetails_);
    genericNotes_ = new QVBoxLayout(notes);
    genericNotes_->setContentsMargins(0, 0, 0, 0);
    genericNotes_->setSpacing(6);
    genericDetails_->contentLayout()->addWidget(notes);
    genericDetails_->contentLayout()->addWidget(label(toQString(SourceText::oneFileLimit), 12.5, QFont::Normal, DovedeColor::inkMeta, genericDetails_));
    genericColumn->addWidget(genericDetails_);
    column->addWidget(genericCard);
    connect(generic_, &QPushButton::clicked, this, &ImportSourceSelectionView::genericChosen);

    auto* note = label(toQString(SourceText::privacyNote), 12.5, QFont::Normal, DovedeColor::inkMeta, this);
    note->setObjectName("privacyNote");
    column->addWidget(note);
    error_ = label(QString(), 12.5, QFont::Normal, DovedeColor::critical, this);
    error_->setObjectName("selectionError");
    // Hidden until there is an error, so the column reserves neither a line nor spacing for it.
    error_->hide();
    column->addWidget(error_);
    // Must come last, because it needs both preset buttons and genericNotes_ to exist. It checks
    // the button for the initial preset and fills in its notes.
    refreshPreset();
}

// Any preset other than jira maps to the custom button, so a third preset would need its own case
// here, in the two-item loops and in eventFilter().
QPushButton* ImportSourceSelectionView::presetButton(GenericCSVImportPreset preset) const {
    return preset == GenericCSVImportPreset::jira ? jiraPreset_ : customPreset_;
}

void ImportSourceSelectionView::setPreset(GenericCSVImportPreset preset) {
    const bool changed = preset != preset_;
    preset_ = preset;
    // The second test covers a button that is out of step with preset_. Choosing the current,
    // already checked preset does nothing, so its notes are not rebuilt.
    if (changed || !presetButton(preset)->isChecked()) refreshPreset();
}

void ImportSourceSelectionView::refreshPreset() {
    // Unchecks the other button through auto-exclusivity. setChecked() does not emit clicked, so
    // this does not lead back into setPreset().
    presetButton(preset_)->setChecked(true);
    for (auto preset : {GenericCSVImportPreset::jira, GenericCSVImportPreset::custom})
        presetButton(preset)->setAccessibleDescription(preset == preset_ ? "Selected" : "Not selected");
    clear(genericNotes_);
    auto* holder = genericNotes_->parentWidget();
    for (const auto& note : SourceText::genericDetails(preset_))
        genericNotes_->addWidget(label(toQString(note), 12.5, QFont::Normal, DovedeColor::inkSoft, holder));
    // The link is made afresh with the notes and parented to the same holder, so it comes and goes
    // with the preset and has to be connected each time.
    if (SourceText::genericDetailsHaveHelpLink(preset_)) {
        auto* link = helpLink(toQString(SourceText::jiraHelpTitle), holder);
        link->setObjectName("jiraHelp");
        connect(link, &QPushButton::clicked, this, [this] { Q_EMIT helpRequested(toQString(SourceText::jiraHelpAddress)); });
        genericNotes_->addWidget(link);
    }
}

// Passing nullopt clears the text and hides the line. Visibility follows whether a value is
// present, not its length, so an empty message would still show the label.
void ImportSourceSelectionView::setSelectionError(const std::optional<std::string>& error) {
    error_->setText(error ? toQString(*error) : QString());
    error_->setVisible(error.has_value());
}

// Gives the two preset buttons their keyboard control, and passes every other event on to the base
// class.
bool ImportSourceSelectionView::eventFilter(QObject* watched, QEvent* event) {
    // The type test comes first: it makes the cast to QKeyEvent valid, and it keeps events that
    // arrive while the constructor is still assigning the two button pointers from being compared
    // with them.
    if (event->type() == QEvent::KeyPress && (watched == jiraPreset_ || watched == customPreset_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        std::optional<GenericCSVImportPreset> chosen;
        // The arrows do not wrap. Left on the jira button chooses jira again, which changes
        // nothing but still consumes the key.
        if (key == Qt::Key_Left) chosen = GenericCSVImportPreset::jira;
        if (key == Qt::Key_Right) chosen = GenericCSVImportPreset::custom;
        // Return and Enter choose the button that has the focus. Space is not handled here, so it
        // reaches the button as an ordinary click and ends in setPreset() as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            chosen = watched == jiraPreset_ ? GenericCSVImportPreset::jira : GenericCSVImportPreset::custom;
        if (chosen) {
            setPreset(*chosen);
            // Moves the focus along with the choice, so the next arrow key starts from the chosen
            // button. The tab reason marks the focus as coming from the keyboard.
            presetButton(*chosen)->setFocus(Qt::TabFocusReason);
            // Ends delivery here, so the button's own handling of arrows and Return does not run
            // for the same key press.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace dovede::app
