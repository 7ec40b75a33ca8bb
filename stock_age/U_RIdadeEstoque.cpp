#include "stock_age/U_RIdadeEstoque.h"

TF_RIdadeEstoque::TF_RIdadeEstoque(QWidget* owner) : QDialog(owner, Qt::Window)
{
    setObjectName(QStringLiteral("F_RIdadeEstoque"));
    setWindowTitle(QStringLiteral("EST04 - Relatório de Idade do Estoque"));
    resize(640, 480);
}
