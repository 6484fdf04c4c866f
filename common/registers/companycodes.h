#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TDBCheckBox;
class TDBEdit;
namespace db
{
class Query;
class Transaction;
} // namespace db

// The classifiers that only the company keeps: object classes, activities
// and EMTAK activities (registers with an edit form), and the company's
// copies of the state-accounting codes, which the lists only show and
// choose. The chosen code and name are ResultCode and ResultName, as stored.

// The base of the object, activity and EMTAK lists: codes searched by a
// case-blind prefix of the trimmed code, names by a part of the trimmed
// name; among two or more rows found the list stands on the exact code.
class TfmFirKlassifList : public TfmListTransBaas
{
    Q_OBJECT

public:
    ~TfmFirKlassifList() override;

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    void StoreSelection() override;
    // The search edits are kept with empty defaults (nothing is saved), so
    // "&Puhasta" empties them.
    void RegisterSortSettings() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    TfmFirKlassifList(QWidget *owner, db::Query &dataSet, const QString &codeField, const QString &nameField,
        const QString &selectLine);
    TfmFirKlassifList(QWidget *owner, db::Query &dataSet, const QString &codeField, const QString &nameField,
        const QString &selectLine, db::Transaction *transaction, bool registerMode, int readOnly);

    void AfterRunQuery() override;

    db::Query &DataSet;
    const QString CodeField;
    const QString NameField;
    const QString SelectLine;

private:
    void build();

    registers::TSharedDataSetBinding m_binding;
};

// "Objekti klassifikaatorid": the object classes (OBJ_KLASS).
class TfmObjKlList : public TfmFirKlassifList
{
    Q_OBJECT

public:
    explicit TfmObjKlList(QWidget *owner = nullptr);
    TfmObjKlList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    EditFormClass GetEditFormClass() override;

private:
    void build();
};

// "Tegevusala klassifikaatorid": the activities (TEGEVUSALAD); one of them
// may be the company's default.
class TfmFirTegevusalad : public TfmFirKlassifList
{
    Q_OBJECT

public:
    explicit TfmFirTegevusalad(QWidget *owner = nullptr);
    TfmFirTegevusalad(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    EditFormClass GetEditFormClass() override;

private:
    void build();
};

// "EMTAKid": the EMTAK activities (EMTAKID); one of them may be the
// company's default.
class TfmFirEMTAKID : public TfmFirKlassifList
{
    Q_OBJECT

public:
    explicit TfmFirEMTAKID(QWidget *owner = nullptr);
    TfmFirEMTAKID(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    EditFormClass GetEditFormClass() override;

private:
    void build();
};

// The edit form of a code and its name over the list's current or new row;
// with a default field it also shows "Kasuta vaikimisi" (ticked 1, else 0).
// "&Salvesta" posts, "Jä&ta" cancels; the list commits.
class TfmFirKlassifEdit : public TfmDataEditForm
{
    Q_OBJECT

public:
    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    TDBEdit *edKood = nullptr;
    TDBEdit *edNimi = nullptr;
    TDBCheckBox *cbKasutaVaikimisi = nullptr; // none without a default field

    // A new row whose box was left alone is stored as not the default.
    void SaveData() override;

protected:
    TfmFirKlassifEdit(QWidget *owner, db::DataSet *dataSet, const QString &codeField,
        const QString &nameField, const QString &defaultField);
};

// "Objekti klassifikaator".
class TfmObjKlEdit : public TfmFirKlassifEdit
{
    Q_OBJECT

public:
    // Over the object classes unless another dataset is given.
    explicit TfmObjKlEdit(QWidget *owner = nullptr, db::DataSet *dataSet = nullptr);
};

// "Tegevusala klassifikaato".
class TfmFirTegevusala : public TfmFirKlassifEdit
{
    Q_OBJECT

public:
    // Over the activities unless another dataset is given.
    explicit TfmFirTegevusala(QWidget *owner = nullptr, db::DataSet *dataSet = nullptr);
};

// "EMTAK".
class TfmFirEMTAK : public TfmFirKlassifEdit
{
    Q_OBJECT

public:
    // Over the EMTAK activities unless another dataset is given.
    explicit TfmFirEMTAK(QWidget *owner = nullptr, db::DataSet *dataSet = nullptr);
};

// The base of the state-accounting code lists: only shows and chooses, read
// on the state-accounting transaction unless the caller gives another. The
// code is searched exactly as typed (trimmed), the name by a part of the
// trimmed name.
class TfmRRmtpListBaas : public TfmListTransBaas
{
    Q_OBJECT

public:
    ~TfmRRmtpListBaas() override;

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    void BuildQuery(QStringList &sqlLines) override;
    // Adding, changing and deleting never show.
    void UpdateButtons() override;

protected:
    TfmRRmtpListBaas(QWidget *owner, db::Query &dataSet, const QString &prefix, const QString &table,
        const QString &selectLine, db::Transaction *transaction, int readOnly);

    // Conditions a list adds after the code and the name.
    virtual void AddConditions(QStringList &conditions);

    db::Query &DataSet;
    const QString CodeField;
    const QString NameField;
    const QString SelectLine;

private:
    void build();

    registers::TSharedDataSetBinding m_binding;
};

// "Riigi rmtp allikad": the state-accounting sources (R_ALLIKAD).
class TfmRRmtpAllikad : public TfmRRmtpListBaas
{
    Q_OBJECT

public:
    explicit TfmRRmtpAllikad(QWidget *owner = nullptr);
    // A null transaction: the state-accounting one.
    TfmRRmtpAllikad(QWidget *owner, db::Transaction *transaction, int readOnly);
};

// "Riigi rmtp tehingupartnerid": the state-accounting transaction partners
// (R_TEH_PARTNERID); "Ainult kehtivad" leaves out the partners whose period
// ended before today.
class TfmRRmtpTehPartnerid : public TfmRRmtpListBaas
{
    Q_OBJECT

public:
    explicit TfmRRmtpTehPartnerid(QWidget *owner = nullptr);
    TfmRRmtpTehPartnerid(QWidget *owner, db::Transaction *transaction, int readOnly);

    QCheckBox *cbAinultKehtivad = nullptr;

    void RegisterSortSettings() override;

protected:
    void AddConditions(QStringList &conditions) override;

private:
    void build();
};

// "Riigi rmtp tegevusalad": the state-accounting activities (R_TEGEVUSALAD).
class TfmRRmtpTegAlad : public TfmRRmtpListBaas
{
    Q_OBJECT

public:
    explicit TfmRRmtpTegAlad(QWidget *owner = nullptr);
    TfmRRmtpTegAlad(QWidget *owner, db::Transaction *transaction, int readOnly);
};

// "Riigi rmtp rahavoo koodid": the state-accounting cash-flow codes
// (R_RAHAVOO_KOODID).
class TfmRRmtpRvKoodid : public TfmRRmtpListBaas
{
    Q_OBJECT

public:
    explicit TfmRRmtpRvKoodid(QWidget *owner = nullptr);
    TfmRRmtpRvKoodid(QWidget *owner, db::Transaction *transaction, int readOnly);
};
