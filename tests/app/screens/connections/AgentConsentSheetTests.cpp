#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QProgressBar>
#include <QtTest>

#include "app/kit/DovedeField.hpp"
#include "app/kit/text/SelectableAddressText.hpp"
#include "app/kit/text/VisibleMenuLabel.hpp"
#include "app/platform/AnsweringOpener.hpp"
#include "app/platform/DesktopOpener.hpp"
#include "app/support/StandInDesktopOpener.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/models/connections/AgentConsentDecision.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/screens/connections/AgentConsentSheet.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/projections/connections/AgentConsentReview.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "support/AgentConnectionFixtures.hpp"
#include "support/FakeAgentConnectionsClient.hpp"
#include "support/SharingStoreHarness.hpp"

using namespace dovede;
using namespace dovede::testing;

namespace agent_consent_sheet_tests {

using Kind = AgentConnectionClientKind;
using Read = std::expected<AgentConsent, SharedWorkspaceAPIError>;
using Decided = std::expected<AgentConsentCallback, SharedWorkspaceAPIError>;
using Phase = app::AgentConsentSheet::Phase;

const UUID request = numberedUUID(40);

AgentConsent consentFor(UUID id) {
    AgentConsent consent;
    consent.authorizationID = id;
    consent.expiresAt = at(600);
    consent.client = AgentConsent::Client{"Codex <b>CLI</b>", Kind::codex, "127.0.0.1"};
    consent.project = AgentConsent::Project{numberedUUID(10), numberedUUID(11), "Launch"};
    consent.requestedScopes = {"dovede.read", "dovede.report"};
    consent.persistence.inactivityDays = 30;
    return consent;
}

// A signed-in account over scripted consent answers; the opener records what it is given
// and answers `opens`, unless a test sets an opener of its own.
struct ConsentHarness : SharingStoreHarness {
    std::shared_ptr<FakeAgentConnectionsClient> agents = std::make_shared<FakeAgentConnectionsClient>(queue);
    std::vector<std::string> opened;
    bool opens = true;
    std::shared_ptr<app::ExternalOpener> opener = std::make_shared<app::AnsweringOpener>([this](const QUrl& url) {
        opened.push_back(url.toEncoded().toStdString());
        return opens;
    });

    ConsentHarness() {
        client = agents;
        servicesOf(*store).account.setSharedAPIClient(agents);
        agents->consent = [](UUID id) { return Read(consentFor(id)); };
        agents->decision = [](UUID) { return Decided(AgentConsentCallback{"http://127.0.0.1:8765/cb?code=x", at(600)}); };
    }

    UUID account() const { return servicesOf(*store).account.loadedSession()->user.id; }

    std::unique_ptr<app::AgentConsentSheet> open() {
        auto sheet = std::make_unique<app::AgentConsentSheet>(
            app::AgentConsentSheetStores{store->connections(), store->tasks(), [this] { return scheduler.now(); }, opener},
            request, account(), "ann@example.com");
        queue.runUntilIdle();
        return sheet;
    }
};

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

}  // namespace agent_consent_sheet_tests

using namespace agent_consent_sheet_tests;

class AgentConsentSheetTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void approvingSendsTheDecisionAndOpensTheReturnAddress() {
        ConsentHarness harness;
        harness.agents->holdAnswers = true;
        auto sheet = harness.open();
        QCOMPARE(sheet->phase(), Phase::loading);
        QVERIFY(!sheet->loadingText()->isHidden());
        QCOMPARE(sheet->loadingText()->text(), text(AgentConsentCopy::loading));
        // The caption goes with a progress indicator that moves on its own.
        QVERIFY(sheet->loadingIndicator()->isVisibleTo(sheet.get()));
        QCOMPARE(sheet->loadingIndicator()->minimum(), 0);
        QCOMPARE(sheet->loadingIndicator()->maximum(), 0);
        // Close and Escape are dead while the request is read.
        QVERIFY(!sheet->closeButton()->isEnabled());
        sheet->show();
        sheet->reject();
        QVERIFY(sheet->isVisible());

        harness.agents->releaseAll();
        harness.queue.runUntilIdle();
        QCOMPARE(sheet->phase(), Phase::reviewing);
        QVERIFY(!sheet->loadingIndicator()->isVisibleTo(sheet.get()));
        QVERIFY(qobject_cast<app::DovedeField*>(sheet->nameField()));
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("Codex on Launch"));
        // The app's own name is its claim, shown as plain text.
        for (auto* label : sheet->findChildren<QLabel*>()) QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!sheet->scopeToggle("dovede.read")->isEnabled());
        QVERIFY(sheet->scopeToggle("dovede.report")->isEnabled());

        // A blank name cannot be approved.
        sheet->nameField()->setText("  ");
        QVERIFY(!sheet->approveButton()->isEnabled());
        sheet->nameField()->setText("My agent");
        QVERIFY(sheet->approveButton()->isEnabled());

        harness.agents->holdAnswers = true;
        sheet->approveButton()->click();
        harness.queue.runUntilIdle();
        QCOMPARE(sheet->phase(), Phase::working);
        sheet->reject();
        QTest::keyClick(sheet.get(), Qt::Key_Escape);
        QVERIFY(sheet->isVisible());
        QVERIFY(!sheet->approveButton()->isEnabled());

        harness.agents->releaseAll();
        harness.queue.runUntilIdle();
        QCOMPARE(sheet->phase(), Phase::decided);
        QCOMPARE(harness.opened, std::vector<std::string>{"http://127.0.0.1:8765/cb?code=x"});
        QCOMPARE(sheet->outcome()->text(), text(AgentConsentCopy::savedAndOpened));
        QVERIFY(sheet->outcome()->isVisible());
        QVERIFY(!sheet->message()->isVisible());
        QVERIFY(!sheet->approveButton()->isVisible());
        QVERIFY(!sheet->returnButton()->isVisible());
        // The agent waits on the address: it stays to copy even once the browser has it.
        QVERIFY(sheet->returnAddress() && sheet->returnAddress()->isVisible());
        QVERIFY(sheet->copyReturnButton()->isVisible());
        // What was sent stays on view, and stays still.
        QVERIFY(!sheet->review()->isEnabled());
        sheet->reject();
        QVERIFY(!sheet->isVisible());
    }

    // With no browser to open, the hand-back never dead-ends: the return address stands
    // whole to select or copy, Return tries again, and once it opens Return goes while the
    // address stays.
    void aBrowserThatDoesNotOpenLeavesTheReturnAddressToCopy() {
        ConsentHarness harness;
        harness.opens = false;
        auto sheet = harness.open();
        sheet->show();
        QVERIFY(!sheet->returnAddress() || !sheet->returnAddress()->isVisible());
        sheet->approveButton()->click();
        harness.queue.runUntilIdle();
        QCOMPARE(sheet->phase(), Phase::decided);
        QCOMPARE(sheet->message()->text(), text(AgentConsentCopy::browserFailed));
        QCOMPARE(sheet->outcome()->text(), text(AgentConsentCopy::saved));
        QVERIFY(sheet->returnAddress() && sheet->returnAddress()->isVisible());
        QCOMPARE(sheet->returnAddress()->address(), QStringLiteral("http://127.0.0.1:8765/cb?code=x"));
        QVERIFY(sheet->returnAddress()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        // As tall as its lines, the rest of the sheet's room going to the review.
        QCoreApplication::processEvents();
        auto* address = sheet->returnAddress();
        QVERIFY2(address->height() <= address->heightForWidth(address->width()),
                 qPrintable(QString("%1 > %2").arg(address->height()).arg(address->heightForWidth(address->width()))));
        QGuiApplication::clipboard()->setText("before");
        sheet->copyReturnButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://127.0.0.1:8765/cb?code=x"));
        QVERIFY(sheet->returnButton()->isVisible());

        sheet->returnButton()->click();
        QCOMPARE(harness.opened.size(), 2u);
        QVERIFY(sheet->returnAddress()->isVisible());

        harness.opens = true;
        sheet->returnButton()->click();
        QCOMPARE(harness.opened.size(), 3u);
        QCOMPARE(sheet->outcome()->text(), text(AgentConsentCopy::savedAndOpened));
        QVERIFY(!sheet->message()->isVisible());
        QVERIFY(sheet->returnAddress()->isVisible());
        QVERIFY(sheet->copyReturnButton()->isVisible());
        QVERIFY(!sheet->returnButton()->isVisible());
    }

    // The desktop's own opener, run as a process: a start is no open. While it tries, the
    // decision is saved and the address stands with Copy, and Return waits; an opener that
    // fails (xdg-open's "no method available" when there is no browser) leaves the saved
    // text, Return and the browser line; one that succeeds says the link was opened. The
    // address and Copy stay in every case.
    void theReturnLinkIsOpenedOnlyWhenTheDesktopOpenerSaysSo() {
        struct Case {
            const char* name;
            int exitCode;
            bool opened;
        };
        for (const Case& c : {Case{"no browser", 3, false}, Case{"the action failed", 4, false}, Case{"opened", 0, true}}) {
            StandInDesktopOpener standIn(c.exitCode);
            ConsentHarness harness;
            harness.opener = std::make_shared<app::DesktopOpener>();
            auto sheet = harness.open();
            sheet->show();
            sheet->approveButton()->click();
            harness.queue.runUntilIdle();
            QVERIFY2(sheet->phase() == Phase::decided, c.name);
            QCOMPARE(sheet->outcome()->text(), text(AgentConsentCopy::saved));
            QVERIFY2(sheet->returnAddress() && sheet->returnAddress()->isVisible(), c.name);
            QVERIFY2(sheet->copyReturnButton()->isVisible(), c.name);
            QVERIFY2(!sheet->returnButton()->isEnabled(), c.name);

            QTRY_VERIFY2(sheet->returnButton()->isEnabled() || sheet->returnButton()->isHidden(), c.name);
            QCOMPARE(standIn.arguments(), QStringList{QStringLiteral("http://127.0.0.1:8765/cb?code=x")});
            QCOMPARE(sheet->outcome()->text(), text(c.opened ? AgentConsentCopy::savedAndOpened : AgentConsentCopy::saved));
            QCOMPARE(sheet->message()->isVisible(), !c.opened);
            if (!c.opened) QCOMPARE(sheet->message()->text(), text(AgentConsentCopy::browserFailed));
            QCOMPARE(sheet->returnButton()->isVisible(), !c.opened);
            QVERIFY2(sheet->returnAddress()->isVisible(), c.name);
            QCOMPARE(sheet->returnAddress()->address(), QStringLiteral("http://127.0.0.1:8765/cb?code=x"));
            QGuiApplication::clipboard()->setText("before");
            sheet->copyReturnButton()->click();
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://127.0.0.1:8765/cb?code=x"));
        }
    }

    // Closing the sheet while the opener still tries lets the opener finish unheard.
    void closingWhileTheOpenerTriesHearsNothing() {
        StandInDesktopOpener standIn(3);
        ConsentHarness harness;
        auto opener = std::make_shared<app::DesktopOpener>();
        harness.opener = opener;
        auto sheet = harness.open();
        sheet->show();
        sheet->approveButton()->click();
        harness.queue.runUntilIdle();
        QVERIFY(sheet->closeButton()->isEnabled());
        sheet.reset();
        QTRY_COMPARE(opener->runningCount(), std::size_t(0));
        QCOMPARE(standIn.arguments().size(), qsizetype(1));
    }

    // A grant of access takes a deliberate act: no button is the default, the review does not
    // open in the name field, and Return there (or anywhere but on Approve) sends nothing.
    // Return on the Approve button that holds the keys approves, as Space there does.
    void returnInTheNameFieldDecidesNothing() {
        ConsentHarness harness;
        int decisions = 0;
        harness.agents->decision = [&decisions](UUID) {
            ++decisions;
            return Decided(AgentConsentCallback{"http://127.0.0.1:8765/cb?code=x", at(600)});
        };
        auto sheet = harness.open();
        sheet->show();
        sheet->activateWindow();
        harness.queue.runUntilIdle();
        QCOMPARE(sheet->phase(), Phase::reviewing);
        for (auto* button : sheet->findChildren<QPushButton*>()) {
            QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->text()));
        }
        QVERIFY(!sheet->nameField()->hasFocus());

        sheet->nameField()->setFocus();
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(sheet->nameField(), key);
            harness.queue.runUntilIdle();
        }
        QTest::keyClick(sheet.get(), Qt::Key_Return);
        harness.queue.runUntilIdle();
        QCOMPARE(decisions, 0);
        QCOMPARE(sheet->phase(), Phase::reviewing);

        sheet->approveButton()->setFocus();
        QTest::keyClick(sheet->approveButton(), Qt::Key_Return);
        harness.queue.runUntilIdle();
        QCOMPARE(decisions, 1);
        QCOMPARE(sheet->phase(), Phase::decided);
    }

    // The requesting app's name and return host are its claims: their direction controls are
    // shown, each value is isolated from the sentence around it, and a long name keeps both
    // ends in view with the whole in a plain tooltip.
    void outsideValuesCannotReorderOrHideTheReview() {
        ConsentHarness harness;
        const std::string longName = "Helper\u202E" + std::string(300, 'x') + "TheEnd";
        harness.agents->consent = [longName](UUID id) {
            auto consent = consentFor(id);
            consent.client.name = longName;
            consent.client.redirectHost = "\u202Emoc.knab-";
            consent.project.name = "Launch\u202E";
            return Read(consent);
        };
        auto sheet = harness.open();
        sheet->show();
        harness.queue.runUntilIdle();
        QCoreApplication::processEvents();
        QCOMPARE(sheet->phase(), Phase::reviewing);
        QStringList texts;
        for (auto* label : sheet->findChildren<QLabel*>()) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            texts << label->text();
        }
        QVERIFY2(texts.contains(QString::fromUtf8("Returns to: \u2068[U+202E]moc.knab-\u2069")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QString::fromUtf8("Project: \u2068Launch[U+202E]\u2069")), qPrintable(texts.join('|')));
        for (const QString& shown : texts) QVERIFY2(!shown.contains(QChar(0x202E)), qPrintable(shown));

        auto* name = sheet->findChild<QLabel*>("consentClientName");
        QVERIFY(name);
        QVERIFY(name->text().startsWith("Helper[U+202E]"));
        QVERIFY(name->text().endsWith("TheEnd"));
        QVERIFY(name->text().size() < 300);
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) <= name->width());
        QVERIFY(!Qt::mightBeRichText(name->toolTip()));
        // Whole, on the tooltip's short lines.
        QCOMPARE(name->toolTip().remove('\n'), QString::fromUtf8("Helper[U+202E]") + QString(300, 'x') + "TheEnd");
    }

    // The person says which app asks: an app with an agent to reconnect here gets the
    // reconnect note instead of the name field, and the name sent follows the same rule as
    // the Approve test. The field keeps its text across the switches.
    void theAppPickerSwapsTheNameFieldForTheReconnectNote() {
        ConsentHarness harness;
        harness.agents->consent = [](UUID id) {
            auto consent = consentFor(id);
            consent.reconnects = {AgentConsent::Reconnect{Kind::claude, numberedUUID(50), numberedUUID(51),
                                                          "Claude on Launch", true}};
            return Read(consent);
        };
        auto sheet = harness.open();
        QCOMPARE(sheet->phase(), Phase::reviewing);
        QCOMPARE(sheet->kind(), Kind::codex);
        QCOMPARE(sheet->kindPicker()->title(), QStringLiteral("Codex"));
        QVERIFY(!sheet->nameField()->isHidden());
        QVERIFY(sheet->reconnectNote()->isHidden());
        sheet->nameField()->setText("   ");
        QVERIFY(!sheet->approveButton()->isEnabled());

        auto* claude = sheet->kindPicker()->menu()->findChild<QAction*>("consentKind.claude");
        QVERIFY(claude);
        claude->trigger();
        QCOMPARE(sheet->kind(), Kind::claude);
        QCOMPARE(sheet->kindPicker()->title(), QStringLiteral("Claude"));
        QVERIFY(sheet->nameField()->parentWidget()->isHidden());
        QVERIFY(!sheet->reconnectNote()->isHidden());
        QCOMPARE(sheet->reconnectNote()->text(), text(AgentConsentCopy::reconnects(AgentConsent::Reconnect{
                                                      Kind::claude, numberedUUID(50), numberedUUID(51), "Claude on Launch", true})));
        // The typed blank no longer counts: the reconnected agent keeps its own name.
        QVERIFY(sheet->approveButton()->isEnabled());

        sheet->kindPicker()->menu()->findChild<QAction*>("consentKind.other")->trigger();
        QVERIFY(!sheet->nameField()->parentWidget()->isHidden());
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("   "));
        sheet->nameField()->setText("Night shift");
        sheet->scopeToggle("dovede.report")->setChecked(false);
        sheet->approveButton()->click();
        harness.queue.runUntilIdle();
        QCOMPARE(harness.agents->decisions.size(), 1u);
        QCOMPARE(harness.agents->decisions[0],
                 AgentConsentDecision::make(true, Kind::other, {"dovede.read"}, "Night shift"));
    }

    void eachProblemTellsItsOwnSentence() {
        struct Case {
            const char* name;
            std::function<void(ConsentHarness&)> script;
            bool approve;
            QString expected;
            Phase phase;
            bool sent;
        };
        const std::vector<Case> cases{
            {"the read fails",
             [](ConsentHarness& h) { h.agents->consent = [](UUID) { return Read(std::unexpected(SharedWorkspaceAPIError::server(404, "Not found"))); }; },
             false, QString(), Phase::problem, false},
            // An expired request is still shown; deciding on it sends nothing.
            {"the request expired",
             [](ConsentHarness& h) {
                 h.agents->consent = [](UUID id) {
                     auto consent = consentFor(id);
                     consent.expiresAt = at(-1);
                     return Read(consent);
                 };
             },
             true, text(AgentConsentCopy::expired), Phase::reviewing, false},
            {"the decision fails",
             [](ConsentHarness& h) { h.agents->decision = [](UUID) { return Decided(std::unexpected(SharedWorkspaceAPIError::server(500, "Down"))); }; },
             true, QString(), Phase::reviewing, true},
            {"the return leads to another host",
             [](ConsentHarness& h) { h.agents->decision = [](UUID) { return Decided(AgentConsentCallback{"https://elsewhere.example/cb", at(600)}); }; },
             true, text(AgentConsentCopy::callbackInvalid), Phase::decided, true},
            {"the browser does not open", [](ConsentHarness& h) { h.opens = false; }, true,
             text(AgentConsentCopy::browserFailed), Phase::decided, true},
        };
        for (const auto& c : cases) {
            ConsentHarness harness;
            c.script(harness);
            auto sheet = harness.open();
            if (c.approve) {
                sheet->approveButton()->click();
                harness.queue.runUntilIdle();
            }
            QVERIFY2(sheet->phase() == c.phase, c.name);
            QVERIFY2(!sheet->message()->isHidden(), c.name);
            if (c.expected.isEmpty()) {
                QVERIFY2(!sheet->message()->text().isEmpty(), c.name);
            } else {
                QCOMPARE(sheet->message()->text(), c.expected);
            }
            QCOMPARE(harness.agents->decisions.size(), c.sent ? 1u : 0u);
            QVERIFY2(sheet->closeButton()->isEnabled(), c.name);
            // A failed read offers Try again; a review can be decided again; a decision
            // made keeps its Return.
            QCOMPARE(!sheet->tryAgainButton()->isHidden(), c.phase == Phase::problem);
            QCOMPARE(sheet->approveButton()->isEnabled(), c.phase == Phase::reviewing);
            QCOMPARE(!sheet->returnButton()->isHidden(), c.phase == Phase::decided);
        }
    }

    void tryAgainReadsTheRequestAfresh() {
        ConsentHarness harness;
        bool down = true;
        harness.agents->consent = [&down](UUID id) {
            if (down) return Read(std::unexpected(SharedWorkspaceAPIError::server(503, "Busy")));
            return Read(consentFor(id));
        };
        auto sheet = harness.open();
        QCOMPARE(sheet->phase(), Phase::problem);
        down = false;
        sheet->tryAgainButton()->click();
        harness.queue.runUntilIdle();
        QCOMPARE(sheet->phase(), Phase::reviewing);
        QVERIFY(sheet->message()->isHidden());
        QVERIFY(sheet->tryAgainButton()->isHidden());
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("Codex on Launch"));
    }

    void theWindowOpensTheReviewForItsPendingLinkAndClosingLetsItGo() {
        ConsentHarness harness;
        AppUpdateController updates{
            [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
        QuitDeferral quitDeferral{harness.scheduler};
        std::vector<std::string> opened;
        app::MainWindow::Services services{*harness.store, updates, quitDeferral, [] {}};
        services.opener = std::make_shared<app::AnsweringOpener>([&opened](const QUrl& url) {
            opened.push_back(url.toEncoded().toStdString());
            return true;
        });
        app::MainWindow window(std::move(services));
        QVERIFY(!window.consentSheet());
        window.receiveURL(QStringLiteral("dovede://connect/%1").arg(QString::fromStdString(request.uuidString())));
        harness.queue.runUntilIdle();
        auto* sheet = qobject_cast<app::AgentConsentSheet*>(window.consentSheet());
        QVERIFY(sheet);
        QCOMPARE(sheet->authorizationID(), request);
        QCOMPARE(sheet->accountID(), harness.account());
        QCOMPARE(sheet->phase(), Phase::reviewing);
        // A sheet of its own over the whole window, which is dimmed behind it.
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->parentWidget(), &window);
        QVERIFY(sheet->scrim() && sheet->scrim()->isVisible());
        QCOMPARE(sheet->scrim()->geometry(), window.rect());
        const QRect placed(window.mapFromGlobal(sheet->mapToGlobal(QPoint(0, 0))), sheet->size());
        QVERIFY(window.rect().contains(placed));
        QCOMPARE(sheet->width(), 560);

        // One sheet per link: a refresh opens no second one.
        window.refresh();
        QCOMPARE(window.consentSheet(), sheet);

        sheet->approveButton()->click();
        harness.queue.runUntilIdle();
        QCOMPARE(opened, std::vector<std::string>{"http://127.0.0.1:8765/cb?code=x"});
        // Escape is Close.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(!sheet->isVisible());
        QVERIFY(!sheet->scrim()->isVisible());
        QVERIFY(!window.pendingConsent());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window.consentSheet());
    }
};

QTEST_MAIN(AgentConsentSheetTests)
#include "AgentConsentSheetTests.moc"
