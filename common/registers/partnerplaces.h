#pragma once

#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"
#include "common/shell/owncontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableView;
class TDBLookupComboBox;
class TdmLaduMainData;
namespace db
{
class DataSet;
class Field;
class Query;
class Transaction;
} // namespace db

// --- data-aware controls of the partner detail forms ------------------------------
//
// The shell's edits cover texts; the places, contacts and bank accounts also
// need 0/1 flags, memos, a radio group and a list of words. Each of these
// writes the user's choice into its field at once (putting the record into
// edit state), so that nothing waits for the form's save.

// A 0/1 flag: ticked is 1, cleared 0; an empty field shows cleared.
class TDBFlagBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TDBFlagBox(const QString &caption, QWidget *parent = nullptr);
    ~TDBFlagBox() override;

    void setDataSource(db::DataSet *dataSet, const QString &field);
    void setReadOnlyLink(bool on);
    db::Field *Field() const { return m_link.Field(); }

private:
    void dataChange();
    void userToggled(bool checked);

    TFieldDataLink m_link;
    bool m_showing = false;
};

// A memo that holds at most as many characters as its text field.
class TDBMemoEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TDBMemoEdit(QWidget *parent = nullptr);
    ~TDBMemoEdit() override;

    void setDataSource(db::DataSet *dataSet, const QString &field);
    db::Field *Field() const { return m_link.Field(); }
    // The field's size while the dataset is open; 0 means no limit.
    int MaxLength = 0;

private:
    void dataChange();
    void userTyped();

    TFieldDataLink m_link;
    bool m_showing = false;
};

// Radio buttons, one per stored number, in a titled group.
class TDBRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TDBRadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);
    ~TDBRadioGroup() override;

    void setDataSource(db::DataSet *dataSet, const QString &field);
    // The item of the stored value, -1 when none.
    int ItemIndex() const;
    // Chooses the item as a click would.
    void ChooseItem(int index);

private:
    void dataChange();

    TFieldDataLink m_link;
    QButtonGroup *m_buttons = nullptr;
    bool m_showing = false;
};

// A drop-down list of words that a field shows for its codes: the choice is
// written with the field's text, so the field's own handler turns the word
// into its code; the empty word clears the field.
class TDBWordBox : public QComboBox
{
    Q_OBJECT
public:
    TDBWordBox(const QStringList &words, QWidget *parent = nullptr);
    ~TDBWordBox() override;

    void setDataSource(db::DataSet *dataSet, const QString &field);
    void setReadOnlyLink(bool on);
    // Chooses the word as the user would.
    void ChooseWord(const QString &word);

private:
    void dataChange();
    void chosen(int index);

    TFieldDataLink m_link;
    bool m_showing = false;
};

namespace registers
{
// The grid shows only the named fields, in that order, whatever else its
// dataset reads; it keeps doing so when the dataset opens again.
void ShowGridFields(QTableView *grid, const QStringList &fields);
// The master data module, or EAppError when none is made yet.
TdmLaduMainData &PartnerMasterData();
} // namespace registers

// --- the places of a partner -------------------------------------------------------

// The places of business of the current partner of the master data module
// (its place set, a detail of the partner set), searched by name or address;
// a place is added, changed and deleted here, and deleting one can move
// everything that refers to it to another place of the partner first.
class TfmPartneriKohadList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPartneriKohadList(QWidget *owner = nullptr);
    TfmPartneriKohadList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);
    ~TfmPartneriKohadList() override;

    QLabel *lblPartner = nullptr; // "Partner:"
    QLabel *lblPartnerNimi = nullptr; // the partner's name
    QLabel *lblNimi = nullptr;
    QLineEdit *edNimi = nullptr; // "Nimi või aadress:"

    // The select list and source of the place query, and the search with the
    // order; a list keyed otherwise puts its own condition between them.
    void AppendPlaceSelect(QStringList &sqlLines);
    void AppendPlaceFilter(QStringList &sqlLines);

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;
    // The base's edit; a saved change is told to the journal-entry modules.
    int EditRecord() override;
    // Asks for a replacing place first; see the source.
    void DeleteRecord() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetQueryParams(db::Query &query) override;
    void AfterRunQuery() override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void showPartnerName();

    std::weak_ptr<const void> m_queryLife;
    db::Query *m_query = nullptr;
};

// The edit form of one place over the place set.
class TfmPartneriKoht : public TfmDataEditForm
{
    Q_OBJECT

public:
    TfmPartneriKoht(QWidget *owner, db::DataSet *places);

    TDBEdit *dbedNIMI = nullptr;
    TDBEditBtn *dbedAADR = nullptr;
    TDBEditBtn *dbedPOSTAADR = nullptr;
    TDBMemoEdit *dbmKOMMENT = nullptr;
    TDBLookupComboBox *dblcAGENT = nullptr;
    TDBEdit *dbedKMREGNR = nullptr;
    TDBEditBtn *dbedRIIGI_KOOD = nullptr;
    TDBEdit *dbedRIIGI_NIMI = nullptr;
    TDBEdit *dbedKMREG_KUUP = nullptr;
    TDBEdit *dbedKMREG_KUSTUT_KUUP = nullptr;
    TDBEdit *dbedTEL = nullptr;
    TDBEdit *dbedTEL2 = nullptr;
    TDBEdit *dbedE_POST = nullptr;
    TDBEdit *dbedFAX = nullptr;
    TDBEdit *dbedJUHT_NIMI = nullptr;
    TDBEdit *dbedJUHT_PERE = nullptr;
    TDBEdit *dbedRAAMV_NIMI = nullptr;
    TDBEdit *dbedRAAMV_PERE = nullptr;
    TDBRadioGroup *rgTOLLITSOONIS = nullptr;

    // The finder's lookup of the country, with the choice list.
    void dbedRIIGI_KOODBtnClick();
    // The address parser on the clicked address field.
    void AddressBtnClick(TDBEditBtn *edit);

    void CancelData() override;
};
