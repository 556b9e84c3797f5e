#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/screens/signin/SignInCardScreen.hpp"
#include "core/models/auth/AuthMode.hpp"

class QLabel;
class QPushButton;

namespace dovede {
class AuthSessionStore;
class Scheduler;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

class DovedeField;
class SignInPrimaryButton;

// The e-mail and password form: logs in, or creates an account, through the session store,
// which reports its work and its failures back here. Return submits while the button is
// enabled.
class PasswordSignInForm : public SignInCardScreen {
    Q_OBJECT

public:
    // `apiBaseURLString` reads the account server's address as it is set now; `tasks`
    // outlives the form, so a submission finishes even when the form goes away.
    PasswordSignInForm(AuthSessionStore& authStore, Scheduler& scheduler,
                       std::function<std::string()> apiBaseURLString, TaskScope& tasks, QWidget* parent = nullptr);

    AuthMode mode() const { return mode_; }
    DovedeField* emailField() const { return email_; }
    DovedeField* passwordField() const { return password_; }
    SignInPrimaryButton* submitButton() const { return submit_; }
    QPushButton* modeSwitch() const { return modeSwitch_; }

    // Re-reads the store and the typed values into the button, the spinner and the error.
    void refresh();
    void submit();

private:
    AuthSessionStore& authStore_;
    std::function<std::string()> apiBaseURLString_;
    TaskScope& tasks_;
    AuthMode mode_ = AuthMode::login;
    DovedeField* email_;
    DovedeField* password_;
    QLabel* error_;
    SignInPrimaryButton* submit_;
    QPushButton* modeSwitch_;
    std::shared_ptr<void> subscription_;
};

}  // namespace dovede::app
