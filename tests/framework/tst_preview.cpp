// The preview window with real keys on the offscreen platform: the report generated once as the
// window opens, the page field and its keys on the viewer's scroll box, the zoom list, the menu's
// shortcuts from any control, and a page number that is no whole number.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "platform/format_settings.h"
#include "platform/report/view/page_viewer.h"
#include "platform/ui/module_application.h"
#include "support/preview_report.h"
#include "tests/support/modal_watch.h"

using report::PageViewer;

class TestPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<ui::ModuleApplication> app_;
    platform::FormatSettings savedSettings_;
    QStringList errors_;
    std::unique_ptr<report::Report> report_;
    int generations_ = 0;

    // Opens the preview of report_ through Execute and runs body inside its modal loop once the
    // window is shown and active; the window is closed afterwards if the body left it open. False
    // when the body never ran.
    bool runPreview(const std::function<void(TF_Preview&)>& body)
    {
        auto preview = std::make_unique<TF_Preview>();
        TF_Preview* p = preview.get();
        // Driven by the window's showing: its layout and first page are made while it shows,
        // which processes events, so a zero timer could run before the window is filled.
        const testsupport::ModalWatch watch([&](QWidget*) { body(*p); }, [p](QWidget* w) { return w == p; });
        preview->Execute(*report_);
        return watch.ran();
    }

    static QWidget* focus() { return QApplication::focusWidget(); }

private slots:
    void initTestCase()
    {
        app_ = std::make_unique<ui::ModuleApplication>();
        app_->setExceptionHandler([this](const std::exception& e) { errors_ << QString::fromUtf8(e.what()); });
        savedSettings_ = platform::FormatSettings::instance();
        platform::FormatSettings::instance().decimalSeparator = QLatin1Char(',');
        platform::FormatSettings::instance().thousandSeparator = QLatin1Char('.');
    }
    void cleanupTestCase()
    {
        platform::FormatSettings::instance() = savedSettings_;
        app_.reset();
    }
    void init()
    {
        errors_.clear();
        generations_ = 0;
        report_ = fixtures::stockReport(6, 30); // about five pages
        report_->beforePrint = [this](report::Report&) { ++generations_; };
    }
    void cleanup() { report_.reset(); }

    void generatesOnceOnOpening()
    {
        QVERIFY(runPreview([&](TF_Preview& p) {
            QCOMPARE(p.windowTitle(), QString::fromUtf8("Visualização"));
            QVERIFY(p.isMaximized());
            QCOMPARE(focus(), p.NumEdit1);
            QCOMPARE(generations_, 1);
            QVERIFY(p.Executed);
            QCOMPARE(p.ppViewer1->absolutePageNo(), 1);
            QCOMPARE(p.NumEdit1->text(), QStringLiteral("1"));
            QCOMPARE(p.L_Status->text(), p.ppViewer1->statusText());
            QCOMPARE(p.AdrockComboBox1->currentText(), QString::fromUtf8("Largura da Página"));

            // Away to the zoom list and back, by Tab and by Ctrl+G: no second generation.
            QTest::keyClick(focus(), Qt::Key_Tab);
            QCOMPARE(focus(), p.AdrockComboBox1);
            QTest::keyClick(focus(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(focus(), p.NumEdit1);
            QTest::keyClick(focus(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(focus(), p.AdrockComboBox1);
            QTest::keyClick(focus(), Qt::Key_G, Qt::ControlModifier);
            QCOMPARE(focus(), p.NumEdit1);
            QCOMPARE(generations_, 1);
        }));
        QVERIFY(errors_.isEmpty());
    }

    void typedPageAndEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("page"); // 0: the last page
        QTest::newRow("3") << QStringLiteral("3") << 3;
        QTest::newRow("past the last page") << QStringLiteral("99") << 0;
    }
    void typedPageAndEnter()
    {
        QFETCH(QString, typed);
        QFETCH(int, page);
        QVERIFY(runPreview([&](TF_Preview& p) {
            int beeps = 0;
            p.NumEdit1->setBeeper([&] { ++beeps; });
            QTest::keyClicks(p.NumEdit1, typed);
            QTest::keyClick(p.NumEdit1, Qt::Key_Return);
            const int expected = page ? page : report_->pageCount();
            QCOMPARE(p.ppViewer1->absolutePageNo(), expected);
            // The page-change event writes the page back; the field keeps the focus.
            QCOMPARE(p.NumEdit1->text(), QString::number(expected));
            QCOMPARE(focus(), p.NumEdit1);
            // The Enter character itself then reaches the field, which refuses it.
            QCOMPARE(beeps, 1);
            QCOMPARE(p.L_Status->text(), p.ppViewer1->statusText());
        }));
        QVERIFY(errors_.isEmpty());
    }

    void pageDownAndUpCrossPages()
    {
        QVERIFY(runPreview([&](TF_Preview& p) {
            PageViewer& v = *p.ppViewer1;
            const int bottom = v.verticalRange() - v.clientHeight();
            QVERIFY2(bottom > 10 * v.increment(), "the page must be taller than the window");

            QTest::keyClick(p.NumEdit1, Qt::Key_PageDown); // within the page
            QCOMPARE(v.absolutePageNo(), 1);
            QCOMPARE(v.verticalPosition(), 10 * v.increment());
            QTest::keyClick(p.NumEdit1, Qt::Key_End); // the bottom of the page
            QCOMPARE(v.verticalPosition(), bottom);
            QCOMPARE(v.absolutePageNo(), 1);

            QTest::keyClick(p.NumEdit1, Qt::Key_PageDown); // at the bottom: top of the next page
            QCOMPARE(v.absolutePageNo(), 2);
            QCOMPARE(v.verticalPosition(), 0);
            QCOMPARE(p.NumEdit1->text(), QStringLiteral("2"));

            QTest::keyClick(p.NumEdit1, Qt::Key_PageUp); // at the top: bottom of the page before
            QCOMPARE(v.absolutePageNo(), 1);
            QCOMPARE(v.verticalPosition(), v.verticalRange() - v.clientHeight());
            QTest::keyClick(p.NumEdit1, Qt::Key_PageUp); // within the page
            QCOMPARE(v.absolutePageNo(), 1);
            QCOMPARE(v.verticalPosition(), bottom - 10 * v.increment());
            QTest::keyClick(p.NumEdit1, Qt::Key_Home);
            QCOMPARE(v.verticalPosition(), 0);
        }));
        QVERIFY(errors_.isEmpty());
    }

    void ctrlEndAndEnd()
    {
        QVERIFY(runPreview([&](TF_Preview& p) {
            PageViewer& v = *p.ppViewer1;
            QTest::keyClick(p.NumEdit1, Qt::Key_End); // End alone: the bottom of this page
            QCOMPARE(v.absolutePageNo(), 1);
            QCOMPARE(v.verticalPosition(), v.verticalRange() - v.clientHeight());
            QVERIFY(!report_->isComplete());

            QTest::keyClick(p.NumEdit1, Qt::Key_End, Qt::ControlModifier); // the last page
            QVERIFY(report_->isComplete());
            const int last = report_->pageCount();
            QVERIFY(last >= 4);
            QCOMPARE(v.absolutePageNo(), last);
            QCOMPARE(p.NumEdit1->text(), QString::number(last));

            // Ctrl with Shift is not Ctrl alone: Home only scrolls to the top of the page.
            QTest::keyClick(p.NumEdit1, Qt::Key_End);
            QTest::keyClick(p.NumEdit1, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(v.absolutePageNo(), last);
            QCOMPARE(v.verticalPosition(), 0);
            QTest::keyClick(p.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(v.absolutePageNo(), 1);
        }));
        QVERIFY(errors_.isEmpty());
    }

    void normalSizeEqualsHundredPercent()
    {
        QVERIFY(runPreview([&](TF_Preview& p) {
            PageViewer& v = *p.ppViewer1;
            QComboBox& zoom = *p.AdrockComboBox1;
            // Ctrl+Z puts the focus in the list; an arrow chooses, and the focus goes back to the
            // page field.
            auto choose = [&](const QString& item) {
                const int target = zoom.findText(item);
                QVERIFY(target >= 0);
                while (zoom.currentIndex() != target) {
                    QTest::keyClick(focus(), Qt::Key_Z, Qt::ControlModifier);
                    QCOMPARE(focus(), &zoom);
                    QTest::keyClick(&zoom, zoom.currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
                    QCOMPARE(focus(), p.NumEdit1);
                }
            };
            const double pageWidth = v.pixelsPerMm();
            choose(QStringLiteral("Tamanho Normal"));
            const double normal = v.pixelsPerMm();
            QCOMPARE(v.zoomSetting(), PageViewer::ZoomSetting::Percentage);
            QCOMPARE(v.zoomPercentage(), 100);
            QVERIFY(normal != pageWidth);
            choose(QString::fromUtf8("Página Inteira"));
            QCOMPARE(v.zoomSetting(), PageViewer::ZoomSetting::WholePage);
            QVERIFY(v.pixelsPerMm() < normal);
            choose(QStringLiteral("100%"));
            QCOMPARE(v.zoomSetting(), PageViewer::ZoomSetting::Percentage);
            QCOMPARE(v.pixelsPerMm(), normal);
            choose(QStringLiteral("150%"));
            QCOMPARE(v.zoomPercentage(), 150);
            choose(QString::fromUtf8("Largura da Página"));
            QCOMPARE(v.zoomSetting(), PageViewer::ZoomSetting::PageWidth);
            QCOMPARE(v.pixelsPerMm(), pageWidth);
            QCOMPARE(generations_, 1);
        }));
        QVERIFY(errors_.isEmpty());
    }

    void escapeClosesFromAnyControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("page field") << QStringLiteral("NumEdit1");
        QTest::newRow("zoom list") << QStringLiteral("AdrockComboBox1");
        QTest::newRow("viewer") << QStringLiteral("ppViewer1");
    }
    void escapeClosesFromAnyControl()
    {
        QFETCH(QString, control);
        bool closed = false;
        QVERIFY(runPreview([&](TF_Preview& p) {
            auto* target = p.findChild<QWidget*>(control);
            QVERIFY(target);
            if (auto* viewer = qobject_cast<PageViewer*>(target))
                QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            else
                target->setFocus(Qt::OtherFocusReason);
            QCOMPARE(focus(), target);
            QTest::keyClick(target, Qt::Key_Escape);
            closed = !p.isVisible();
        }));
        QVERIFY(closed);
        QVERIFY(errors_.isEmpty());
    }

    void printShortcutRunsThePrintDialog()
    {
        int dialogs = 0;
        QVERIFY(runPreview([&](TF_Preview& p) {
            p.ppViewer1->setPrintDialogHandler([&](QPrintDialog&) {
                ++dialogs;
                return false;
            });
            QTest::keyClick(p.NumEdit1, Qt::Key_P, Qt::ControlModifier);
            QCOMPARE(dialogs, 1);
            QVERIFY(p.isVisible());
        }));
        QVERIFY(errors_.isEmpty());
    }

    void pageNumberWithDecimalsReachesTheErrorWindow()
    {
        QVERIFY(runPreview([&](TF_Preview& p) {
            p.NumEdit1->setBeeper([] {});
            QApplication::clipboard()->setText(QStringLiteral("2,5"));
            QTest::keyClick(p.NumEdit1, Qt::Key_V, Qt::ControlModifier); // over the selected "1"
            QCOMPARE(p.NumEdit1->text(), QStringLiteral("2,5"));
            QTest::keyClick(p.NumEdit1, Qt::Key_Return);
            QCOMPARE(errors_, QStringList{QString::fromUtf8("'2,5' não é um valor inteiro válido")});
            QCOMPARE(p.ppViewer1->absolutePageNo(), 1);
            QVERIFY(p.isVisible());
        }));
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
