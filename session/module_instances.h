#pragma once
// The module-wide instances the windows of the module reach: declared here, beneath the windows,
// and kept by the module's start-up (plugin/module.cpp), which makes them in their order and
// frees them at LibExit. Each is null before start-up and after LibExit.
class QWidget;
class TDataModule_Library;
class TF_Erro;
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

// The data module.
TDataModule_Library* DataModule_Library();

// The lookup dialogs.
TF_PesquisaGlobal* F_PesquisaGlobal();
TF_PesquisaGlobal2* F_PesquisaGlobal2();
TF_PesquisaGlobal5* F_PesquisaGlobal5();
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report();

// The error window.
TF_Erro* F_Erro();

// The report window the module opened last, while it is open.
QWidget* ModuleReportWindow();
