/*
 * Lays out a column with one switch group and a stretch at its end; the switch is filled once from
 * user defaults and writes each later change back to them.
 */
#include "app/screens/settings/general/GeneralPane.hpp"

#include <QVBoxLayout>

#include <string>

#include "app/kit/SettingsForm.hpp"
#include "core/models/board/DovedeCelebrationPreference.hpp"

namespace dovede::app {

GeneralPane::GeneralPane(UserDefaultsStoring* defaults, QWidget* parent) : QWidget(parent), defaults_(defaults) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(28);
    auto* board = new SettingsGroup("Board", this);
    const bool enabled = !defaults_ || DovedeCelebrationPreference::isDoneClearEnabled(*defaults_);
    celebration_ = new SettingsToggleRow("Celebrate completed task cleanup", enabled);
    board->addRow(celebration_);
    board->setFooter(
        "Clearing the Done column with the bin animates completed tasks out with a short celebration. Reduce Motion "
        "still turns the effect off.");
    connect(celebration_, &SettingsToggleRow::toggled, this, [this](bool on) {
        if (defaults_) defaults_->setBool(DovedeCelebrationPreference::doneClearEnabledKey, on);
    });
    layout->addWidget(board);
    layout->addStretch(1);
}

void GeneralPane::addGroup(QWidget* group) {
    // The constructor installs a QVBoxLayout, which makes the cast valid, and ends it with the
    // stretch. Inserting at count() - 1 keeps the stretch last: with one group and the stretch,
    // count() is 2 and the new group goes in at 1.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertWidget(column->count() - 1, group);
}

}  // namespace dovede::app
