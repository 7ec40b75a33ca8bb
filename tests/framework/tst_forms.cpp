// The window base classes with real keys on the offscreen platform: the Enter rule, the Escape
// rule, the exit button of descendants, the search button's focus exit, ordering by a clicked
// title, and errors of handlers reaching the module's exception handler.
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include "framework/C_Consult_Form5.h"
#include "framework/NumEdit.h"
#include "framework/enter_rule.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/module_application.h"
#include "support/sample_table.h"

namespace {

// Counts the Enter keys that reach a control.
class EnterCounter : public QObject {
public:
    // Key presses seen by the object this filter is installed on. Keys sent to a child widget,
    // such as a cell editor, are not included.
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                ++count;
        }
        // Returning false lets the event go on to the control, so counting does not change what
        // the key does.
        return false;
    }
};

// A window of the tree with three fields, a memo and a grid, in that tab order.
class TF_Fields : public TF_Single_Form5 {
public:
    // The query is borrowed: the fixture creates it before the window and releases it in
    // cleanup(), after the test's local window is gone.
    explicit TF_Fields(db::Query* query)
    {
        setObjectName(QStringLiteral("F_Fields"));
        auto* layout = new QGridLayout(clientArea());
        // An empty QGridLayout already reports one row, so the fields land in rows 1, 2 and 3.
        // Asking for rowCount() again before each insertion puts every control below the one
        // before.
        for (const char* name : {"edtEmpresa", "edtAlmoxarifado", "edtProduto"}) {
            auto* edit = new QLineEdit;
            edit->setObjectName(QString::fromLatin1(name));
            layout->addWidget(edit, layout->rowCount(), 0);
        }
        memo = new QPlainTextEdit;
        memo->setObjectName(QStringLiteral("mmoObservacao"));
        layout->addWidget(memo, layout->rowCount(), 0);
        grid = new ui::DataGrid;
        grid->setObjectName(QStringLiteral("DBGrid1"));
        grid->setQuery(query);
        layout->addWidget(grid, layout->rowCount(), 0);
        resize(420, 480);
    }
    // Gives null for a name that no line edit in the window has.
    QLineEdit* edit(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

    QPlainTextEdit* memo;
    ui::DataGrid* grid;
};

// A descendant that puts its own handler on the exit button.
class TF_OwnExit : public TF_Single_Form5 {
public:
    using TF_Single_Form5::TF_Single_Form5;
    // Raised before the handler can throw, so failed attempts count as well.
    int exits = 0;
    enum class Then { Stay, Throw, Abort } then = Then::Stay;

protected:
    // Does not call the inherited handler, so the window stays open even with Then::Stay. Tests
    // can therefore press exit several times on the same window.
    void B_SairClick() override
    {
        ++exits;
        if (then == Then::Throw)
            throw platform::Error(QStringLiteral("Não foi possível fechar."));
        if (then == Then::Abort)
            throw platform::SilentAbort();
    }
};

class TF_Search : public TF_Consult_Form5 {
public:
    // Places its controls by hand, without a layout, so a test can move them with setGeometry().
    // bindTitleClick() connects the grid's titles to the ordering that the title tests exercise.
    explicit TF_Search(db::Query* query)
    {
        field = new QLineEdit(clientArea());
        field->setObjectName(QStringLiteral("edtCodigo"));
        grid = new ui::DataGrid(clientArea());
        grid->setObjectName(QStringLiteral("DBGrid1"));
        grid->setGeometry(0, 30, 380, 200);
        grid->setQuery(query);
        bindTitleClick(grid);
        resize(400, 300);
    }
    QLineEdit* field;
    ui::DataGrid* grid;
    int searches = 0;
    std::function<void()> onSearch; // what the search sees

protected:
    void B_LocalizaClick() override
    {
        // The inherited step comes first, so that onSearch sees the state after it, including any
        // exit check of the focused field.
        TF_Consult_Form5::B_LocalizaClick();
        ++searches;
        if (onSearch)
            onSearch();
    }
};

// The lines a first title click appends to a statement without markers.
QStringList ordering(const QString& field)
{
    // These three lines are what titleClickOrdersTheQuery expects after the original statement.
    // The field name is in double quotes, for example ORDER BY "NAME".
    return {QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
            QStringLiteral("ORDER BY \"") + field + QLatin1Char('"')};
}

// Focus checks need an active window, not just a visible one. A failed QVERIFY returns from this
// helper only; the calling test is marked as failed but runs on.
void showActive(QWidget* window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Clicks 5 pixels inside the section's left edge at half the header's height. The event goes to
// the header's viewport, which is the widget that receives mouse input in an item view.
void clickTitle(ui::DataGrid* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

} // namespace

// One ModuleApplication serves the whole run, while the table, the query and the list of handled
// errors start afresh for every case. Errors thrown in window handlers end up in handled_, where
// tests compare them.
class TestForms : public QObject {
    Q_OBJECT
    std::unique_ptr<ui::ModuleApplication> app_;
    std::unique_ptr<SampleTable> table_;
    std::unique_ptr<db::Query> query_;
    QStringList handled_;
    // Starts with a shape that no test expects, so a handler that never ran cannot pass for one
    // that saw the arrow.
    Qt::CursorShape cursorAtHandler_ = Qt::BlankCursor;

private slots:
    void initTestCase()
    {
        app_ = std::make_unique<ui::ModuleApplication>();
        app_->setExceptionHandler([this](const std::exception& e) {
            handled_ << platform::errorMessage(e);
            // Null when no override is set; that is recorded as the arrow, meaning that the wait
            // pointer has been taken back.
            const QCursor* c = QGuiApplication::overrideCursor();
            cursorAtHandler_ = c ? c->shape() : Qt::ArrowCursor;
        });
    }
    void cleanupTestCase() { app_.reset(); }
    void init()
    {
        handled_.clear();
        table_ = std::make_unique<SampleTable>(5);
        query_ = std::make_unique<db::Query>();
        query_->setSql({QStringLiteral("SELECT ID, NAME, PRICE"), QStringLiteral("FROM T")});
        query_->open();
    }
    void cleanup()
    {
        // The query reads from the table's database, so it is released before the table.
        query_.reset();
        table_.reset();
    }

    void layoutFollowsTheTables()
    {
        TF_Global_Form5 root;
        QCOMPARE(root.windowTitle(), QStringLiteral("<Inserir um Título>"));
        QCOMPARE(root.size(), QSize(398, 210));
        QVERIFY(root.isWindow());
        QCOMPARE(root.parentWidget(), app_->mainWindow()); // owned by the application object
        QCOMPARE(root.palette().color(QPalette::WindowText), QColor(Qt::white));

        TF_Consult_Form5 consult;
        consult.show();
        QCOMPARE(consult.Panel_ToolBar->height(), 37);
        QCOMPARE(consult.ToolBar1->geometry(), QRect(0, 5, consult.width(), 30));
        QCOMPARE(consult.palette().color(QPalette::WindowText), QColor(Qt::black));
        QStringList order;
        for (QToolButton* b : consult.ToolBar1->findChildren<QToolButton*>())
            order << b->objectName();
        QLayout* bar = consult.ToolBar1->layout();
        const auto position = [&](const QString& name) { return bar->indexOf(consult.findChild<QWidget*>(name)); };
        // findChildren() does not promise the order on screen, so the names are sorted by their
        // index in the bar's layout before they are compared.
        std::sort(order.begin(), order.end(),
                  [&](const QString& a, const QString& b) { return position(a) < position(b); });
        QCOMPARE(order,
                 (QStringList{QStringLiteral("B_Sair"), QStringLiteral("B_Localiza"), QStringLiteral("b_detalhe"),
                              QStringLiteral("b_imprime"), QStringLiteral("b_grafico")}));
        // ToolButton1 is not among the QToolButton names listed above, so its place right after
        // B_Sair is checked separately.
        QCOMPARE(bar->indexOf(consult.ToolButton1), position(QStringLiteral("B_Sair")) + 1);
        QCOMPARE(consult.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
        QCOMPARE(consult.B_Localiza->text(), QStringLiteral("&Localizar"));
        QCOMPARE(consult.b_detalhe->toolTip(), QStringLiteral("Exibir detalhes do item selecionado"));
        // isHidden() asks whether the button itself was hidden, which differs from isVisible(), a
        // value that also depends on the parents being shown.
        QVERIFY(consult.b_grafico->isHidden());
        QCOMPARE(consult.B_Sair->size(), QSize(65, 26));
        QVERIFY(consult.B_Sair->font().bold());
        QCOMPARE(consult.B_Sair->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        // A click on the button leaves the focus where it was. The edited field therefore gets no
        // focus-out from the click alone, and the search has to bring about its exit check, as
        // searchRunsTheEditedFieldsExitCheckFirst verifies.
        QCOMPARE(consult.B_Sair->focusPolicy(), Qt::NoFocus);
        QVERIFY(consult.windowFlags() & Qt::WindowMaximizeButtonHint);

        TF_Single_Form5 single;
        QCOMPARE(single.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
        QVERIFY(!(single.windowFlags() & Qt::WindowMaximizeButtonHint));
        // The layouts' Windows font is drawn with a family the machine has.
        if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
            QCOMPARE(QFontInfo(single.B_Sair->font()).family(), QStringLiteral("Liberation Sans"));
    }

    // The window draws its strip, buttons and grid; with EST04_SCREENSHOT_DIR set the picture is
    // kept there (consult_form.png) for a look under a real display.
    void consultWindowDraws()
    {
        TF_Search w(query_.get());
        w.resize(560, 320);
        w.grid->setGeometry(8, 36, 544, 240);
        w.field->setGeometry(8, 8, 120, 22);
        showActive(&w);
        w.grid->setFocus();
        const QImage picture = w.grab().toImage();
        // The picture is measured in device pixels: with a ratio of 2, the 560 x 320 window gives
        // 1120 x 640.
        QCOMPARE(picture.size(), w.size() * picture.devicePixelRatio());
        QCOMPARE(picture.pixelColor(picture.width() - 10, 2), QColor(Qt::white)); // the toolbar strip
        // At a ratio of 1 this point is at x = 556, to the right of the grid, which ends at 8 +
        // 544 = 552, so it shows the window's own background.
        QCOMPARE(picture.pixelColor(picture.width() - 4, picture.height() - 4), QColor(0xF0, 0xF0, 0xF0));
        const QString dir = qEnvironmentVariable("EST04_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            QVERIFY(picture.save(dir + QStringLiteral("/consult_form.png")));
    }

    void enterMovesToTheNextFieldAndTypesNothing()
    {
        TF_Fields w(query_.get());
        showActive(&w);
        QLineEdit* first = w.edit("edtEmpresa");
        first->setFocus();
        QTest::keyClicks(first, QStringLiteral("12"));
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.edit("edtAlmoxarifado"));
        QCOMPARE(first->text(), QStringLiteral("12"));
        // The keypad's Enter has its own key code, Key_Enter instead of Key_Return, so the rule is
        // tried with both.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), w.edit("edtProduto"));
        QVERIFY(w.isVisible());
    }

    void enterInTheLastFieldWrapsToTheFirst()
    {
        // Built from the plain base class with line edits only, because TF_Fields ends its tab
        // order with a memo and a grid, which treat Enter differently.
        TF_Single_Form5 w;
        auto* layout = new QVBoxLayout(w.clientArea());
        std::vector<QLineEdit*> fields;
        for (int i = 0; i < 3; ++i) {
            fields.push_back(new QLineEdit);
            layout->addWidget(fields.back());
        }
        showActive(&w);
        fields[2]->setFocus();
        QTest::keyClick(fields[2], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), fields[0]);
        QCOMPARE(fields[2]->text(), QString());
    }

    void enterInAMemoStartsANewLine()
    {
        TF_Fields w(query_.get());
        showActive(&w);
        // Enter must stay with the memo here: the text gets its line break and the focus does not
        // move to the grid that follows.
        w.memo->setFocus();
        QTest::keyClicks(w.memo, QStringLiteral("ab"));
        QTest::keyClick(w.memo, Qt::Key_Return);
        QTest::keyClicks(w.memo, QStringLiteral("c"));
        QCOMPARE(w.memo->toPlainText(), QStringLiteral("ab\nc"));
        QCOMPARE(QApplication::focusWidget(), w.memo);
    }

    void enterInAGridMovesTheColumnAndWraps()
    {
        TF_Fields w(query_.get());
        showActive(&w);
        EnterCounter counter;
        w.grid->installEventFilter(&counter);
        w.grid->setFocus();
        // The query has three columns, ID, NAME and PRICE, with indexes 0 to 2. Starting at 1, the
        // first Enter goes to 2 and the second wraps to 0, still in row 0.
        w.grid->setSelectedIndex(1);
        QTest::keyClick(w.grid, Qt::Key_Return);
        QCOMPARE(w.grid->selectedIndex(), 2);
        QTest::keyClick(w.grid, Qt::Key_Return);
        QCOMPARE(w.grid->selectedIndex(), 0); // wrapped
        QCOMPARE(w.grid->currentIndex().row(), 0);
        QCOMPARE(counter.count, 2); // the grid still receives the key
        QCOMPARE(QApplication::focusWidget(), w.grid);

        // From an open cell editor: the typed text stays in the row, the column moves.
        for (char c : {'7', '7'}) // each key to what has the focus: the first opens the cell editor
            QTest::keyClick(QApplication::focusWidget(), c);
        QVERIFY(w.grid->cellEditor());
        // The key goes to the editor and not to the grid, so the counter stays at 2 below. The
        // column still moves from 0 to 1, and the typed 77 is already in the query's ID field.
        QTest::keyClick(w.grid->cellEditor(), Qt::Key_Return);
        QCOMPARE(w.grid->selectedIndex(), 1);
        QCOMPARE(query_->fieldByName(QStringLiteral("ID")).asFloat(), 77.0);
        QCOMPARE(counter.count, 2);
        QVERIFY(w.grid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w.grid);
    }

    // The cell area of a multi-choice grid keeps the key where the window allows it.
    void cellAreaKeepsEnter()
    {
        TF_Fields w(query_.get());
        showActive(&w);
        QLineEdit* field = w.edit("edtAlmoxarifado");
        // Marks the field as a cell area. Without the mark, Enter would move the focus to
        // edtProduto, as the earlier field test shows.
        framework::setCellArea(field);
        field->setFocus();
        EnterCounter counter;
        field->installEventFilter(&counter);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(counter.count, 1);
    }

    void escapeClosesFromAnyControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("field") << QStringLiteral("edtProduto");
        QTest::newRow("memo") << QStringLiteral("mmoObservacao");
        QTest::newRow("grid") << QStringLiteral("DBGrid1");
        // "editor" is not an object name: the test opens a cell editor for it. The empty string in
        // the last row means the window itself.
        QTest::newRow("cell editor") << QStringLiteral("editor");
        QTest::newRow("nothing focused") << QString();
    }
    void escapeClosesFromAnyControl()
    {
        QFETCH(QString, control);
        TF_Fields w(query_.get());
        showActive(&w);
        QWidget* target = &w;
        if (control == QStringLiteral("editor")) {
            w.grid->setFocus();
            // F2 opens the editor of the current cell, which becomes the target in place of the
            // grid.
            QTest::keyClick(w.grid, Qt::Key_F2);
            target = w.grid->cellEditor();
            QVERIFY(target);
        } else if (!control.isEmpty()) {
            target = w.findChild<QWidget*>(control);
        }
        target->setFocus();
        // A single press has to close the window even while a cell is being edited, where an item
        // view by itself would only cancel the edit.
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void escapeRunsADescendantsExitHandler()
    {
        TF_OwnExit w;
        auto* field = new QLineEdit(w.clientArea());
        showActive(&w);
        field->setFocus();
        // Escape, the button and the menu item must all lead to the same overridden B_SairClick(),
        // so the count rises by one with each.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(w.exits, 1);
        QVERIFY(w.isVisible()); // its handler does not close
        QTest::mouseClick(w.B_Sair, Qt::LeftButton);
        QCOMPARE(w.exits, 2);
        w.Sair1->trigger(); // the context menu's item
        QCOMPARE(w.exits, 3);
        QCOMPARE(w.PopupMenu3->actions(), QList<QAction*>{w.Sair1});
        QCOMPARE(w.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    }

    void handlerErrorsReachTheExceptionHandler_data()
    {
        QTest::addColumn<int>("then");
        QTest::addColumn<QStringList>("expected");
        // The enum travels as an int, a type that QTest::addColumn accepts without further
        // declaration, and is cast back in the test.
        QTest::newRow("error") << int(TF_OwnExit::Then::Throw)
                               << QStringList{QStringLiteral("Não foi possível fechar.")};
        // A SilentAbort ends the action without a report, so the handler's list must stay empty.
        QTest::newRow("silent abort") << int(TF_OwnExit::Then::Abort) << QStringList{};
    }
    void handlerErrorsReachTheExceptionHandler()
    {
        QFETCH(int, then);
        QFETCH(QStringList, expected);
        TF_OwnExit w;
        // Set before the window is shown; the next Escape then throws from B_SairClick().
        w.then = TF_OwnExit::Then(then);
        showActive(&w);
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(handled_, expected);
        QVERIFY(!QApplication::activeModalWidget());
        QTest::keyClick(&w, Qt::Key_Escape); // and the window keeps working
        QCOMPARE(w.exits, 2);
    }

    // An event override of a window (its key preview) runs under dispatch too.
    void keyHandlerErrorsReachTheExceptionHandler()
    {
        class TF_BadKeys : public TF_Single_Form5 {
        protected:
            // Every key except F5 is passed to the base class, which keeps its own key rules
            // working in this window.
            bool FormKeyPress(QKeyEvent* event) override
            {
                if (event->key() == Qt::Key_F5)
                    throw platform::Error(QStringLiteral("F5 falhou"));
                return TF_Single_Form5::FormKeyPress(event);
            }
        } w;
        auto* field = new QLineEdit(w.clientArea());
        showActive(&w);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F5);
        // Typing after the failed key shows that the error did not stop later keys from reaching
        // the field.
        QTest::keyClicks(field, QStringLiteral("ok"));
        QCOMPARE(handled_, QStringList{QStringLiteral("F5 falhou")});
        QCOMPARE(field->text(), QStringLiteral("ok"));
    }

    void searchRunsTheEditedFieldsExitCheckFirst_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("exits");
        QTest::addColumn<int>("outOfRange");
        // With limits of 1 and 10, the value 5 ends in OnExit and 11 in OnOutOfRange. Exactly one
        // of the two callbacks is expected for each value.
        QTest::newRow("in range") << QStringLiteral("5") << 1 << 0;
        QTest::newRow("out of range") << QStringLiteral("11") << 0 << 1;
    }
    void searchRunsTheEditedFieldsExitCheckFirst()
    {
        QFETCH(QString, typed);
        QFETCH(int, exits);
        QFETCH(int, outOfRange);
        TF_Search w(query_.get());
        auto* number = new TNumEdit(w.clientArea());
        number->setObjectName(QStringLiteral("edtDiasVencer"));
        number->setDecimals(0);
        number->setMinValue(1);
        number->setMaxValue(10);
        // An empty beeper keeps the refused value from making a sound during the run.
        number->setBeeper([] {});
        int exited = 0;
        int refused = 0;
        // Stays at -1 if the search never calls onSearch, which sets it apart from a search that
        // ran before any check and would record 0.
        int checksSeenBySearch = -1;
        w.onSearch = [&] { checksSeenBySearch = exited + refused; };
        number->OnExit = [&](TNumEdit*) { ++exited; };
        number->OnOutOfRange = [&](TNumEdit*) { ++refused; };
        showActive(&w);
        number->setFocus();
        QTest::keyClicks(number, typed);
        QTest::mouseClick(w.B_Localiza, Qt::LeftButton);
        QCOMPARE(w.searches, 1);
        QCOMPARE(exited, exits);
        QCOMPARE(refused, outOfRange);
        QCOMPARE(checksSeenBySearch, 1); // the field's exit check ran before the search
        QCOMPARE(QApplication::focusWidget() == number, outOfRange == 1); // a refused value keeps the focus
    }

    void titleClickOrdersTheQuery()
    {
        TF_Search w(query_.get());
        showActive(&w);
        Qt::CursorShape during = Qt::ArrowCursor;
        // Called while the click is still reopening the query, so it catches the pointer that is
        // shown during the work.
        query_->afterOpen = [&](db::Query&) { during = QGuiApplication::overrideCursor()->shape(); };
        // A copy of the two original lines. Both clicks are compared with it, so the statement
        // must have five lines after each one and not grow to eight.
        const QStringList original = query_->sql();

        clickTitle(w.grid, 1);
        QCOMPARE(query_->sql(), original + ordering(QStringLiteral("NAME")));
        QVERIFY(query_->active());
        // In this table the names run against the IDs: ordering by NAME brings the row with ID 5
        // to the front, and ordering by ID brings back 1.
        QCOMPARE(query_->fieldByName(QStringLiteral("ID")).asInteger(), 5); // n0001 first
        QCOMPARE(during, Qt::WaitCursor);
        QVERIFY(!QGuiApplication::overrideCursor());

        clickTitle(w.grid, 0); // another column replaces the ordering, keeps the WHERE marker
        QCOMPARE(query_->sql(), original + ordering(QStringLiteral("ID")));
        QCOMPARE(query_->fieldByName(QStringLiteral("ID")).asInteger(), 1);
        QCOMPARE(w.grid->model()->rowCount(), 5);
        QVERIFY(handled_.isEmpty());
    }

    void titleClickThatFailsRestoresThePointerAndReachesTheHandler()
    {
        TF_Search w(query_.get());
        // The second column names a field that the table does not have, so ordering by its title
        // makes the reopening fail.
        w.grid->setColumns({{QStringLiteral("ID")}, {QStringLiteral("SEM_COLUNA")}});
        showActive(&w);
        clickTitle(w.grid, 1);
        QCOMPARE(handled_.size(), 1);
        QVERIFY(handled_.front().contains(QStringLiteral("SEM_COLUNA")));
        QCOMPARE(cursorAtHandler_, Qt::ArrowCursor); // restored before the error is shown
        QVERIFY(!QGuiApplication::overrideCursor());
        // After the failure the query stays closed with the bad clause as its last line, and the
        // grid shows no rows. The next click starts from this state.
        QVERIFY(!query_->active());
        QCOMPARE(query_->sql().last(), QStringLiteral("ORDER BY \"SEM_COLUNA\""));
        QCOMPARE(w.grid->model()->rowCount(), 0);

        clickTitle(w.grid, 0); // the next click replaces the clause and works again
        QVERIFY(query_->active());
        // The marker appears once although two clicks changed the statement: the second click
        // reuses it.
        QCOMPARE(query_->sql().count(QStringLiteral("/* Clausula WHERE */")), 1);
    }
};

// QTEST_MAIN creates the QApplication that the windows need and runs the slots. The include after
// it brings in moc's output, which a Q_OBJECT class declared in a source file requires.
QTEST_MAIN(TestForms)
#include "tst_forms.moc"
