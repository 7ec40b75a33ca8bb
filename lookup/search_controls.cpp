/*
 * Creates the search controls and translates between them and the search types. create makes the
 * widgets but leaves the column list empty until fillColumns is called. request then reads the
 * current state into a SearchRequest, taking the texts of both selectors as they are shown. The
 * struct holds plain pointers; the parent widget owns the controls.
 */
#include "lookup/search_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "lookup/columns.h"

namespace lookup {

namespace {

template <typename W>
W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

SearchControls SearchControls::create(QWidget* parent, const QStringList& modes)
{
    SearchControls c;
    c.ComboBox1 = named<QComboBox>(parent, "ComboBox1");
    c.ComboBox1->setEditable(false);
    // Sizing by a fixed minimum of ten characters keeps long column names from widening the
    // dialog.
    c.ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c.ComboBox1->setMinimumContentsLength(10);
    c.ComboBox2 = named<QComboBox>(parent, "ComboBox2");
    c.ComboBox2->setEditable(false);
    c.ComboBox2->addItems(modes);
    c.Word_Search = named<QLineEdit>(parent, "Word_Search");
    c.RadioMaiuscula = named<QRadioButton>(parent, "RadioMaiuscula");
    c.RadioMaiuscula->setText(QString::fromUtf8("&Maiúsculas"));
    // Radio buttons with the same parent exclude each other, so checking one here leaves exactly
    // one chosen from the start.
    c.RadioMaiuscula->setChecked(true);
    c.RadioMinuscula = named<QRadioButton>(parent, "RadioMinuscula");
    c.RadioMinuscula->setText(QString::fromUtf8("Mi&núsculas"));
    c.RadioIdentico = named<QRadioButton>(parent, "RadioIdentico");
    c.RadioIdentico->setText(QString::fromUtf8("&Idêntico"));
    return c;
}

CaseOption SearchControls::caseOption() const
{
    if (RadioMaiuscula->isChecked())
        return CaseOption::Maiusculas;
    if (RadioMinuscula->isChecked())
        return CaseOption::Minusculas;
    return CaseOption::Identico;
}

SearchRequest SearchControls::request() const
{
    return {ComboBox1->currentText(), ComboBox2->currentText(), Word_Search->text(), caseOption()};
}

void SearchControls::fillColumns(const ColumnSelector& selector)
{
    ComboBox1->clear();
    ComboBox1->addItems(selector.entries);
    // Set after the entries are added, since an index can only select an entry that already
    // exists.
    ComboBox1->setCurrentIndex(selector.current);
}

void SearchControls::selectMode(int position)
{
    // With nine modes, position 1 selects index 0 and 9 selects index 8, while 0 or 10 gives -1,
    // which clears the selection and leaves the mode text empty.
    ComboBox2->setCurrentIndex(position >= 1 && position <= ComboBox2->count() ? position - 1 : -1);
}

} // namespace lookup
