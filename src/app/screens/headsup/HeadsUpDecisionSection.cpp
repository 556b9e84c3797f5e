/*
 * Builds the editor and the three buttons, and passes their clicks on as signals without acting on
 * them. The owning inspector answers a click by calling send with the store call it wants, so this
 * class needs to know nothing of assumptions or blockers. Each path that changes the text ends in
 * syncComment or passes through it, which keeps the comment button in step with the editor.
 */
#include <QLabel>

#include "app/screens/headsup/HeadsUpDecisionSection.hpp"

#include <QVBoxLayout>

#include "app/screens/headsup/HeadsUpActionButton.hpp"
#include "app/screens/headsup/HeadsUpStoreCall.hpp"
#include "app/screens/headsup/InspectorPrimitives.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/text/AdditionCutNotice.hpp"
#include "app/kit/Theme.hpp"
#include "core/models/workspace/TextFieldLimits.hpp"
#include "core/projections/headsup/HeadsUpInspectorPresentation.hpp"

namespace dovede::app {

namespace {

// The one text goes to whichever the person presses: a comment, a note or a reason.
constexpr bool sameBound(TextField a, TextField b) {
    // Measure and maximum must both match: the same number counted in two different measures is
    // not the same bound.
    return TextFieldLimits::row(a).measure == TextFieldLimits::row(b).measure &&
           TextFieldLimits::row(a).maximum == TextFieldLimits::row(b).maximum;
}
// The editor is bound once, by texts.bound, before anyone knows which button will be pressed.
// Should one of these limits come to differ, the build stops here, rather than the editor letting
// through a text that is too long for its destination.
static_assert(sameBound(TextField::comment, TextField::assumptionNote) &&
              sameBound(TextField::comment, TextField::challengeReason));

}  // namespace

HeadsUpDecisionSection::HeadsUpDecisionSection(const Texts& texts, QWidget* parent)
    : QWidget(parent),
      editor_(new ScrollableDovedeTextEditor(texts.prompt, 62, this)),
      primary_(new HeadsUpActionButton(texts.primary, HeadsUpActionButton::Look::prominent,
                                       Theme::color(DovedeColor::positive), this)),
      secondary_(new HeadsUpActionButton(texts.secondary, HeadsUpActionButton::Look::bordered,
                                         Theme::color(DovedeColor::critical), this)),
      comment_(new HeadsUpActionButton("Comment without deciding", HeadsUpActionButton::Look::plain, Theme::accent(),
                                       this)) {
    setObjectName("headsUpDecisionSection");
    editor_->setObjectName("headsUpDecisionEditor");
    // The prompt is long for the narrow column: it wraps rather than runs out of the field.
    editor_->placeholder()->setWordWrap(true);
    primary_->setObjectName("headsUpPrimaryDecision");
    secondary_->setObjectName("headsUpSecondaryDecision");
    comment_->setObjectName("headsUpCommentButton");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(InspectorPrimitives::sectionLabel(texts.heading, this));
    if (texts.explanation) {
        layout->addWidget(InspectorPrimitives::paragraph(*texts.explanation, 12.5, Theme::inkSoft(), this));
    }
    layout->addWidget(editor_);
    cut_ = AdditionCutNotice::bound(editor_, texts.bound, layout, "headsUpDecisionNotice");
    auto* buttons = new QVBoxLayout();
    buttons->setSpacing(10);
    buttons->addWidget(primary_);
    buttons->addWidget(secondary_);
    layout->addLayout(buttons);
    layout->addSpacing(4);
    layout->addWidget(comment_);

    connect(editor_, &ScrollableDovedeTextEditor::textEdited, this, [this](const QString& text) {
        // The button is brought up to date first, so whoever hears reasonEdited finds it matching
        // the new text.
        syncComment();
        Q_EMIT reasonEdited(text);
    });
    connect(primary_, &QPushButton::clicked, this, &HeadsUpDecisionSection::primaryClicked);
    connect(secondary_, &QPushButton::clicked, this, &HeadsUpDecisionSection::secondaryClicked);
    connect(comment_, &QPushButton::clicked, this, &HeadsUpDecisionSection::commentClicked);
    syncComment();
}

void HeadsUpDecisionSection::setReason(const QString& reason) {
    // Only a different text is put back, so the caret stays where the person types.
    if (editor_->text() != reason) editor_->setText(reason);
    // Called directly, so the button does not depend on setText reporting the change as an edit.
    syncComment();
}

void HeadsUpDecisionSection::setSecondaryTitle(const QString& title) {
    secondary_->setText(title);
    // Set along with the text, so a screen reader speaks the title that is drawn.
    secondary_->setAccessibleName(title);
}

void HeadsUpDecisionSection::send(const StoreLastError& lastError, const std::function<void(const std::string&)>& call) {
    // Copied before the call, so the store gets the text as it was at the press even if the call
    // leads to the editor being changed.
    const std::string text = editor_->text().toStdString();
    // A refusal returns before anything is cleared.
    if (!HeadsUpStoreCall::accepted(lastError, [&] { call(text); })) return;
    editor_->setText(QString());
    cut_->hide();
    syncComment();
    // The screen keeps its own copy of the text. Without this report it would hold the sent text
    // and put it back at the next setReason.
    Q_EMIT reasonEdited(QString());
}

void HeadsUpDecisionSection::syncComment() {
    comment_->setEnabled(HeadsUpInspectorPresentation::canComment(editor_->text().toStdString()));
    comment_->update();
}

}  // namespace dovede::app
