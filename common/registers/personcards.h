#pragma once

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class QModelIndex;
class QStyleOptionViewItem;
class TdmTolvarMainData;

// The funded-pension data of one person: what an employee card says, or what
// the pension registry answered about the person.
struct TIKPInfo {
    QString PersonCode; // trimmed
    // The record carries data: a card with a person code, or an answer that
    // came back.
    bool Valid = false;
    QString Message; // the registry's error text; empty for a card
    bool Joined = false;
    QDate Start; // start of withholding the contributions
    bool HasEnd = false;
    QDate End;
    bool Application2010 = false; // to continue payments in 2010
    bool Application2014 = false; // to raise the rate in 2014-2017

    // Equal as the registry compares: the start, the end and the two
    // applications count only for a person who has joined.
    bool operator==(const TIKPInfo &other) const;
};

// The employee card list module: the datasets the person card list, the card
// history, the occupation list and the card module read, the code lists of the
// card's lookup fields, the display and input rules of card fields, the drawing
// rule of card rows, the funded-pension check of a card and the employment
// register notice. Every program makes one after sign-in, over the main data
// module, and keeps it to the end (dmIsikuKaardid).
//
// The operations that take a card dataset address its fields by the column
// names of ISIKU_KAARDID, so they work on any dataset over that table.
class TdmIsikuKaardid : public QObject
{
    Q_OBJECT

public:
    explicit TdmIsikuKaardid(TdmTolvarMainData &main, QObject *owner = nullptr);
    ~TdmIsikuKaardid() override;

    TdmTolvarMainData &Main() const { return *m_main; }

    // The cards, on the company database: read committed, record version, no
    // wait. The classifier lists below are in the common database, on the
    // main data module's trIsikuKlassif.
    db::Transaction trIsikuKaardid;

    // --- the cards
    // "select * from ISIKU_KAARDID" until the person card list sets its own
    // statement (on CardListSelect); new keys from GEN_ISIKU_KAARDID_ID. The
    // names HARID_TASE_NIMI, ISIK_DOK_NIMI and TL_LOPET_LIIK_NIMI beside
    // their codes are lookup fields over the code lists.
    db::Query quIsikuKaardid;
    // The payroll program's employee list: every card version, filtered by
    // the list's filter object, ordered by name. Its rows write back only
    // the funded-pension columns of their version (the pension check).
    db::Query quIsikuKaardidMdi;
    // The versions of one card (:I_K_ID), oldest first.
    db::Query quIsikuKaardiAjalugu;

    // --- occupations
    // Occupations with their type, ordered by type code and name; the
    // occupation list replaces the statement.
    db::Query quOtsiAmet;
    // One occupation by :AMET_ID, as LAMET_ID, LAMET_KOOD, LAMET_NIMI (and
    // AMET_TYYP_NIMETUS); prepared at creation.
    db::Query quAmetidL;
    // Every occupation (AMET_ID, AMET_KOOD of its type, AMET_NIMI), opened
    // at creation: the code list the positions of a card look their code
    // and name up in.
    db::Query quKoikAmetid;

    // --- code lists, opened at creation for the whole run
    db::Query quHaridusTasemedL; // HARIDUSTASE_LIIGID
    db::Query quIsikuDokLiigidL; // ISIK_DOK_LIIGID
    db::Query quTLLopetamLiigidL; // TL_LOPETAM_LIIGID, with TOR_TL_LOPET_KOOD
    db::Query quTLPeatumLiigidL; // TL_PEATUM_LIIGID
    db::Query quTooTasuLiigidL; // TOOTASU_LIIGID

    // The education levels as a register: editable by HARID_TASE_KOOD,
    // statement set by the education level list.
    db::Query quHaridusTasemed;

    // "select ISIKU_KAARDID.* from ISIKU_KAARDID": the select that the person
    // card list builds its statement on (a join may follow it). The names of
    // the codes come as quIsikuKaardid's lookup fields.
    static QString CardListSelect();

    // The display label of a card column ("TÖR_Töötamise_Liik" for
    // TOR_TOOT_LIIK_ID), translated; the column name for one without.
    static QString CardFieldLabel(const QString &fieldName);
    // Sets the labels, hidden key columns, required marks and field handlers
    // of a dataset over ISIKU_KAARDID (the list's, the history's or the card
    // module's); columns it lacks are passed over.
    void SetupCardFields(db::DataSet &cards);

    // --- field handlers
    // Code fields with a looked-up name: an empty text clears the code and
    // its name, any other text is resolved through the finder's lookup.
    void OnKoodSetText(db::Field &field, const QString &text);
    void OnDateFieldSetText(db::Field &field, const QString &text);
    static void OnNumericFieldSetText(db::Field &field, const QString &text);
    // A change description on one grid line: line breaks and tabs as blanks.
    static QString quIsikuKaardiAjaluguMUUDAT_KIRJELDUSGetText(const db::Field &field, bool display);
    static QString OnStateGetText(const db::Field &field, bool display);
    // 1 "Täiendused", 2 "Vigane", otherwise nothing.
    static QString OnMuudatPohjusGetText(const db::Field &field, bool display);
    // 0 "Töötaja", 1 "Muu", another value its number.
    static QString quIsikuKaardidISIKU_SEOS_LIIKGetText(const db::Field &field, bool display);
    static QString OnBoolJahEiGetText(const db::Field &field, bool display);

    // The drawing rule of a grid cell of card rows (row of the dataset): a
    // deleted card, or one whose employment ended before the current month
    // of today, is struck out, and a deleted one not selected is grey.
    static void DrawIsikudListColumnCell(QStyleOptionViewItem &option, const db::DataSet &cards, int row,
        const QDate &today = QDate::currentDate());

    // --- funded pension
    TIKPInfo GetCardPensionInfo(const db::DataSet &card) const;
    // Compares the card with the registry's answer, tells the user and, when
    // correcting is allowed and the user agrees, applies the answer: true
    // when the card was corrected (left in edit, not posted).
    bool CheckCardAgainstRegister(db::DataSet &card, bool correctingAllowed, const QString &title);
    void ApplyPensionInfo(db::DataSet &card, const TIKPInfo &answer);
    // The pension registry, installed by whoever brings it: its answer
    // about a person code, and its description of an answer for the user.
    std::function<TIKPInfo(const QString &personCode)> QueryPensionRegistry;
    std::function<QString(const TIKPInfo &answer)> DescribePensionAnswer;

    // --- employment register
    // One notice about the card's current record (with its unsaved edits)
    // into a new file of the company's "TooReg" folder; see personexport.h.
    void MakeRegisterNotice(db::DataSet &card, const QString &title, const QString &occupationCode);
    // The change notice of the current contract suspension of the dataset
    // (TL_P_ALGUS/TL_P_LOPP or PEAT_ALATES/PEAT_KUNI, TOR_TL_PEAT_KOOD and
    // I_K_ID) into the next free file of the company's "TooReg" folder,
    // after the user's OK: true when the file was written, false when the
    // user declined. The employment's register id is the one of the card
    // valid at the start; none, or no start, is an EAppError and no file.
    bool ExportTlPeatumineToTor(db::DataSet &suspension);

    // The cards are in the company database: closed, and their transaction
    // ended, before the company closes. The classifier lists stay open.
    void CompanyClosing();

private:
    void build();

    TdmTolvarMainData *m_main;
};

// The one module of the program; null before it is made and after it is freed.
extern TdmIsikuKaardid *dmIsikuKaardid;

namespace registers
{
// The open employee card list module; EAppError when there is none.
TdmIsikuKaardid &PersonCardsModule();
} // namespace registers
