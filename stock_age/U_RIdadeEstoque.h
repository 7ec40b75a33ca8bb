#pragma once
// The stock-age report window.
#include <QDialog>

class TF_RIdadeEstoque : public QDialog {
    Q_OBJECT
public:
    explicit TF_RIdadeEstoque(QWidget* owner = nullptr);
};
