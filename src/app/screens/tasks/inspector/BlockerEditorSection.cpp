/*
 * Lays out a task's blocker fields and shows the ones that the chosen kind calls for. The section
 * itself stores just the kind; the two texts live in their editors. A choice in the menu and a
 * call to setValues both set kind_ and then run renderFields, which turns the kind into visible
 * rows and a prompt. The refusal and the offer under Who have their own setters and do not change
 * with setValues, so the caller has to clear them itself.
 */
#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/screens/tasks/inspector/PersonAutocompleteField.hpp"
#include "app/kit/BlockerKindMenu.hpp"
#include "app/kit/EditorSubsection.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/text/AdditionCutNotice.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/blockers/BlockerEditorSectionPresentation.hpp"
#include "core/projections/teams/MemberNameRefusal.hpp"

namespace dovede::app {

namespace BlockerText = BlockerEditorSectionPresentation;

BlockerEditorSection::BlockerEditorSection(QWidget* parent, NetworkReachability* reachability) : QWidget(parent) {
    setObjectName("blockerEditorSection");
    setAccessibleName(BlockerText::sectionTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    subsection_ = new EditorSubsection(BlockerText::sectionTitle, this);
    layout->addWidget(subsection_);

    kindMenu_ = new BlockerKindMenu(std::nullopt);
    subsection_->contentLayout()->addWidget(new LabeledDovedeField(BlockerText::typeLabel, kindMenu_));

    whatEditor_ = new ScrollableDovedeTextEditor(QString(), 64);
    whatEditor_->setObjectName("blockerWhatEditor");
    whatEditor_->setAccessibleName(BlockerText::whatLabel);
    whatRow_ = new LabeledDovedeField(BlockerText::whatLabel, whatEditor_);
    whatRow_->setObjectName("blockerWhatRow");
    subsection_->contentLayout()->addWidget(whatRow_);
    // The notice goes into the row's own layout, so it hides together with What. The cast is
    // unchecked: it relies on LabeledDovedeField using a box layout, as do the two casts for the
    // Who row below.
    whatCut_ = AdditionCutNotice::bound(whatEditor_, TextField::blockerWhat, static_cast<QBoxLayout*>(whatRow_->layout()),
                                        "blockerWhatNotice");

    whoField_ = new PersonAutocompleteField(nullptr, reachability);
    whoField_->setAccessibleFieldName(BlockerText::whoLabel);
    whoRow_ = new LabeledDovedeField(BlockerText::whoLabel, whoField_);
    whoRow_->setObjectName("blockerWhoRow");
    subsection_->contentLayout()->addWidget(whoRow_);
    // Under the field, within its row: hidden with it when the kind takes no Who.
    whoRefusal_ = KitLabels::makeWrapped(QString(), Theme::font(12.5), Theme::color(DovedeColor::critical), 4, whoRow_);
    whoRefusal_->setObjectName("blockerWhoRefusal");
    // Ignoring the label's preferred width keeps a long refusal from widening the form; it wraps
    // in the width the row has.
    whoRefusal_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    whoRefusal_->hide();
    static_cast<QBoxLayout*>(whoRow_->layout())->addWidget(whoRefusal_);
    whoOffer_ = new QPushButton(whoRow_);
    whoOffer_->setObjectName("blockerWhoOfferButton");
    InspectorButtons::dressPlain(whoOffer_);
    // A widget hidden explicitly stays hidden when its parent is shown, so renderFields can show
    // the Who row without bringing up an offer that nobody set; the same holds for the refusal
    // above.
    whoOffer_->hide();
    static_cast<QBoxLayout*>(whoRow_->layout())->addWidget(whoOffer_, 0, Qt::AlignLeft);
    connect(whoOffer_, &QPushButton::clicked, this, &BlockerEditorSection::whoOfferTaken);

    connect(kindMenu_, &BlockerKindMenu::selectionChosen, this, [this](std::optional<BlockerKind> kind) {
        // The kind is stored and the fields are redrawn before the signal goes out, so a handler
        // already finds the rows that belong to the new kind. Texts in rows that become hidden are
        // not cleared.
        kind_ = kind;
        renderFields();
        Q_EMIT kindChanged(kind);
    });
    connect(whatEditor_, &ScrollableDovedeTextEditor::textEdited, this, &BlockerEditorSection::whatChanged);
    connect(whoField_, &PersonAutocompleteField::textEdited, this, &BlockerEditorSection::whoChanged);
    renderFields();
}

// Replaces What only if the text differs. When the caller hands back what was just typed, say
// "Key" after whatChanged("Key"), the editor is left untouched and its cut notice stays up.
void BlockerEditorSection::setValues(std::optional<BlockerKind> kind, const QString& who, const QString& what) {
    kind_ = kind;
    kindMenu_->setSelection(kind);
    // Hidden or not, "What" keeps its text.
    if (whatEditor_->text() != what) {
        whatEditor_->setText(what);
        // The notice spoke of an addition to the old text, so it goes once that text is replaced.
        whatCut_->hide();
    }
    whoField_->setText(who);
    renderFields();
}

void BlockerEditorSection::setMemberNames(std::vector<std::string> names) { whoField_->setNames(std::move(names)); }

void BlockerEditorSection::setWhoNotifying(bool notifying) { whoField_->setNotifying(notifying); }

// Visibility follows whether a refusal is given, not what it says. None also empties the label and
// the field's spoken description, so an old reason is not read out later.
void BlockerEditorSection::setWhoRefusal(const std::optional<QString>& refusal) {
    const QString text = refusal.value_or(QString());
    if (whoRefusal_->text() != text) whoRefusal_->setText(text);
    whoRefusal_->setVisible(refusal.has_value());
    // Read with the field, so that a screen reader says why the name was not taken.
    whoField_->setAccessibleFieldDescription(text);
}

// The field is marked as held text exactly while an offer is given. Without one the button keeps
// its last wording but is hidden, and the next offer rewrites it if the name differs.
void BlockerEditorSection::setWhoOffer(const std::optional<QString>& memberName) {
    whoField_->setHeldAsText(memberName.has_value());
    if (memberName) {
        const QString text = QString::fromStdString(MemberNameRefusal::chooseMember(memberName->toStdString()));
        if (whoOffer_->text() != text) {
            whoOffer_->setText(text);
            whoOffer_->setAccessibleName(text);
        }
    }
    whoOffer_->setVisible(memberName.has_value());
}

void BlockerEditorSection::renderFields() {
    const BlockerEditorFields fields = BlockerText::fields(kind_);
    whatRow_->setVisible(fields.showsWhat);
    whoRow_->setVisible(fields.showsWho);
    const QString prompt = QString::fromStdString(fields.whatPrompt);
    // The prompt is left alone while What is hidden; the next kind that shows the row brings it up
    // to date.
    if (fields.showsWhat && whatEditor_->placeholder()->text() != prompt) {
        whatEditor_->placeholder()->setText(prompt);
        // Fits the placeholder to the new prompt, which may be longer or shorter than the one
        // before.
        whatEditor_->placeholder()->adjustSize();
    }
}

}  // namespace dovede::app
