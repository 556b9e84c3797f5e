#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/screens/signin/SignInCardScreen.hpp"

class QLabel;
class QPushButton;
class QStackedLayout;

namespace dovede {
class AuthSessionStore;
class ClerkAuthProvider;
class Scheduler;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

class DovedeField;
class SignInPrimaryButton;

// Sign-in, or sign-up, with a one-time code the identity service e-mails: first the
// address, then the code, which the session store exchanges at the account server. Return
// starts nothing here; only the buttons do.
class EmailCodeSignInScreen : public SignInCardScreen {
    Q_OBJECT

public:
    // `provider` is this screen's own; `tasks` outlives the screen, so a send or a
    // verification runs to its end even after the screen has gone.
    EmailCodeSignInScreen(AuthSessionStore& authStore, std::shared_ptr<ClerkAuthProvider> provider,
                          Scheduler& scheduler, TaskScope& tasks, QWidget* parent = nullptr);

    bool codeSent() const { return codeSent_; }
    bool working() const { return working_; }
    DovedeField* emailField() const { return email_; }
    DovedeField* codeField() const { return code_; }
    SignInPrimaryButton* sendButton() const { return send_; }
    SignInPrimaryButton* verifyButton() const { return verify_; }
    QPushButton* differentEmailButton() const { return differentEmail_; }
    QLabel* errorLine() const { return error_; }

    void refresh();
    void sendCode();
    void verify();
    void useDifferentEmail();

private:
    void finishSend(std::optional<std::string> failure);
    void finishVerify();

    AuthSessionStore& authStore_;
    std::shared_ptr<ClerkAuthProvider> provider_;
    TaskScope& tasks_;
    bool codeSent_ = false;
    bool working_ = false;
    std::optional<std::string> localError_;
    QWidget* emailStep_;
    QWidget* codeStep_;
    DovedeField* email_;
    DovedeField* code_;
    SignInPrimaryButton* send_;
    SignInPrimaryButton* verify_;
    QPushButton* differentEmail_;
    QLabel* error_;
    std::shared_ptr<void> subscription_;
};

}  // namespace dovede::app
