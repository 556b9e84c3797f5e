#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

class QAbstractButton;
class QHBoxLayout;

namespace dovede::app {

// A rounded two-way (or more) picker: a track with one pill per segment, the selected one
// filled. The segments come ready-made from the core; a click is reported upward.
class SegmentedPicker : public QWidget {
    Q_OBJECT

public:
    struct Segment {
        QString label;
        bool selected = false;
        bool enabled = true;
        QString helpText;
    };
    struct Look {
        QColor trackUnder;  // painted first; transparent for none
        QColor track;
        QColor selectedFill;
        QColor selectedText;
        QColor otherText;
        double trackRadius = 18;
        double segmentRadius = 16;
    };

    SegmentedPicker(Look look, QWidget* parent = nullptr);

    // Rebuilds the pills when the count changes; otherwise updates them in place.
    void setSegments(const std::vector<Segment>& segments, const QString& objectNamePrefix);
    QAbstractButton* segmentButton(int index) const;
    int segmentCount() const { return static_cast<int>(buttons_.size()); }

Q_SIGNALS:
    void segmentClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    QHBoxLayout* layout_;
    std::vector<QAbstractButton*> buttons_;
};

}  // namespace dovede::app
