#pragma once

#include <QWidget>

#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace dovede::app {

class SettingsSwitch;

// The settings box: a warm off-white wash with a faint outline and rounded corners, the
// same light look in a dark desktop. Panes put it around content of their own too.
class SettingsBox : public QWidget {
    Q_OBJECT

public:
    explicit SettingsBox(QWidget* parent = nullptr);
    static QColor fill();
    static QColor stroke();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A titled group: the heading, the rows boxed with a hairline between each two, and an
// optional footer that wraps under the box.
class SettingsGroup : public QWidget {
    Q_OBJECT

public:
    explicit SettingsGroup(const QString& title, QWidget* parent = nullptr);

    // Adds a row at the end; a hairline goes between it and the row before.
    void addRow(QWidget* row);
    void setFooter(const QString& text);
    QWidget* footerArea() const { return footerArea_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int hairlineCount() const { return static_cast<int>(hairlines_.size()); }
    QLabel* footerLabel() const { return footer_; }

private:
    SettingsBox* box_;
    QVBoxLayout* boxLayout_;
    std::vector<QWidget*> rows_;
    std::vector<QWidget*> hairlines_;
    QWidget* footerArea_;
    QLabel* footer_;
};

// A row of the box: its content side by side, 16 points apart, at least 44 points tall.
class SettingsRow : public QWidget {
    Q_OBJECT

public:
    explicit SettingsRow(QWidget* parent = nullptr);
    QHBoxLayout* content() const { return content_; }
    // Never shorter than 44 points; taller content makes the row taller.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QHBoxLayout* content_;
};

// A row holding a switch at its trailing edge: a click anywhere on an enabled row
// toggles it; a disabled row shows its title faded and ignores clicks.
class SettingsToggleRow : public SettingsRow {
    Q_OBJECT

public:
    SettingsToggleRow(const QString& title, bool isOn, QWidget* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    QAbstractButton* toggle() const;
    QLabel* title() const { return title_; }

Q_SIGNALS:
    void toggled(bool on);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintTitle();
    QLabel* title_;
    SettingsSwitch* switch_;
};

// The style sheet of a form's action button (a pane's "Save", "Export Now"): an accent
// capsule on the accent's wash, quiet when disabled.
QString settingsActionButtonStyle();

}  // namespace dovede::app
