#pragma once

// One reminder letter ("meenutuskiri") as its window edits it: the head with
// the debtor, the kind and the debts summed by age, the debts it lists and
// what was done with it. The letter lives in a transaction of its own that
// stays open: saving commits retaining, cancelling rolls back retaining.
//
// A letter may carry a cost invoice, a warehouse document that charges the
// debtor for the reminder. It goes with the letter, and the letter never
// goes without it: when the database refuses to delete the invoice, the
// letter stays as it was.

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QObject>
#include <QString>

class TdmLaduMainData;

class TdmLResProblMemo : public QObject
{
    Q_OBJECT
public:
    // Opens the letter letterId; a letter that does not exist leaves the head
    // empty.
    TdmLResProblMemo(QObject *owner, TdmLaduMainData &masterData, int letterId);
    ~TdmLResProblMemo() override;

    db::Transaction trTrans;
    // The head: RES_MK_HEAD with the partner's PART_NIMI, PART_KOOD,
    // KASUTA_TEIST_KEELT, ARVE_EPOST, PART_EPOST, the kind's names and mail
    // texts in three languages, the cost invoice's KULUDOK_TYYP_KOOD,
    // KULUDOK_NR, KULUDOK_KUUP, and VOLG_KOKKU, VOLG_0_14, VOLG_15_29,
    // VOLG_30_44, VOLG_45 (what is unpaid, by days past due as of
    // KUUPAEV_SEISUGA). PART_LEPING_PEATATUD is calculated for a service
    // firm.
    db::Query quResMkHead;
    // The debts, by document and due date, with ALUSDOK_ID_RES of the debt
    // row; VOLG and VOLG_VAL calculated.
    db::Query quResMkRead;
    // The log: TOIMING 1 e-mail, 2 handed to the mail program, 3 printed,
    // 4 previewed, 5 saved to a file.
    db::Query quResMkLog;

    // False when there is no such letter.
    bool OpenLetter(int letterId);
    int GetLetterId() const;

    // Posts what is being edited, head first, and commits retaining.
    void Save();
    // Drops pending edits, rows first, and rolls back retaining.
    void Cancel();
    // Deletes the open letter with its rows and log and commits.
    void DeleteLetter();

    // The head id of the newest version of the letter's cost invoice, its
    // STATE in state; 0 without a cost invoice (or when its document is
    // gone), asking the database nothing when the letter names none.
    int FindExpenseInvoice(int &state);
    // Runs KUSTUTA_L_DOK in the letter's transaction: 0 when the document
    // was deleted, else the procedure's refusal.
    int DeleteExpenseInvoice(int headId);
    // Deletes the letter and its cost invoice as one unit. When the
    // invoice cannot be deleted, nothing is committed, the letter stays and
    // the reason is raised in Estonian.
    void DeleteLetterWithExpenseInvoice();

private:
    TdmLaduMainData *m_md;
    void headCalcFields(db::DataSet &head);
    static void rowCalcFields(db::DataSet &row);
};

// The cost invoice as the letter shows it: "type number, date" when its
// number is known, else the id; empty without one.
QString ResMkExpenseInvoiceText(const db::Field &field, bool display);

// "Kiri1-1234.pdf" for kind KIRI1, letter 1234 and extension ".pdf": the
// trimmed kind, "-", the id and the extension, in lower case with the first
// character raised.
QString MakeLetterFileName(const db::DataSet &letter, const QString &extension);
QString MakeLetterFileName(const QString &kindId, int letterId, const QString &extension);

// Exact to four decimals: a - b.
double ResMkDebt(double amount, double paid);
