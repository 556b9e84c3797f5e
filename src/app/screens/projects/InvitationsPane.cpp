#include "app/screens/projects/InvitationsPane.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/SettingsForm.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/screens/projects/PaneTitle.hpp"
#include "core/projections/selection/DecisionPressPolicy.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

InvitationsPane::InvitationsPane(const ProjectsPaneStores& stores, QWidget* parent) : QWidget(parent), stores_(stores) {
    setObjectName("invitationsPane");
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(28, 24, 28, 24);
    column_->setSpacing(20);
    column_->addWidget(new PaneTitle("Invitations", "Waiting for you. Nothing changes until you accept.", this));
    column_->addStretch(1);
}

void InvitationsPane::accept(const InvitationRow& row) {
    if (const auto* invite = row.source.projectInvite()) {
        stores_.tasks.start(stores_.sharing.acceptSharedInvite(*invite));
    } else if (const auto* company = row.source.companyInvitation()) {
        stores_.tasks.start(stores_.sharing.acceptCompanyInvitation(*company));
    }
}

QStringList InvitationsPane::rowTexts() const {
    QStringList texts;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        texts << lines_[i].title->text() + "|" + lines_[i].chip->text() + "|" + lines_[i].detail->text() + "|" +
                     accepts_[i]->text();
    }
    return texts;
}

void InvitationsPane::update(const std::vector<InvitationRow>& rows) {
    const bool working = stores_.isWorking();
    const bool sameRows = group_ && std::ranges::equal(rows, rows_, {}, &InvitationRow::id, &InvitationRow::id);
    const bool changed = rows != rows_;
    // A row gone with others left: their buttons move up, and the next one takes the place
    // of the one the pointer may rest on.
    const bool rowLeft = std::ranges::any_of(rows_, [&](const InvitationRow& shown) {
        return std::ranges::find(rows, shown.id, &InvitationRow::id) == rows.end();
    });
    if (rowLeft && !rows.empty() && stores_.scheduler) movedAt_ = stores_.scheduler->now();
    rows_ = rows;
    if (!sameRows) {
        rebuild(working);
        return;
    }
    if (changed) {
        // The labels skip a text they already show, so an unchanged row costs no layout.
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            lines_[i].title->setText(toQString(rows_[i].title));
            lines_[i].chip->setText(toQString(InvitationRow::chipTitle(rows_[i].kind)));
            lines_[i].detail->setText(toQString(rows_[i].detail));
            accepts_[i]->setText(toQString(rows_[i].acceptTitle));
        }
    }
    for (auto* button : accepts_) button->setEnabled(!working);
}

void InvitationsPane::rebuild(bool working) {
    if (group_) {
        // Out of the layout and out of sight now; deleted once control returns to the loop.
        column_->removeWidget(group_);
        group_->hide();
        group_->deleteLater();
    }
    lines_.clear();
    accepts_.clear();
    group_ = new SettingsGroup("Waiting", this);
    for (const auto& row : rows_) {
        auto* line = new SettingsRow(group_);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(8);
        auto* title = KitLabels::make(toQString(row.title), Theme::font(13.5, QFont::DemiBold), Theme::ink(), line);
        heading->addWidget(title);
        auto* chip = KitLabels::make(toQString(InvitationRow::chipTitle(row.kind)), Theme::font(11, QFont::DemiBold),
                                     Theme::inkSoft(), line);
        chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 3px 7px; }")
                                .arg(Theme::quiet().name(QColor::HexArgb)));
        // A long title is cut, never the chip.
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        title->setProperty("dovedeElidesOnPurpose", true);
        heading->addWidget(chip);
        heading->addStretch(1);
        texts->addLayout(heading);
        auto* detail = KitLabels::make(toQString(row.detail), Theme::font(12), Theme::inkSoft(), line);
        detail->setWordWrap(true);
        texts->addWidget(detail);
        line->content()->addLayout(texts, 1);
        auto* accept = new QPushButton(toQString(row.acceptTitle), line);
        accept->setObjectName("acceptInvitation");
        InspectorButtons::dressPlain(accept);
        accept->setEnabled(!working);
        // The row as it is when pressed: its texts may have moved on since it was built.
        connect(accept, &QPushButton::clicked, this, [this, id = row.id] {
            // Pressed on a button that just took the place of a row that left: meant for
            // that row, never read for this one.
            if (stores_.scheduler && !DecisionPressPolicy::takesPress(movedAt_, stores_.scheduler->now())) return;
            const auto found = std::ranges::find(rows_, id, &InvitationRow::id);
            if (found != rows_.end()) this->accept(*found);
        });
        lines_.push_back({title, chip, detail});
        accepts_.push_back(accept);
        line->content()->addWidget(accept, 0, Qt::AlignTop);
        group_->addRow(line);
    }
    column_->insertWidget(1, group_);
    group_->show();
}

}  // namespace dovede::app
