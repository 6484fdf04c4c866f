#pragma once

#include "common/dbcore/filterquery.h"
#include "common/masterdata/ladumaindata.h"
#include "platform/db/memtable.h"

#include <QDate>
#include <functional>
#include <vector>

// Reminder letters, collection problems and debt states. The master data
// module owns it (dmLaduMainData->Reminders).
//
// A service firm (an open company that keeps the books of its partners)
// shows the stop date of a partner's client company beside its letters.
class TRemindersModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TRemindersModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // Letters made, with the partner, the kind, the cost invoice and the
    // debts by age as of the letter's date; PART_LEPING_PEATATUD calculated.
    TCalcQuery quOtsiLResMk { &dm->Main->dbFirma, &dm->trLResMk };
    // Letter kinds: texts, print forms, the cost invoice's kind and article.
    TCalcQuery quLResMkLiigid { &dm->Main->dbFirma, &dm->trLResMk };
    // Partners with problem debts; the reminder window sets the text. The
    // next letter kind UUS_MK_LIIK_ID_USE and PART_LEPING_PEATATUD are
    // calculated; filtered by LetterKindFilter.
    TCalcQuery quOtsiLResProbl { &dm->Main->dbFirma, &dm->trLResMk };
    // Problem rows set aside: PART_ID, VAL_KOOD, TEE_KIRI (0 no letter).
    db::MemTable tamOtsiLResProblOff;
    // Collection-problem memos with the partner and its agent.
    db::Query quOtsiProblMemoL { &dm->Main->dbFirma, &dm->Main->trBuild };
    // The head of one warehouse document (L_DOK_HEAD_ID) for printing and
    // e-mail.
    db::Query quLDokDataForPrint { &dm->Main->dbFirma, &dm->trLResMk };
    db::Query quVolaSeisundid { &dm->Main->dbFirma, &dm->trLResMk };
    // A log row of a letter: DOK_ID, TOIMING, SELGITUS.
    db::SqlStatement sqlLResMkLog { &dm->trLResMk };
    // Common database: the stop date of a client company (PART_KOOD).
    db::SqlStatement sqlPartLepingPeatatud { &dm->Main->trDefault };

    // The letter kind quOtsiLResProbl shows; empty shows every row. A change
    // filters the open rows again.
    const QString &LetterKindFilter() const { return m_letterKindFilter; }
    void SetLetterKindFilter(const QString &kind);

    // For a service firm and a code of 1 to 5 characters (trimmed): the
    // client company's books-locked date, else its contract-stopped date;
    // a null date when there is none or the company is no service firm. The
    // common database's transaction is left open.
    QDate GetClientCompanyStopDate(const QString &partnerCode);

    // Handlers of the datasets. Those named after BeforeOpen set up fields,
    // so they run when the fields exist, right after the dataset opened.
    void quLResMkLiigidBeforeOpen(db::DataSet &dataSet);
    static void quLResMkLiigidNewRecord(db::DataSet &dataSet);
    static QString quLResMkLiigidTRYKIVORM_OMAGetText(const db::Field &field, bool display);
    static QString quLResMkLiigidTRYKIVORM_NIMIGetText(const db::Field &field, bool display);
    void quOtsiLResMkBeforeOpen(db::DataSet &dataSet);
    void quOtsiLResMkCalcFields(TCalcQuery &dataSet);
    static QString quOtsiLResMkL_DOK_HEAD_ID_MKGetText(const db::Field &field, bool display);
    void quOtsiLResProblBeforeOpen(db::DataSet &dataSet);
    void quOtsiLResProblCalcFields(TCalcQuery &dataSet);
    bool quOtsiLResProblFilterRecord(db::DataSet &dataSet) const;

private:
    void buildLetterQueries();
    void buildLetterKindQueries();
    void buildProblemQueries();
    void buildMemoQueries();
    void buildDebtStateQueries();
    void showStopDates(db::DataSet &dataSet, const char *fieldName) const;
    QString m_letterKindFilter;
};
