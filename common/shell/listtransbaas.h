#pragma once

#include "common/shell/listbaas.h"

#include <QStringList>
#include <functional>

class QPushButton;
namespace db
{
class Query;
class Transaction;
} // namespace db

// The base of the register lists: a list of one table that is searched,
// browsed and edited (in place or through an edit dialog), bound to a
// transaction of its own or the caller's, and that also serves as a chooser.
//
// Every change is committed retaining at once. A post or delete that fails
// commits nothing: the caller's shared transaction may hold other work that
// must not be committed on the back of a failed change, so the error goes on
// to the window boundary, which shows it.
//
// The dataset belongs to the derived list, which hands it over with
// SetDataSet in its constructor; the transaction given to a constructor is
// bound in AfterConstruction, when the dataset exists.
class TfmListTransBaas : public TfmListBaas
{
    Q_OBJECT

public:
    // Makes the edit form of a list; an empty function stands for "none".
    using EditFormClass = std::function<QDialog *()>;

    explicit TfmListTransBaas(QWidget *owner = nullptr);
    TfmListTransBaas(QWidget *owner, db::Transaction *transaction, int readOnly);
    TfmListTransBaas(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmListTransBaas() override;

    bool RegisterMode = false;
    int ReadOnlyMode = 0;
    bool OwnTransaction = false;
    QDialog *EditForm = nullptr;
    QString DesignSQL;

    // --- virtual operations added, in the old slot order
    virtual void SetTransaction(db::Transaction *transaction);
    virtual void CancelSelection();
    virtual int EditRecord();
    virtual void AddRecord();
    virtual void DeleteRecord();
    virtual int ShowEditForm();
    virtual EditFormClass GetEditFormClass();
    virtual void PrepareEditForm(QDialog *form);
    void FreeEditForm();
    virtual void BuildQuery(QStringList &sqlLines);
    virtual void UpdateButtons();
    virtual void AfterRunQuery();
    virtual void RunQuery(bool raiseErrors);

    void AcceptSelection() override;
    void DoSearch(QObject *sender) override;

    void SetReadOnly(int level);
    void ShowEditButton(QPushButton *button);
    db::Transaction *GetTransaction() const;
    bool InsertRecord();
    bool PostAndCommit();
    bool HasRecords() const;
    bool CancelEdit();

    // --- handlers
    void btLiasClick();
    void btKustutaClick();
    void btMuudaClick();
    void btCancelClick() override;
    void DBGrid1DblClick();
    bool FormShortCut(QKeyEvent *key) override;

    QPushButton *btLias = nullptr;
    QPushButton *btKustuta = nullptr;
    QPushButton *btMuuda = nullptr;

protected:
    // Typed search values go to the query as parameters: BuildQuery writes
    // ":NAME" into the text and this fills them, after the text is set and
    // before the query opens.
    virtual void SetQueryParams(db::Query &query);
    void BeforeAfterConstruction() override;
    void FormCreate() override;

private:
    void build();
    db::Query *query() const;

    db::Transaction *m_pendingTransaction = nullptr;
    bool m_pendingRegisterMode = false;
};

// Opens one list from another or from a menu: makes the list, binds the
// parent list, the transaction, register mode and the read-only level, runs
// the query when asked and shows the list modally. With freeAfterwards the
// list is freed and nothing is returned. An error on the way frees the list,
// is shown in the "Viga" box and returns nothing.
TfmListTransBaas *ShowListForm(const std::function<TfmListTransBaas *()> &formClass,
    db::Transaction *transaction, bool registerMode, int readOnly, bool runQuery, bool freeAfterwards,
    TfmListBaas *parentList = nullptr);

template <class T>
TfmListTransBaas *ShowListForm(db::Transaction *transaction, bool registerMode, int readOnly, bool runQuery,
    bool freeAfterwards, TfmListBaas *parentList = nullptr)
{
    return ShowListForm(
        [] { return new T(); }, transaction, registerMode, readOnly, runQuery, freeAfterwards, parentList);
}
