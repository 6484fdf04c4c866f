// Confirming a warehouse document: the database makes the version valid and
// stock follows from its rows; around it the module takes the card payment,
// registers the references, posts the document's journal entry from the
// kind's posting description and writes the subledger rows.
//
// The entry keeps the engine's balance checks: an entry whose debit and
// credit differ is refused (the module answers the engine's question itself,
// no one is asked), cancelled and logged, and the caller hears that the
// document is valid but its entry is not, so it is counted as a failure.
// Such a document names no entry (or the one valid before its edit), so
// that posting it again later makes the entry the books lack.

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/docdesc/screenform.h"
#include "common/shell/conversions.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "warehouse/documents/ldokdesktop.h"

#include <optional>

namespace warehouse
{

namespace
{

double FieldFloat(const db::DataSet &ds, const char *name)
{
    const db::Field *f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

bool StartsWithEE(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("EE"));
}

// A savepoint that a commit on the transaction has already ended cannot be
// released; nothing is lost by that, so it is no failure of the posting.
void releaseCardSavepoint(db::Savepoint &savepoint)
{
    try {
        savepoint.release();
    } catch (...) {
    }
}

} // namespace

// --- the document as a source of its entry

rtl::TDateTime TdmLDokDesktop::GetMakseAeg()
{
    return GetDokVarDate(QStringLiteral("MAKSE_KUUP"));
}

double TdmLDokDesktop::GetDokSumma()
{
    if (!quLDokHead.Active() || quLDokHead.IsEmpty()) return 0;
    const db::Field *tasuda = quLDokHead.FindField(QStringLiteral("DOK_TASUMISELE_KUULUB_VAL"));
    if (Form() && Form()->FindControl(QStringLiteral("DOK_TASUMISELE_KUULUB_VAL")) && tasuda
        && !tasuda->IsNull())
        return RoundMoney(tasuda->AsFloat());
    return RoundMoney(FieldFloat(quLDokHead, "KOIK_KOKKU_VAL")
        - (FieldFloat(quLDokHead, "KLIENT_MAKSIS_VAL") - FieldFloat(quLDokHead, "KLIENDILE_TAGASI_VAL"))
        - FieldFloat(quLDokHead, "ETTEMAKS_LAEKUNUD_VAL"));
}

double TdmLDokDesktop::GetDokKokkuSumma()
{
    return FieldFloat(quLDokHead, "KOIK_KOKKU_VAL");
}

QString TdmLDokDesktop::GetDokNr()
{
    return GetDokVarStr(QStringLiteral("DOK_TEG_NR"));
}

int TdmLDokDesktop::OwnDokNr(const QString &dokTyyp)
{
    if (!quLDokHead.Active() || quLDokHead.IsEmpty() || HeadText("DOK_TYYP_KOOD") != dokTyyp.trimmed())
        return 0;
    return HeadInt("DOK_NR");
}

QString TdmLDokDesktop::GetDokTegNimi()
{
    return GetDokVarStr(QStringLiteral("DOK_TEG_NIMI"));
}

int TdmLDokDesktop::GetLepingID()
{
    return HeadInt("LEPING_ID");
}

int TdmLDokDesktop::GetMakseTID()
{
    return HeadInt("MAKSE_T_ID");
}

int TdmLDokDesktop::GetReaLepingId()
{
    const int leping = HeadInt("LEPING_ID");
    return leping != 0 ? leping : TdmKanneDesktop::GetReaLepingId();
}

db::Field *TdmLDokDesktop::GetAlusDokIdField()
{
    return quLDokHead.FindField(QStringLiteral("ALUSDOK_ID"));
}

db::Field *TdmLDokDesktop::GetAlusDokKlassField()
{
    return quLDokHead.FindField(QStringLiteral("ALUSDOK_KLASS"));
}

rtl::TDateTime TdmLDokDesktop::GetKandeKuup(rtl::TDateTime kuup)
{
    if (int(rtl::dateOf(kuup)) != 0) return kuup;
    const db::Field *dok = quLDokHead.Active() ? quLDokHead.FindField(QStringLiteral("DOK_KUUP")) : nullptr;
    if (dok && !dok->IsNull()) return rtl::toDateTime(dok->AsDate());
    return rtl::toDateTime(QDate::currentDate());
}

// --- the domestic reverse charge

bool TdmLDokDesktop::IsDomesticReverseCharge()
{
    if (!quLDokHead.Active() || quLDokHead.IsEmpty()) return false;
    if (HeadInt("TAHAB_LAEKUMIST") < 1 && HeadInt("TAHAB_TASUMIST") < 1 && !KMNahtav) return false;
    const int partId = HeadInt("PART_ID");
    if (partId == 0) return false;
    const int laduId = HeadInt("LAHTE_LADU") != 0 ? HeadInt("LAHTE_LADU") : HeadInt("SIHT_LADU");
    const rtl::TDateTime kuup = GetKandeKuup(0);
    const int kohtId = HeadInt("PART_KOHT_ID");
    // Each test asks the database; the cheap order stops at the first miss.
    if (!StartsWithEE(GetLaduKMRegNr(laduId, kuup))) return false;
    if (!StartsWithEE(GetPartnerKMRegNr(partId, kohtId, kuup))) return false;
    if (GetLaduRiikKood(laduId).trimmed() != QLatin1String("EE")) return false;
    return GetPartnerRiikKood(partId, kohtId).trimmed() == QLatin1String("EE");
}

bool TdmLDokDesktop::CheckKmsEriMix()
{
    if (!IsDomesticReverseCharge() || !quLDokRead.Active() || quLDokRead.IsEmpty()) return true;
    const int current = quLDokRead.RecNo();
    quLDokRead.DisableControls();
    const rtl::TDateTime kuup = GetKandeKuup(0);
    bool tavaline = false, poord = false;
    for (quLDokRead.First(); !quLDokRead.Eof(); quLDokRead.Next()) {
        const QString artId = TrimmedText(quLDokRead.FindField(QStringLiteral("ART_ID")));
        const db::Field *km = quLDokRead.FindField(QStringLiteral("KM_ID"));
        const bool rowPoord = !artId.isEmpty() && GetArtKMSEri(artId, kuup) > 2 && km && !km->IsNull()
            && KmMaar(km->AsInteger()) > 0;
        (rowPoord ? poord : tavaline) = true;
        if (poord && tavaline) {
            quLDokRead.EnableControls();
            return false;
        }
    }
    if (current >= 0) quLDokRead.setRecNo(current);
    quLDokRead.EnableControls();
    return true;
}

// --- confirming

int TdmLDokDesktop::CheckTotalledAndPostable()
{
    if (!quLDokHead.Active() || quLDokHead.IsEmpty()) return 0;
    if (HeadInt("TAHAB_LAEKUMIST") < 1 && HeadInt("TAHAB_TASUMIST") < 1) return 0;
    // What follows from the total: the entry, the subledger row, or at
    // least the partner's bill. A kind that merely leaves the flag on and
    // neither posts nor names anyone (a stock count's difference) bills no
    // one.
    const bool posts = KonteeriKohe || (Main.UsesSubledger && !TehLiikKood.isEmpty() && GetResOpt(0) != 0);
    if (!posts && !Konteering && HeadInt("PART_ID") == 0) return 0;

    CalcReaSummad();
    const bool rowSums
        = RoundMoney(ReaSummad.SUM_KOKKU_SOOD_VAL) != 0 || RoundMoney(ReaSummad.SUM_KOKKU_VAL) != 0;
    const db::Field *total = quLDokHead.FindField(QStringLiteral("KOIK_KOKKU_VAL"));
    const bool noTotal = !total || total->IsNull() || RoundMoney(total->AsFloat()) == 0;
    // A grand total of 0 is the document's own word only where the form
    // works it out: a total left empty, or one no formula gives, would
    // confirm a bill of nothing over rows that sell something.
    if (rowSums && noTotal) {
        const TFormControlDesc *c = Form() ? Form()->FindControl(QStringLiteral("KOIK_KOKKU_VAL")) : nullptr;
        const bool formTotals = c && !c->CalcFormula.trimmed().isEmpty();
        if (!total || total->IsNull() || !formTotals) return NotTotalled;
    }
    if (posts && !Konteering && (rowSums || !noTotal)) return NoPostingDescription;
    return 0;
}

int TdmLDokDesktop::PostLDok()
{
    for (db::DataSet *ds : std::initializer_list<db::DataSet *> {
             &quLDokRead, &quLDokKM, &quLDokLisa, &quLDokSaldod, &quLDokHead })
        PostPendingEdits(*ds);

    if (const int refused = CheckTotalledAndPostable(); refused != 0) return refused;
    if (!CheckKmsEriMix()) return -30;

    RecalcSaldod(QString());

    // A card the terminal does not charge takes the confirmation back: the
    // document stays in editing, as it was before the user confirmed it.
    // The subledger row is the posting's last step; when it cannot be
    // written, the confirmation is taken back to here and the document stays
    // in editing with the user's changes.
    if (!trKanne.Active()) trKanne.StartTransaction();
    RunOnKanne(QStringLiteral("SAVEPOINT LDOK_KINNITAMINE"));

    std::optional<db::Savepoint> beforeCard;
    if (UseCount > 0 && CardTerminalOn()) beforeCard.emplace(trKanne, QStringLiteral("LDOK_KAARDIMAKSE"));

    db::SqlStatement &post = FPostLDok;
    if (post.SQL().isEmpty()) post.setSQL(QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(:HEAD_ID)"));
    post.ParamByName(QStringLiteral("HEAD_ID")).setValue(OpenHeadId);
    post.ExecQuery();
    const int result = post.FieldCount() > 0 ? post.AsInteger(0) : 0;
    post.Close();
    if (result != 0) {
        if (beforeCard) releaseCardSavepoint(*beforeCard);
        return result;
    }

    // Only now, with the version valid in the open transaction and nothing
    // committed, is the customer's card charged: a refusal above charges
    // nothing. The client records an approved payment in a transaction of
    // its own, so the charge stays recorded whatever becomes of this one.
    if (beforeCard) {
        if (!PayByCard()) {
            beforeCard->rollback();
            return CardPaymentFailed;
        }
        releaseCardSavepoint(*beforeCard);
    }

    quLDokHead.Refresh();
    RegisterReferences();
    // The debt or receipt row is written before anything of the posting is
    // committed (the entry is committed with the confirmation), so that a
    // document is never confirmed without its subledger row.
    try {
        PostReskontra(false);
    } catch (...) {
        // A card already charged keeps its document confirmed: taking the
        // confirmation back would ask for the money again.
        if (beforeCard)
            trKanne.CommitRetaining();
        else
            RunOnKanne(QStringLiteral("ROLLBACK TO SAVEPOINT LDOK_KINNITAMINE"));
        throw;
    }

    // From here the outcome is one: the document valid with its entry, or
    // valid without one, naming none, and the problem logged with it; what
    // cannot be finished so takes the confirmation back.
    const auto takeBack = [this, &beforeCard] {
        if (beforeCard) return;
        try {
            RunOnKanne(QStringLiteral("ROLLBACK TO SAVEPOINT LDOK_KINNITAMINE"));
            // The head shows the editing version it is again.
            quLDokHead.Refresh();
        } catch (const std::exception &) {
            // A transaction that lost the savepoint with its failure has
            // nothing left to take back to here.
        }
    };
    bool entryFailed = false;
    try {
        if (KanneSeotud) {
            if (KandeVersioonErineb)
                LogPostingProblem(_(QStringLiteral("Seotud kande versioon erines")), false);
            RunOnKanne(QStringLiteral("SAVEPOINT LDOK_KANNE"));
            bool failed = false;
            // The entry is committed with the confirmation below, in one
            // commit: committed on its own it left the confirmation's commit
            // nothing to write. A refused entry goes back to the savepoint
            // whole, so its head may be posted before its rows are written.
            QString problem;
            {
                HeadBeforeRows = true;
                auto alone = rtl::onScopeExit([this] { HeadBeforeRows = false; });
                problem = PostEntryText(failed, false);
            }
            if (!problem.isEmpty()) {
                entryFailed = true;
                const QString text = problem + _(QStringLiteral(" (dokumendi konteerimisel)"));
                ShowWarning(text);
                NameEntry(TakeBackFailedEntry(QStringLiteral("LDOK_KANNE")));
                ProblemsWithEntry = true;
                auto alone = rtl::onScopeExit([this] { ProblemsWithEntry = false; });
                LogPostingProblem(text, false);
            }
        }
        trKanne.CommitRetaining();
    } catch (...) {
        takeBack();
        throw;
    }

    if (Main.UsesSubledger) {
        db::SqlStatement gen(&trKanne);
        gen.setSQL(QStringLiteral("EXECUTE PROCEDURE RES_GEN_LDOK_SALDO(:L_DOK_HEAD_ID, :KUNI, :RES_OPT)"));
        gen.ParamByName(QStringLiteral("L_DOK_HEAD_ID")).setValue(HeadInt("L_DOK_HEAD_ID"));
        const db::Field *kuni = quLDokHead.FindField(QStringLiteral("DOK_KUUP_3"));
        if (kuni && !kuni->IsNull())
            gen.ParamByName(QStringLiteral("KUNI")).setValue(kuni->AsDate());
        else
            gen.ParamByName(QStringLiteral("KUNI")).setValue(QVariant());
        gen.ParamByName(QStringLiteral("RES_OPT")).setValue(GetResOpt(0));
        gen.ExecQuery();
        // Without subledger rows the confirmation's commit above is the last.
        trKanne.CommitRetaining();
    }
    DetachUpdateObjects();
    return entryFailed ? PostedEntryFailed : 0;
}

void TdmLDokDesktop::RegisterReferences()
{
    const QString viide = HeadText("VIITENUMBER").trimmed();
    const QString ostuViide = HeadText("OSTU_VIIDE").trimmed();
    if (viide.isEmpty() && ostuViide.isEmpty()) return;
    const int partId = HeadInt("PART_ID");
    const QString tegNr = HeadText("DOK_TEG_NR").trimmed();
    const QString dokNr = tegNr.isEmpty() ? QString::number(HeadInt("DOK_NR")) : tegNr;
    TFinanceModule &finance = *Main.Finance;
    if (!viide.isEmpty() && !ostuViide.isEmpty())
        finance.FindOrCreateReference(ostuViide, viide, 0, partId, dokNr, trUusViide, QString(), true);
    else if (!ostuViide.isEmpty())
        finance.FindOrCreateReferenceByPurchaseRef(ostuViide, 0, partId, dokNr, trUusViide, QString(), true);
    else
        finance.FindOrCreateReferenceByCustomerRef(viide, 0, partId, dokNr, trUusViide, QString(), true);
}

} // namespace warehouse
