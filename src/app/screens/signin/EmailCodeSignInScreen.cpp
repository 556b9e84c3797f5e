/*
 * Signs in with an emailed code in two steps on one card: first the address, then the code.
 * `sendCode` and `verify` each test their input, set the working flag and start a coroutine, which
 * ends in `finishSend` or `finishVerify`, where the flag is dropped. What shows is worked out in
 * `refresh` from `codeSent_`, `working_`, the fields and the errors, so handlers change the state
 * first and call it last. A failed send comes back as local text, while verification hands back no
 * result and its error is read from the session store.
 */
#include "app/screens/signin/EmailCodeSignInScreen.hpp"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/DovedeField.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/signin/SignInPrimaryButton.hpp"
#include "core/projections/signin/EmailCodeSignInPresentation.hpp"
#include "core/services/auth/ClerkAuthProvider.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

namespace {

// The tasks outlive the screen: they hold the provider, and touch the screen only while it
// still exists.
Task<void> runSend(QPointer<EmailCodeSignInScreen> screen, std::shared_ptr<ClerkAuthProvider> provider,
                   std::string email, std::function<void(std::optional<std::string>)> finish) {
    // The parameters are taken by value, so they live in the coroutine's frame across this wait;
    // references to the caller's locals would dangle.
    auto result = co_await provider->startEmailCodeSignIn(std::move(email));
    // `finish` holds a bare pointer to the screen, so this test must come before either call of
    // it.
    if (!screen) co_return;
    if (result) {
        finish(std::nullopt);
    } else {
        // An error without a description still needs a line to show, hence the fallback.
        finish(result.error().errorDescription().value_or("Sign-in failed."));
    }
}

// The store is held by reference, unlike the provider, so it must outlive the task.
Task<void> runVerify(QPointer<EmailCodeSignInScreen> screen, AuthSessionStore& authStore,
                     std::shared_ptr<ClerkAuthProvider> provider, std::string code, std::function<void()> finish) {
    co_await authStore.signInWithProvider([provider, code] { return provider->verifyEmailCode(code); });
    // Called on success and failure alike, so the working flag is dropped either way.
    if (screen) finish();
}

}  // namespace

// The two step widgets are parents of the fields and buttons, so the class has to declare them
// first: members are initialised in the order of declaration, not in the order written here.
EmailCodeSignInScreen::EmailCodeSignInScreen(AuthSessionStore& authStore, std::shared_ptr<ClerkAuthProvider> provider,
                                             Scheduler& scheduler, TaskScope& tasks, QWidget* parent)
    : SignInCardScreen(parent),
      authStore_(authStore),
      provider_(std::move(provider)),
      tasks_(tasks),
      emailStep_(new QWidget(this)),
      codeStep_(new QWidget(this)),
      email_(new DovedeField(42, emailStep_)),
      code_(new DovedeField(42, codeStep_)),
      send_(new SignInPrimaryButton(scheduler, emailStep_)),
      verify_(new SignInPrimaryButton(scheduler, codeStep_)),
      differentEmail_(static_cast<QPushButton*>(textButton("differentEmailButton", codeStep_))),
      error_(errorLabel(this)) {
    using namespace EmailCodeSignInPresentation;
    setObjectName("emailCodeSignInScreen");
    email_->setObjectName("emailField");
    email_->setAccessibleName("Email");
    email_->setPlaceholderText(toQString(emailPlaceholder));
    code_->setObjectName("codeField");
    code_->setAccessibleName("Verification code");
    code_->setPlaceholderText(toQString(codePlaceholder));
    // Only the display is masked; `text()` still gives the typed characters that `verify` sends.
    code_->setEchoMode(QLineEdit::Password);
    send_->setObjectName("sendCodeButton");
    send_->setText(toQString(sendCodeTitle));
    send_->setAccessibleName(send_->text());
    verify_->setObjectName("verifyButton");
    verify_->setText(toQString(verifyTitle));
    verify_->setAccessibleName(verify_->text());
    differentEmail_->setText(toQString(differentEmailTitle));
    differentEmail_->setAccessibleName(differentEmail_->text());
    // Only the buttons act; Return in a field starts nothing.
    send_->setAutoDefault(false);
    verify_->setAutoDefault(false);

    auto* emailRows = new QVBoxLayout(emailStep_);
    emailRows->setContentsMargins(0, 0, 0, 0);
    emailRows->setSpacing(18);
    emailRows->addWidget(email_);
    emailRows->addWidget(send_);
    auto* codeRows = new QVBoxLayout(codeStep_);
    codeRows->setContentsMargins(0, 0, 0, 0);
    codeRows->setSpacing(18);
    codeRows->addWidget(code_);
    codeRows->addWidget(verify_);
    codeRows->addWidget(differentEmail_, 0, Qt::AlignHCenter);
    rows()->addWidget(emailStep_);
    rows()->addWidget(codeStep_);
    rows()->addWidget(error_);

    connect(email_, &QLineEdit::textChanged, this, &EmailCodeSignInScreen::refresh);
    connect(code_, &QLineEdit::textChanged, this, &EmailCodeSignInScreen::refresh);
    connect(send_, &QPushButton::clicked, this, &EmailCodeSignInScreen::sendCode);
    connect(verify_, &QPushButton::clicked, this, &EmailCodeSignInScreen::verify);
    connect(differentEmail_, &QPushButton::clicked, this, &EmailCodeSignInScreen::useDifferentEmail);
    // The error line depends on the store's last error, so a store change has to redraw the
    // screen.
    subscription_ = authStore_.subscribe([this] { refresh(); });
    provider_->configureIfNeeded();
    refresh();
}

void EmailCodeSignInScreen::refresh() {
    using namespace EmailCodeSignInPresentation;
    // The subtitle is given the typed address, one reason why each edit of the field leads here.
    subtitle()->setText(
        QString::fromStdString(EmailCodeSignInPresentation::subtitle(codeSent_, email_->text().toStdString())));
    emailStep_->setVisible(!codeSent_);
    codeStep_->setVisible(codeSent_);
    send_->setEnabled(canSendCode(working_, email_->text().toStdString()));
    // Both steps share one working flag; `codeSent_` decides which button shows the progress.
    // While a code is being sent it is still false, so only "send" does.
    send_->setWorking(working_ && !codeSent_);
    verify_->setEnabled(canVerify(working_, code_->text().toStdString()));
    verify_->setWorking(working_ && codeSent_);
    const auto line = EmailCodeSignInPresentation::errorLine(localError_, authStore_.lastError());
    error_->setText(line ? QString::fromStdString(*line) : QString());
    error_->setVisible(line.has_value());
}

void EmailCodeSignInScreen::sendCode() {
    using namespace EmailCodeSignInPresentation;
    // The same test that enables the button, so a call by another route cannot start a second send
    // while one is running.
    if (!canSendCode(working_, email_->text().toStdString())) return;
    std::string email = trimmed(email_->text().toStdString());
    working_ = true;
    localError_.reset();
    // `refresh` draws its error line from the local and the store's error, so both are cleared
    // before a new attempt.
    authStore_.clearLastError();
    // Drawn before the task starts, so the result's own `refresh` comes last even if the task
    // finishes at once.
    refresh();
    tasks_.start(runSend(this, provider_, std::move(email),
                         [this](std::optional<std::string> failure) { finishSend(std::move(failure)); }));
}

void EmailCodeSignInScreen::finishSend(std::optional<std::string> failure) {
    if (failure) {
        // `codeSent_` is left as it was, so after a failed send the address step stays, with the
        // typed address, for another try.
        localError_ = std::move(failure);
    } else {
        codeSent_ = true;
    }
    working_ = false;
    refresh();
}

void EmailCodeSignInScreen::verify() {
    using namespace EmailCodeSignInPresentation;
    if (!canVerify(working_, code_->text().toStdString())) return;
    // The code is trimmed into a copy and the field is left as typed, so a rejected code can be
    // corrected in place.
    std::string code = trimmed(code_->text().toStdString());
    working_ = true;
    localError_.reset();
    refresh();
    tasks_.start(runVerify(this, authStore_, provider_, std::move(code), [this] { finishVerify(); }));
}

void EmailCodeSignInScreen::finishVerify() {
    working_ = false;
    refresh();
}

// Returns to the address step with the address still in its field, while the code typed for the
// earlier message is dropped.
void EmailCodeSignInScreen::useDifferentEmail() {
    codeSent_ = false;
    code_->clear();
    localError_.reset();
    refresh();
}

}  // namespace dovede::app
