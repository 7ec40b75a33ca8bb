// est04 rows: the stock-age report's rows as CSV, run as the report window runs it.
#include <cstdio>

#include <QFile>

#include "command_args.h"
#include "commands.h"
#include "stock_age/linhas_relatorio.h"
#include "stock_age/relatorio.h"

namespace est04 {

namespace {

// The numeric entries of the report window hold whole numbers.
constexpr qint64 kMaior = 999'999'999;

// Replaces all four type flags at once, so the list names the complete selection: "tendal, Miudos"
// turns those two on and leaves desossa and subProduto off. Throws UsageError on the first unknown
// name.
void lerTipos(const QString& lista, stock_age::FiltrosRelatorio& f)
{
    f.tendal = f.desossa = f.miudos = f.subProduto = false;
    // A blank list is valid and means no type at all. Without this return, splitting an empty
    // string would yield one empty item, which the loop rejects.
    if (lista.trimmed().isEmpty())
        return;
    // Empty parts are kept by split, so a trailing comma as in "tendal," ends in the UsageError.
    // Repeated names are harmless.
    for (const QString& item : lista.split(QLatin1Char(','))) {
        const QString tipo = item.trimmed().toLower();
        if (tipo == QLatin1String("tendal"))
            f.tendal = true;
        else if (tipo == QLatin1String("desossa"))
            f.desossa = true;
        else if (tipo == QLatin1String("miudos"))
            f.miudos = true;
        else if (tipo == QLatin1String("subproduto"))
            f.subProduto = true;
        else
            throw UsageError(QStringLiteral("--tipos takes a comma list of tendal, desossa, miudos, subproduto, "
                                            "not \"%1\"").arg(item));
    }
}

} // namespace

// Checks the options and fills the filter before touching standard output or the database, so a
// usage mistake produces no rows.
int rowsCommand(const QStringList& args)
{
    const CommandArgs a(args,
                        {QStringLiteral("db"), QStringLiteral("empresa"), QStringLiteral("almoxarifado"),
                         QStringLiteral("linha"), QStringLiteral("produto"), QStringLiteral("dias-vencer"),
                         QStringLiteral("tipos"), QStringLiteral("modo")},
                        {QStringLiteral("sem-vencidas")});
    if (!a.positional().isEmpty())
        throw UsageError(QStringLiteral("unexpected argument \"%1\"").arg(a.positional().first()));
    if (!a.has(QStringLiteral("db")))
        throw UsageError(QStringLiteral("--db FILE is missing"));

    stock_age::FiltrosRelatorio f;
    // The filter stores these numbers as double, which holds every whole number within kMaior
    // exactly.
    f.empresa = double(a.integer(QStringLiteral("empresa"), 0, -kMaior, kMaior));
    f.almoxarifado = double(a.integer(QStringLiteral("almoxarifado"), 0, -kMaior, kMaior));
    f.linha = double(a.integer(QStringLiteral("linha"), 0, -kMaior, kMaior));
    f.diasVencer = double(a.integer(QStringLiteral("dias-vencer"), 5, -kMaior, kMaior));
    // The product code stays text, so the numeric limits above do not apply to it.
    f.produto = a.value(QStringLiteral("produto"), QStringLiteral("0"));
    // Without --tipos the flags keep the values FiltrosRelatorio starts with; an empty --tipos
    // turns them all off.
    if (a.has(QStringLiteral("tipos")))
        lerTipos(a.value(QStringLiteral("tipos")), f);
    // The switch is negative: expired stock is listed unless --sem-vencidas is given.
    f.listarVencidas = !a.has(QStringLiteral("sem-vencidas"));
    const QString modo = a.value(QStringLiteral("modo"), QStringLiteral("idade"));
    // Unlike the type names, the mode is compared as typed, so "Idade" is refused.
    if (modo == QLatin1String("idade"))
        f.tipo = stock_age::TipoRelatorio::IdadeEstoque;
    else if (modo == QLatin1String("validade"))
        f.tipo = stock_age::TipoRelatorio::ValidadeEstoque;
    else
        throw UsageError(QStringLiteral("--modo takes idade or validade, not \"%1\"").arg(modo));

    QFile out;
    // A QFile opened on an existing FILE* flushes it on close but leaves stdout itself open.
    if (!out.open(stdout, QIODevice::WriteOnly))
        throw platform::Error(QStringLiteral("cannot write to standard output"));
    // Only the unknown product line is reworded here; other exceptions pass on to the caller.
    try {
        stock_age::escreverLinhasRelatorio(a.value(QStringLiteral("db")), f, out);
    } catch (const stock_age::LinhaNaoEncontrada& e) {
        throw platform::Error(QStringLiteral("no product line has the code %1").arg(e.linha()));
    }
    return exitOk;
}

} // namespace est04
