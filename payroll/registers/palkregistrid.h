#pragma once

#include "common/shell/editforms.h"
#include "payroll/registers/palkregistrilist.h"

#include <QString>

class QMenu;
class QPushButton;
class QTableView;
class TDBEdit;
class TDBEditBtn;
class TDBCheckBox;
namespace db
{
class DataSetModel;
}

// "Töötasude liigid": the pay kinds of the rule set, joined to their
// statutory kind. Its transaction is always the registers' own one on the
// common database, whatever transaction its opener has.
class TfmTooTasuLiigid : public TfmPalkRegistriList
{
    Q_OBJECT
public:
    explicit TfmTooTasuLiigid(
        QWidget *owner = nullptr, db::Transaction *transaction = nullptr, int readOnly = 0);

    // Set by program code before the query runs, never typed: either a
    // condition "TTLPS.SISALDUB_PUHKUSES=..." or a pay kind code, which
    // leaves the kinds that pay their vacation, compensation or sick
    // benefit as that kind.
    QString Restriction;
    // Of the chosen row.
    int ChosenSisaldubPuhkuses = 0;
    QString ChosenPSeadKood;

    void StoreSelection() override;
    EditFormClass GetEditFormClass() override;

protected:
    QStringList ExtraConditions() override;
    void SetExtraParams(db::Query &query) override;
};

// "Töötasu liik": one pay kind. Its code buttons choose through the
// finder's field lookup.
class TfmTooTasuLiik : public TfmSimpleEditBaas
{
    Q_OBJECT
public:
    TfmTooTasuLiik(QWidget *owner, db::DataSet *dataSet);

    TDBEdit *edKood = nullptr;
    TDBEdit *edNimi = nullptr;
    TDBEditBtn *edPSeadKood = nullptr;
    TDBEditBtn *edTsdKood = nullptr;
    TDBEditBtn *edPuhkuseTasuliik = nullptr;
    TDBEditBtn *edPuhkusekompTasuliik = nullptr;
    TDBEditBtn *edHaigushyvTasuliik = nullptr;
    TDBCheckBox *cbPotentsiaalne = nullptr;
    TDBEdit *edAruandegrupp = nullptr;

    // Looks the edit's field up in the finder's list of its kind.
    void LookupClick(TDBEditBtn *edit);
};

// "Palgapaketid": the pay packages, with the formulas of the current one
// below. Editing a package opens its formulas.
class TfmPalgaPaketid : public TfmPalkRegistriList
{
    Q_OBJECT
public:
    explicit TfmPalgaPaketid(
        QWidget *owner = nullptr, db::Transaction *transaction = nullptr, int readOnly = 0);

    QTableView *dgrValemid = nullptr;
    db::DataSetModel *dsPalgaValemid = nullptr;

    EditFormClass GetEditFormClass() override;
};

// "Palgapakett": the name and the formulas of one package.
class TfmPalgaPValemid : public TfmPalkRegistriList
{
    Q_OBJECT
public:
    TfmPalgaPValemid(QWidget *owner, db::Transaction *transaction, int readOnly);

    TDBEdit *edPaketiNimi = nullptr;

    EditFormClass GetEditFormClass() override;
    // A double click edits the formula: it never chooses.
    void AcceptSelection() override;
};

// "Palga valem": one formula of a package, with the menu that inserts pay
// constants, tax rates and variables into the formula fields.
class TfmPalgaPValem : public TfmSimpleEditBaas
{
    Q_OBJECT
public:
    TfmPalgaPValem(QWidget *owner, db::DataSet *dataSet);

    TDBEdit *edNimi = nullptr;
    TDBEditBtn *edValem = nullptr;
    TDBEditBtn *edRakendTing = nullptr;
    TDBEditBtn *edKoguseValem = nullptr;
    TDBEditBtn *edTooTasuLiik = nullptr;
    TDBEditBtn *edValuuta = nullptr;
    TDBEditBtn *edKehtivAlates = nullptr;
    TDBEditBtn *edKehtivKuni = nullptr;
    TDBEditBtn *edSobivadTooyhikud = nullptr;
    TDBEdit *edSelgitus = nullptr;
    TDBEdit *edAruandegrupp = nullptr;
    TDBCheckBox *cbTooyhikudReale = nullptr;
    QMenu *popValemiKonst = nullptr;

    // Which formula field the menu serves.
    TDBEditBtn *Served() const { return m_served; }
    void ShowMenuFor(TDBEditBtn *edit);
    // Puts the text in place of the selection of the served field.
    void InsertIntoServed(const QString &text);
    void InsertPalgaMaar();
    void InsertMaksuMaar();
    void ChooseTooYhik();

private:
    void insertInto(TDBEditBtn *edit, const QString &text, bool separate);
    void buildMenu();
    TDBEditBtn *m_served = nullptr;
    QAction *m_kogus = nullptr;
};

// "Palgamäärad": the dated pay constants. "Kehtesta &uus" gives the
// current code a new value from a new day.
class TfmPalgaKonstandid : public TfmPalkRegistriList
{
    Q_OBJECT
public:
    explicit TfmPalgaKonstandid(
        QWidget *owner = nullptr, db::Transaction *transaction = nullptr, int readOnly = 0);

    QPushButton *btKehtestaUus = nullptr;

    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;
    void UpdateButtons() override;
    void btKehtestaUusClick();

private:
    bool m_newValidity = false;
};

// "Palgamäär": one value of a pay constant.
class TfmPalgaKonstant : public TfmSimpleEditBaas
{
    Q_OBJECT
public:
    TfmPalgaKonstant(QWidget *owner, db::DataSet *dataSet);

    TDBEdit *edKood = nullptr;
    TDBEdit *edKehtivAlates = nullptr;
    TDBEdit *edVaartus = nullptr;
    TDBEdit *edValuuta = nullptr;
    TDBEdit *edNimi = nullptr;

    void SetKoodEditable(bool editable);
};
