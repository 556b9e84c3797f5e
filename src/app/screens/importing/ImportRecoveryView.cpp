/*
 * Shows a pending import in one of two states: a check under way, or a requirement with the
 * buttons that answer it. showChecking() and showRequirement() switch between them by reusing the
 * same spinner, sentence and notice, while the buttons are built anew from the requirement. shown_
 * records which requirement the present buttons belong to, so it has to be reset whenever they are
 * cleared without replacement. A click passes the chosen control to act_ and leaves the display as
 * it is.
 */
#include "app/screens/importing/ImportRecoveryView.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/Theme.hpp"
#include "app/kit/progress/ProgressSpinner.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "core/models/shell/DovedeColor.hpp"

namespace dovede::app {

namespace {

namespace ProgressText = ImportProgressPresentation;
using namespace ImportPaneParts;

// Any control not named here gets the accent colour, including the three that choose a source.
ThemeColor controlColor(ProgressText::RecoveryControl control) {
    if (control == ProgressText::RecoveryControl::checkAgain) return DovedeColor::inkMeta;
    if (control == ProgressText::RecoveryControl::discard) return DovedeColor::critical;
    return DovedeColor::accent;
}

}  // namespace

// Picks neither state: the notice already has its fixed text and is not hidden here, so call
// showChecking() or showRequirement() before the view is displayed.
ImportRecoveryView::ImportRecoveryView(std::function<void(Control)> act, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), act_(std::move(act)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    spinner_ = new ProgressSpinner(scheduler, 16, Theme::color(DovedeColor::inkMeta), this);
    top->addWidget(spinner_, 0, Qt::AlignVCenter);
    detail_ = label(QString(), 13, QFont::Normal, DovedeColor::inkSoft, this);
    detail_->setObjectName("recoveryDetail");
    top->addWidget(detail_, 1);
    column->addLayout(top);
    auto* controls = new QWidget(this);
    controls_ = new QVBoxLayout(controls);
    controls_->setContentsMargins(0, 0, 0, 0);
    controls_->setSpacing(10);
    column->addWidget(controls);
    notice_ = label(toQString(ProgressText::recoveryNotice), 12.5, QFont::Normal, DovedeColor::critical, this);
    notice_->setObjectName("recoveryNotice");
    column->addWidget(notice_);
}

// Looks the button up by the enum's integer value, so a control with value 2 is "recovery-2", the
// name showRequirement() assigns. Returns null when there is no such button.
QPushButton* ImportRecoveryView::control(Control control) const {
    return findChild<QPushButton*>(QStringLiteral("recovery-%1").arg(static_cast<int>(control)));
}

void ImportRecoveryView::showChecking(const std::string& detail) {
    // Forgets the last requirement because its buttons are cleared below. Without this, the same
    // requirement returning after a check would match shown_ and leave the view with no buttons.
    shown_.reset();
    spinner_->show();
    detail_->setText(toQString(detail));
    clear(controls_);
    notice_->hide();
}

void ImportRecoveryView::showRequirement(const ImportRecoveryRequirement& requirement, const std::string& detail) {
    spinner_->hide();
    detail_->setText(toQString(detail));
    notice_->setVisible(ProgressText::showsRecoveryNotice(requirement));
    // The sentence and notice above are refreshed on every call, and only the buttons are kept
    // when the requirement is unchanged.
    if (shown_ && *shown_ == requirement) return;
    shown_ = requirement;
    clear(controls_);
    auto* holder = controls_->parentWidget();
    QHBoxLayout* chooseRow = nullptr;
    for (const auto control : ProgressText::recoveryControls(requirement)) {
        auto* button = plainButton(toQString(ProgressText::recoveryControlTitle(control)), controlColor(control), holder);
        button->setObjectName(QStringLiteral("recovery-%1").arg(static_cast<int>(control)));
        connect(button, &QPushButton::clicked, this, [this, control] { act_(control); });
        const bool chooses = control == Control::chooseTodoist || control == Control::chooseJira || control == Control::chooseCustom;
        if (chooses) {
            // Neighbouring source choices share one row, opened by the first of them. For
            // chooseTodoist, chooseJira, checkAgain, the first two sit side by side and checkAgain
            // gets its own line.
            if (!chooseRow) {
                chooseRow = new QHBoxLayout;
                chooseRow->setSpacing(10);
                controls_->addLayout(chooseRow);
            }
            chooseRow->addWidget(button);
            continue;
        }
        // A control of another kind closes the open row. The stretch packs its buttons to the
        // left, and the null pointer makes a later choice start a new row.
        if (chooseRow) chooseRow->addStretch(1);
        chooseRow = nullptr;
        controls_->addWidget(button, 0, Qt::AlignLeft);
    }
}

}  // namespace dovede::app
