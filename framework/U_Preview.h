#pragma once
// TF_Preview: the modal window in which a report is shown on screen. It wraps the report
// engine's page viewer with the module's toolbar: page navigation with a page number field,
// a zoom list, print and exit buttons, a status line and keyboard shortcuts. The report is
// generated when the page field first receives the focus, which it does as the window opens.
#include "framework/module_window.h"

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;
class TNumEdit;

namespace report {
class PageViewer;
class Report;
} // namespace report

class TF_Preview : public framework::ModuleWindow {
    Q_OBJECT
public:
    // Without a parent the window belongs to the module's application object.
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Makes the report the viewer's and shows the window modally, maximised; returns when the
    // window closes. The report stays the caller's; the viewer lets it go on return. Whether
    // the print dialog offers printing to a file is the report's setting (allowPrintToFile).
    void Execute(report::Report& Report);

    QWidget* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QFrame* ToolButton7;
    QWidget* Panel4;
    QGroupBox* Panel2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QGroupBox* Panel3;
    QComboBox* AdrockComboBox1;
    report::PageViewer* ppViewer1;
    QFrame* Panel1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* N1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* N3;
    QAction* Sair1;

    // True once the report has been generated into the viewer for this showing.
    bool Executed = false;

protected:
    void FormShow();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void NumEdit1Enter();
    void NumEdit1Exit();
    // The page field's keys act on the viewer's scroll box; they reach the field afterwards.
    void NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void AdrockComboBox1Change();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();

    // Escape is the menu's; Enter has no default button to press here (the base's key rules).
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addMenuItem(const QString& name, const QString& caption, const QKeySequence& shortcut);
};

// The preview window that exists now (the module-wide reference), if any.
TF_Preview* F_Preview();
