// est04 speaks the language of the locale: its help, the command lines it refuses, the failures it
// reports and the module's own texts it prints come in that one language, with the exit codes of
// every language alike.
#include <array>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/tool_run.h"

namespace {

enum Language { English, Portuguese, Spanish };

// What each language's run of a case says, and the other languages' runs never do.
using Sentences = std::array<QStringList, 3>;

Sentences sentencesOf(const QString& kind)
{
    if (kind == QLatin1String("help"))
        return {QStringList{QStringLiteral("usage: est04 COMMAND [ARGUMENTS]"), QStringLiteral("Lists the commands."),
                            QStringLiteral("init-db FILE|postgresql://"), QStringLiteral("files written (--out"),
                            QStringLiteral("[--tipos LIST]")},
                QStringList{QStringLiteral("Lista os comandos."), QStringLiteral("init-db ARQUIVO|postgresql://"),
                            QStringLiteral("arquivos gravados (--out")},
                QStringList{QStringLiteral("Lista los comandos."), QStringLiteral("init-db ARCHIVO|postgresql://"),
                            QStringLiteral("archivos escritos (--out"), QStringLiteral("[--produto CODIGO_PRODUCTO]")}};
    if (kind == QLatin1String("unknown option"))
        return {QStringList{QStringLiteral("est04: rows: unknown option --nada\nusage: est04 rows --db FILE|")},
                QStringList{QStringLiteral("est04: rows: opção desconhecida --nada\nuso: est04 rows --db ARQUIVO|")},
                QStringList{QStringLiteral("est04: rows: opción desconocida --nada\nuso: est04 rows --db ARCHIVO|")}};
    if (kind == QLatin1String("bad value"))
        return {QStringList{QStringLiteral("--empresa needs a whole number from 0 to 9999, not \"x\"")},
                QStringList{QStringLiteral("--empresa precisa de um número inteiro de 0 a 9999, não \"x\"")},
                QStringList{QStringLiteral("--empresa necesita un número entero de 0 a 9999, no \"x\"")}};
    if (kind == QLatin1String("no command"))
        return {QStringList{QStringLiteral("no command given; \"est04 help\" lists them")},
                QStringList{QStringLiteral("nenhum comando dado; \"est04 help\" os lista")},
                QStringList{QStringLiteral("no se dio ningún comando; \"est04 help\" los lista")}};
    // The rules of finished files, in the module's libraries.
    if (kind == QLatin1String("missing folder"))
        return {QStringList{QStringLiteral("Cannot write \"nowhere/alvo.pdf\": the folder of nowhere/alvo.pdf does "
                                           "not exist.")},
                QStringList{QStringLiteral("Não foi possível gravar \"nowhere/alvo.pdf\": a pasta de nowhere/alvo.pdf "
                                           "não existe.")},
                QStringList{QStringLiteral("No se puede escribir \"nowhere/alvo.pdf\": la carpeta de "
                                           "nowhere/alvo.pdf no existe.")}};
    // A selection over a sheet's rows (the limit lowered for the test), each value beside its noun.
    if (kind == QLatin1String("sheet rows"))
        return {QStringList{QStringLiteral("est04: Cannot write planilha.xlsx: a sheet holds 5 rows (4 under the title "
                                           "row) and the report selects "),
                            QStringLiteral(" rows, one per product; narrow it with --empresa,")},
                QStringList{QStringLiteral("est04: Não foi possível gravar planilha.xlsx: uma planilha comporta 5 "
                                           "linhas (4 sob a linha de títulos) e o relatório seleciona "),
                            QStringLiteral(" linhas, uma por produto; restrinja-o com --empresa,")},
                QStringList{QStringLiteral("est04: No se puede escribir planilha.xlsx: una hoja admite 5 filas (4 "
                                           "bajo la fila de títulos) y el informe selecciona "),
                            QStringLiteral(" filas, una por producto; restrínjalo con --empresa,")}};
    // The workbook writer's own message, which the module writes in Portuguese.
    return {QStringList{QStringLiteral("est04: Cannot write the file planilha.xlsx: ")},
            QStringList{QStringLiteral("est04: Não foi possível gravar o arquivo planilha.xlsx: ")},
            QStringList{QStringLiteral("est04: No se puede escribir el archivo planilha.xlsx: ")}};
}

// The shell line of each case, run in the scratch folder that holds the demo database erp.db.
QString commandOf(const QString& kind)
{
    if (kind == QLatin1String("help"))
        return QStringLiteral("\"$EST04\" --help");
    if (kind == QLatin1String("unknown option"))
        return QStringLiteral("\"$EST04\" rows --db erp.db --nada");
    if (kind == QLatin1String("bad value"))
        return QStringLiteral("\"$EST04\" rows --db erp.db --empresa x");
    if (kind == QLatin1String("no command"))
        return QStringLiteral("\"$EST04\"");
    if (kind == QLatin1String("missing folder"))
        return QStringLiteral("\"$EST04\" pdf --db erp.db --out nowhere/alvo.pdf");
    if (kind == QLatin1String("sheet rows"))
        return QStringLiteral("EST04_XLSX_SHEET_ROWS=5 \"$EST04\" xlsx --db erp.db --out planilha.xlsx");
    // Too small a file size limit for the workbook: its writer fails.
    return QStringLiteral("(trap '' XFSZ; ulimit -f 20; \"$EST04\" xlsx --db erp.db --out planilha.xlsx)");
}

} // namespace

class TestCommandLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The shell line run with the locale variables given; an unset one is left out of the
    // environment entirely.
    ToolRun run(const QString& command, const QString& lcAll, const QString& lcMessages, const QString& lang)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            env.remove(QLatin1String(name));
        const std::pair<const char*, QString> locale[] = {
            {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
        for (const auto& [name, value] : locale)
            if (value != QLatin1String("unset"))
                env.insert(QLatin1String(name), value);
        env.insert(QStringLiteral("EST04"), est04Program());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        return finishRun(p);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        makeSmallDemo(dir_.filePath(QStringLiteral("erp.db")));
        // The brackets seeded first: under the file size limit only the workbook is written.
        const ToolRun seeded = run(QStringLiteral("\"$EST04\" rows --db erp.db"), QStringLiteral("C.UTF-8"),
                                   QStringLiteral("unset"), QStringLiteral("unset"));
        QVERIFY2(seeded.code == 0, qPrintable(seeded.err));
    }

    void oneLanguagePerRun_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("code");
        const QString unset = QStringLiteral("unset");
        const std::pair<const char*, int> kinds[] = {{"help", 0},       {"unknown option", 2}, {"bad value", 2},
                                                     {"no command", 2}, {"missing folder", 1}, {"workbook", 1},
                                                     {"sheet rows", 1}};
        for (const auto& [k, code] : kinds) {
            const QString kind = QString::fromLatin1(k);
            const auto row = [&](const char* locale) {
                return &QTest::newRow(qPrintable(kind + QStringLiteral(", ") + QLatin1String(locale)));
            };
            *row("LANG=pt_BR.UTF-8") << kind << unset << unset << QStringLiteral("pt_BR.UTF-8") << int(Portuguese)
                                     << code;
            *row("LANG=es_ES.UTF-8") << kind << unset << unset << QStringLiteral("es_ES.UTF-8") << int(Spanish) << code;
            *row("LANG=C") << kind << unset << unset << QStringLiteral("C") << int(English) << code;
            *row("no locale") << kind << unset << unset << unset << int(English) << code;
            // POSIX's order: LC_ALL over LC_MESSAGES over LANG; an empty one counts as unset.
            *row("LC_ALL=es_ES over LANG=pt_BR") << kind << QStringLiteral("es_ES.UTF-8") << unset
                                                 << QStringLiteral("pt_BR.UTF-8") << int(Spanish) << code;
            *row("LC_ALL=C over LC_MESSAGES=pt_BR")
                << kind << QStringLiteral("C") << QStringLiteral("pt_BR.UTF-8") << unset << int(English) << code;
            *row("LC_MESSAGES=pt_PT over LANG=es_ES") << kind << unset << QStringLiteral("pt_PT.UTF-8")
                                                      << QStringLiteral("es_ES.UTF-8") << int(Portuguese) << code;
            *row("empty LC_ALL, LANG=es_MX")
                << kind << QString() << unset << QStringLiteral("es_MX") << int(Spanish) << code;
        }
    }
    void oneLanguagePerRun()
    {
        QFETCH(QString, kind);
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(int, language);
        QFETCH(int, code);
        const ToolRun r = run(commandOf(kind), lcAll, lcMessages, lang);
        const QString said = QString::fromUtf8(r.out) + r.err;
        QVERIFY2(r.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(said)));
        // Help goes to standard output, everything else to standard error.
        QVERIFY2((kind == QLatin1String("help")) == r.err.isEmpty(), qPrintable(r.err));
        const Sentences sentences = sentencesOf(kind);
        for (int other = English; other <= Spanish; ++other)
            for (const QString& sentence : sentences.at(size_t(other)))
                QVERIFY2(said.contains(sentence) == (other == language),
                         qPrintable(QStringLiteral("\"%1\" in:\n%2").arg(sentence, said)));
        // A refused command line still ends with its usage line, whichever the language.
        if (code == 2 && kind != QLatin1String("no command"))
            QVERIFY2(said.contains(QLatin1String("\nus")) && said.contains(QLatin1String(": est04 rows --db ")),
                     qPrintable(said));
    }
};

QTEST_MAIN(TestCommandLanguage)
#include "tst_command_language.moc"
