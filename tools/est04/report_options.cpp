#include "report_options.h"
#include "language.h"

#include <QRegularExpression>

#include "stock_age/relatorio.h"

namespace est04 {

namespace {

// The numeric entries of the report window hold whole numbers.
constexpr qint64 kMaior = 999'999'999;
// The codes as wide as their columns: CODIGO_EMPRESA NUMBER(4), CODIGO_ALMOXARIFADO NUMBER(6);
// 0 stands for all of them.
constexpr qint64 kMaiorEmpresa = 9'999;
constexpr qint64 kMaiorAlmoxarifado = 999'999;
// A horizon in days that reaches past every expiry date a label carries, and whose date both
// engines still hold (273 years).
constexpr qint64 kMaiorDiasVencer = 99'999;

void lerTipos(const QString& lista, stock_age::FiltrosRelatorio& f)
{
    f.tendal = f.desossa = f.miudos = f.subProduto = false;
    // A report of no type has no rows: an empty list is a slip, not a choice.
    if (lista.trimmed().isEmpty())
        throw UsageError(Text::tr("--tipos takes a comma list of one or more of tendal, desossa, miudos, "
                                  "subproduto, not \"%1\"")
                             .arg(lista));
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
            throw UsageError(Text::tr("--tipos takes a comma list of one or more of tendal, desossa, miudos, "
                                      "subproduto, not \"%1\"")
                                 .arg(item));
    }
}

// --produto: a whole number (a sign allowed), or "0" for every product, which an empty text also
// means. Blanks around it are dropped on both sides alike: the run would read blanks after a
// code as every product. The run reads any other text as every product, so a text that only
// looks like a code ("12a", "1e3", "1 OR 1=1") is refused rather than widening the report.
QString lerProduto(const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (stock_age::lerCodigoProduto(codigo) != 0)
        return codigo;
    static const QRegularExpression zero(QStringLiteral("^[-+]?0+$"));
    if (!zero.match(codigo).hasMatch() && !codigo.isEmpty())
        throw UsageError(Text::tr("--produto takes a product code or 0, not \"%1\"").arg(texto));
    return QStringLiteral("0");
}

} // namespace

QString wholeNumber(double value)
{
    return QString::number(value, 'f', 0);
}

QStringList reportValueOptions()
{
    return {QStringLiteral("db"),    QStringLiteral("empresa"), QStringLiteral("almoxarifado"),
            QStringLiteral("linha"), QStringLiteral("produto"), QStringLiteral("dias-vencer"),
            QStringLiteral("tipos"), QStringLiteral("modo")};
}

QStringList reportFlags()
{
    return {QStringLiteral("sem-vencidas")};
}

ReportOptions readReportOptions(const CommandArgs& a, Modes modes)
{
    if (!a.positional().isEmpty())
        throw UsageError(Text::tr("unexpected argument \"%1\"").arg(a.positional().first()));
    if (!a.has(QStringLiteral("db")))
        throw UsageError(Text::tr("--db FILE is missing"));

    ReportOptions o;
    o.database = a.value(QStringLiteral("db"));
    if (o.database.isEmpty())
        throw UsageError(Text::tr("--db needs a file name or a server URI"));
    stock_age::FiltrosRelatorio& f = o.filtros;
    f.empresa = double(a.integer(QStringLiteral("empresa"), 0, 0, kMaiorEmpresa));
    f.almoxarifado = double(a.integer(QStringLiteral("almoxarifado"), 0, 0, kMaiorAlmoxarifado));
    f.linha = double(a.integer(QStringLiteral("linha"), 0, -kMaior, kMaior));
    f.diasVencer = double(a.integer(QStringLiteral("dias-vencer"), 5, 0, kMaiorDiasVencer));
    f.produto = lerProduto(a.value(QStringLiteral("produto"), QStringLiteral("0")));
    if (a.has(QStringLiteral("tipos")))
        lerTipos(a.value(QStringLiteral("tipos")), f);
    f.listarVencidas = !a.has(QStringLiteral("sem-vencidas"));
    const QString modo = a.value(QStringLiteral("modo"), QStringLiteral("idade"));
    if (modo == QLatin1String("idade"))
        f.tipo = stock_age::TipoRelatorio::IdadeEstoque;
    else if (modo == QLatin1String("validade"))
        f.tipo = stock_age::TipoRelatorio::ValidadeEstoque;
    else if (modo == QLatin1String("etiquetas") && modes == Modes::ReportOrLabels)
        o.etiquetas = true;
    else if (modes == Modes::ReportOrLabels)
        throw UsageError(Text::tr("--modo takes idade, validade or etiquetas, not \"%1\"").arg(modo));
    else
        throw UsageError(Text::tr("--modo takes idade or validade, not \"%1\"").arg(modo));
    return o;
}

QStringList labelSelectionValueOptions()
{
    return {QStringLiteral("faixa")};
}

QStringList labelSelectionFlags()
{
    return {QStringLiteral("vencidas"), QStringLiteral("a-vencer")};
}

void readLabelSelection(const CommandArgs& a, stock_age::FiltrosRelatorio& f)
{
    const bool faixa = a.has(QStringLiteral("faixa"));
    const bool vencidas = a.has(QStringLiteral("vencidas"));
    const bool aVencer = a.has(QStringLiteral("a-vencer"));
    if (int(faixa) + int(vencidas) + int(aVencer) > 1)
        throw UsageError(Text::tr("--faixa, --vencidas and --a-vencer each choose which labels to list: give one of "
                                  "them at most"));
    if (faixa) {
        f.selecao = stock_age::SelecaoEtiquetas::Faixa;
        f.faixa = int(a.integer(QStringLiteral("faixa"), 0, 1, 6));
    } else if (vencidas) {
        f.selecao = stock_age::SelecaoEtiquetas::Vencidas;
    } else if (aVencer) {
        f.selecao = stock_age::SelecaoEtiquetas::AVencer;
    }
}

QString readOutput(const CommandArgs& a)
{
    if (!a.has(QStringLiteral("out")) || a.value(QStringLiteral("out")).isEmpty())
        throw UsageError(Text::tr("--out FILE is missing"));
    const QString out = a.value(QStringLiteral("out"));
    platform::checkTarget(out, outputRules(a));
    return out;
}

platform::FileRules outputRules(const CommandArgs& a)
{
    platform::FileRules rules;
    if (a.has(QStringLiteral("db")))
        rules.kept.append(a.value(QStringLiteral("db")));
    return rules;
}

void runReport(const std::function<void()>& run)
{
    try {
        run();
    } catch (const stock_age::LinhaNaoEncontrada& e) {
        throw platform::Error(Text::tr("no product line has the code %1").arg(wholeNumber(e.linha())));
    }
}

} // namespace est04
