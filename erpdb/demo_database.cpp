/*
 * Fills a new SQLite file or an empty PostgreSQL database with the same demo data, drawn from
 * seeded random streams. Both entry points check the password and the counts, create the objects,
 * write the master data and then the labels through a DemoWriter, and commit. LabelMaker invents
 * the contents of a label, while writeLabels gives it its number and decides whether it is in
 * stock, shipped or cancelled. The master data must come before the first label, because the
 * PostgreSQL writer keeps its connection in COPY mode from then on.
 */
#include "erpdb/demo_database.h"

#include <QCoreApplication>

#include <libpq-fe.h>

#include <algorithm>
#include <vector>

#include "erpdb/create_objects.h"
#include "erpdb/demo_catalogue.h"
#include "erpdb/demo_logo.h"
#include "erpdb/demo_random.h"
#include "erpdb/new_database.h"
#include "erpdb/pg_database.h"
#include "platform/db/drivers.h"
#include "platform/db/pg_dialect.h"
#include "platform/db/value.h"
#include "platform/errors.h"

namespace erpdb {

namespace {

// Independent random streams, so that for instance the stock does not change with the history.
enum Stream : std::uint64_t { StockStream = 1, ShippedStream, CancelledStream, InterleaveStream };

// Cancelled labels are 0 to 364 days old, shipped ones 1 to 365.
constexpr int historyDays = 365;
constexpr qint64 maxLabels = 1'000'000'000;

// Holds numbers with the defaults already filled in; writeLabels counts a copy of it down to zero.
struct Counts {
    qint64 inStock;
    qint64 shipped;
    qint64 cancelled;
};

// Turns the options into real numbers before anything is created. The default options give 3000 in
// stock, 4 * 3000 = 12000 shipped and 3000 / 20 = 150 cancelled; with fewer than 20 in stock the
// integer division gives no cancelled labels.
Counts resolveCounts(const DemoOptions& o)
{
    // -1 is let through for shipped and cancelled, where it asks for the default, but not for
    // inStock, from which both defaults are derived.
    if (o.inStock < 0 || o.shipped < -1 || o.cancelled < -1)
        throw platform::Error(QCoreApplication::translate("erpdb", "The numbers of demo labels must not be negative."));
    const Counts c{o.inStock, o.shipped == -1 ? 4 * o.inStock : o.shipped,
                   o.cancelled == -1 ? o.inStock / 20 : o.cancelled};
    // The limit holds for each count and for their sum. The single tests come first, so the sum is
    // formed only from numbers within the limit.
    if (c.inStock > maxLabels || c.shipped > maxLabels || c.cancelled > maxLabels
        || c.inStock + c.shipped + c.cancelled > maxLabels)
        throw platform::Error(
            QCoreApplication::translate("erpdb", "At most %1 demo labels can be made.").arg(maxLabels));
    return c;
}

// Picks an index with probability proportional to its weight.
class WeightedPick {
public:
    // Keeps running sums, so the weights need not add up to 1: weights 2, 3 and 5 are stored as 2,
    // 5 and 10.
    void add(double weight) { cumulative_.push_back((cumulative_.empty() ? 0.0 : cumulative_.back()) + weight); }
    int pick(DemoRandom& random) const
    {
        // Scales the draw to the total weight and looks for the first running sum above it: with
        // sums 2, 5 and 10, a draw of 0.6 gives 6 and so index 2. At least one weight must have
        // been added, since back() needs an element.
        const double x = random.real() * cumulative_.back();
        const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), x);
        // If x reaches the total, upper_bound returns the end; the last index is taken instead of
        // one past it.
        return int(std::min<std::ptrdiff_t>(it - cumulative_.begin(), std::ptrdiff_t(cumulative_.size()) - 1));
    }

private:
    std::vector<double> cumulative_;
};

// One row of ETIQUETA without its number and its cancelled and shipped flags. Both dates count
// days from 1899-12-30, with the time of day as the fraction.
struct Label {
    // Points into the product vector that LabelMaker was given, so that vector must outlive the
    // label.
    const demo::Product* product;
    int warehouse;
    double weight;
    double produced;
    double expires;
    const char* tipo;
    int releasedForShipping;
};

// Where the demo goes: the embedded engine's file or a PostgreSQL server.
class DemoWriter {
public:
    virtual ~DemoWriter() = default;
    virtual void company(const demo::Company& c, const QByteArray& logo) = 0;
    virtual void login(const demo::Login& l) = 0;
    virtual void warehouse(const demo::Warehouse& w) = 0;
    virtual void line(const demo::Line& l) = 0;
    virtual void product(const demo::Product& p) = 0;
    virtual void message(const demo::ErrorMessage& m) = 0;
    // Called in ascending order of number. At most one of cancelled and shipped is 1; both are 0
    // for a label in stock.
    virtual void label(std::int64_t number, const Label& label, int cancelled, int shipped) = 0;
};

// Makes the labels of the demo around one day.
class LabelMaker {
public:
    // Keeps a reference to the products and prepares the weighted picks once, so that making a
    // label costs only the draws. The day and time of now are fixed here for all labels.
    LabelMaker(const std::vector<demo::Product>& products, const QDateTime& now)
        : products_(products), today_(QDate(1899, 12, 30).daysTo(now.date())),
          nowSeconds_(now.time().msecsSinceStartOfDay() / 1000)
    {
        for (const demo::Product& p : products)
            productPick_.add(p.popularity);
        for (const demo::Warehouse& w : demo::warehouses()) {
            const demo::Company& company = companyOf(w);
            // A company's share is split evenly over its warehouses of one state. With a share of
            // 0.4, two active warehouses and one inactive, each active one weighs 0.4 * 0.99 / 2 =
            // 0.198 for the stock and the inactive one 0.004. The divisor used is at least 1,
            // because the warehouse itself is counted in it.
            const double active = double(countWarehouses(w.company, true));
            const double inactive = double(countWarehouses(w.company, false));
            warehouseCodes_.push_back(w.code);
            // The stock lies almost all in active warehouses; the history also went through the
            // warehouses that have been closed since.
            stockWarehousePick_.add(company.share * (w.active ? 0.99 / active : 0.01 / inactive));
            // All three lists grow by one entry per warehouse, so an index picked from either
            // weight list also fits warehouseCodes_.
            historyWarehousePick_.add(company.share * (w.active ? 0.9 / active : 0.1 / inactive));
        }
    }

    // A box still in stock: mostly young for its kind, some about to expire, some expired.
    Label inStock(DemoRandom& random) const
    {
        const demo::Product& p = products_[std::size_t(productPick_.pick(random))];
        const int warehouse = warehouseCodes_[std::size_t(stockWarehousePick_.pick(random))];
        // One draw chooses the age group: 5 % expired, 6 % within five days of expiry, the rest
        // younger. For a shelf life of 30 days the ages are 31 to 50, 25 to 30 and at most 24; the
        // last group is exponential, cut off at shelfDays - 6 and never below 0.
        const double kind = random.real();
        int age;
        if (kind < 0.05)
            age = p.shelfDays + 1 + random.below(20);
        else if (kind < 0.11)
            age = p.shelfDays - random.below(6);
        else
            age = std::max(0, std::min(int(random.exponential(p.meanAgeDays)), p.shelfDays - 6));
        Label label = make(random, p, warehouse, age);
        // make() has set "N" and not released; about 6 % of the stock becomes "G", of which about
        // half is released.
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
        // A shipped box is at least one day old, so none is both produced and shipped on the
        // demo's day.
        const int age = (shipped ? 1 : 0) + random.below(historyDays);
        Label label = make(random, p, warehouse, age);
        // Cancelled labels keep the "N" and the 0 from make().
        if (shipped) {
            label.tipo = random.chance(0.06) ? "G" : "N";
            label.releasedForShipping = 1;
        }
        return label;
    }

private:
    // Draws the time first and the weight second. Changing the order or number of draws changes
    // the labels that follow in the same stream.
    Label make(DemoRandom& random, const demo::Product& p, int warehouse, int age) const
    {
        // Production runs in shifts from 05:00 to 22:00; nothing is produced after now. A label of
        // today's that would be later is moved back by the time it already drew, not by a fresh
        // draw: every label takes the same random numbers whatever the time of day, so the same
        // seed gives the same labels on every run of the day and on every engine, but for the
        // time of the labels produced today after the earlier run.
        int seconds = 5 * 3600 + random.below(17 * 3600);
        // At 10:00, which is second 36000, a drawn 15:00 (54000) becomes 54000 % 36001 = 17999, or
        // 04:59:59. The + 1 allows the present second itself and avoids a division by zero at
        // midnight.
        if (age == 0 && seconds > nowSeconds_)
            seconds %= nowSeconds_ + 1;
        const double day = double(today_ - age);
        const double time = seconds / 86400.0;
        Label label;
        label.product = &p;
        label.warehouse = warehouse;
        // Within 10 % of the nominal weight, rounded to three decimals, the number of decimals
        // PostgresWriter writes, so both engines get the same weight.
        label.weight = std::round(p.nominalKg * random.uniform(0.9, 1.1) * 1000.0) / 1000.0;
        label.produced = day + time;
        // A box made on day 45000 at 06:00 with 30 days of shelf life expires at 45030.25, or at
        // 45030.0 if its label carries no time.
        label.expires = day + p.shelfDays + (p.expiryAtMidnight ? 0.0 : time);
        label.tipo = "N";
        label.releasedForShipping = 0;
        return label;
    }

    // The constructor calls this for each warehouse, so a wrong company code in the catalogue
    // shows up before the first label is made.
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

    // Not a copy: the vector must outlive this object and must not be changed meanwhile, as labels
    // point to its elements.
    const std::vector<demo::Product>& products_;
    qint64 today_;
    int nowSeconds_;
    WeightedPick productPick_;
    WeightedPick stockWarehousePick_;
    WeightedPick historyWarehousePick_;
    std::vector<int> warehouseCodes_;
};

// Companies go in before the logins and warehouses that carry their codes, and lines before the
// products that refer to them, so a parent row is there before its children.
void writeMasterData(DemoWriter& out, const std::vector<demo::Product>& products)
{
    // Counts the companies, so that each gets its own bar lengths in the logo.
    int variant = 0;
    for (const demo::Company& c : demo::companies())
        out.company(c, demo::logoBmp(c.colour, c.accent, variant++));
    for (const demo::Login& l : demo::logins())
        out.login(l);
    for (const demo::Warehouse& w : demo::warehouses())
        out.warehouse(w);
    for (const demo::Line& l : demo::lines())
        out.line(l);
    for (const demo::Product& p : products)
        out.product(p);
    for (const demo::ErrorMessage& m : demo::errorMessages())
        out.message(m);
}

// The embedded engine's file, written with prepared statements.
class SqliteWriter final : public DemoWriter {
public:
    // The statements are prepared once here and run again for each row, so the tables must already
    // exist. Each method binds its values in the order of the column list.
    explicit SqliteWriter(NewDatabase& db)
        : company_(db, "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (?, ?, ?)"),
          login_(db, "INSERT INTO USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (?, ?)"),
          warehouse_(db,
                     "INSERT INTO ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, ATIVO) VALUES (?, ?, ?, ?)"),
          line_(db, "INSERT INTO LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (?, ?, ?)"),
          product_(db, "INSERT INTO PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                       "SEQUENCIAL_LINHA, TIPO_CLASSIFICACAO) VALUES (?, ?, ?, ?, ?)"),
          message_(db, "INSERT INTO ERRO_MENSAGEM (CODIGO, MENSAGEM) VALUES (?, ?)"),
          label_(db, "INSERT INTO ETIQUETA (SEQUENCIAL_ETIQUETA, SEQUENCIAL_PRODUTO, "
                     "CODIGO_ALMOXARIFADO, PESO, DATA_PRODUCAO, DATA_VALIDADE, CANCELADO, EXPEDIDO, "
                     "TIPO, LIBERADO_SAIDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
    {}
    void company(const demo::Company& c, const QByteArray& logo) override
    {
        company_.bind(1, std::int64_t(c.code));
        company_.bind(2, QString::fromUtf8(c.name));
        company_.bind(3, logo);
        company_.run();
    }
    void login(const demo::Login& l) override
    {
        login_.bindStatic(1, l.user);
        login_.bind(2, std::int64_t(l.company));
        login_.run();
    }
    void warehouse(const demo::Warehouse& w) override
    {
        warehouse_.bind(1, std::int64_t(w.code));
        warehouse_.bind(2, QString::fromUtf8(w.name));
        warehouse_.bind(3, std::int64_t(w.company));
        warehouse_.bind(4, std::int64_t(w.active ? 1 : 0));
        warehouse_.run();
    }
    void line(const demo::Line& l) override
    {
        line_.bind(1, std::int64_t(l.sequence));
        line_.bindStatic(2, l.code);
        line_.bind(3, QString::fromUtf8(l.description));
        line_.run();
    }
    void product(const demo::Product& p) override
    {
        product_.bind(1, std::int64_t(p.sequence));
        product_.bind(2, p.code);
        product_.bind(3, p.description);
        product_.bind(4, std::int64_t(p.lineSequence));
        product_.bindStatic(5, demo::classification(p.kind));
        product_.run();
    }
    void message(const demo::ErrorMessage& m) override
    {
        message_.bindStatic(1, m.code);
        message_.bind(2, QString::fromUtf8(m.message));
        message_.run();
    }
    void label(std::int64_t number, const Label& label, int cancelled, int shipped) override
    {
        label_.bind(1, number);
        label_.bind(2, std::int64_t(label.product->sequence));
        label_.bind(3, std::int64_t(label.warehouse));
        label_.bind(4, label.weight);
        // The dates go in as day numbers, whereas PostgresWriter turns them into timestamp text.
        label_.bind(5, label.produced);
        label_.bind(6, label.expires);
        label_.bind(7, std::int64_t(cancelled));
        label_.bind(8, std::int64_t(shipped));
        label_.bindStatic(9, label.tipo);
        label_.bind(10, std::int64_t(label.releasedForShipping));
        label_.run();
    }

private:
    NewDatabase::Statement company_, login_, warehouse_, line_, product_, message_, label_;
};

// Writes the labels in the order of their numbers, the stock scattered through the history as
// in a plant, where the boxes still in stock are the few left over from every day's production.
void writeLabels(DemoWriter& out, const Counts& counts, const DemoOptions& options, const QDateTime& now,
                 const std::vector<demo::Product>& products)
{
    // Draws without replacement: x falls into one of three adjoining ranges as wide as the labels
    // left of each kind. At the start with 3000, 12000 and 150, x below 3000 means stock, below
    // 15000 shipped, and the rest cancelled. A used-up kind has an empty range, so the counts are
    // met exactly.
    const LabelMaker maker(products, now);
    // Each kind draws from its own stream. More shipped labels therefore leave the contents of the
    // stock labels unchanged, though their numbers shift.
    DemoRandom stock(options.seed, StockStream);
    DemoRandom shipped(options.seed, ShippedStream);
    DemoRandom cancelled(options.seed, CancelledStream);
    DemoRandom interleave(options.seed, InterleaveStream);

    Counts left = counts;
    // Numbers run without gaps: 15150 labels get 100001 to 115150.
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
        out.label(number++, label, isCancelled, isShipped);
    }
}

// A PostgreSQL server: the catalogue through the driver, the labels through COPY.
class PostgresWriter final : public DemoWriter {
public:
    // Borrows the connection, which must be a PostgreSQL one because its native handle is used as
    // a PGconn, and must outlive the writer.
    explicit PostgresWriter(db::Connection& c) : c_(c), conn_(static_cast<PGconn*>(c.nativeHandle())) {}
    ~PostgresWriter() override
    {
        // Reached when an exception interrupts the load. The error text makes the server fail the
        // COPY, which frees the connection for the ROLLBACK that createDemoPostgres sends after
        // this destructor has run.
        if (copying_)
            PQputCopyEnd(conn_, "abandoned");
    }
    void company(const demo::Company& c, const QByteArray& logo) override
    {
        insert("INSERT INTO KORVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (:p1, :p2, :p3)",
               {c.code, QString::fromUtf8(c.name), logo});
    }
    void login(const demo::Login& l) override
    {
        insert("INSERT INTO KORVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (:p1, :p2)",
               {QString::fromUtf8(l.user), l.company});
    }
    void warehouse(const demo::Warehouse& w) override
    {
        insert("INSERT INTO KORVO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, ATIVO) "
               "VALUES (:p1, :p2, :p3, :p4)",
               {w.code, QString::fromUtf8(w.name), w.company, w.active ? 1 : 0});
    }
    void line(const demo::Line& l) override
    {
        insert("INSERT INTO KORVO_VEN.LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (:p1, :p2, :p3)",
               {l.sequence, QString::fromUtf8(l.code), QString::fromUtf8(l.description)});
    }
    void product(const demo::Product& p) override
    {
        insert("INSERT INTO KORVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, "
               "TIPO_CLASSIFICACAO) VALUES (:p1, :p2, :p3, :p4, :p5)",
               {p.sequence, p.code, p.description, p.lineSequence, QString::fromUtf8(demo::classification(p.kind))});
    }
    void message(const demo::ErrorMessage& m) override
    {
        insert("INSERT INTO KORVO.ERRO_MENSAGEM (CODIGO, MENSAGEM) VALUES (:p1, :p2)",
               {QString::fromUtf8(m.code), QString::fromUtf8(m.message)});
    }
    void label(std::int64_t number, const Label& label, int cancelled, int shipped) override
    {
        // The first label starts the COPY; after that, no other statement may run on this
        // connection until finish(). Without labels it never starts.
        if (!copying_) {
            erpdb::execPostgresCopy(c_, "COPY korvo.etiqueta (sequencial_etiqueta, sequencial_produto, "
                                        "codigo_almoxarifado, peso, data_producao, data_validade, cancelado, "
                                        "expedido, tipo, liberado_saida) FROM STDIN");
            copying_ = true;
        }
        // COPY's text format: tabs between fields, a newline after each row, in the order of the
        // column list above. Numbers, timestamps and "N" or "G" contain no tab, newline or
        // backslash, so nothing needs escaping.
        buffer_ += QByteArray::number(qint64(number)) + '\t' + QByteArray::number(label.product->sequence) + '\t'
                   + QByteArray::number(label.warehouse) + '\t' + QByteArray::number(label.weight, 'f', 3) + '\t'
                   + timestamp(label.produced) + '\t' + timestamp(label.expires) + '\t' + QByteArray::number(cancelled)
                   + '\t' + QByteArray::number(shipped) + '\t' + label.tipo + '\t'
                   + QByteArray::number(label.releasedForShipping) + '\n';
        // Sends the rows in blocks of about 1 MiB, so memory use does not grow with the number of
        // labels.
        if (buffer_.size() > (1 << 20))
            flush();
    }
    // Ends the label load.
    void finish()
    {
        // Must be called after the last label: it sends the rest of the buffer, and a COPY still
        // open in the destructor is abandoned.
        if (!copying_)
            return;
        flush();
        // Cleared after the flush, so that a failed flush still lets the destructor abandon the
        // COPY, but before the end, so that the destructor does not try to end it a second time.
        copying_ = false;
        erpdb::endPostgresCopy(c_);
    }

private:
    // Values are matched by position: the first becomes p1, the second p2, so their order must
    // follow the placeholders in the SQL.
    void insert(const char* sql, std::vector<db::Value> values)
    {
        db::Params params;
        for (size_t i = 0; i < values.size(); ++i)
            params.push_back({QStringLiteral("p%1").arg(i + 1), values[i]});
        c_.execute(QString::fromUtf8(sql), params);
    }
    // Day 25569.5 becomes "1970-01-01 12:00:00". Whole seconds are enough, as make() draws whole
    // seconds.
    static QByteArray timestamp(double days)
    {
        return db::DateTime{days}.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    }
    void flush()
    {
        erpdb::putPostgresCopy(c_, buffer_);
        buffer_.clear();
    }

    db::Connection& c_;
    PGconn* conn_;
    QByteArray buffer_;
    bool copying_ = false;
};

} // namespace

void createDemoDatabase(const QString& file, const QString& rolePassword, const DemoOptions& options)
{
    // Password and counts are checked before NewDatabase is made, so wrong arguments leave the
    // disk untouched.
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
    // Building the label indexes once after the load sorts their entries in one go, several
    // times faster than inserting them label by label.
    const QStringList labelIndexes =
        db.column("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'ETIQUETA' AND sql IS NOT NULL");
    {
        // The writer's statements are finalized before the file is closed and renamed.
        SqliteWriter writer(db);
        writeMasterData(writer, products);
        // Indexes that SQLite makes itself for PRIMARY KEY and UNIQUE have no sql text and cannot
        // be dropped, so the condition leaves them out. The statements in labelIndexes were read
        // before this, as dropping an index removes its row from sqlite_master.
        for (const QString& name : db.column("SELECT name FROM sqlite_master WHERE type = 'index' "
                                             "AND tbl_name = 'ETIQUETA' AND sql IS NOT NULL"))
            db.exec(QStringLiteral("DROP INDEX \"%1\"").arg(name));
        writeLabels(writer, counts, options, now, products);
    }
    // Still inside the transaction, so the labels and their indexes are committed together.
    for (const QString& sql : labelIndexes)
        db.exec(sql);
    db.commit();
}

void createDemoPostgres(const QString& connection, const QString& rolePassword, const DemoOptions& options)
{
    checkRolePassword(rolePassword);
    const Counts counts = resolveCounts(options);
    const QDateTime now = options.now.isValid() ? options.now.toLocalTime() : QDateTime::currentDateTime();
    const std::vector<demo::Product> products = demo::products();

    const std::unique_ptr<db::Connection> c = db::openPostgres(connection);
    // Tested before BEGIN, so a refused database is not touched.
    checkEmptyPostgres(*c, db::pg::redactConnectionString(connection));
    execPostgres(*c, "BEGIN");
    try {
        createPostgresObjects(*c, rolePassword);
        {
            // The block destroys the writer before COMMIT and, on an exception, before the
            // handler's ROLLBACK.
            PostgresWriter writer(*c);
            writeMasterData(writer, products);
            writeLabels(writer, counts, options, now, products);
            writer.finish();
        }
        // VACUUM cannot run inside a transaction block, so the commit has to come before it.
        execPostgres(*c, "COMMIT");
    } catch (...) {
        // Calls libpq directly and ignores the result, so that a failing ROLLBACK cannot replace
        // the exception being passed on.
        PQclear(PQexec(static_cast<PGconn*>(c->nativeHandle()), "ROLLBACK"));
        throw;
    }
    // The planner needs the numbers of the new tables, and a scan of the stock reads the in-stock
    // index alone only once the tables' pages are known to be all visible, as the server's own
    // vacuuming leaves them in a plant.
    execPostgres(*c, "VACUUM (ANALYZE)");
}

} // namespace erpdb
