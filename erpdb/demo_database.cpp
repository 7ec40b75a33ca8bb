#include "erpdb/demo_database.h"

#include <algorithm>
#include <vector>

#include "erpdb/create_objects.h"
#include "erpdb/demo_catalogue.h"
#include "erpdb/demo_logo.h"
#include "erpdb/demo_random.h"
#include "erpdb/new_database.h"
#include "platform/errors.h"

namespace erpdb {

namespace {

// Independent random streams, so that for instance the stock does not change with the history.
enum Stream : std::uint64_t { StockStream = 1, ShippedStream, CancelledStream, InterleaveStream };

constexpr int historyDays = 365;
constexpr qint64 maxLabels = 1'000'000'000;

struct Counts {
    qint64 inStock;
    qint64 shipped;
    qint64 cancelled;
};

Counts resolveCounts(const DemoOptions& o)
{
    if (o.inStock < 0 || o.shipped < -1 || o.cancelled < -1)
        throw platform::Error(QStringLiteral("The numbers of demo labels must not be negative."));
    const Counts c{o.inStock, o.shipped == -1 ? 4 * o.inStock : o.shipped,
                   o.cancelled == -1 ? o.inStock / 20 : o.cancelled};
    if (c.inStock > maxLabels || c.shipped > maxLabels || c.cancelled > maxLabels
        || c.inStock + c.shipped + c.cancelled > maxLabels)
        throw platform::Error(QStringLiteral("At most %1 demo labels can be made.").arg(maxLabels));
    return c;
}

// Picks an index with probability proportional to its weight.
class WeightedPick {
public:
    void add(double weight) { cumulative_.push_back((cumulative_.empty() ? 0.0 : cumulative_.back()) + weight); }
    int pick(DemoRandom& random) const
    {
        const double x = random.real() * cumulative_.back();
        const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), x);
        return int(std::min<std::ptrdiff_t>(it - cumulative_.begin(), std::ptrdiff_t(cumulative_.size()) - 1));
    }

private:
    std::vector<double> cumulative_;
};

struct Label {
    const demo::Product* product;
    int warehouse;
    double weight;
    double produced;
    double expires;
    const char* tipo;
    int releasedForShipping;
};

// Makes the labels of the demo around one day.
class LabelMaker {
public:
    LabelMaker(const std::vector<demo::Product>& products, const QDateTime& now)
        : products_(products), today_(QDate(1899, 12, 30).daysTo(now.date())),
          nowSeconds_(now.time().msecsSinceStartOfDay() / 1000)
    {
        for (const demo::Product& p : products)
            productPick_.add(p.popularity);
        for (const demo::Warehouse& w : demo::warehouses()) {
            const demo::Company& company = companyOf(w);
            const double active = double(countWarehouses(w.company, true));
            const double inactive = double(countWarehouses(w.company, false));
            warehouseCodes_.push_back(w.code);
            // The stock lies almost all in active warehouses; the history also went through the
            // warehouses that have been closed since.
            stockWarehousePick_.add(company.share * (w.active ? 0.99 / active : 0.01 / inactive));
            historyWarehousePick_.add(company.share * (w.active ? 0.9 / active : 0.1 / inactive));
        }
    }

    // A box still in stock: mostly young for its kind, some about to expire, some expired.
    Label inStock(DemoRandom& random) const
    {
        const demo::Product& p = products_[std::size_t(productPick_.pick(random))];
        const int warehouse = warehouseCodes_[std::size_t(stockWarehousePick_.pick(random))];
        const double kind = random.real();
        int age;
        if (kind < 0.05)
            age = p.shelfDays + 1 + random.below(20);
        else if (kind < 0.11)
            age = p.shelfDays - random.below(6);
        else
            age = std::max(0, std::min(int(random.exponential(p.meanAgeDays)), p.shelfDays - 6));
        Label label = make(random, p, warehouse, age);
        if (random.chance(0.06)) {
            label.tipo = "G";
            label.releasedForShipping = random.chance(0.5) ? 1 : 0;
        }
        return label;
    }

    // A box of the history, produced over the last year.
    Label history(DemoRandom& random, bool shipped) const
    {
        const demo::Product& p = products_[std::size_t(productPick_.pick(random))];
        const int warehouse = warehouseCodes_[std::size_t(historyWarehousePick_.pick(random))];
        const int age = (shipped ? 1 : 0) + random.below(historyDays);
        Label label = make(random, p, warehouse, age);
        if (shipped) {
            label.tipo = random.chance(0.06) ? "G" : "N";
            label.releasedForShipping = 1;
        }
        return label;
    }

private:
    Label make(DemoRandom& random, const demo::Product& p, int warehouse, int age) const
    {
        // Production runs in shifts from 05:00 to 22:00; nothing is produced after now.
        int seconds = 5 * 3600 + random.below(17 * 3600);
        if (age == 0 && seconds > nowSeconds_)
            seconds = random.below(nowSeconds_ + 1);
        const double day = double(today_ - age);
        const double time = seconds / 86400.0;
        Label label;
        label.product = &p;
        label.warehouse = warehouse;
        label.weight = std::round(p.nominalKg * random.uniform(0.9, 1.1) * 1000.0) / 1000.0;
        label.produced = day + time;
        label.expires = day + p.shelfDays + (p.expiryAtMidnight ? 0.0 : time);
        label.tipo = "N";
        label.releasedForShipping = 0;
        return label;
    }

    static const demo::Company& companyOf(const demo::Warehouse& w)
    {
        for (const demo::Company& c : demo::companies())
            if (c.code == w.company)
                return c;
        throw platform::Error(QStringLiteral("Demo warehouse %1 without its company.").arg(w.code));
    }

    static int countWarehouses(int company, bool active)
    {
        const auto all = demo::warehouses();
        return int(std::count_if(all.begin(), all.end(),
                                 [&](const demo::Warehouse& w) { return w.company == company && w.active == active; }));
    }

    const std::vector<demo::Product>& products_;
    qint64 today_;
    int nowSeconds_;
    WeightedPick productPick_;
    WeightedPick stockWarehousePick_;
    WeightedPick historyWarehousePick_;
    std::vector<int> warehouseCodes_;
};

void writeMasterData(NewDatabase& db, const std::vector<demo::Product>& products)
{
    NewDatabase::Statement company(db, "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (?, ?, ?)");
    int variant = 0;
    for (const demo::Company& c : demo::companies()) {
        company.bind(1, std::int64_t(c.code));
        company.bind(2, QString::fromUtf8(c.name));
        company.bind(3, demo::logoBmp(c.colour, c.accent, variant++));
        company.run();
    }

    NewDatabase::Statement login(db, "INSERT INTO USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (?, ?)");
    for (const demo::Login& l : demo::logins()) {
        login.bindStatic(1, l.user);
        login.bind(2, std::int64_t(l.company));
        login.run();
    }

    NewDatabase::Statement warehouse(
        db, "INSERT INTO ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, ATIVO) VALUES (?, ?, ?, ?)");
    for (const demo::Warehouse& w : demo::warehouses()) {
        warehouse.bind(1, std::int64_t(w.code));
        warehouse.bind(2, QString::fromUtf8(w.name));
        warehouse.bind(3, std::int64_t(w.company));
        warehouse.bind(4, std::int64_t(w.active ? 1 : 0));
        warehouse.run();
    }

    NewDatabase::Statement line(db, "INSERT INTO LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (?, ?, ?)");
    for (const demo::Line& l : demo::lines()) {
        line.bind(1, std::int64_t(l.sequence));
        line.bindStatic(2, l.code);
        line.bind(3, QString::fromUtf8(l.description));
        line.run();
    }

    NewDatabase::Statement product(db, "INSERT INTO PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                                       "SEQUENCIAL_LINHA, TIPO_CLASSIFICACAO) VALUES (?, ?, ?, ?, ?)");
    for (const demo::Product& p : products) {
        product.bind(1, std::int64_t(p.sequence));
        product.bind(2, p.code);
        product.bind(3, p.description);
        product.bind(4, std::int64_t(p.lineSequence));
        product.bindStatic(5, demo::classification(p.kind));
        product.run();
    }

    NewDatabase::Statement message(db, "INSERT INTO ERRO_MENSAGEM (CODIGO, MENSAGEM) VALUES (?, ?)");
    for (const demo::ErrorMessage& m : demo::errorMessages()) {
        message.bindStatic(1, m.code);
        message.bind(2, QString::fromUtf8(m.message));
        message.run();
    }
}

// Writes the labels in the order of their numbers, the stock scattered through the history as
// in a plant, where the boxes still in stock are the few left over from every day's production.
void writeLabels(NewDatabase& db, const Counts& counts, const DemoOptions& options, const QDateTime& now,
                 const std::vector<demo::Product>& products)
{
    const LabelMaker maker(products, now);
    DemoRandom stock(options.seed, StockStream);
    DemoRandom shipped(options.seed, ShippedStream);
    DemoRandom cancelled(options.seed, CancelledStream);
    DemoRandom interleave(options.seed, InterleaveStream);

    NewDatabase::Statement insert(db, "INSERT INTO ETIQUETA (SEQUENCIAL_ETIQUETA, SEQUENCIAL_PRODUTO, "
                                      "CODIGO_ALMOXARIFADO, PESO, DATA_PRODUCAO, DATA_VALIDADE, CANCELADO, EXPEDIDO, "
                                      "TIPO, LIBERADO_SAIDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Counts left = counts;
    std::int64_t number = 100001;
    while (left.inStock + left.shipped + left.cancelled > 0) {
        const auto x = qint64(interleave.below(std::uint64_t(left.inStock + left.shipped + left.cancelled)));
        int isCancelled = 0;
        int isShipped = 0;
        Label label;
        if (x < left.inStock) {
            label = maker.inStock(stock);
            --left.inStock;
        } else if (x < left.inStock + left.shipped) {
            label = maker.history(shipped, true);
            isShipped = 1;
            --left.shipped;
        } else {
            label = maker.history(cancelled, false);
            isCancelled = 1;
            --left.cancelled;
        }
        insert.bind(1, number++);
        insert.bind(2, std::int64_t(label.product->sequence));
        insert.bind(3, std::int64_t(label.warehouse));
        insert.bind(4, label.weight);
        insert.bind(5, label.produced);
        insert.bind(6, label.expires);
        insert.bind(7, std::int64_t(isCancelled));
        insert.bind(8, std::int64_t(isShipped));
        insert.bindStatic(9, label.tipo);
        insert.bind(10, std::int64_t(label.releasedForShipping));
        insert.run();
    }
}

} // namespace

void createDemoDatabase(const QString& file, const QString& rolePassword, const DemoOptions& options)
{
    checkRolePassword(rolePassword);
    const Counts counts = resolveCounts(options);
    const QDateTime now = options.now.isValid() ? options.now.toLocalTime() : QDateTime::currentDateTime();
    const std::vector<demo::Product> products = demo::products();

    NewDatabase db(file);
    // A failed run removes the whole file, so the bulk load needs neither a rollback journal
    // nor flushes to disk before the end.
    db.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -65536");
    db.begin();
    createObjects(db, rolePassword);
    writeMasterData(db, products);
    // Building the label indexes once after the load sorts their entries in one go, several
    // times faster than inserting them label by label.
    const QStringList labelIndexes = db.column(
        "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'ETIQUETA' AND sql IS NOT NULL");
    for (const QString& name : db.column("SELECT name FROM sqlite_master WHERE type = 'index' "
                                         "AND tbl_name = 'ETIQUETA' AND sql IS NOT NULL"))
        db.exec(QStringLiteral("DROP INDEX \"%1\"").arg(name));
    writeLabels(db, counts, options, now, products);
    for (const QString& sql : labelIndexes)
        db.exec(sql);
    db.commit();
}

} // namespace erpdb
