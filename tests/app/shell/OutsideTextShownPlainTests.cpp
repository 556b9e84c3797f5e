#include <QApplication>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QtTest>

#include <memory>

#include "core/stores/selection/SelectionStore.hpp"
#include "app/support/SampleMainWindow.hpp"

using namespace dovede;

namespace outside_text_shown_plain_tests {

// What another person, a server or a file could put in a name: markup that would be drawn
// bold, a link, an image read from a local file, and nested tables (deep enough, they stall
// a layout; a few are enough to be seen).
QString hostile(const QString& name) {
    QString nested;
    for (int level = 0; level < 4; ++level) nested += "<table><tr><td>";
    return name + "<b>Bold</b><a href=\"https://example.com\">link</a><img src=\"file:///nonexistent/dovede-probe.png\">" +
           nested + "deep";
}

// What is wrong with showing `text` in the given format, or nothing. Markup is allowed only
// when it draws nothing but text: no image (which would be read from its file), no table,
// no link.
// And a hostile value that appears must appear as it was written: its tags still visible.
QString fault(const QString& text, bool asMarkup) {
    if (!asMarkup) return {};
    // Read, not laid out: laying out hostile markup is what must never happen.
    QTextDocument document;
    document.setHtml(text);
    if (!document.rootFrame()->childFrames().isEmpty()) return QStringLiteral("draws a table");
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const auto format = fragment.fragment().charFormat();
            if (format.isImageFormat()) return "draws an image from " + format.toImageFormat().name();
            if (format.isAnchor()) return QStringLiteral("draws a link");
        }
    }
    const QString shown = document.toPlainText();
    if (shown.contains("Bold") && !shown.contains("<b>Bold")) return QStringLiteral("draws markup: ") + shown.left(80);
    return {};
}

QString labelFault(const QLabel* label) {
    const bool markup = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return fault(label->text(), markup);
}

// A tooltip has no format: Qt guesses, as for an automatic label.
QString toolTipFault(const QWidget* widget) {
    return fault(widget->toolTip(), Qt::mightBeRichText(widget->toolTip()));
}

// Every label and tooltip of every window on screen, with its fault.
QStringList faults() {
    QStringList found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.prepend(top);
        for (QWidget* widget : widgets) {
            const QString where = QString::fromLatin1(widget->metaObject()->className()) + " " + widget->objectName();
            if (auto* label = qobject_cast<QLabel*>(widget); label) {
                if (const QString problem = labelFault(label); !problem.isEmpty()) found << where + " label " + problem;
            }
            if (const QString problem = toolTipFault(widget); !problem.isEmpty()) found << where + " tooltip " + problem;
        }
    }
    return found;
}

// The sample workspace where every name, title and file name came from someone hostile.
void makeHostile(WorkspaceStore::Configuration& configuration) {
    const Instant now = SampleWorkspaceFactory::referenceNow;
    auto& snapshot = configuration.snapshot;
    for (auto& [id, person] : snapshot.people) person.name = hostile(QString::fromStdString(person.name)).toStdString();
    int index = 0;
    for (auto& [id, item] : snapshot.workItems) {
        item.title = hostile(QString::fromStdString(item.title)).toStdString();
        for (const auto kind : {AttachmentPreviewKind::image, AttachmentPreviewKind::text}) {
            TaskAttachment attachment;
            attachment.id = AttachmentID("attachment." + std::to_string(index++));
            attachment.workItemID = id;
            attachment.blobID = AttachmentBlobID("blob." + std::to_string(index));
            attachment.filename = hostile("file").toStdString() + (kind == AttachmentPreviewKind::image ? ".png" : ".txt");
            attachment.previewKind = kind;
            attachment.createdAt = now;
            snapshot.attachmentsByWorkItem[id].push_back(attachment);
        }
    }
    const ProjectID project("project.hostile");
    configuration.projectCatalog = WorkspaceProjectCatalog{
        {WorkspaceProject{project, hostile("Launch").toStdString(), now, now, now, std::nullopt, std::nullopt,
                          std::nullopt}},
        project};
    configuration.loadedSession =
        AuthSession{AuthUser{*UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a01"), "ann@example.com",
                             hostile("Ann").toStdString(), now},
                    AuthTokens{"a", "r"}};
}

}  // namespace outside_text_shown_plain_tests

using namespace outside_text_shown_plain_tests;

class OutsideTextShownPlainTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The fixture's names are hostile enough to be caught: shown as a guessed tooltip, each
    // would draw, link or read.
    void theCheckCatchesMarkupThatIsDrawn() {
        QVERIFY(!fault(hostile("Ann"), true).isEmpty());
        QVERIFY(!fault("<b>Bold</b>", true).isEmpty());
        QVERIFY(fault(hostile("Ann").toHtmlEscaped(), true).isEmpty());
        QLabel label(hostile("Ann"));
        QVERIFY(!labelFault(&label).isEmpty());
        label.setTextFormat(Qt::PlainText);
        QVERIFY(labelFault(&label).isEmpty());
    }

    // Through every section, with a task selected and each of its people and files shown,
    // no label or tooltip draws other people's markup or reads a file for it.
    void noLabelOrTooltipDrawsOutsideMarkup() {
        app_test_support::SampleMainWindow hostileWindow(makeHostile);
        hostileWindow.open(QSize(1600, 1000));
        auto& store = *hostileWindow.store;
        struct Step {
            const char* name;
            std::function<void()> go;
        };
        const WorkItemID first = store.snapshot().workItems.begin()->first;
        const Step steps[] = {
            {"board", [] {}},
            {"a task selected", [&] { store.selection().selectItem(first); }},
            {"focus lists", [&] { store.selection().setDisplayMode(WorkspaceDisplayMode::focusLists); }},
            {"heads-up", [&] { store.selection().setSelectedNavigation(NavigationSection::headsUp); }},
            {"meetings", [&] { store.selection().setSelectedNavigation(NavigationSection::meetings); }},
            {"vizaduze", [&] { store.selection().setSelectedNavigation(NavigationSection::momentum); }},
            {"settings", [&] { store.selection().setSelectedNavigation(NavigationSection::settings); }},
            {"agents", [&] {
                 store.selection().setSelectedNavigation(NavigationSection::work);
                 store.selection().setTaskSurfaceKind(TaskSurfaceKind::agents);
             }},
        };
        for (const auto& step : steps) {
            step.go();
            hostileWindow.settle();
            const QStringList found = faults();
            QVERIFY2(found.isEmpty(), qPrintable(QString(step.name) + ": " + found.join("\n")));
        }
    }
};

QTEST_MAIN(OutsideTextShownPlainTests)
#include "OutsideTextShownPlainTests.moc"
