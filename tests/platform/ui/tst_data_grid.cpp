// The data grid and its model on a real query: rows fetched on demand, the current row and the
// query's cursor moving together, edits through the query's cached edits and events, refusals.
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/module_application.h"
#include "platform/ui/query_model.h"
#include "support/sample_table.h"

using db::Query;

class TestDataGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<ui::ModuleApplication> app_;
    std::unique_ptr<SampleTable> table_;
    std::unique_ptr<Query> query_;
    std::unique_ptr<QWidget> window_;
    ui::DataGrid* grid_ = nullptr;
    QLineEdit* other_ = nullptr; // a field beside the grid
    QStringList handled_;
    platform::FormatSettings savedFormat_;

    static constexpr int kRows = 300;

    void showGrid()
    {
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        grid_ = new ui::DataGrid;
        grid_->setObjectName(QStringLiteral("DBGrid1"));
        other_ = new QLineEdit;
        layout->addWidget(grid_);
        layout->addWidget(other_);
        grid_->setQuery(query_.get());
        window_->resize(400, 300);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        grid_->setFocus();
        QVERIFY(grid_->hasFocus());
    }

    // The centre of a cell, in the viewport.
    QPoint cellCentre(int row, int column) const
    {
        return grid_->visualRect(grid_->model()->index(row, column)).center();
    }

    // Types as a user does: every key goes to whatever has the focus then (the grid, then the
    // cell editor the first key opened).
    static void type(const QString& keys)
    {
        for (QChar c : keys)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    QString text(int row, int column) const { return grid_->model()->index(row, column).data().toString(); }

private slots:
    void initTestCase()
    {
        app_ = std::make_unique<ui::ModuleApplication>();
        app_->setExceptionHandler([this](const std::exception& e) { handled_ << platform::errorMessage(e); });
        savedFormat_ = platform::FormatSettings::instance();
        platform::FormatSettings::instance().decimalSeparator = QLatin1Char(',');
        platform::FormatSettings::instance().thousandSeparator = QLatin1Char('.');
    }
    void cleanupTestCase()
    {
        platform::FormatSettings::instance() = savedFormat_;
        app_.reset();
    }
    void init()
    {
        handled_.clear();
        table_ = std::make_unique<SampleTable>(kRows);
        query_ = std::make_unique<Query>();
        query_->setSql({QStringLiteral("SELECT ID, NAME, PRICE FROM T ORDER BY ID")});
        query_->open();
    }
    void cleanup()
    {
        window_.reset();
        query_.reset();
        table_.reset();
    }

    // The model stays consistent through fetching, inserting, cancelling, removing, reopening.
    void modelPassesTheModelTester()
    {
        ui::QueryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setQuery(query_.get());
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));
        QVERIFY(model.rowCount() < kRows); // not everything at once
        while (model.canFetchMore({}) && model.rowCount() < 100)
            model.fetchMore({});
        QCOMPARE(model.rowCount(), query_->fetchedCount());

        query_->moveTo(5);
        query_->insert(); // in the middle
        QCOMPARE(model.rowCount(), query_->fetchedCount());
        QCOMPARE(model.index(5, 0).data().toString(), QString());
        QCOMPARE(model.index(6, 0).data().toString(), QStringLiteral("6"));
        query_->cancel();
        QCOMPARE(model.index(5, 0).data().toString(), QStringLiteral("6"));
        query_->moveTo(2);
        query_->remove();
        QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("4"));
        query_->append();                  // fetches the rest first
        QCOMPARE(model.rowCount(), kRows); // 300 - 1 removed + 1 appended
        QVERIFY(!model.canFetchMore({}));
        query_->cancel();
        query_->close();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
        query_->open();
        QCOMPARE(model.columnCount(), 3);
        query_.reset(); // the model lets go of a query that is gone
        QCOMPARE(model.rowCount(), 0);
    }

    void cellsShowRegionalNumbers()
    {
        ui::QueryModel model;
        model.setQuery(query_.get());
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("0,5"));
        QCOMPARE(model.index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        QCOMPARE(ui::QueryModel::parseText(QStringLiteral("2,25"), db::FieldType::Float).toDouble(), 2.25);
        QVERIFY_THROWS_EXCEPTION(platform::Error,
                                 ui::QueryModel::parseText(QStringLiteral("2.25"), db::FieldType::Float));
        QVERIFY_THROWS_EXCEPTION(platform::Error,
                                 ui::QueryModel::parseText(QStringLiteral("abc"), db::FieldType::Float));
        QVERIFY(ui::QueryModel::parseText(QString(), db::FieldType::Float).isNull());
    }

    void rowsAreFetchedAsTheGridScrolls()
    {
        showGrid();
        const int shown = grid_->model()->rowCount();
        QVERIFY(shown < kRows);
        QVERIFY(!query_->fetchedAll());
        for (int i = 0; i < 50 && grid_->model()->rowCount() < kRows; ++i) {
            grid_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(grid_->model()->rowCount(), kRows);
        QCOMPARE(query_->recNo(), 0); // scrolling does not move the cursor
    }

    void currentRowAndCursorMoveTogether()
    {
        showGrid();
        QCOMPARE(grid_->currentIndex().row(), 0);
        query_->moveTo(7);
        QCOMPARE(grid_->currentIndex().row(), 7);
        QVERIFY(query_->locate(QStringLiteral("ID"), db::Value(150.0))); // past what was fetched
        QCOMPARE(grid_->currentIndex().row(), 149);

        query_->first();
        QTest::keyClick(grid_, Qt::Key_Down);
        QCOMPARE(query_->recNo(), 1);
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(4, 1));
        QCOMPARE(query_->recNo(), 4);
        QCOMPARE(grid_->selectedIndex(), 1);
        QCOMPARE(grid_->selectionModel()->selectedIndexes(), QModelIndexList{grid_->model()->index(4, 1)});
    }

    // Typing edits the current row in the query's cache; leaving the row posts it; the table
    // itself is untouched.
    void typingEditsThroughTheCachedEdits()
    {
        int posts = 0;
        query_->beforePost = [&](Query&) { ++posts; };
        showGrid();
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(0, 1));
        type(QStringLiteral("xyz"));
        QVERIFY(grid_->cellEditor());
        QCOMPARE(query_->state(), Query::State::Edit);
        QCOMPARE(grid_->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("I"));
        QTest::keyClick(grid_->cellEditor(), Qt::Key_Down);
        QCOMPARE(posts, 1);
        QCOMPARE(query_->recNo(), 1);
        QCOMPARE(query_->state(), Query::State::Browse);
        QCOMPARE(text(0, 1), QStringLiteral("xyz"));
        QCOMPARE(query_->rowStatus(0), Query::RowStatus::Modified);
        QCOMPARE(table_->scalar(QStringLiteral("SELECT NAME FROM T WHERE ID = 1")), QStringLiteral("n0300"));

        // A cell left as it was puts nothing in edit.
        QTest::keyClick(grid_, Qt::Key_F2);
        QVERIFY(grid_->cellEditor());
        QTest::keyClick(grid_->cellEditor(), Qt::Key_Down);
        QCOMPARE(posts, 1);
        QCOMPARE(query_->rowStatus(1), Query::RowStatus::Unmodified);
        QVERIFY(handled_.isEmpty());
    }

    // A before-post check that refuses keeps the grid and the cursor on the edited row.
    void refusedPostKeepsTheRow()
    {
        query_->beforePost = [](Query& q) {
            if (q.fieldByName(QStringLiteral("PRICE")).asFloat() < 0)
                throw platform::SilentAbort();
        };
        showGrid();
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(0, 2));
        type(QStringLiteral("-3"));
        QTest::keyClick(grid_->cellEditor(), Qt::Key_Down);
        QCOMPARE(query_->recNo(), 0);
        QCOMPARE(grid_->currentIndex().row(), 0);
        QCOMPARE(query_->state(), Query::State::Edit);
        QCOMPARE(text(0, 2), QStringLiteral("-3"));
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(3, 1));
        QCOMPARE(query_->recNo(), 0);
        QCOMPARE(grid_->currentIndex().row(), 0);
        QCOMPARE(grid_->selectionModel()->selectedIndexes().value(0).row(), 0);
        QVERIFY(handled_.isEmpty()); // silent

        // Corrected, the row can be left.
        QTest::keyClick(grid_, Qt::Key_F2);
        grid_->cellEditor()->setText(QStringLiteral("3,5"));
        QTest::keyClick(grid_->cellEditor(), Qt::Key_Down);
        QCOMPARE(query_->recNo(), 1);
        QCOMPARE(query_->valueAt(0, 2).toDouble(), 3.5);
    }

    void invalidNumberReachesTheHandlerAndKeepsTheRow()
    {
        showGrid();
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(0, 2));
        type(QStringLiteral("abc"));
        QTest::keyClick(grid_->cellEditor(), Qt::Key_Down);
        QCOMPARE(handled_, QStringList{QStringLiteral("'abc' não é um valor numérico válido.")});
        QCOMPARE(query_->recNo(), 0);
        QVERIFY(grid_->cellEditor()); // the text stays for correction
        QCOMPARE(grid_->cellEditor()->text(), QStringLiteral("abc"));
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(3, 2));
        QCOMPARE(handled_.size(), 2); // one message per attempt
        QCOMPARE(query_->recNo(), 0);
        QCOMPARE(QApplication::focusWidget(), grid_->cellEditor());
        grid_->cellEditor()->setText(QStringLiteral("4,5"));
        QTest::keyClick(grid_->cellEditor(), Qt::Key_Down);
        QCOMPARE(query_->recNo(), 1);
        QCOMPARE(query_->valueAt(0, 2).toDouble(), 4.5);
        QCOMPARE(handled_.size(), 2);
    }

    void insertsGoThroughBeforeInsert_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("refused") << true;
        QTest::newRow("allowed") << false;
    }
    void insertsGoThroughBeforeInsert()
    {
        QFETCH(bool, refuse);
        int asked = 0;
        query_->beforeInsert = [&](Query&) {
            ++asked;
            if (refuse)
                throw platform::SilentAbort();
        };
        showGrid();
        query_->moveTo(3);
        QTest::keyClick(grid_, Qt::Key_Insert);
        QCOMPARE(asked, 1);
        QCOMPARE(query_->state(), refuse ? Query::State::Browse : Query::State::Insert);
        QCOMPARE(grid_->currentIndex().row(), 3);
        query_->cancel();

        query_->last();
        QCOMPARE(grid_->currentIndex().row(), kRows - 1);
        QTest::keyClick(grid_, Qt::Key_Down); // past the last row
        QCOMPARE(asked, 2);
        QCOMPARE(grid_->model()->rowCount(), refuse ? kRows : kRows + 1);
        QCOMPARE(grid_->currentIndex().row(), refuse ? kRows - 1 : kRows);
        QTest::keyClick(grid_, Qt::Key_Down); // an empty new row is not appended to again
        QCOMPARE(asked, refuse ? 3 : 2);
        QVERIFY(handled_.isEmpty());

        // Leaving the grid drops a new row nothing was typed into.
        other_->setFocus();
        QCOMPARE(query_->state(), Query::State::Browse);
        QCOMPARE(grid_->model()->rowCount(), kRows);
    }

    void editingOnAnEmptyDataSetInsertsOrIsRefused()
    {
        query_->setSql({QStringLiteral("SELECT ID, NAME, PRICE FROM T WHERE ID < 0")});
        query_->open();
        query_->beforeInsert = [](Query&) { throw platform::SilentAbort(); };
        showGrid();
        QTest::keyClick(grid_, Qt::Key_Down);
        QCOMPARE(grid_->model()->rowCount(), 0);
        QCOMPARE(query_->state(), Query::State::Browse);
    }

    void readOnlyColumnsAndGrids()
    {
        showGrid();
        grid_->setColumns({{QStringLiteral("NAME"), QStringLiteral("Nome"), 120, true, true},
                           {QStringLiteral("PRICE"), QStringLiteral("Preço"), -1, false, true}});
        QCOMPARE(grid_->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
        QCOMPARE(grid_->columnWidth(0), 120);
        QCOMPARE(grid_->fieldName(1), QStringLiteral("PRICE"));
        QCOMPARE(grid_->currentIndex().row(), 0);
        grid_->setSelectedIndex(0);
        type(QStringLiteral("x"));
        QVERIFY(!grid_->cellEditor());
        QCOMPARE(query_->state(), Query::State::Browse);
        QCOMPARE(query_->recNo(), 0); // typing never searches and moves

        grid_->setReadOnly(true);
        grid_->setSelectedIndex(1);
        type(QStringLiteral("7"));
        QTest::keyClick(grid_, Qt::Key_Insert);
        QCOMPARE(query_->state(), Query::State::Browse);
        QCOMPARE(grid_->model()->rowCount(), query_->fetchedCount());
    }

    void selectedColumnWrapsOverVisibleColumns()
    {
        showGrid();
        grid_->setColumnHidden(1, true);
        grid_->setSelectedIndex(0);
        grid_->selectNextColumn();
        QCOMPARE(grid_->selectedIndex(), 2);
        grid_->selectNextColumn();
        QCOMPARE(grid_->selectedIndex(), 0);
        QCOMPARE(grid_->currentIndex().column(), 0);
        QCOMPARE(query_->recNo(), 0);
    }

    void titleClickIsSignalled()
    {
        showGrid();
        QSignalSpy clicked(grid_, &ui::DataGrid::titleClicked);
        QHeaderView* header = grid_->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 2);
        QCOMPARE(query_->recNo(), 0);
    }

    void alwaysShownEditorOpensOnTheCurrentCell()
    {
        showGrid();
        grid_->setAlwaysShowEditor(true);
        other_->setFocus();
        grid_->setFocus();
        QVERIFY(grid_->cellEditor());
        QCOMPARE(query_->state(), Query::State::Browse); // shown, not yet edited
        QTest::keyClick(grid_->cellEditor(), Qt::Key_Down);
        QCOMPARE(query_->recNo(), 1);
        QVERIFY(grid_->cellEditor());
        QCOMPARE(query_->state(), Query::State::Browse);
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_data_grid.moc"
