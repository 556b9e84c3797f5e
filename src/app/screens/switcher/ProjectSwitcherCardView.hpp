#pragma once

#include <QAbstractButton>
#include <QString>
#include <QStringList>

#include "app/kit/EasedAmount.hpp"
#include "core/models/projects/ProjectSwitcherCard.hpp"
#include "core/projections/projects/ProjectSwitcherCardLook.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// One project's card in the project switcher: its name (at most two lines), detail line
// and mode label at the bottom, in the look of its state. Its shadow is the row's to
// paint (it reaches past the card). Takes no keyboard focus: the overlay holds the keys.
// A name or detail is laid out from its start only (ShownText), once per change of the
// card; a name cut short is the card's tooltip, and whole in the sidebar once opened.
class ProjectSwitcherCardView : public QAbstractButton {
    Q_OBJECT

public:
    explicit ProjectSwitcherCardView(Scheduler* scheduler, QWidget* parent = nullptr);

    // Repaints only when the card changed.
    void setCard(const ProjectSwitcherCard& card);
    const ProjectSwitcherCard& card() const { return card_; }
    bool isHovered() const { return hovered_; }
    // The look now, the hover eased between its two ends.
    ProjectSwitcherCardLook look() const;

    QSize sizeHint() const override;
    // The name's lines as drawn, and whether they leave some of it out.
    const QStringList& nameLines() const { return nameLines_; }
    bool isNameElided() const { return nameElided_; }

    // The ring of the keyboard's place in the row; repaints only when it changes.
    void setKeyboardRing(bool ringed);
    bool hasKeyboardRing() const { return ringed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void layOutTexts();

    ProjectSwitcherCard card_;
    QStringList nameLines_;
    bool nameElided_ = false;
    QString detail_;
    QString mode_;
    bool hovered_ = false;
    bool ringed_ = false;
    EasedAmount hover_;
};

}  // namespace dovede::app
