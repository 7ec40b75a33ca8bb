// The host stand-in's window with the module loaded: what it tells a newcomer, and that the host
// started to open the report (--open-report) ends once the report is closed.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "erpdb/create_database.h"
#include "tools/korvo-host/host_window.h"

namespace {

const QString kReportTitle = QStringLiteral("EST04 - Relatório de Idade do Estoque");

QWidget* shownReport()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == kReportTitle && w->isVisible())
            return w;
    return nullptr;
}

// Closes the report as a user does, with a click on its "Sair" button.
void clickSair(QWidget* report)
{
    auto* sair = report->findChild<QToolButton*>(QStringLiteral("B_Sair"));
    QVERIFY(sair);
    QTest::mouseClick(sair, Qt::LeftButton);
}

} // namespace

class TestHostWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    korvo_host::HostOptions options_;

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        options_.database = dir_.filePath(QStringLiteral("erp.db"));
        options_.modulePath = QStringLiteral(EST04_MODULE_PATH);
        erpdb::createDatabase(options_.database, QStringLiteral("senha-de-teste"));
    }

    // Started to open the report, the host ends (its window closes) when the report closes,
    // modal or not; its window says so meanwhile.
    void endsWhenTheReportItOpenedCloses_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("modal") << true;
        QTest::newRow("non-modal") << false;
    }
    void endsWhenTheReportItOpenedCloses()
    {
        QFETCH(bool, modal);
        korvo_host::HostOptions options = options_;
        options.modal = modal;
        korvo_host::HostWindow host(options);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QString said;
        bool hostShownWithReport = false;
        // The report opens (modal: inside the call) and is closed by its "Sair" button.
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            QWidget* report = shownReport();
            if (!report || !report->isActiveWindow())
                return;
            probe.stop();
            said = host.findChild<QLabel*>(QStringLiteral("lblSobre"))->text();
            hostShownWithReport = host.isVisible();
            clickSair(report);
        });
        probe.start(20);
        host.openReportAndEnd();
        if (!modal)
            QVERIFY(shownReport());
        QTRY_VERIFY(!probe.isActive());
        QVERIFY(hostShownWithReport);
        QCOMPARE(said, QStringLiteral("Substituto do Korvo ERP que abre o relatório do módulo EST04. Fechar o "
                                      "relatório encerra o programa."));
        QTRY_VERIFY(!shownReport());
        QTRY_VERIFY(!host.isVisible());
    }

    // Started without a report to open, the window says what it is for and how to leave it, and
    // closing a report it opened leaves it open for the next.
    void staysWhenStartedWithoutAReport()
    {
        korvo_host::HostWindow host(options_);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(host.findChild<QLabel*>(QStringLiteral("lblSobre"))->text(),
                 QStringLiteral("Substituto do Korvo ERP que abre o relatório do módulo EST04. Feche esta janela para "
                                "sair."));
        bool closed = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            if (QWidget* report = shownReport(); report && report->isActiveWindow()) {
                probe.stop();
                clickSair(report);
                closed = true;
            }
        });
        probe.start(20);
        QTest::mouseClick(host.findChild<QPushButton*>(QStringLiteral("btnRelatorio")), Qt::LeftButton);
        QVERIFY(closed);
        QTest::qWait(100);
        QVERIFY(host.isVisible());
    }
};

QTEST_MAIN(TestHostWindow)
#include "tst_host_window.moc"
