// Opens the preview window on a generated report, as a user would see it, and saves a picture
// of the whole window: preview_screenshot <file.png>
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include "framework/U_Preview.h"
#include "platform/ui/module_application.h"
#include "support/preview_report.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        qWarning("usage: preview_screenshot <file.png>");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    ui::ModuleApplication module;
    auto report = fixtures::stockReport(6, 30);
    TF_Preview preview;
    bool saved = false;
    QTimer::singleShot(0, &preview, [&] {
        if (QTest::qWaitForWindowExposed(&preview))
            QTest::qWait(500); // let the window manager settle the maximised size
        saved = preview.grab().save(file);
        preview.close();
    });
    preview.Execute(*report);
    return saved ? 0 : 1;
}
