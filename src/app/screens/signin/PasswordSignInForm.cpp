/*
 * Builds the e-mail and password card and keeps it in step with the session store. Edits in either
 * field and notices from the store lead to refresh(), which recomputes the texts, the button's
 * enabled state, the spinner and the error line from the current values instead of keeping copies.
 * The button's click and Return in either field lead to submit(), which refreshes first and then
 * starts a login or a signup on the outside task scope. The result comes back through the store,
 * not through a return value.
 */
#include "app/screens/signin/PasswordSignInForm.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/DovedeField.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/signin/SignInPrimaryButton.hpp"
#include "core/projections/signin/PasswordSignInPresentation.hpp"
#include "core/services/http/HTTPURL.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

// errorLabel() and textButton() can be called in the initialiser list because the base class is
// built first. The cast of the switch holds because textButton() creates a QPushButton.
PasswordSignInForm::PasswordSignInForm(AuthSessionStore& authStore, Scheduler& scheduler,
                                       std::function<std::string()> apiBaseURLString, TaskScope& tasks,
                                       QWidget* parent)
    : SignInCardScreen(parent),
      authStore_(authStore),
      apiBaseURLString_(std::move(apiBaseURLString)),
      tasks_(tasks),
      email_(new DovedeField(42, this)),
      password_(new DovedeField(42, this)),
      error_(errorLabel(this)),
      submit_(new SignInPrimaryButton(scheduler, this)),
      modeSwitch_(static_cast<QPushButton*>(textButton("modeSwitch", this))) {
    setObjectName("passwordSignInForm");
    email_->setObjectName("emailField");
    email_->setAccessibleName("Email");
    email_->setPlaceholderText(toQString(PasswordSignInPresentation::emailPlaceholder));
    password_->setObjectName("passwordField");
    password_->setAccessibleName("Password");
    password_->setPlaceholderText(toQString(PasswordSignInPresentation::passwordPlaceholder));
    password_->setEchoMode(QLineEdit::Password);
    submit_->setObjectName("submitButton");

    auto* fields = new QVBoxLayout;
    fields->setSpacing(10);
    fields->addWidget(email_);
    fields->addWidget(password_);
    // Adding to rows() also moves these widgets from the form to the card, whose layout rows()
    // belongs to.
    rows()->addLayout(fields);
    rows()->addWidget(error_);
    rows()->addWidget(submit_);
    rows()->addWidget(modeSwitch_, 0, Qt::AlignHCenter);

    connect(email_, &QLineEdit::textChanged, this, &PasswordSignInForm::refresh);
    connect(password_, &QLineEdit::textChanged, this, &PasswordSignInForm::refresh);
    connect(email_, &QLineEdit::returnPressed, this, &PasswordSignInForm::submit);
    connect(password_, &QLineEdit::returnPressed, this, &PasswordSignInForm::submit);
    connect(submit_, &QPushButton::clicked, this, &PasswordSignInForm::submit);
    // The mode flips first, so any refresh from here on reads the new one. For the focus, an
    // address typed with no password leads to the password field, while both empty or both filled
    // lead to the address.
    connect(modeSwitch_, &QPushButton::clicked, this, [this] {
        mode_ = PasswordSignInPresentation::otherMode(mode_);
        // What the other card was told (an address already taken, a wrong password) is no
        // answer to this one.
        if (!authStore_.isWorking()) authStore_.clearLastError();
        refresh();
        // The click leaves the keyboard on the link; what is typed next belongs in the form,
        // in the first field still empty.
        (email_->text().isEmpty() || !password_->text().isEmpty() ? email_ : password_)->setFocus(Qt::OtherFocusReason);
    });
    // The callback captures this form, so the handle is kept as a member and let go with it.
    subscription_ = authStore_.subscribe([this] { refresh(); });
    refresh();
}

// The server address is read anew on each call, so a change made since the last refresh counts at
// the next one, at the latest in submit().
void PasswordSignInForm::refresh() {
    subtitle()->setText(toQString(PasswordSignInPresentation::subtitle(mode_)));
    const QString title = toQString(PasswordSignInPresentation::submitTitle(mode_));
    submit_->setText(title);
    submit_->setAccessibleName(title);
    modeSwitch_->setText(toQString(PasswordSignInPresentation::modeSwitchText(mode_)));
    modeSwitch_->setAccessibleName(modeSwitch_->text());
    const bool baseURLParses = HTTPURL::parse(apiBaseURLString_()).has_value();
    submit_->setEnabled(PasswordSignInPresentation::canSubmit(
        authStore_.isWorking(), email_->text().toStdString(), password_->text().toStdString(), baseURLParses));
    submit_->setWorking(authStore_.isWorking());
    const auto& error = authStore_.lastError();
    error_->setText(error ? QString::fromStdString(*error) : QString());
    error_->setVisible(error.has_value());
}

void PasswordSignInForm::submit() {
    // Return in either field submits, but only what the button would.
    refresh();
    if (!submit_->isEnabled()) return;
    // The address goes through submittedEmail() while the password is passed on exactly as typed.
    std::string email = PasswordSignInPresentation::submittedEmail(email_->text().toStdString());
    std::string password = password_->text().toStdString();
    tasks_.start(mode_ == AuthMode::signup ? authStore_.signup(std::move(email), std::move(password))
                                           : authStore_.login(std::move(email), std::move(password)));
}

}  // namespace dovede::app
