#pragma once
// The search controls of the marker-based lookup dialogs: the column selector ComboBox1, the
// search mode selector ComboBox2, the search box Word_Search and the three case options. Each
// dialog lays them out its own way.
#include <QStringList>

#include "lookup/search.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace lookup {

struct ColumnSelector;

struct SearchControls {
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;

    // Creates the controls as children of parent, the mode list filled with modes and
    // "&Maiúsculas" selected.
    static SearchControls create(QWidget* parent, const QStringList& modes);

    CaseOption caseOption() const;
    // What the controls ask for now.
    SearchRequest request() const;

    void fillColumns(const ColumnSelector& selector);
    // Selects the 1-based entry of the mode list (none when out of range).
    void selectMode(int position);
};

} // namespace lookup
