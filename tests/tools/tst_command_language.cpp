// est04 speaks the language of the locale: its help, the command lines it refuses, the failures it
// reports and the module's own texts it prints come in that one language, with the exit codes of
// every language alike.
#include <array>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

// The values double as indexes into Sentences and into the texts of valuesBesideTheirNouns, and
// the tests loop from English to Spanish. A language added or moved here needs the same change in
// each list that follows this order.
enum Language { English, Portuguese, Spanish };

// What each language's run of a case says, and the other languages' runs never do.
using Sentences = std::array<QStringList, 3>;

// Gives the sentences of one kind of case. oneLanguagePerRun looks for them as plain,
// case-sensitive substrings and also requires the other languages' sentences to be absent, so each
// has to hold a word that differs: "init-db FILE|" can't match the Portuguese help, which has
// ARQUIVO there. A kind without a branch of its own, such as "workbook", gets the last return.
Sentences sentencesOf(const QString& kind)
{
    // The lists may differ in length, since each is checked by itself. Option names such as
    // --produto stay the same in every language and only the placeholders change, which is why the
    // Spanish list can look for CODIGO_PRODUCTO after --produto.
    if (kind == QLatin1String("help"))
        return {QStringList{QStringLiteral("usage: est04 COMMAND [ARGUMENTS]"), QStringLiteral("Lists the commands."),
                            QStringLiteral("init-db FILE|postgresql://"), QStringLiteral("files written (--out"),
                            QStringLiteral("[--tipos LIST]")},
                QStringList{QStringLiteral("Lista os comandos."), QStringLiteral("init-db ARQUIVO|postgresql://"),
                            QStringLiteral("arquivos gravados (--out")},
                QStringList{QStringLiteral("Lista los comandos."), QStringLiteral("init-db ARCHIVO|postgresql://"),
                            QStringLiteral("archivos escritos (--out"), QStringLiteral("[--produto CODIGO_PRODUCTO]")}};
    // The sentence spans the line break, so it also proves that the usage line follows the message
    // directly and is in the same language.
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
    // Each line goes to sh -c with the program's path in EST04, quoted so that a path with spaces
    // stays one word. The last case ignores XFSZ, so that a write past the limit fails with an
    // error the program can report instead of a signal that kills it; the program inherits that
    // setting. Its parentheses keep the trap and the limit in a subshell.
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
    // Set for this one command only. With 5 rows, 1 goes to the titles and 4 are left for
    // products, the two numbers sentencesOf looks for; how many rows the report selects depends on
    // the data, so the sentences stop on both sides of that number.
    if (kind == QLatin1String("sheet rows"))
        return QStringLiteral("EST04_XLSX_SHEET_ROWS=5 \"$EST04\" xlsx --db erp.db --out planilha.xlsx");
    // Too small a file size limit for the workbook: its writer fails.
    return QStringLiteral("(trap '' XFSZ; ulimit -f 20; \"$EST04\" xlsx --db erp.db --out planilha.xlsx)");
}

// A message of two or more values, the values it is filled with, and the words around each value
// in each language.
struct ValuesCase {
    // Context and source together are the key into a catalogue, so both have to match it character
    // for character.
    QString context;
    // Holds the slots as the program writes them; a slot may occur twice, as %1 does in the usage
    // message.
    QString source;
    // The value at index i fills the slot %(i + 1).
    QStringList values;
    Sentences fragments; // English, Portuguese, Spanish
};

// The table behind valuesBesideTheirNouns and everyMessageOfSeveralValuesHasItsRow. A row gives
// the message, one value per slot, and for each language fragments that hold a value together with
// the words next to it. The values of a row should differ from each other, since two equal ones
// could change places unseen. Values are put in as they stand, so an English one such as "the
// wait" shows up in the Portuguese and Spanish fragments too.
QList<ValuesCase> valuesCases()
{
    QList<ValuesCase> cases;
    // The source goes through fromUtf8 because the framework and report messages are Portuguese
    // and hold accented letters; Latin-1 would break their keys.
    const auto row = [&](const char* context, const char* source, const QStringList& values, const QStringList& en,
                         const QStringList& pt, const QStringList& es) {
        cases.append({QString::fromLatin1(context), QString::fromUtf8(source), values, Sentences{en, pt, es}});
    };
    // The engines' and the connection's.
    row("db", "the wait is set by %1 or by %2 in the configuration file.", {u"EST04_PG_TIMEOUT"_s, u"timeout="_s},
        {u"set by EST04_PG_TIMEOUT or by timeout= in the"_s}, {u"por EST04_PG_TIMEOUT ou por timeout= no"_s},
        {u"fija EST04_PG_TIMEOUT o timeout= en el"_s});
    // The second value starts with a space because the slot touches the word before it: "for a
    // lock%2 held" becomes "for a lock on T held", and with an empty value would become "for a
    // lock held".
    row("db",
        "ORA-00054: resource busy: the statement waited %1 s for a lock%2 held by another session of the database "
        "server (%3), so it was cancelled. Try again once that session has ended its work; %4",
        {u"17"_s, u" on T"_s, u"pid 4242"_s, u"the wait"_s},
        {u"waited 17 s for a lock on T held"_s, u"server (pid 4242)"_s, u"work; the wait"_s},
        {u"esperou 17 s por um bloqueio on T mantido"_s, u"dados (pid 4242)"_s, u"trabalho; the wait"_s},
        {u"esperó 17 s un bloqueo on T que"_s, u"datos (pid 4242)"_s, u"trabajo; the wait"_s});
    // 60 and 61 are close but different: with the slots swapped the text would read "within 61 s"
    // and "after 60 s", and both fragments would fail.
    row("db",
        "The database server did not answer within %1 s, so the statement was cancelled after %2 s. Check the "
        "server and the network; %3",
        {u"60"_s, u"61"_s, u"the wait"_s}, {u"within 60 s"_s, u"after 61 s"_s, u"network; the wait"_s},
        {u"em 60 s"_s, u"após 61 s"_s, u"rede; the wait"_s}, {u"en 60 s"_s, u"tras 61 s"_s, u"red; the wait"_s});
    row("db", "%1 must be a whole number of seconds from 2 to %2; it holds \"%3\".",
        {u"EST04_PG_TIMEOUT"_s, u"86400"_s, u"x"_s}, {u"EST04_PG_TIMEOUT must"_s, u"to 86400;"_s, u"holds \"x\""_s},
        {u"EST04_PG_TIMEOUT deve"_s, u"a 86400;"_s, u"contém \"x\""_s},
        {u"EST04_PG_TIMEOUT debe"_s, u"a 86400;"_s, u"contiene \"x\""_s});
    row("db", "%1 in %2", {u"timeout=x"_s, u"est04.ini"_s}, {u"timeout=x in est04.ini"_s},
        {u"timeout=x em est04.ini"_s}, {u"timeout=x en est04.ini"_s});
    row("db", "the server did not answer within %1 s (given up after %2 s: %3)", {u"60"_s, u"61"_s, u"timeout"_s},
        {u"within 60 s"_s, u"after 61 s: timeout)"_s}, {u"em 60 s"_s, u"após 61 s: timeout)"_s},
        {u"en 60 s"_s, u"tras 61 s: timeout)"_s});
    row("db", "Cannot connect to the database server %1: %2", {u"postgresql://h/erp"_s, u"refused"_s},
        {u"server postgresql://h/erp: refused"_s}, {u"dados postgresql://h/erp: refused"_s},
        {u"datos postgresql://h/erp: refused"_s});
    // %2 and %3 touch, so the third value brings its own space and brackets: "no file (Is a
    // directory)". The fragment ends inside it, which is enough to show the order.
    row("db", "Cannot open the database %1: %2%3", {u"/d/erp.db"_s, u"no file"_s, u" (Is a directory)"_s},
        {u"database /d/erp.db: no file (Is"_s}, {u"dados /d/erp.db: no file (Is"_s},
        {u"datos /d/erp.db: no file (Is"_s});
    row("db", "Cannot open the database %1: %2", {u"/d/erp.db"_s, u"no file"_s}, {u"database /d/erp.db: no file"_s},
        {u"dados /d/erp.db: no file"_s}, {u"datos /d/erp.db: no file"_s});
    row("db", "%1 (database file %2%3)", {u"disk I/O error"_s, u"/d/erp.db"_s, u": File too large"_s},
        {u"disk I/O error (database file /d/erp.db: File too large)"_s},
        {u"disk I/O error (arquivo do banco de dados /d/erp.db: File too large)"_s},
        {u"disk I/O error (archivo de la base de datos /d/erp.db: File too large)"_s});
    row("db", "%1 (database file %2, on the same disk as the temporary folder %3): free room on that disk",
        {u"disk full"_s, u"/d/erp.db"_s, u"/var/tmp"_s},
        {u"disk full (database file /d/erp.db,"_s, u"folder /var/tmp)"_s},
        {u"disk full (arquivo do banco de dados /d/erp.db,"_s, u"temporária /var/tmp)"_s},
        {u"disk full (archivo de la base de datos /d/erp.db,"_s, u"temporal /var/tmp)"_s});
    // Two paths in one message: /t must land by the temporary folder and /d/erp.db by the database
    // file, as swapping them would send the reader to the wrong disk.
    row("db",
        "%1: the temporary folder %2 is full, where the engine writes what does not fit in memory (SQLITE_TMPDIR, "
        "else TMPDIR, else /var/tmp); free room there, or set SQLITE_TMPDIR to a folder with room. The database "
        "file %3 is on another disk, which has room",
        {u"disk full"_s, u"/t"_s, u"/d/erp.db"_s}, {u"disk full: the temporary folder /t is"_s, u"file /d/erp.db is"_s},
        {u"disk full: a pasta temporária /t está"_s, u"dados /d/erp.db está"_s},
        {u"disk full: la carpeta temporal /t está"_s, u"datos /d/erp.db está"_s});
    row("db", "%1 (database file %2): free room on its disk", {u"disk full"_s, u"/d/erp.db"_s},
        {u"disk full (database file /d/erp.db)"_s}, {u"disk full (arquivo do banco de dados /d/erp.db)"_s},
        {u"disk full (archivo de la base de datos /d/erp.db)"_s});
    row("db",
        "%1 (database file %2): another program or desk held it while writing for longer than this run waits (5 "
        "s); run again once it is done, or end it (a report window, est04 or another tool that has the file open)",
        {u"database is locked"_s, u"/d/erp.db"_s}, {u"database is locked (database file /d/erp.db)"_s},
        {u"database is locked (arquivo do banco de dados /d/erp.db)"_s},
        {u"database is locked (archivo de la base de datos /d/erp.db)"_s});
    // The objects' version and their upgrade.
    row("erpdb", "%1 was made by a newer version (%2); this EST04 knows up to %3", {u"/d/erp.db"_s, u"9"_s, u"2"_s},
        {u"/d/erp.db was made"_s, u"version (9)"_s, u"up to 2"_s}, {u"/d/erp.db vem"_s, u"nova (9)"_s, u"até a 2"_s},
        {u"/d/erp.db procede"_s, u"nueva (9)"_s, u"hasta la 2"_s});
    // The numbers 1, 2 and 7 keep the step's two ends apart from the version the database stays
    // at, so a swap of any two shows in a fragment.
    row("erpdb",
        "upgrading %1 failed at the step %2 -> %3 (%4): %5; the database was left as it was (objects version %6)",
        {u"/d/erp.db"_s, u"1"_s, u"2"_s, u"adds T"_s, u"no room"_s, u"7"_s},
        {u"upgrading /d/erp.db failed at the step 1 -> 2 (adds T): no room;"_s, u"(objects version 7)"_s},
        {u"atualização de /d/erp.db falhou na etapa 1 -> 2 (adds T): no room;"_s, u"(versão dos objetos 7)"_s},
        {u"actualización de /d/erp.db falló en el paso 1 -> 2 (adds T): no room;"_s, u"(versión de los objetos 7)"_s});
    row("erpdb", "%1 is not an ERP database (it has no %2 %3)", {u"/d/x.db"_s, u"table"_s, u"LINHA"_s},
        {u"/d/x.db is not"_s, u"no table LINHA)"_s}, {u"/d/x.db não é"_s, u"a table LINHA)"_s},
        {u"/d/x.db no es"_s, u"la table LINHA)"_s});
    row("erpdb", "Cannot store the database role password in \"%1\": %2", {u"/c/est04.ini"_s, u"full"_s},
        {u"in \"/c/est04.ini\": full"_s}, {u"em \"/c/est04.ini\": full"_s}, {u"en \"/c/est04.ini\": full"_s});
    row("erpdb", "%1 rows (%2)", {u"3"_s, u"2, 4, 5"_s}, {u"3 rows (2, 4, 5)"_s}, {u"3 linhas (2, 4, 5)"_s},
        {u"3 filas (2, 4, 5)"_s});
    row("erpdb", "%1 was made by an older version of EST04 (objects version %2); run: %3",
        {u"/d/erp.db"_s, u"1"_s, u"est04 upgrade-db /d/erp.db"_s},
        {u"/d/erp.db was made"_s, u"(objects version 1); run: est04 upgrade-db /d/erp.db"_s},
        {u"/d/erp.db vem"_s, u"(versão dos objetos 1); execute: est04 upgrade-db /d/erp.db"_s},
        {u"/d/erp.db proviene"_s, u"(versión de los objetos 1); ejecute: est04 upgrade-db /d/erp.db"_s});
    // The command in %3 repeats the address given in %1, so the fragments take in the quotes
    // around it to tell the two places apart.
    row("erpdb",
        "%1 was made by an older version of EST04 (objects version %2) and cannot be upgraded here: this server "
        "takes no writes (a standby, or a database in read-only mode). Run \"%3\" against the primary server, as "
        "the owner of the module's objects; a standby follows it",
        {u"postgresql://h/erp"_s, u"1"_s, u"est04 upgrade-db postgresql://h/erp"_s},
        {u"postgresql://h/erp was made"_s, u"(objects version 1)"_s,
         u"Run \"est04 upgrade-db postgresql://h/erp\" against"_s},
        {u"postgresql://h/erp vem"_s, u"(versão dos objetos 1)"_s,
         u"Execute \"est04 upgrade-db postgresql://h/erp\" no"_s},
        {u"postgresql://h/erp proviene"_s, u"(versión de los objetos 1)"_s,
         u"Ejecute \"est04 upgrade-db postgresql://h/erp\" en"_s});
    row("erpdb",
        "%1 was made by an older version of EST04 (objects version %2) and cannot be upgraded here: this user may "
        "not write the file or its folder. Have its owner or an administrator run \"%3\", or make the file and its "
        "folder writable for you first",
        {u"/d/erp.db"_s, u"1"_s, u"est04 upgrade-db /d/erp.db"_s},
        {u"/d/erp.db was made"_s, u"(objects version 1)"_s, u"run \"est04 upgrade-db /d/erp.db\", or"_s},
        {u"/d/erp.db vem"_s, u"(versão dos objetos 1)"_s, u"execute \"est04 upgrade-db /d/erp.db\", ou"_s},
        {u"/d/erp.db proviene"_s, u"(versión de los objetos 1)"_s, u"ejecute \"est04 upgrade-db /d/erp.db\", o"_s});
    // Three numbers look alike here: the range's ends %4 and %5 and this program's version %6.
    // Filled in they read "from 2 to 999999." and "(version 3)", and the fragments check them
    // beside their own words. The value 'dois' carries its own quotes, as the source puts none
    // around %3.
    row("erpdb",
        "%1 is damaged: its table %2, which records the version of the module's objects, holds %3 instead of one "
        "version from %4 to %5. Restore the database from a backup; or, when only that table was changed and the "
        "objects are those of this EST04 (version %6), put its row back: %7",
        {u"/d/erp.db"_s, u"EST04_OBJECTS_VERSION"_s, u"'dois'"_s, u"2"_s, u"999999"_s, u"3"_s, u"DELETE ...;"_s},
        {u"/d/erp.db is damaged: its table EST04_OBJECTS_VERSION,"_s, u"holds 'dois' instead"_s, u"from 2 to 999999."_s,
         u"(version 3)"_s, u"back: DELETE ...;"_s},
        {u"/d/erp.db está danificado: a sua tabela EST04_OBJECTS_VERSION,"_s, u"tem 'dois' em vez"_s,
         u"de 2 a 999999."_s, u"(versão 3)"_s, u"linha: DELETE ...;"_s},
        {u"/d/erp.db está dañada: su tabla EST04_OBJECTS_VERSION,"_s, u"tiene 'dois' en lugar"_s, u"de 2 a 999999."_s,
         u"(versión 3)"_s, u"fila: DELETE ...;"_s});
    row("erpdb",
        "%1 cannot be upgraded by the login %2: run it as %3, the owner of the module's objects; nothing was changed",
        {u"postgresql://h/erp"_s, u"outro"_s, u"korvo"_s},
        {u"postgresql://h/erp cannot"_s, u"login outro:"_s, u"as korvo, the owner"_s},
        {u"postgresql://h/erp não"_s, u"login outro:"_s, u"como korvo, o dono"_s},
        {u"postgresql://h/erp no puede"_s, u"login outro:"_s, u"como korvo, el dueño"_s});
    row("erpdb",
        "%1 cannot be upgraded by the login %2: the module's objects belong to several logins (%3), and an upgrade "
        "needs them all of one owner; nothing was changed",
        {u"postgresql://h/erp"_s, u"outro"_s, u"a, b"_s},
        {u"postgresql://h/erp cannot"_s, u"login outro:"_s, u"logins (a, b)"_s},
        {u"postgresql://h/erp não"_s, u"login outro:"_s, u"logins (a, b)"_s},
        {u"postgresql://h/erp no puede"_s, u"login outro:"_s, u"logins (a, b)"_s});
    // The command line's.
    row("est04", "--%1 needs a whole number from %2 to %3, not \"%4\"", {u"empresa"_s, u"0"_s, u"9999"_s, u"x"_s},
        {u"--empresa needs"_s, u"from 0 to 9999, not \"x\""_s}, {u"--empresa precisa"_s, u"de 0 a 9999, não \"x\""_s},
        {u"--empresa necesita"_s, u"de 0 a 9999, no \"x\""_s});
    row("est04", "--%1 needs a whole number not below 0, not \"%2\"", {u"labels"_s, u"-3"_s},
        {u"--labels needs"_s, u"not \"-3\""_s}, {u"--labels precisa"_s, u"não \"-3\""_s},
        {u"--labels necesita"_s, u"no \"-3\""_s});
    row("est04", "Created the demo ERP database %1: %2 labels in stock, %3 shipped (seed %4, %5 s)\n",
        {u"/d/demo.db"_s, u"600"_s, u"50"_s, u"7"_s, u"0.4"_s},
        {u"database /d/demo.db: 600 labels"_s, u"50 shipped"_s, u"(seed 7, 0.4 s)"_s},
        {u"ERP /d/demo.db: 600 etiquetas"_s, u"50 expedidas"_s, u"(semente 7, 0.4 s)"_s},
        {u"ERP /d/demo.db: 600 etiquetas"_s, u"50 expedidas"_s, u"(semilla 7, 0.4 s)"_s});
    // %1 occurs twice, and one value fills both places: "rows: bad" and "est04 rows --db FILE".
    // The values still number three, as valueCount also counts them.
    row("est04", "%1: %2\nusage: est04 %1 %3", {u"rows"_s, u"bad"_s, u"--db FILE"_s},
        {u"rows: bad\nusage: est04 rows --db FILE"_s}, {u"rows: bad\nuso: est04 rows --db FILE"_s},
        {u"rows: bad\nuso: est04 rows --db FILE"_s});
    row("est04", "no product of the line %1 has the code %2", {u"1001"_s, u"20"_s}, {u"line 1001"_s, u"code 20"_s},
        {u"linha 1001"_s, u"código 20"_s}, {u"línea 1001"_s, u"código 20"_s});
    row("est04", "Wrote the stock-age report to %1 (%2 pages)\n", {u"r.pdf"_s, u"12"_s}, {u"to r.pdf (12 pages)"_s},
        {u"em r.pdf (12 páginas)"_s}, {u"en r.pdf (12 páginas)"_s});
    row("est04", "%1 is up to date (objects version %2)\n", {u"/d/erp.db"_s, u"2"_s},
        {u"/d/erp.db is up to date (objects version 2)"_s}, {u"/d/erp.db está atualizado (versão dos objetos 2)"_s},
        {u"/d/erp.db está al día (versión de los objetos 2)"_s});
    // The word order changes with the language: the path is in the middle of the English sentence
    // and opens the other two, with the old version before the new one in all of them.
    row("est04", "Upgraded %1 from objects version %2 to %3\n", {u"/d/erp.db"_s, u"1"_s, u"2"_s},
        {u"Upgraded /d/erp.db from objects version 1 to 2"_s},
        {u"/d/erp.db atualizado da versão dos objetos 1 para a 2"_s},
        {u"/d/erp.db actualizado de la versión de los objetos 1 a la 2"_s});
    row("est04", "Wrote the label list to %1 (%2 pages)\n", {u"l.pdf"_s, u"3"_s}, {u"to l.pdf (3 pages)"_s},
        {u"em l.pdf (3 páginas)"_s}, {u"en l.pdf (3 páginas)"_s});
    row("est04", "%1 (this line could not be written to standard output: %2; what it reports was done)",
        {u"Wrote x"_s, u"Bad file descriptor"_s}, {u"Wrote x (this line"_s, u"output: Bad file descriptor;"_s},
        {u"Wrote x (esta linha"_s, u"padrão: Bad file descriptor;"_s},
        {u"Wrote x (esta línea"_s, u"estándar: Bad file descriptor;"_s});
    // The files the module writes and its settings.
    row("platform", "Cannot write \"%1\": %2; it was left untouched.", {u"a.pdf"_s, u"it is a folder"_s},
        {u"\"a.pdf\": it is a folder;"_s}, {u"\"a.pdf\": it is a folder;"_s}, {u"\"a.pdf\": it is a folder;"_s});
    row("platform", "Cannot write \"%1\": %2: %3; what was there was left as it was.",
        {u"a.pdf"_s, u"writing failed"_s, u"No space"_s}, {u"\"a.pdf\": writing failed: No space;"_s},
        {u"\"a.pdf\": writing failed: No space;"_s}, {u"\"a.pdf\": writing failed: No space;"_s});
    row("platform",
        "The settings file \"%1\" has a line it cannot read, line %2: \"%3\" (%4). Correct or remove that line; "
        "nothing was changed.",
        {u"/c/est04.ini"_s, u"3"_s, u"[broken"_s, u"why"_s},
        {u"file \"/c/est04.ini\" has"_s, u"line 3: \"[broken\" (why)"_s},
        {u"configuração \"/c/est04.ini\" tem"_s, u"linha 3: \"[broken\" (why)"_s},
        {u"configuración \"/c/est04.ini\" tiene"_s, u"línea 3: \"[broken\" (why)"_s});
    row("platform", "%1, line %2", {u"/c/est04.ini"_s, u"4"_s}, {u"/c/est04.ini, line 4"_s},
        {u"/c/est04.ini, linha 4"_s}, {u"/c/est04.ini, línea 4"_s});
    row("platform", "Cannot lock the settings file \"%1\": %2.", {u"/c/est04.ini"_s, u"denied"_s},
        {u"file \"/c/est04.ini\": denied."_s}, {u"configuração \"/c/est04.ini\": denied."_s},
        {u"configuración \"/c/est04.ini\": denied."_s});
    row("platform", "Cannot read the settings file \"%1\": %2; nothing was changed.", {u"/c/est04.ini"_s, u"why"_s},
        {u"file \"/c/est04.ini\": why;"_s}, {u"configuração \"/c/est04.ini\": why;"_s},
        {u"configuración \"/c/est04.ini\": why;"_s});
    row("platform", "it is a symbolic link to \"%1\": %2", {u"/x/y.ini"_s, u"denied"_s},
        {u"link to \"/x/y.ini\": denied"_s}, {u"simbólico para \"/x/y.ini\": denied"_s},
        {u"simbólico a \"/x/y.ini\": denied"_s});
    // The module's own, written in Portuguese.
    row("db", "Cannot open the database %1: permission denied to enter the folder %2", {u"/f/erp.db"_s, u"/f"_s},
        {u"database /f/erp.db: permission"_s, u"folder /f"_s}, {u"dados /f/erp.db: sem"_s, u"pasta /f"_s},
        {u"datos /f/erp.db: sin"_s, u"carpeta /f"_s});
    // 1,048,576 and 1,048,575 differ in the last digit only, so the fragment takes both with the
    // words between them. The values are ready-made texts: their commas stay in Portuguese and
    // Spanish as well.
    row("est04",
        "Cannot write %1: a sheet holds %2 rows (%3 under the title row) and the label list selects %4 labels; "
        "narrow it with --dias-vencer, --almoxarifado, --linha, --produto, --tipos or --sem-vencidas, or write it as "
        "CSV with \"est04 labels\". Nothing was written.",
        {u"l.xlsx"_s, u"1,048,576"_s, u"1,048,575"_s, u"1,067,140"_s},
        {u"write l.xlsx:"_s, u"holds 1,048,576 rows (1,048,575 under"_s, u"selects 1,067,140 labels"_s},
        {u"gravar l.xlsx:"_s, u"comporta 1,048,576 linhas (1,048,575 sob"_s, u"seleciona 1,067,140 etiquetas"_s},
        {u"escribir l.xlsx:"_s, u"admite 1,048,576 filas (1,048,575 bajo"_s, u"selecciona 1,067,140 etiquetas"_s});
    row("est04",
        "Cannot write %1: a sheet holds %2 rows (%3 under the title row) and the report selects %4 rows, one per "
        "product; narrow it with --empresa, --almoxarifado, --linha, --produto or --tipos, or write it as CSV with "
        "\"est04 rows\". Nothing was written.",
        {u"r.xlsx"_s, u"1,048,576"_s, u"1,048,575"_s, u"2,000,000"_s},
        {u"write r.xlsx:"_s, u"holds 1,048,576 rows (1,048,575 under"_s, u"selects 2,000,000 rows"_s},
        {u"gravar r.xlsx:"_s, u"comporta 1,048,576 linhas (1,048,575 sob"_s, u"seleciona 2,000,000 linhas"_s},
        {u"escribir r.xlsx:"_s, u"admite 1,048,576 filas (1,048,575 bajo"_s, u"selecciona 2,000,000 filas"_s});
    // The source is Portuguese from here on, so the Portuguese fragments check the source itself
    // and the English ones a translation. The thousands points come from the value and stay in the
    // English text.
    row("framework",
        "uma planilha comporta %1 linhas (%2 sob a linha de títulos) e a consulta tem %3 registros; restrinja a "
        "seleção",
        {u"1.048.576"_s, u"1.048.575"_s, u"2.000.000"_s},
        {u"holds 1.048.576 rows (1.048.575 under"_s, u"query has 2.000.000 records"_s},
        {u"comporta 1.048.576 linhas (1.048.575 sob"_s, u"consulta tem 2.000.000 registros"_s},
        {u"admite 1.048.576 filas (1.048.575 bajo"_s, u"consulta tiene 2.000.000 registros"_s});
    row("framework", "A consulta tem %1 campos; a exportação pede %2 colunas.", {u"5"_s, u"7"_s},
        {u"has 5 fields"_s, u"for 7 columns"_s}, {u"tem 5 campos"_s, u"pede 7 colunas"_s},
        {u"tiene 5 campos"_s, u"pide 7 columnas"_s});
    row("framework", "Não foi possível gravar o arquivo %1: %2", {u"a.xlsx"_s, u"full"_s}, {u"file a.xlsx: full"_s},
        {u"arquivo a.xlsx: full"_s}, {u"archivo a.xlsx: full"_s});
    row("report", "O relatório não tem páginas entre %1 e %2", {u"4"_s, u"9"_s}, {u"between 4 and 9"_s},
        {u"entre 4 e 9"_s}, {u"entre 4 y 9"_s});
    return cases;
}

// The texts of a catalogue: "context\x1fsource" to its translation.
QHash<QString, QString> catalogueTexts(const QString& file)
{
    // Stays empty when the file can't be opened. Both callers turn that into a failure: an empty
    // text in valuesBesideTheirNouns, an empty set in everyMessageOfSeveralValuesHasItsRow.
    QHash<QString, QString> texts;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return texts;
    // Relies on the order inside a catalogue: the name of a context comes before its messages, and
    // source before translation in each message. The last name and source read are therefore the
    // ones a translation belongs to.
    QXmlStreamReader xml(&f);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        // readNextStartElement gives false at a closing tag as well as at the end, so false only
        // means to go round again; atEnd ends the loop, on an XML error too.
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            texts.insert(context + u'\x1f' + source, xml.readElementText());
    }
    return texts;
}

// The number of different values a text takes (%1 to %9).
int valueCount(const QString& text)
{
    // Takes one digit, so the slots are %1 to %9. The usage message, with %1, %2, %1 and %3, has
    // four matches but three different digits, so the set gives 3.
    static const QRegularExpression slot(QStringLiteral("%([1-9])"));
    QSet<QString> seen;
    for (auto it = slot.globalMatch(text); it.hasNext();)
        seen.insert(it.next().captured(1));
    return int(seen.size());
}

} // namespace

// Runs the real program through a shell in a scratch folder to see what it says, and reads the
// catalogue files directly for the messages of several values. initTestCase prepares the database
// that the runs share. The methods ending in _data fill the table for the test of the same name,
// which Qt Test then calls once per row.
class TestCommandLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The shell line run with the locale variables given; an unset one is left out of the
    // environment entirely.
    ToolRun run(const QString& command, const QString& lcAll, const QString& lcMessages, const QString& lang)
    {
        // Starts from the environment of the test so that PATH and the like remain. All four
        // locale variables are then taken out, or the settings of the machine could decide the
        // language; LANGUAGE is never put back.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            env.remove(QLatin1String(name));
        // An "unset" value is skipped below, while an empty string is inserted as an empty
        // variable. The two are different cases for a program that reads the environment, and the
        // rows use both.
        const std::pair<const char*, QString> locale[] = {
            {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
        for (const auto& [name, value] : locale)
            if (value != QLatin1String("unset"))
                env.insert(QLatin1String(name), value);
        env.insert(QStringLiteral("EST04"), est04Program());
        // Points the configuration folder into the scratch folder, away from the user's own.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.setProcessEnvironment(env);
        // sh passes on the exit code of the command it ran, so ToolRun::code is the program's own.
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        return finishRun(p);
    }

private slots:
    // Qt Test calls this once before the other tests and runs none of them when it fails.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        makeSmallDemo(dir_.filePath(QStringLiteral("erp.db")));
        // The brackets seeded first: under the file size limit only the workbook is written.
        const ToolRun seeded = run(QStringLiteral("\"$EST04\" rows --db erp.db"), QStringLiteral("C.UTF-8"),
                                   QStringLiteral("unset"), QStringLiteral("unset"));
        // If the seeding had failed, that write would be left to the workbook case, where the size
        // limit could stop it before the workbook is written.
        QVERIFY2(seeded.code == 0, qPrintable(seeded.err));
    }

    // Crosses the 7 kinds of case with 8 locale settings, 56 rows in all. The expected language
    // depends on the setting alone and the exit code on the kind alone, so the codes have to be
    // alike in every language.
    void oneLanguagePerRun_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("code");
        const QString unset = QStringLiteral("unset");
        // 0 is success, 2 a command line that is refused, and 1 a run that fails on its way.
        // "workbook" has no branch in commandOf or sentencesOf and takes their last return.
        const std::pair<const char*, int> kinds[] = {{"help", 0},       {"unknown option", 2}, {"bad value", 2},
                                                     {"no command", 2}, {"missing folder", 1}, {"workbook", 1},
                                                     {"sheet rows", 1}};
        for (const auto& [k, code] : kinds) {
            const QString kind = QString::fromLatin1(k);
            // Returns a pointer because newRow gives a reference, which an auto return type would
            // turn into a copy. The name joins kind and locale, as in "help, LANG=C", so each row
            // can be run alone.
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
    // Runs one case and checks the exit code, the stream the text went to, the language, and for
    // refused command lines the usage line. The "us" looked for there is what "usage" and "uso"
    // have in common; a run without a command is left out, as it has no command whose usage could
    // be shown.
    void oneLanguagePerRun()
    {
        QFETCH(QString, kind);
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(int, language);
        QFETCH(int, code);
        const ToolRun r = run(commandOf(kind), lcAll, lcMessages, lang);
        // Both streams in one text, so a foreign sentence is found on whichever it was written.
        const QString said = QString::fromUtf8(r.out) + r.err;
        QVERIFY2(r.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(said)));
        // Help goes to standard output, everything else to standard error.
        QVERIFY2((kind == QLatin1String("help")) == r.err.isEmpty(), qPrintable(r.err));
        const Sentences sentences = sentencesOf(kind);
        // Each sentence has to be there exactly when its language is the expected one. With
        // language Spanish, the sentences at 0 and 1 must be missing and those at 2 present, so a
        // message that mixes languages fails too.
        for (int other = English; other <= Spanish; ++other)
            for (const QString& sentence : sentences.at(size_t(other)))
                QVERIFY2(said.contains(sentence) == (other == language),
                         qPrintable(QStringLiteral("\"%1\" in:\n%2").arg(sentence, said)));
        // A refused command line still ends with its usage line, whichever the language.
        if (code == 2 && kind != QLatin1String("no command"))
            QVERIFY2(said.contains(QLatin1String("\nus")) && said.contains(QLatin1String(": est04 rows --db ")),
                     qPrintable(said));
    }

    // A value that holds a slot's mark itself ("%1" in a file name) is shown as given, in every
    // language: each value fills its own slot once, and none is read again for another.
    void valueWithASlotMark_data()
    {
        // Filling the slots one after another would go wrong here. With "%1 (%2 pages)", the name
        // rel%1-%2.pdf put in first gives "rel%1-%2.pdf (%2 pages)", and a second pass with 12
        // would then write it into the name: "rel12-%2.pdf (%2 pages)".
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("confirmation");
        // Ends at the bracket, as the number of pages depends on the data.
        QTest::newRow("en") << QStringLiteral("C") << QStringLiteral("Wrote the stock-age report to rel%1-%2.pdf (");
        QTest::newRow("pt") << QStringLiteral("pt_BR.UTF-8")
                            << QStringLiteral("Relatório de idade do estoque gravado em rel%1-%2.pdf (");
        QTest::newRow("es") << QStringLiteral("es_ES.UTF-8")
                            << QStringLiteral("Informe de antigüedad de existencias escrito en rel%1-%2.pdf (");
    }
    void valueWithASlotMark()
    {
        QFETCH(QString, lang);
        QFETCH(QString, confirmation);
        const ToolRun r = run(QStringLiteral("\"$EST04\" pdf --db erp.db --out 'rel%1-%2.pdf'"),
                              QStringLiteral("unset"), QStringLiteral("unset"), lang);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // startsWith and not contains: the confirmation has to be the first thing on standard
        // output.
        QVERIFY2(QString::fromUtf8(r.out).startsWith(confirmation), r.out.constData());
    }

    // Every message that takes two or more values, in each language: each value lands beside its
    // own noun (a translation with its slots swapped reads well and says the wrong thing). The
    // catalogues are read as shipped.
    void valuesBesideTheirNouns_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<Sentences>("fragments");
        for (const ValuesCase& c : valuesCases())
            QTest::newRow(qPrintable(c.source.left(60))) << c.context << c.source << c.values << c.fragments;
    }
    // Puts together the three texts of a message, fills the slots of each with the row's values,
    // and looks for the fragments of that language. One text is the source itself; the other two
    // come from the catalogues of the tool or of the module, as the context decides.
    void valuesBesideTheirNouns()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QStringList, values);
        QFETCH(Sentences, fragments);
        // The module's texts are written in Portuguese, the tool's in English.
        const bool portugueseSource = context == QLatin1String("framework") || context == QLatin1String("report");
        std::array<QString, 3> texts;
        texts[portugueseSource ? Portuguese : English] = source;
        // Reads the whole catalogue again on each call. A missing file, a missing entry and an
        // empty translation all give an empty string, which the check below reports as no
        // translation.
        const auto catalogue = [&](const char* name) {
            return catalogueTexts(qEnvironmentVariable("EST04_SOURCE_DIR")
                                  + QStringLiteral("/tools/est04/translations/") + QLatin1String(name))
                .value(context + u'\x1f' + source);
        };
        // No catalogue is read for the language of the source: module_en.ts and module_es.ts
        // translate from Portuguese, est04_pt.ts and est04_es.ts from English.
        if (portugueseSource) {
            texts[English] = catalogue("module_en.ts");
            texts[Spanish] = catalogue("module_es.ts");
        } else {
            texts[Portuguese] = catalogue("est04_pt.ts");
            texts[Spanish] = catalogue("est04_es.ts");
        }
        for (int language = English; language <= Spanish; ++language) {
            // A copy to fill in. In the loop below only the %1 of "%%1" is a slot for arg, so i =
            // 3 gives "%3", which replace then exchanges for values.at(2) wherever it occurs.
            QString text = texts.at(size_t(language));
            QVERIFY2(!text.isEmpty(), qPrintable(QStringLiteral("no translation %1 of: %2").arg(language).arg(source)));
            // As the program fills it: every value at once, none read again for a slot.
            for (qsizetype i = values.size(); i >= 1; --i)
                text.replace(QStringLiteral("%%1").arg(i), values.at(i - 1));
            // For the message with 5 fields and 7 columns, swapped slots would give "has 7
            // fields", and the fragment "has 5 fields" is not found.
            for (const QString& fragment : fragments.at(size_t(language)))
                QVERIFY2(text.contains(fragment), qPrintable(QStringLiteral("\"%1\" not in: %2").arg(fragment, text)));
        }
    }

    // Every message of the catalogues that takes two or more values has its row above, so a new
    // one cannot go without.
    void everyMessageOfSeveralValuesHasItsRow()
    {
        // Built with the same separator and order as the keys of catalogueTexts, so the two can be
        // compared directly. A row whose source was reworded in one place only no longer covers
        // its message.
        QSet<QString> covered;
        for (const ValuesCase& c : valuesCases())
            covered.insert(c.context + u'\x1f' + c.source);
        // Collected over all four catalogues before failing, so one run lists every gap.
        QStringList missing;
        for (const char* name : {"est04_pt.ts", "est04_es.ts", "module_en.ts", "module_es.ts"}) {
            const QHash<QString, QString> texts =
                catalogueTexts(qEnvironmentVariable("EST04_SOURCE_DIR") + QStringLiteral("/tools/est04/translations/")
                               + QLatin1String(name));
            // An unreadable catalogue has no messages and would pass the search below without
            // this.
            QVERIFY(!texts.isEmpty());
            // Messages with one value or none are passed over, since nothing in them can change
            // places. valueCount gets the key, and so counts the slots of the source, not those of
            // the translation.
            for (auto it = texts.begin(); it != texts.end(); ++it)
                if (valueCount(it.key()) >= 2 && !covered.contains(it.key()))
                    missing.append(QString(it.key()).replace(u'\x1f', QLatin1String(": ")));
        }
        // A message without a row can turn up in the catalogues of two languages and would then be
        // listed twice.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }
};

// Makes the main function that runs the test class. The moc file included after it holds the code
// Q_OBJECT needs, as the class is declared in a .cpp file and not in a header.
QTEST_MAIN(TestCommandLanguage)
#include "tst_command_language.moc"
