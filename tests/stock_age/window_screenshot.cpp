// Pictures of the stock-age report window and of its preview on page 1, on an ERP database file
// (run under a real display server, for instance xvfb-run, or offscreen):
//   window_screenshot DATABASE window.png preview.png
#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include "framework/U_Preview.h"
#include "host/module.h"
#include "platform/db/database.h"
#include "stock_age/U_RIdadeEstoque.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        qCritical("usage: window_screenshot DATABASE window.png preview.png");
        return 2;
    }
    const std::unique_ptr<db::Connection> connection = db::openSqlite(QString::fromLocal8Bit(argv[1]));
    host::Module::startUp();
    const Est04ConnectionHandle handle{"Default", "SQLITE", connection->nativeHandle()};
    host::Module::current().dbSync(&handle);
    host::Module::current().openReport(false);
    auto* window = qobject_cast<TF_RIdadeEstoque*>(host::Module::current().lastReportWindow());
    if (!window)
        return 1;
    int result = 0;
    QTimer::singleShot(1500, [&] {
        if (!window->grab().save(QString::fromLocal8Bit(argv[2])))
            result = 1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* preview = qobject_cast<TF_Preview*>(QApplication::activeModalWidget())) {
                poll.stop();
                QTimer::singleShot(1500, [&, preview] {
                    if (!preview->grab().save(QString::fromLocal8Bit(argv[3])))
                        result = 1;
                    preview->close();
                });
            }
        });
        poll.start(50);
        window->B_Visualiza->click();
        window->close();
        host::Module::current().libExit();
        app.quit();
    });
    app.exec();
    host::Module::shutDown();
    return result;
}
