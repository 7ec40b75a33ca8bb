// The module-wide lookup dialogs and the error window: created at start-up, reachable through
// their accessors, and destroyed by LibExit before the data module, in their creation order.
#include <QtTest>

#include "errors/U_Erro.h"
#include "session/U_Datamodule_Library.h"
#include "plugin/module.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"

using plugin::Module;

// One test takes the module through start-up, libExit and shutDown. Handlers on the objects'
// destroyed signals append names to one local list, so the list ends up in the order of
// destruction.
class TestLookupModule : public QObject {
    Q_OBJECT

private slots:
    void libExitDestroysTheDialogsInCreationOrderBeforeTheDataModule()
    {
        QVERIFY(F_PesquisaGlobal5() == nullptr);
        Module::startUp();
        QStringList destroyed;
        // The signal comes from QObject's own destructor, when the derived part is already gone,
        // so the name is captured beforehand instead of being read from the object. The handlers
        // hold the local list by reference, so libExit has to run before this function returns.
        const auto watch = [&destroyed](QObject* object, const char* name) {
            QVERIFY(object);
            connect(object, &QObject::destroyed, [&destroyed, name] { destroyed << QString::fromLatin1(name); });
        };
        watch(F_PesquisaGlobal(), "F_PesquisaGlobal");
        watch(F_PesquisaGlobal2(), "F_PesquisaGlobal2");
        watch(F_PesquisaGlobal5(), "F_PesquisaGlobal5");
        watch(F_PesquisaGlobal5Report(), "F_PesquisaGlobal5Report");
        watch(F_Erro(), "F_Erro");
        watch(DataModule_Library(), "DataModule_Library");
        QCOMPARE(F_PesquisaGlobal5()->objectName(), QStringLiteral("F_PesquisaGlobal5"));

        Module::current().libExit();
        QCOMPARE(destroyed, QStringList({QStringLiteral("F_PesquisaGlobal"), QStringLiteral("F_PesquisaGlobal2"),
                                         QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("F_PesquisaGlobal5Report"),
                                         QStringLiteral("F_Erro"), QStringLiteral("DataModule_Library")}));
        // Deleting the objects is not enough: the accessors must give null again, or a later
        // caller would get a pointer to a destroyed dialog.
        QVERIFY(F_PesquisaGlobal() == nullptr);
        QVERIFY(F_PesquisaGlobal2() == nullptr);
        QVERIFY(F_PesquisaGlobal5() == nullptr);
        QVERIFY(F_PesquisaGlobal5Report() == nullptr);
        QVERIFY(F_Erro() == nullptr);
        Module::shutDown();
    }
};

QTEST_MAIN(TestLookupModule)
#include "tst_lookup_module.moc"
