#pragma once

// The warehouse program's own small registers: agents and distance-selling
// VAT registrations, and its view of the period locks.

#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"
#include "platform/db/query.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class TDBEdit;

// Helpers of a list whose edit form is a data edit form made per showing:
// the list frees the form after it closes.
class TfmLaduListBaas : public TfmListTransBaas
{
    Q_OBJECT
public:
    using TfmListTransBaas::TfmListTransBaas;
    int ShowEditForm() override;
    void PrepareEditForm(QDialog *form) override { m_preparedForm = form; }

private:
    QPointer<QDialog> m_preparedForm;
};

// "Agendid": the partners of type 2 (PARTNER.TYYP_KOOD = 2), searched by a
// part of the first name or the surname, in any case. The chosen key is the
// trimmed PART_ID, the name the trimmed NIMI. The name search is not
// remembered: the list keeps no settings.
class TfmAgendidList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmAgendidList(QWidget *owner = nullptr);
    TfmAgendidList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    db::Query quAgendid;
    QLabel *Label1 = nullptr;
    QLineEdit *edNimi = nullptr; // "Nimi:"

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    QString m_name;
};

// "Agendi andmed": one agent of the agents list.
class TfmAgent : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmAgent(QWidget *owner, db::DataSet *agents);
    TDBEdit *edNimi, *edJuhtNimi, *edJuhtPere, *edAmet, *edTel, *edTel2, *edFax, *edEPost, *edAadr,
        *edPostAadr, *edEvRegNr, *edSysNimi, *edKomment;
};

// "Kaugmüügipiirkonnnad kmkr": the company's VAT registrations in other
// countries, over the master data module's dataset, whose query runs as it
// stands. The chosen key is RIIGI_KOOD as stored.
class TfmKaugMyykKmRegList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmKaugMyykKmRegList(QWidget *owner = nullptr);
    TfmKaugMyykKmRegList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    EditFormClass GetEditFormClass() override;

private:
    void build();
};

// "Kaugmüügipiirkond kmkr": one registration; the country's name is shown
// only.
class TfmKaugMyykKmRegEdit : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmKaugMyykKmRegEdit(QWidget *owner, db::DataSet *registrations);
    TDBEdit *edRiigiKood, *edRiigiNimi, *edKmRegNr, *edKmRegKuup, *edKmRegKustutKuup;
};

// The menu's "Kaugmüügipiirkonnad kmkr": the list as a register, read-only
// at the level the menu decides.
void ShowKaugMyykKmRegList(int readOnly);

// "Perioodide lukustamine" of the warehouse program: only the warehouse
// module's row, still held behind the finance lock. Modal; an error while it
// opens is shown and nothing opens.
void ShowFirPerLukustLadu(QWidget *owner);

// The finder's lists that are windows of this library, by lookup kind:
// kind 15, the agents list as a chooser. Installed once at start-up.
void InstallLaduChoosers();

// What the warehouse program's versions of the shared registers ask of it:
// whether a card terminal is present (from the preferences), and that it
// has no employee cards. Installed once at start-up.
void InstallLaduRegisterLinks();
