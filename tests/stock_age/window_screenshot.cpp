// Pictures of the stock-age report window and of its preview on page 1, on an ERP database file
// (run under a real display server, for instance xvfb-run, or offscreen):
//   window_screenshot DATABASE window.png preview.png [--grafico] [--validade] [--etiquetas]
// --grafico ticks "Imprimir gráfico" and pictures the preview's last page, the chart page, whole
// and enlarged; --validade runs the report by days to expiry; --etiquetas chooses the third
// option and previews the label list.
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "framework/U_Preview.h"
#include "platform/db/database.h"
#include "platform/report/view/page_viewer.h"
#include "plugin/module.h"
#include "stock_age/U_RIdadeEstoque.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        qCritical("usage: window_screenshot DATABASE window.png preview.png [--grafico] [--validade] [--etiquetas]");
        return 2;
    }
    bool grafico = false;
    bool validade = false;
    bool etiquetas = false;
    for (int i = 4; i < argc; ++i) {
        grafico = grafico || qstrcmp(argv[i], "--grafico") == 0;
        validade = validade || qstrcmp(argv[i], "--validade") == 0;
        etiquetas = etiquetas || qstrcmp(argv[i], "--etiquetas") == 0;
    }
    const std::unique_ptr<db::Connection> connection = db::openSqlite(QString::fromLocal8Bit(argv[1]));
    plugin::Module::startUp();
    const Est04ConnectionHandle handle{"Default", "SQLITE", connection->nativeHandle()};
    plugin::Module::current().dbSync(&handle);
    plugin::Module::current().openReport(false);
    auto* window = qobject_cast<TF_RIdadeEstoque*>(plugin::Module::current().lastReportWindow());
    if (!window)
        return 1;
    window->ckbImprimirGrafico->setChecked(grafico);
    if (validade)
        window->RbValidadeEstoque->click();
    if (etiquetas)
        window->RbEtiquetasVencimento->click();
    int result = 0;
    QTimer::singleShot(1500, [&] {
        if (!window->grab().save(QString::fromLocal8Bit(argv[2])))
            result = 1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* preview = qobject_cast<TF_Preview*>(QApplication::activeModalWidget())) {
                poll.stop();
                QTimer::singleShot(1500, [&, preview] {
                    if (grafico) {
                        preview->resize(1400, 1000);
                        preview->ppViewer1->setZoomSetting(report::PageViewer::ZoomSetting::WholePage);
                        preview->ppViewer1->lastPage();
                    }
                    QTimer::singleShot(grafico ? 800 : 0, [&, preview] {
                        if (!preview->grab().save(QString::fromLocal8Bit(argv[3])))
                            result = 1;
                        preview->close();
                    });
                });
            }
        });
        poll.start(50);
        window->B_Visualiza->click();
        window->close();
        plugin::Module::current().libExit();
        app.quit();
    });
    app.exec();
    plugin::Module::shutDown();
    return result;
}
