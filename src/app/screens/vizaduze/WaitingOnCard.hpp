#pragma once

#include <QAbstractButton>

#include <optional>
#include <unordered_map>
#include <vector>

#include "app/kit/ShellCard.hpp"
#include "core/models/momentum/WaitingOnRow.hpp"
#include "core/models/timeaway/MomentumAwayNote.hpp"

namespace dovede::app {

// One party the viewer waits on: avatar, name, blockers and wait, and a chevron; a click
// anywhere on the line opens the section the card was given.
class WaitingOnRowView final : public QAbstractButton {
    Q_OBJECT

public:
    // `awayNote`: the person's time away, when the card holds one for them.
    WaitingOnRowView(WaitingOnRow row, std::optional<MomentumAwayNote> awayNote, QWidget* parent);
    const WaitingOnRow& row() const { return row_; }
    // The avatar's tone: warning for a long wait of someone not away today, else the
    // accent's.
    bool showsWaitWarning() const { return warning_; }
    QString initials() const { return initials_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WaitingOnRow row_;
    QString initials_;
    bool warning_;
};

// "You're waiting on": one line per person holding blockers the viewer waits on, the
// unassigned line last, each opening Varid Ez through `selected`.
class WaitingOnCard final : public ShellCard {
    Q_OBJECT

public:
    static constexpr int sideBySideMaximumWidth = 268;
    WaitingOnCard(const std::vector<WaitingOnRow>& rows, bool isCompact, QWidget* parent,
                  const std::unordered_map<PersonID, MomentumAwayNote>& awayNotes = {});
    std::vector<WaitingOnRowView*> rowViews() const { return rows_; }
    // The note of a person's line when `awayNotes` holds one; none for the unassigned line.
    static std::optional<MomentumAwayNote> awayNote(const WaitingOnRow& row,
                                                    const std::unordered_map<PersonID, MomentumAwayNote>& awayNotes);
    QWidget* emptyInset() const { return empty_; }

Q_SIGNALS:
    void selected();

private:
    std::vector<WaitingOnRowView*> rows_;
    QWidget* empty_ = nullptr;
};

}  // namespace dovede::app
