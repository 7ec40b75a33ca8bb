/*
 * Supplies the fixed master data of the demo: companies, warehouses, lines, logins and error
 * messages come straight from constant tables, while products are built on each call by crossing
 * each family's items with its variants. The tables refer to one another by number, so a company
 * or line number changed in one place must change in the others too.
 */
#include "erpdb/demo_catalogue.h"

#include <array>
#include <cmath>

#include "erpdb/demo_random.h"

namespace erpdb::demo {

namespace {

// The last values add up to 1 (0.40 + 0.30 + 0.12 + 0.18), so a new company has to take its part
// from the others to keep that sum.
constexpr Company companyTable[] = {
    {1, "Frigorífico Campo Araçá Ltda", qRgb(0x8a, 0x1c, 0x1c), qRgb(0xe8, 0xb4, 0x2a), 0.40},
    {2, "Indústria de Carnes Jequitibá S.A.", qRgb(0x1f, 0x4e, 0x3d), qRgb(0xc9, 0xd8, 0x8a), 0.30},
    {7, "Abatedouro Irmãos Quaresma Ltda", qRgb(0x2b, 0x3a, 0x8c), qRgb(0xf2, 0xf2, 0xf2), 0.12},
    {120, "Cooperativa Agroindustrial Vale do Tucunaré", qRgb(0x6b, 0x3e, 0x1e), qRgb(0x9c, 0xc3, 0xd5), 0.18},
};

// The third value is the number of a company in companyTable. Each company has at least two active
// warehouses, and all but company 7 also have an inactive one.
constexpr Warehouse warehouseTable[] = {
    {1, "Câmara Fria 1 - Resfriados", 1, true},
    {2, "Câmara 2 - Congelados", 1, true},
    {3, "Tendal de Carcaças", 1, true},
    {9, "Depósito Antigo da Matriz (desativado)", 1, false},
    {21, "Câmara de Estocagem Jequitibá", 2, true},
    {22, "Túnel de Congelamento e Estocagem", 2, true},
    {29, "Câmara Alugada São Benedito (encerrada)", 2, false},
    {71, "Estoque Geral Quaresma", 7, true},
    {72, "Expedição Quaresma", 7, true},
    {1201, "Central de Resfriados Tucunaré", 120, true},
    {1202, "Armazém Frigorífico Porto Açaí", 120, true},
    {1203, "Entreposto Rio Itaúna (inativo)", 120, false},
};

// The second value is text, not a number: sorted as text, "105" comes before "20". Sequence 509
// has no family in products(), so it stays a line without products.
constexpr Line lineTable[] = {
    {501, "10", "Bovinos - Cortes do Traseiro"},
    {502, "20", "Bovinos - Cortes do Dianteiro"},
    {503, "30", "Tendal - Carcaças e Quartos"},
    {504, "40", "Miúdos Bovinos"},
    {505, "50", "Suínos - Cortes"},
    {506, "60", "Miúdos Suínos"},
    {507, "70", "Subprodutos e Graxaria"},
    {508, "105", "Exportação - Cortes Especiais"},
    {509, "90", "Embutidos e Defumados"},
};

constexpr Login loginTable[] = {
    {"KORVO", 1}, {"KORVO", 2}, {"KORVO", 120}, {"EXPEDICAO", 1}, {"EXPEDICAO", 7},
};

constexpr ErrorMessage errorTable[] = {
    {"ORA-00001", "Registro já cadastrado: não é permitido gravar valores repetidos neste campo."},
    {"ORA-00054", "O registro está em uso por outro usuário. Tente novamente em alguns instantes."},
    {"ORA-01400", "Campo obrigatório não preenchido. Informe todos os campos obrigatórios."},
    {"ORA-01407", "Campo obrigatório não pode ficar em branco."},
    {"ORA-01438", "Valor maior que o permitido para o campo."},
    {"ORA-01722", "Número inválido: verifique os valores numéricos informados."},
    {"ORA-02291", "Registro relacionado não encontrado: verifique os códigos informados."},
    {"ORA-02292", "Não é possível excluir o registro: existem outros registros que dependem dele."},
    {"ORA-12899", "Texto maior que o permitido para o campo."},
};

struct Variant {
    const char* suffix;
    int shelfDays;
    double meanAgeDays;
};

// Each item is made once per variant, so 12 items with 2 variants give 24 products.
struct Family {
    int lineSequence;
    Kind kind;
    std::vector<const char*> items;
    std::vector<Variant> variants;
    bool expiryAtMidnight;
    double kgLow, kgHigh;
};

// Product codes of a line: digits, some of them with a leading zero, and in the export line of
// different lengths, so that their text order differs from their numeric order.
QString productCode(int lineSequence, int index)
{
    // The index counts from 0 within the product line. Sequence 507 gives 0701 to 0708; 508 gives
    // 95 to 100, where "100" sorts before "95" as text; 501 gives 1001 to 1024.
    switch (lineSequence) {
    case 507: return QStringLiteral("07%1").arg(index + 1, 2, 10, QLatin1Char('0'));
    case 508: return QString::number(95 + index);
    default: return QString::number((lineSequence - 500) * 1000 + index + 1);
    }
}

} // namespace

const char* classification(Kind kind)
{
    switch (kind) {
    case Kind::Carcass: return "CCO";
    case Kind::Cut: return "CSO";
    case Kind::Offal: return "MIU";
    case Kind::ByProduct: return "SUB";
    }
    // Reached only by a value outside the four named kinds.
    return "";
}

// The span points into a constant table that lives as long as the program, so callers may keep it;
// the four functions below work the same way.
std::span<const Company> companies()
{
    return companyTable;
}
std::span<const Warehouse> warehouses()
{
    return warehouseTable;
}
std::span<const Line> lines()
{
    return lineTable;
}
std::span<const Login> logins()
{
    return loginTable;
}
std::span<const ErrorMessage> errorMessages()
{
    return errorTable;
}

// Returns 96 products numbered 7001 to 7096. Both the numbers and the random draws follow the
// order of the families, so a new item in the middle renumbers the products after it and changes
// their weights and popularity; one added at the very end leaves the others as they are.
std::vector<Product> products()
{
    const std::vector<Variant> chilledAndFrozen = {{"Resfriado a Vácuo", 60, 14}, {"Congelado Cx 25 kg", 365, 50}};
    const std::vector<Family> families = {
        {501,
         Kind::Cut,
         {"Picanha", "Alcatra", "Contrafilé", "Filé Mignon", "Maminha", "Fraldinha", "Patinho", "Coxão Mole",
          "Coxão Duro", "Lagarto", "Capa de Filé", "Músculo Traseiro"},
         chilledAndFrozen,
         false,
         18,
         30},
        {502,
         Kind::Cut,
         {"Acém", "Paleta", "Peito", "Cupim", "Costela Janela", "Pescoço", "Músculo Dianteiro", "Aba de Filé"},
         chilledAndFrozen,
         false,
         18,
         30},
        {503,
         Kind::Carcass,
         {"Quarto Traseiro Boi", "Quarto Traseiro Vaca", "Quarto Dianteiro Boi", "Quarto Dianteiro Vaca",
          "Ponta de Agulha Boi", "Ponta de Agulha Vaca", "Traseiro Serrote", "Meia Carcaça Bovina",
          "Carcaça Suína Inteira", "Meia Carcaça Suína"},
         {{"", 12, 3}},
         false,
         45,
         130},
        {504,
         Kind::Offal,
         {"Fígado Bovino", "Coração Bovino", "Língua Bovina", "Rim Bovino", "Bucho Bovino", "Rabada", "Mocotó",
          "Miolo Bovino", "Tendão Bovino", "Bochecha Bovina"},
         {{"Congelado", 180, 30}},
         true,
         10,
         20},
        {505,
         Kind::Cut,
         {"Pernil Suíno", "Lombo Suíno", "Paleta Suína", "Costela Suína", "Barriga Suína", "Filé Mignon Suíno",
          "Copa Lombo", "Bisteca Suína"},
         {{"Resfriado", 30, 8}, {"Congelado Cx 20 kg", 270, 45}},
         false,
         16,
         24},
        {506,
         Kind::Offal,
         {"Fígado Suíno", "Coração Suíno", "Pé Suíno", "Orelha Suína", "Rabo Suíno", "Máscara Suína"},
         {{"Congelado", 180, 30}},
         true,
         10,
         20},
        {507,
         Kind::ByProduct,
         {"Sebo Industrial", "Farinha de Carne e Ossos", "Couro Verde Salgado", "Osso Serrado", "Sangue em Pó",
          "Bile Bovina", "Chifre e Casco", "Toucinho Industrial"},
         {{"", 120, 25}},
         true,
         25,
         40},
        {508,
         Kind::Cut,
         {"Picanha Premium", "Contrafilé Halal", "Filé Mignon Halal", "Alcatra Completa", "Cupim Exportação",
          "Fraldinha Exportação"},
         {{"Resfriado a Vácuo", 90, 20}},
         false,
         20,
         28},
    };

    DemoRandom random(0, 99); // the catalogue does not depend on the demo's seed
    std::vector<Product> result;
    int sequence = 7001;
    for (const Family& family : families) {
        // Runs on across items and variants: Picanha gets 1001 and 1002, Alcatra starts at 1003.
        // It restarts per family, so two families sharing a line would repeat codes.
        int index = 0;
        for (const char* item : family.items) {
            for (const Variant& variant : family.variants) {
                Product p;
                p.sequence = sequence++;
                p.code = productCode(family.lineSequence, index++);
                p.description = QString::fromUtf8(item);
                // Without a suffix, no trailing space is added.
                if (*variant.suffix)
                    p.description += QLatin1Char(' ') + QString::fromUtf8(variant.suffix);
                p.lineSequence = family.lineSequence;
                p.kind = family.kind;
                p.shelfDays = variant.shelfDays;
                p.expiryAtMidnight = family.expiryAtMidnight;
                p.meanAgeDays = variant.meanAgeDays;
                // Rounds to the nearest half kilogram: 22.37 doubles to 44.74, rounds to 45 and
                // halves to 22.5. This draw comes before the popularity draw; swapping them would
                // change both values.
                p.nominalKg = std::round(random.uniform(family.kgLow, family.kgHigh) * 2) / 2;
                const double kindShare = family.kind == Kind::Carcass ? 1.6 : family.kind == Kind::Cut ? 1.0 : 0.6;
                // A draw of 1.5 gives 2.4 for a carcass, 1.5 for a cut and 0.9 for offal or a
                // by-product.
                p.popularity = kindShare * random.uniform(0.3, 2.0);
                result.push_back(p);
            }
        }
    }
    return result;
}

} // namespace erpdb::demo
