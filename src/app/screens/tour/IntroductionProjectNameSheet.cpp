/*
 * Asks for a project name in a dialog and hands it to the `graduate` callback. Each edit of the
 * field decides whether the create button is enabled, while the button and Return both end in
 * `submit`. A returned project accepts the dialog; a refusal leaves it open, with the typed name
 * untouched and the error line updated from `lastError`.
 */
#include "app/screens/tour/IntroductionProjectNameSheet.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/DovedeField.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/platform/Symbols.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app {

IntroductionProjectNameSheet::IntroductionProjectNameSheet(ProjectSheetIntent intent, Actions actions, QWidget* parent)
    : KitSheet(parent), intent_(intent), actions_(std::move(actions)) {
    setObjectName("introductionProjectNameSheet");
    setFixedWidth(460);
    // The intent changes only the wording: the title, and the detail line that exists for
    // `complete` alone. Both intents submit the same way.
    const bool complete = intent == ProjectSheetIntent::complete;
    setWindowTitle(complete ? "Create your project" : "Just get started");

    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    QFont titleFont = Theme::font(22, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    title_ = KitLabels::make(windowTitle(), titleFont, Theme::ink(), this);
    title_->setObjectName("projectNameSheetTitle");
    column->addWidget(title_);
    if (complete) {
        detail_ = KitLabels::make("Your new project starts empty. Start Here moves to Recently Deleted.",
                                  Theme::font(14), Theme::inkSoft(), this);
        detail_->setObjectName("projectNameSheetDetail");
        detail_->setWordWrap(true);
        column->addWidget(detail_);
    }

    name_ = new DovedeField(42, this);
    name_->setObjectName("projectNameField");
    name_->setPlaceholderText("Project name");
    name_->setAccessibleName("Project name");
    column->addWidget(name_);

    // Tests the member, since the `actions` parameter was already moved from. The choice is made
    // once, so `import_` stays null for the life of a sheet built without the callback.
    if (actions_.importProject) {
        auto* block = new QVBoxLayout;
        block->setSpacing(3);
        block->addWidget(KitLabels::make("Already using Jira or Todoist?", Theme::font(12.5), Theme::inkMeta(), this));
        import_ = new QPushButton(Symbols::icon("square.and.arrow.down"), "Import a project instead", this);
        import_->setObjectName("projectNameSheetImport");
        InspectorButtons::dressAccentLink(import_, "square.and.arrow.down");
        import_->setAccessibleDescription("Opens Settings, Import, where a Jira or Todoist export becomes a project");
        // Push buttons in a dialog are auto-default unless told otherwise, and Return in the name
        // field could then press one of them as well as run `submit`. All three buttons turn it
        // off.
        import_->setAutoDefault(false);
        connect(import_, &QPushButton::clicked, this, [this] { actions_.importProject(); });
        block->addWidget(import_, 0, Qt::AlignLeft);
        column->addLayout(block);
    }

    error_ = KitLabels::make(QString(), Theme::font(13), Theme::color(DovedeColor::critical), this);
    error_->setObjectName("projectNameSheetError");
    error_->setWordWrap(true);
    // A hidden widget takes no room in the layout, so the sheet has no gap here until a refusal
    // shows the line.
    error_->hide();
    column->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("projectNameSheetCancel");
    cancel_->setAutoDefault(false);
    InspectorButtons::dressPlain(cancel_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    create_ = new QPushButton("Create project", this);
    create_->setObjectName("projectNameSheetCreate");
    create_->setAutoDefault(false);
    InspectorButtons::dressProminent(create_);
    buttons->addWidget(create_);
    column->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    setCancelButton(cancel_);
    connect(create_, &QPushButton::clicked, this, &IntroductionProjectNameSheet::submit);
    // Return runs Submit even with a blank name: the store's refusal tells why.
    connect(name_, &QLineEdit::returnPressed, this, &IntroductionProjectNameSheet::submit);
    connect(name_, &QLineEdit::textChanged, this, &IntroductionProjectNameSheet::refresh);
    // `textChanged` fires only on a change, so this first call is what disables the create button
    // while the field is still empty.
    refresh();
    name_->setFocus();
}

void IntroductionProjectNameSheet::refresh() {
    // Trimming is for this test only: three spaces keep the button disabled, " Home " enables it,
    // and the field keeps its spaces.
    create_->setEnabled(!name_->text().trimmed().isEmpty());
}

void IntroductionProjectNameSheet::submit() {
    // Only the presence of an ID counts here; its value is dropped. `graduate` must be set, as it
    // is called without a check.
    if (actions_.graduate(name_->text().toStdString())) {
        accept();
        return;
    }
    // Read after `graduate` so that it can reflect this attempt. With no callback or no sentence,
    // the text is cleared and the line hidden, so an earlier refusal doesn't linger.
    const auto sentence = actions_.lastError ? actions_.lastError() : std::nullopt;
    error_->setText(QString::fromStdString(sentence.value_or(std::string())));
    error_->setVisible(sentence.has_value());
}

}  // namespace dovede::app
