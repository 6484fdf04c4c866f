#pragma once

// The data module of one cash document: a movement of money (in cash or
// not) from a source cash desk to a target cash desk, usually with a
// partner, one head of R_DOK without rows. Its versions live as the
// warehouse documents' do: the company database's procedures
// (db/company/120_rdocuments.sql) make a new document, an editing version,
// confirm, cancel and delete, and the module opens the version they name.
// The document's journal entry is built from the kind's posting description
// in the entry transaction trKanne and linked through KANDE_HEAD_ID.
//
// Windows share a module through UseCount; mass posting opens documents
// through OpenSourceRow.

#include "platform/db/query.h"
#include "warehouse/documents/dokkanne.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDocDesc;
class TDocFormDesc;
class TGridDesc;

namespace warehouse
{

class TdmRDokDesktop : public TdmDokKanneDesktop
{
    Q_OBJECT
public:
    TdmRDokDesktop(TdmTolvarMainData &mainData, TdmLaduMainData &ladu, QObject *owner = nullptr);
    ~TdmRDokDesktop() override;

    TdmLaduMainData &LaduData;

    // --- datasets (all in trKanne)
    db::Query quRdok; // the open version's head
    db::Query quUusRDok;
    db::Query quEditRDok;
    db::Query quCancelRDok;
    db::Query quKustutaRDok;
    db::Query quRDokEelmVerID;
    // The head's edit statements, bound only while the version is editable.
    db::UpdateSql upRdok;

    // --- the kind, set from its description before a document is made
    QString DokTyypKood;
    QString TehLiikKood;
    bool Sularaha = true;
    // Binds the kind: its screen form, its posting description, the kind's
    // codes, cash flag, KONTEERI_KOHE and AUT_YLEARV_KEELATUD.
    void BindDesc(TDocDesc &desc);

    // --- state
    // While on, the head's set-text rules take a text as it is.
    bool SetByCode = false;
    int UseCount = 0; // raised and lowered by the windows that show the module

    // --- the life cycle
    // 0; -1 no such head; -2 an error; else the entry engine's load result.
    int OpenRDok(int headId);
    // Saves pending edits and closes: 0, -3, or the entry engine's close result.
    int CloseRDok();
    // A new document of the kind in the family (0: its own): its head id,
    // or -4. The head stays in edit mode.
    int NewRDok(int familyId);
    // An editing version of the open valid document: its head id, the
    // procedure's refusal (the valid version open again) or -100.
    int EditRDok(bool refresh);
    // Confirms the open version and posts its entry; 0. A refusal of the
    // database raises.
    int PostRDok();
    // Drops the editing version: 0 with the previous version open, -11
    // when there was none (a new document; nothing is left).
    int CancelRDok();
    // 0 when deleted (and closed), else the refusal with the document kept.
    int DeleteRDok();
    // STATE of the open head; -1 when none is open.
    int GetRDokState();
    int HeadId() const { return OpenHeadId; }

    // --- field input
    // A value chosen in a list of the window: only a text not blank, only
    // in states 3 and 5, taken as it is.
    void SetChosenValue(const QString &field, const QString &text);
    // The set-text rule of LAHTE_KASSA and SIHT_KASSA.
    void SetKassaField(db::Field &field, const QString &text);
    // The key fields take any text (a code or a name resolved on entry),
    // SUMMA a number with either decimal separator.
    bool FieldAcceptsChar(const db::Field &field, QChar ch) const;

    // --- handlers of the head dataset
    void quRdokCalcFields(db::DataSet &ds);
    void quRdokBeforePost(db::DataSet &ds);
    void quRdokAfterCancel(db::DataSet &ds);
    void quRdokDOK_KUUPSetText(db::Field &field, const QString &text);
    void quRdokPART_IDSetText(db::Field &field, const QString &text);
    void quRdokLAHTE_KASSASetText(db::Field &field, const QString &text);
    void quRdokSIHT_KASSASetText(db::Field &field, const QString &text);
    void quRdokVAL_KOODSetText(db::Field &field, const QString &text);
    void quRdokSUMMASetText(db::Field &field, const QString &text);

    // --- overrides of the entry engine
    int ConfirmUnbalanced() override { return -15; }
    int ConfirmRahavoodUnbalanced() override { return -17; }
    rtl::TDateTime GetMakseAeg() override;
    double GetDokSumma() override;
    double GetDokKokkuSumma() override;
    int GetDokKlass() override { return 1; }
    int GetDokID() override;
    // The version this one replaces, whose subledger row the posting reuses
    // or removes; 0 for a first version, so nothing of another is touched.
    int GetAlusDokInt1() override { return HeadInt("VERSIOON") > 1 ? GetPrevVersionId() : 0; }
    QString GetDokNr() override;
    int OwnDokNr(const QString &dokTyyp) override;
    QString GetDokTegNimi() override { return TehLiikKood; }
    int GetLepingID() override { return 0; }
    QString GetTehLiikKood() override { return TehLiikKood; }
    bool FirstInGroup(TContVarGroup *) override { return false; }
    bool NextInGroup(TContVarGroup *) override { return false; }
    // Exact names only; any other raises "Tundmatu muutuja".
    void GetContVar(TContInpVar *var) override;
    db::DataSet *GetGroupDataSet(const QString &name, const TGridDesc *grid) override;
    db::DataSet *GetDataSetByName(const QString &name) override;
    void ShowWarning(const QString &text) override;
    void AttachUpdateObjects() override;
    void DetachUpdateObjects() override;
    int EditDok() override { return EditRDok(false); }
    void PostDok() override { DocPostResult = PostRDok(); }
    void CancelDok() override { CancelRDok(); }
    db::Field *GetAlusDokIdField() override;
    db::Field *GetAlusDokKlassField() override;
    void CheckPeriodLock() override;
    bool KeepsEntryTransaction() override { return true; }
    bool PostsDocuments() const override { return true; }
    int OpenSourceRow() override;

private:
    void BuildDataSets();
    void BindFieldRules(db::DataSet &ds);
    void CloseHead();
    // Makes the entry's first version and links it to the head in edit.
    void LinkNewEntry();
    // The entry posted whatever its balance; see PostEntryText.
    QString PostOwnEntry(bool &failed);
    QString KassaNimi(int kassaId);

    db::SqlStatement FKassaNimi { &trKanne };
    TDocFormDesc *FForm = nullptr; // the kind's screen form, bound to each opened head
    std::vector<const db::Field *> FRuleFields;
};

} // namespace warehouse

using warehouse::TdmRDokDesktop;
