#pragma once

// The registers that classify articles: groups, their sub-groups and the
// two extra groupings, each a list that also serves the finder as a chooser,
// with its edit form. The lists work on the master data module's datasets
// (dmLaduMainData->ArticleGroups).

#include "common/shell/editforms.h"
#include "warehouse/mainwin/laduaknad.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDBEdit;
class TDBMemo;
class TdmLaduMainData;
namespace warehouse
{
class TPropUsePage;
}

// "Artiklite grupid": every group, searched by a part of its name in the
// first or second language. The chosen key is the trimmed ART_G_ID, the name
// NIMI.
class TfmArtGrupList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmArtGrupList(QWidget *owner = nullptr);
    TfmArtGrupList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *Label1 = nullptr;
    QLineEdit *edNimi = nullptr; // "Otsitav nimi:"
    QPushButton *btAllGrupid = nullptr; // "&Allgrupid"

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;
    // The sub-groups of the current group, through the finder's chooser.
    void btAllGrupidClick();

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    QString m_name;
};

// "Artiklite alamgrupid". GroupFilter, set before the first query: 0 the
// sub-groups of the group list's current group (the list follows it and
// shows its name above the grid), a positive number that group's, a
// negative one every sub-group. The chosen key is the trimmed ART_SUB_ID;
// ResultGroup is the chosen row's group.
class TfmArtAllGrupList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmArtAllGrupList(QWidget *owner = nullptr);
    TfmArtAllGrupList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);
    ~TfmArtAllGrupList() override;

    int GroupFilter = 0;
    int ResultGroup = 0;

    QLabel *Label1 = nullptr;
    QLineEdit *edNimi = nullptr; // "Otsitav nimi:"
    QWidget *panPohiGrupp = nullptr; // "Põhigrupp:" and the group's name
    QLabel *lbPohiGrupp = nullptr;

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    void showGroupName();
    QString m_name;
    int m_observer = 0;
};

// "Artikligrupp": one group. "Genereeri" and "Max + 1" fill the code with
// a new id of the form's level from the database, in the form's transaction.
class TfmArtGrupp : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmArtGrupp(QWidget *owner, db::DataSet *groups);
    ~TfmArtGrupp() override;
    // "Artiklite lisaomadused": the extra properties of the group's articles.
    warehouse::TPropUsePage *tsArtVarUse = nullptr;

    // 1 a group, 2 a sub-group.
    virtual int GroupLevel() const { return 1; }
    // The main group passed with "Max + 1".
    virtual int ParentGroupArg() const { return -1; }
    // The field the code edit writes.
    virtual QString CodeField() const { return QStringLiteral("ART_G_ID"); }

    TDBEdit *edNimi, *edKood, *edNimi2, *edNimi3;
    TDBMemo *meKirjeldus, *meKirjeldus2, *meKirjeldus3;
    QPushButton *btGenereeri, *btMaxPlus1;
    QTabWidget *PageControl1;

    void btGenereeriClick();
    void btMaxPlus1Click();
    // Writes the id MAKE_ARTG_ID gives for the method into the code.
    void SetGeneratedCode(int method, int mainGroup);

    // What the next form takes over for the program run.
    static std::optional<int> RememberedTab;
    static std::optional<QSize> RememberedSize;

protected:
    // level 2 builds the form over the sub-group's property sets.
    TfmArtGrupp(QWidget *owner, db::DataSet *groups, int level);
    // Applies what an earlier form left; the derived form calls it when it
    // has rebound its code.
    void applyRemembered();
};

// "Artikli alamgrupp": the group form on a sub-group; the code is ART_SUB_ID.
class TfmArtAllGrupp : public TfmArtGrupp
{
    Q_OBJECT
public:
    TfmArtAllGrupp(QWidget *owner, db::DataSet *subGroups);
    int GroupLevel() const override { return 2; }
    QString CodeField() const override { return QStringLiteral("ART_SUB_ID"); }
};

// The twin lists of the extra groupings: a code matched exactly, a part of
// the name in the first or second language. The chosen key is the code, the
// name NIMI. Level 2 is "Artikli lisagrupid 2" over ART_GRUPP_2, level 3 the
// same over ART_GRUPP_3.
class TfmArtGrupXList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    TfmArtGrupXList(int level, QWidget *owner);
    TfmArtGrupXList(int level, QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    const int Level;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edKood = nullptr; // "Kood:"
    QLineEdit *edNimi = nullptr; // "Nimi:"

    QString KeyField() const;
    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    QString m_code, m_name;
};

class TfmArtGrup2List : public TfmArtGrupXList
{
    Q_OBJECT
public:
    explicit TfmArtGrup2List(QWidget *owner = nullptr)
        : TfmArtGrupXList(2, owner)
    {
    }
    TfmArtGrup2List(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
        : TfmArtGrupXList(2, owner, transaction, registerMode, readOnly)
    {
    }
};

class TfmArtGrup3List : public TfmArtGrupXList
{
    Q_OBJECT
public:
    explicit TfmArtGrup3List(QWidget *owner = nullptr)
        : TfmArtGrupXList(3, owner)
    {
    }
    TfmArtGrup3List(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
        : TfmArtGrupXList(3, owner, transaction, registerMode, readOnly)
    {
    }
};

// "Artikli lisagrupp 2" / "Artikli lisagrupp 3": code and two names.
class TfmArtGrupXEdit : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmArtGrupXEdit(int level, QWidget *owner, db::DataSet *groups);
    TDBEdit *edKood, *edNimi, *edNimi2;
};

class TfmArtGrup2Edit : public TfmArtGrupXEdit
{
    Q_OBJECT
public:
    TfmArtGrup2Edit(QWidget *owner, db::DataSet *groups)
        : TfmArtGrupXEdit(2, owner, groups)
    {
    }
};

class TfmArtGrup3Edit : public TfmArtGrupXEdit
{
    Q_OBJECT
public:
    TfmArtGrup3Edit(QWidget *owner, db::DataSet *groups)
        : TfmArtGrupXEdit(3, owner, groups)
    {
    }
};

// The master data module the windows work on; raises when there is none.
TdmLaduMainData &ArticleMasterData();
