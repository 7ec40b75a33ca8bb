#pragma once
// The invented master data of the demo database: companies, warehouses, product lines,
// products, logins and the ERP's Portuguese error messages. Texts are UTF-8.
#include <span>
#include <vector>

#include <QRgb>
#include <QString>

namespace erpdb::demo {

struct Company {
    int code;
    const char* name;
    QRgb colour; // main colour of its logo
    QRgb accent;
    double share; // part of the plant's boxes
};

struct Warehouse {
    int code;
    const char* name;
    int company;
    bool active;
};

struct Line {
    int sequence;
    const char* code;
    const char* description;
};

enum class Kind { Carcass, Cut, Offal, ByProduct };

struct Product {
    int sequence;
    QString code;
    QString description;
    int lineSequence;
    Kind kind;
    int shelfDays;         // from production to expiry
    bool expiryAtMidnight; // the label carries the expiry date without a time
    double meanAgeDays;    // how long a box of it usually stays in stock
    double nominalKg;
    double popularity; // relative share of the boxes
};

struct Login {
    const char* user;
    int company;
};

struct ErrorMessage {
    const char* code;
    const char* message;
};

// TIPO_CLASSIFICACAO of a product kind: "CCO", "CSO", "MIU" or "SUB".
const char* classification(Kind kind);

std::span<const Company> companies();
std::span<const Warehouse> warehouses();
std::span<const Line> lines();
std::span<const Login> logins();
std::span<const ErrorMessage> errorMessages();
// About a hundred products over every line but one, the same for every seed.
std::vector<Product> products();

} // namespace erpdb::demo
