#pragma once

// The entry module of the entry window and of every batch that makes
// entries: the journal-entry module with what needs a user or a source of
// rows. Typed row codes go through the finder, the explanation follows the
// document data, a new row balances the entry, a missing daily rate is
// asked for, and unbalanced entries are confirmed. For mass posting it
// walks a dataset of source rows, loads each row's transaction kind and
// links a posted entry back to its source. Every use makes its own module.

#include "common/journal/kanne.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace db
{
class DataSet;
class Field;
} // namespace db

class TdmKanneDesktop : public TdmKanne
{
    Q_OBJECT
public:
    explicit TdmKanneDesktop(
        TdmTolvarMainData &mainData, TdmLaduMainData *ladu = nullptr, QObject *owner = nullptr);
    ~TdmKanneDesktop() override;

    // --- the daily-rate question
    // One showing of the rate dialog: the rate is K per J units of the
    // currency on the date, in the presentation currency.
    struct TKursiKysimus {
        QDate Kuup;
        QString PValKood;
        bool JagajaFikseeritud = false; // dates up to the end of 2010 ask K with J fixed at 1
        QString ValKood;
        double K = 0; // out
        double J = 0; // out
    };
    // The dialog is a window above this module; the window library installs
    // it. It answers true on OK with K and J filled. Without it a missing
    // rate cannot be asked and counts as cancelled.
    using TKursiKysija = std::function<bool(TKursiKysimus &)>;
    static void InstallKursiKysija(TKursiKysija kysija);
    static bool HasKursiKysija();

    // --- state
    // Follows the user's automatic-explanation preference.
    bool AutoSelgitus = true;
    db::DataSet *SourceDataSet = nullptr; // not owned
    bool SingleDocument = false;
    int ExpectedKandeNr = 0;
    int ExpectedHeadID = 0;
    QString LastTehLiik;
    QString FixedTehLiik;
    bool ShowEntryWindow = true;
    bool InteractiveChecks = true;
    bool RepostPosted = false;

    std::function<void(TdmKanneDesktop *)> OnOwnerSet;
    std::function<void(int headId, int kandeNr)> OnKannePosted;
    std::function<void(TdmKanneDesktop *, int headId, int kandeNr)> OnKanneLinked;
    std::function<void(TdmKanneDesktop *)> OnFirstSourceRow;
    std::function<void(TdmKanneDesktop *)> OnNextSourceRow;

    // --- the engine's hooks
    double AskKurss(
        const QString &firma, const QString &valuuta, const QString &pvaluuta, rtl::TDateTime kuup) override;
    int ConfirmUnbalanced() override;
    int ConfirmRahavoodUnbalanced() override;
    void ShowError(const QString &text) override;
    void AfterPost(int headId, int kandeNr) override;
    void SetOwner(QWidget *owner) override;
    void SetPartNimi(const QString &nimi) override;

    // --- hooks of document modules and mass posting
    virtual void LogPostingProblem(const QString &text, bool flag);
    // True when the module commits its entry transaction itself; otherwise
    // the mass posting commits it after each entry.
    virtual bool KeepsEntryTransaction();
    virtual void AfterRecalc();
    virtual bool PostPendingRows();
    // The newest valid version of the source row's entry: its HEAD_ID (0
    // when none) and its document type, number and dates.
    virtual int FindSourceEntry(QString &dokTyyp, int &dokNr, QDate &dokKuup, QDate &kandeKuup);
    virtual void LinkEntry(int headId, int kandeNr);
    virtual bool FirstSourceRow();
    virtual bool NextSourceRow();
    virtual bool PrepareSourceRow();
    virtual QString GetSourceTehLiik();

    // --- the explanation
    // Rewrites KANDE_SELGITUS from the old to the new document prefix
    // (document name or type name, number, partner name).
    void UpdateAutoSelgitus(const QString &oldTyypNimi, const QString &newTyypNimi, const QString &oldNr,
        const QString &newNr, const QString &oldNimi, const QString &newNimi, const QString &oldPart,
        const QString &newPart);
    // The prefix the explanation carries for the document data.
    static QString SelgitusPrefix(
        const QString &tyypNimi, const QString &nr, const QString &nimi, const QString &partNimi);
    // The explanation with the old prefix replaced by the new one, the new
    // one put in front when it is not there.
    static QString ReplaceSelgitusPrefix(
        const QString &selgitus, const QString &oldPrefix, const QString &newPrefix);

    // --- field and dataset handlers
    void quKandeHeadKANDE_SELGITUSSetText(db::Field &field, const QString &text);
    void quKandeHeadDOK_TEG_NRSetText(db::Field &field, const QString &text);
    void quKandeHeadDOK_TEG_NIMISetText(db::Field &field, const QString &text);
    void quKandeHeadPART_NIMISetText(db::Field &field, const QString &text);
    QString quKandeHeadPARITOLUGetText(const db::Field &field, bool display);
    void quKandeHeadDOK_TYYPChange(db::Field &field);
    void quKandeReadARVE_IDSetText(db::Field &field, const QString &text);
    void quKandeReadISIK_IDSetText(db::Field &field, const QString &text);
    void quKandeReadKONTO_NRSetText(db::Field &field, const QString &text);
    void quKandeReadLEPING_IDSetText(db::Field &field, const QString &text);
    void quKandeReadPROJEKT_IDSetText(db::Field &field, const QString &text);
    void quKandeReadVAL_KOODSetText(db::Field &field, const QString &text);
    void quKandeReadALLKONTO_NRSetText(db::Field &field, const QString &text);
    void quKandeReadRVK_IDSetText(db::Field &field, const QString &text);
    void quKandeReadNewRecord(db::DataSet &dataSet);
    void quKandeReadAfterPost(db::DataSet &dataSet);
    void quKandeReadAfterDelete(db::DataSet &dataSet);
    void quKandeReadAfterCancel(db::DataSet &dataSet);
    void quKandeReadAfterInsert(db::DataSet &dataSet);
    // Gives a new row the amount that balances an entry in one currency.
    void SetBalancingAmount();

private:
    void AttachHeadHandlers(db::DataSet &ds);
    void AttachRowHandlers(db::DataSet &ds);
    // Writes a head field with the own-change guard set.
    void WriteHeadText(db::Field &field, const QString &text);
    // The finder's key of the kind for the typed text; empty when nothing
    // was chosen.
    QString FindKey(int kind, const QString &text, QString *contextKey = nullptr);
    void SetResolvedRowText(db::Field &field, const QString &text, int kind);
    QString HeadText(const char *field) const;
    std::vector<const db::Field *> FDesktopFields;
};
