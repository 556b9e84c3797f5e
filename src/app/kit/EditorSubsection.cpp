/*
 * Stacks a title over a painted box and gives the box its own inner layout, to which callers add
 * their controls; the box and title are children of the widget and are deleted with it.
 */
#include "app/kit/EditorSubsection.hpp"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/kit/text/KitLabels.hpp"
#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {

class SubsectionBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // The half-point inset keeps a one-point line along the edge wholly inside the widget. The
        // event's rectangle tells the painting which part needs redrawing.
        ShellChrome::paintSubsectionBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), event->rect());
    }
};

}  // namespace

EditorSubsection::EditorSubsection(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName("editorSubsection");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    title_ = KitLabels::make(title, Theme::font(13, QFont::Bold), Theme::inkSoft(), this);
    title_->setObjectName("subsectionTitle");
    layout->addWidget(title_);

    box_ = new SubsectionBox(this);
    box_->setObjectName("subsectionBox");
    box_->setAccessibleName(title);
    box_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    contentLayout_ = new QVBoxLayout(box_);
    contentLayout_->setContentsMargins(12, 12, 12, 12);
    contentLayout_->setSpacing(10);
    // This aligns the layout as a whole: when the box is larger than its content, controls that do
    // not expand stay at the top left.
    contentLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(box_);
}

}  // namespace dovede::app
