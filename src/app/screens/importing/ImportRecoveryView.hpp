#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "core/importing/presentation/ImportProgressPresentation.hpp"

class QBoxLayout;
class QLabel;
class QPushButton;

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// The screens of a pending import: the status check while the store asks the server, and
// what the person must do before it can continue, with the buttons of the case.
class ImportRecoveryView : public QWidget {
    Q_OBJECT

public:
    using Control = ImportProgressPresentation::RecoveryControl;

    ImportRecoveryView(std::function<void(Control)> act, Scheduler& scheduler, QWidget* parent = nullptr);

    // The check under way: its sentence beside a spinner, no control.
    void showChecking(const std::string& detail);
    void showRequirement(const ImportRecoveryRequirement& requirement, const std::string& detail);

    QWidget* spinner() const { return spinner_; }
    QLabel* detail() const { return detail_; }
    QPushButton* control(Control control) const;
    QLabel* notice() const { return notice_; }

private:
    std::function<void(Control)> act_;
    QWidget* spinner_;
    QLabel* detail_;
    QBoxLayout* controls_;
    QLabel* notice_;
    std::optional<ImportRecoveryRequirement> shown_;
};

}  // namespace dovede::app
