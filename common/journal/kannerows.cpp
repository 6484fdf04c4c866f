// The handlers that keep an edited entry row consistent: identifiers,
// defaults of a new row, the presentation currency and the sum labels, the
// reaction to a changed account, typed dimension codes, the default
// cash-flow class, and the repair of a row whose account, cash-flow class or
// VAT code the company database lacks.
#include "common/dbcore/accounts.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/journal/kanneprogram.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/vatrates.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QDate>

#include <algorithm>

namespace
{

// Appends a handler after whatever another part of the module attached.
template <class Fn, class Mine> void ChainRowEvent(Fn &event, Mine mine)
{
    Fn prev = std::move(event);
    event = [prev = std::move(prev), mine = std::move(mine)](auto &...args) {
        if (prev) prev(args...);
        mine(args...);
    };
}

// The coded row dimensions whose typed text the finder resolves.
const char *const CodedDimensions[]
    = { "KM_KOOD", "RIIGI_KOOD", "PVK_KOOD", "R_TEH_PART_KOOD", "R_TEGEVUSALA_KOOD", "R_ALLIKAS_KOOD",
          "R_RAHAVOO_KOOD", "OMAKAPIT_KOOD", "OBJKL_KOOD", "TEGEVUSALA_KOOD", "EMTAK_KOOD", "MM_KOOD" };

bool IsForeignKeyOf(const db::DbError &error, const char *constraint)
{
    return error.gdsCode() == db::gds::foreign_key
        && error.message().contains(QLatin1String(constraint), Qt::CaseInsensitive);
}

// The question before a code is copied from the general database. The
// warehouse program asks only the company's own employees; anyone else gets
// the code copied without a question (an empty one).
QString CopyQuestion(const TdmTolvarMainData &main, const QString &what, const QString &code)
{
    if (kanne::WarehouseProgram() && !main.UserIsOwnEmployee) return QString();
    QString q = what;
    return q.replace(QLatin1String("%s"), code) + QLatin1Char(' ')
        + _(QStringLiteral("Proovime lisada üldbaasist?"));
}

int GeneratedId(db::SqlStatement &statement, db::Transaction &transaction)
{
    transaction.ensureStarted();
    statement.ExecQuery();
    const int id = statement.AsInteger(0);
    statement.Close();
    return id;
}

} // namespace

void TdmKanne::InitRowEditing()
{
    ChainRowEvent(quKandeHead.BeforePost, [this](db::DataSet &ds) { quKandeHeadBeforePost(ds); });
    ChainRowEvent(quKandeHead.AfterOpen, [this](db::DataSet &ds) { quKandeHeadAfterOpen(ds); });
    ChainRowEvent(quKandeRead.BeforePost, [this](db::DataSet &ds) { quKandeReadBeforePost(ds); });
    ChainRowEvent(quKandeRead.BeforeInsert, [this](db::DataSet &ds) { quKandeReadBeforeInsert(ds); });
    ChainRowEvent(quKandeRead.OnNewRecord, [this](db::DataSet &ds) { quKandeReadNewRecord(ds); });
    ChainRowEvent(quKandeRead.AfterOpen, [this](db::DataSet &ds) { quKandeReadAfterOpen(ds); });
    // The previous account belongs to the row the user stands on.
    ChainRowEvent(quKandeRead.AfterScroll, [this](db::DataSet &ds) {
        if (ds.State() == db::DataSetState::Browse)
            EelmKontoNr
                = ds.IsEmpty() ? QString() : TdmKanne::TrimmedText(ds.FindField(QStringLiteral("KONTO_NR")));
    });
}

// --- identifiers and new rows

void TdmKanne::quKandeHeadBeforePost(db::DataSet &ds)
{
    db::Field *id = ds.FieldByName(QStringLiteral("HEAD_ID"));
    if (id->IsNull()) id->setAsInteger(GeneratedId(sqlNewKandeHeadID, trKanne));
}

void TdmKanne::quKandeReadBeforePost(db::DataSet &ds)
{
    db::Field *id = ds.FieldByName(QStringLiteral("REA_ID"));
    // Under a head posted already the insert takes the key itself
    // (KandeReadInsertUnderPostedHead).
    if (id->IsNull() && !FHeadPosted) id->setAsInteger(GeneratedId(sqlNewKandeReaID, trKanne));
    if (BatchMode) {
        auto sum = [&ds](const char *name) { return ds.FieldByName(QLatin1String(name))->AsFloat(); };
        AddJooksvadSummad(sum("D_SUM"), sum("K_SUM"), sum("D_SUM_VAL"), sum("K_SUM_VAL"));
    }
}

void TdmKanne::quKandeReadBeforeInsert(db::DataSet &)
{
    if (!quKandeHead.Active() || quKandeHead.IsEmpty()) return;
    db::Field *pval = quKandeHead.FieldByName(QStringLiteral("PVAL_KOOD"));
    if (!pval->IsNull()) return;
    if (!quKandeHead.Editing()) quKandeHead.Edit();
    pval->setAsString(GetPValKood(0));
}

void TdmKanne::quKandeReadNewRecord(db::DataSet &ds)
{
    EelmKontoNr.clear();
    if (Interactive()) {
        const QString tegevusala = Main.Finance->GetDefaultActivityCode();
        if (!tegevusala.isEmpty()) ds.FieldByName(QStringLiteral("TEGEVUSALA_KOOD"))->setAsString(tegevusala);
        const QString emtak = Main.Finance->GetDefaultEmtakCode();
        if (!emtak.isEmpty()) ds.FieldByName(QStringLiteral("EMTAK_KOOD"))->setAsString(emtak);
    }
    if (!quKandeHead.Active() || quKandeHead.IsEmpty()) return;
    for (const char *name : { "PVAL_KOOD", "HEAD_ID", "STATE", "KANDE_KUUP", "KANDE_NR", "VERSIOON",
             "DOK_KUUP", "MAKSE_KUUP", "DOK_TYYP", "TEH_LIIK", "DOK_NR" })
        ds.FieldByName(QLatin1String(name))->setValue(quKandeHead.FieldByName(QLatin1String(name))->Value());
}

// --- presentation currency and labels

void TdmKanne::SetSumLabels()
{
    QString pval;
    if (quKandeHead.Active() && !quKandeHead.IsEmpty())
        pval = TdmKanne::TrimmedText(quKandeHead.FindField(QStringLiteral("PVAL_KOOD")));
    if (db::Field *d = quKandeRead.FindField(QStringLiteral("D_SUM")))
        d->DisplayLabel = _(QStringLiteral("Deebet")) + QLatin1Char(' ') + pval;
    if (db::Field *k = quKandeRead.FindField(QStringLiteral("K_SUM")))
        k->DisplayLabel = _(QStringLiteral("Kreedit")) + QLatin1Char(' ') + pval;
}

void TdmKanne::quKandeHeadAfterOpen(db::DataSet &ds)
{
    if (db::Field *f = ds.FindField(QStringLiteral("PVAL_KOOD"));
        f && std::find(FRowEditFields.begin(), FRowEditFields.end(), f) == FRowEditFields.end()) {
        FRowEditFields.push_back(f);
        ChainRowEvent(f->OnChange, [this](db::Field &field) { quKandeHeadPVAL_KOODChange(field); });
        // Another rule of the module may own the typed text of this field;
        // only a field left without one ignores what is typed.
        if (!f->OnSetText)
            f->OnSetText
                = [this](db::Field &field, const QString &text) { quKandeHeadPVAL_KOODSetText(field, text); };
    }
    SetSumLabels();
}

void TdmKanne::quKandeHeadPVAL_KOODChange(db::Field &)
{
    SetSumLabels();
}

void TdmKanne::quKandeHeadPVAL_KOODSetText(db::Field &, const QString &)
{
    // The presentation currency follows the entry date, never a typed text.
}

void TdmKanne::quKandeReadAfterOpen(db::DataSet &ds)
{
    auto attach = [&](const char *name) -> db::Field * {
        db::Field *f = ds.FindField(QLatin1String(name));
        if (!f || std::find(FRowEditFields.begin(), FRowEditFields.end(), f) != FRowEditFields.end())
            return nullptr;
        FRowEditFields.push_back(f);
        return f;
    };
    for (const char *name : CodedDimensions)
        if (db::Field *f = attach(name))
            ChainRowEvent(f->OnSetText,
                [this](db::Field &field, const QString &text) { OnSetInputTextCheck(field, text); });
    if (db::Field *f = attach("ALLKONTO_NR"))
        ChainRowEvent(f->OnChange, [this](db::Field &field) { quKandeReadALLKONTO_NRChange(field); });
    if (db::Field *f = attach("KONTO_NR"))
        ChainRowEvent(f->OnChange, [this](db::Field &field) { quKandeReadKONTO_NRChange(field); });
    SetSumLabels();
}

// --- typed codes, sub-account and account

void TdmKanne::OnSetInputTextCheck(db::Field &field, const QString &text)
{
    if (dmOtsija) {
        dmOtsija->ClearLookupFields(field, text, nullptr);
        return;
    }
    // Without a finder the code is taken as typed.
    const QString t = text.trimmed();
    if (t.isEmpty())
        field.Clear();
    else
        field.setValue(t);
}

void TdmKanne::quKandeReadALLKONTO_NRChange(db::Field &field)
{
    db::DataSet *ds = field.dataSet();
    const int allkonto = field.IsNull() ? 0 : field.AsInteger();
    const QString riik = allkonto == 0
        ? QString()
        : GetAllkontoRiik(TdmKanne::TrimmedText(ds->FieldByName(QStringLiteral("KONTO_NR"))), allkonto);
    SetFieldText(ds->FieldByName(QStringLiteral("RIIGI_KOOD")), riik);
}

void TdmKanne::quKandeReadKONTO_NRChange(db::Field &field)
{
    if (!Interactive()) return;
    db::DataSet *ds = field.dataSet();
    const QString kontoNr = TdmKanne::TrimmedText(&field);
    const auto konto = kontoNr.isEmpty() ? nullptr : GetKontoAndmed(kontoNr);

    if (konto) {
        // 1 forbidden: a filled code goes; 2 allowed, 3 mandatory: an empty
        // one takes the company's default.
        auto byRule = [&](int rule, const char *name, const QString &vaikimisi) {
            db::Field *f = ds->FieldByName(QLatin1String(name));
            if (rule == 1 && !f->IsNull())
                f->Clear();
            else if ((rule == 2 || rule == 3) && f->IsNull() && !vaikimisi.isEmpty())
                f->setAsString(vaikimisi);
        };
        const int tegevusala = konto->Reeglid[kanne::krTegevusala];
        if (tegevusala >= 1 && tegevusala <= 3)
            byRule(tegevusala, "TEGEVUSALA_KOOD",
                tegevusala == 1 ? QString() : Main.Finance->GetDefaultActivityCode());
        const int emtak = konto->Reeglid[kanne::krEMTAK];
        if (emtak >= 1 && emtak <= 3)
            byRule(emtak, "EMTAK_KOOD", emtak == 1 ? QString() : Main.Finance->GetDefaultEmtakCode());
        db::Field *km = ds->FieldByName(QStringLiteral("KM_KOOD"));
        const int kmReegel = konto->Reeglid[kanne::krKMKood];
        if (kmReegel == 1 && !km->IsNull()) {
            km->Clear();
        } else if (kmReegel == 3 && km->IsNull() && Ladu) {
            const QString kood = Ladu->Vat->GetVatRateCode(Ladu->Vat->GetDefaultVatRateId()).trimmed();
            if (!kood.isEmpty()) km->setAsString(kood);
        }
    }

    const QString uusKonto = konto ? TrimBlanksAndControls(konto->KontoNr) : QString();
    db::Field *ak = ds->FieldByName(QStringLiteral("ALLKONTO_NR"));
    if (!ak->IsNull() && uusKonto != EelmKontoNr) {
        const int akg = konto ? konto->AKGID : 0;
        if (!EelmKontoNr.isEmpty() && akg > 0 && akg == GetKontoAKGID(EelmKontoNr)) {
            const int allkonto = ak->AsInteger();
            const QString nimi = GetAllkontoNimi(EelmKontoNr, allkonto);
            if (nimi.isEmpty()) {
                ak->Clear();
            } else {
                // The same sub-account under the new account, made when missing.
                trKanne.ensureStarted();
                quLisaKontrolliAllkonto.Close();
                quLisaKontrolliAllkonto.ParamByName(QStringLiteral("IN_KONTO_NR")).setAsString(kontoNr);
                quLisaKontrolliAllkonto.ParamByName(QStringLiteral("IN_ALLKONTO_NR")).setAsInteger(allkonto);
                quLisaKontrolliAllkonto.ParamByName(QStringLiteral("IN_ALLKONTO_NIMI")).setAsString(nimi);
                quLisaKontrolliAllkonto.Open();
                const auto close = rtl::onScopeExit([this] { quLisaKontrolliAllkonto.Close(); });
                if (quLisaKontrolliAllkonto.IsEmpty()
                    || quLisaKontrolliAllkonto.FieldByName(QStringLiteral("TULEMUS"))->AsInteger() == -1)
                    throw EAppError(_(QStringLiteral("Midagi läks metsa, konto number ei olnud loetav")));
            }
        } else {
            ak->Clear();
        }
    }
    EelmKontoNr = kontoNr;
}

// --- cash-flow class

void TdmKanne::SetDefaultRVKlass(bool clear)
{
    const auto konto = GetKontoAndmed(QString());
    if (!konto || konto->OnRahaKonto) return;

    db::Field *rvk = quKandeRead.FieldByName(QStringLiteral("RVK_ID"));
    double rahaKontod = Summad.RahaKontod;
    double rahavood = Summad.Rahavood;
    if (quKandeRead.State() == db::DataSetState::Edit && Summad.AlgReaVahe != 0 && !EelmKontoNr.isEmpty()) {
        // The sums still hold the row as it was: take it out of the one
        // that held it.
        if (const auto eelmine = GetKontoAndmed(EelmKontoNr)) {
            if (eelmine->OnRahaKonto)
                rahaKontod -= Summad.AlgReaVahe;
            else if (!rvk->IsNull())
                rahavood -= Summad.AlgReaVahe;
        }
    }
    const double vahe = rahaKontod + rahavood;
    db::Field *dSum = quKandeRead.FieldByName(QStringLiteral("D_SUM"));
    const double rida = dSum->AsFloat() - quKandeRead.FieldByName(QStringLiteral("K_SUM"))->AsFloat();
    if ((vahe > 0 && rida < 0) || (vahe < 0 && rida > 0)) {
        const QString vaikimisi = TrimBlanksAndControls(
            RowIsDebit(dSum, quKandeRead.FieldByName(QStringLiteral("K_SUM"))) ? konto->DefRVKIdD
                                                                               : konto->DefRVKIdK);
        if (vaikimisi.isEmpty())
            rvk->Clear();
        else
            SetReaFieldText(QStringLiteral("RVK_ID"), vaikimisi);
        return;
    }
    if (clear && !rvk->IsNull()) rvk->Clear();
}

// --- foreign-key recovery

bool TdmKanne::HandleKontoFKError(const db::DbError &error, const QString &kontoNr)
{
    return IsForeignKeyOf(error, "KONTO_NR_CON") && OfferAddKontoFromCentral(kontoNr);
}

bool TdmKanne::HandleRVKlassFKError(const db::DbError &error, const QString &rvkId)
{
    return IsForeignKeyOf(error, "RV_KLASS_ID_CON") && OfferAddRahavooFromCentral(rvkId);
}

bool TdmKanne::HandleKMKoodFKError(const db::DbError &error, QString &kmKood)
{
    return IsForeignKeyOf(error, "KANDE_READ_KM_KOOD_FK") && OfferAddKMKoodFromCentral(kmKood);
}

bool TdmKanne::OfferAddKontoFromCentral(const QString &kontoNr)
{
    // The copy commits its own transaction; trKanne holds the entry being
    // edited and is never committed by a repair. It does not wait for locks:
    // the only holder could be trKanne itself, on this same thread.
    db::Transaction koopia(&Main.dbFirma);
    koopia.Params = db::ReadCommittedNoWait();
    const bool ok = Main.Accounts->OpenAccountChoice(kontoNr, &koopia, true, false,
        CopyQuestion(Main, _(QStringLiteral("Ei leia kontot nr '%s'.")), kontoNr));
    if (ok && koopia.InTransaction()) koopia.Commit();
    if (!ok && koopia.InTransaction()) koopia.Rollback();
    if (ok) KontoCache.Remove(kontoNr);
    return ok;
}

bool TdmKanne::OfferAddRahavooFromCentral(const QString &rvkId)
{
    db::Transaction koopia(&Main.dbFirma);
    koopia.Params = db::ReadCommittedNoWait();
    bool ok = false;
    try {
        ok = Main.GeneralChart->CopyCashFlowClassesFromGeneralChart(rvkId, &koopia,
            CopyQuestion(Main, _(QStringLiteral("Ei leia rahavoo klassifikaatorit '%s'.")), rvkId),
            QString());
        if (ok && koopia.InTransaction()) koopia.Commit();
    } catch (...) {
        if (koopia.InTransaction()) koopia.Rollback();
        throw;
    }
    if (!ok && koopia.InTransaction()) koopia.Rollback();
    return ok;
}

bool TdmKanne::OfferAddKMKoodFromCentral(QString &kmKood)
{
    if (!Ladu) return false;
    // The master data copies a missing rate in a transaction of its own.
    return Ladu->Vat->FindVatRateByCode(
               kmKood, CopyQuestion(Main, _(QStringLiteral("Ei leia käibemaksumäära koodiga '%s'.")), kmKood))
        != 0;
}

bool TdmKanne::quKandeReadPostError(const db::DbError &error)
{
    if (HandleKontoFKError(error, TdmKanne::TrimmedText(quKandeRead.FieldByName(QStringLiteral("KONTO_NR")))))
        return true;
    db::Field *rvk = quKandeRead.FieldByName(QStringLiteral("RVK_ID"));
    if (!rvk->IsNull() && HandleRVKlassFKError(error, TdmKanne::TrimmedText(rvk))) return true;
    db::Field *km = quKandeRead.FieldByName(QStringLiteral("KM_KOOD"));
    QString kood = TdmKanne::TrimmedText(km);
    if (HandleKMKoodFKError(error, kood)) {
        if (kood != km->AsString()) km->setAsString(kood);
        return true;
    }
    return false;
}

void TdmKanne::PostKandeRida()
{
    // A row has three keys to repair at most; a recovery that keeps
    // answering "retry" for the same error is a fault, not a loop.
    constexpr int maxRepairs = 4;
    try {
        quKandeRead.Post();
        return;
    } catch (const db::DbError &e) {
        if (!quKandeReadPostError(e)) throw;
    }
    // The row's own checks ran before the first attempt; a retry only
    // stores it again.
    auto beforePost = std::move(quKandeRead.BeforePost);
    quKandeRead.BeforePost = nullptr;
    const auto restore = rtl::onScopeExit([&] { quKandeRead.BeforePost = std::move(beforePost); });
    for (int repairs = 1;; ++repairs) {
        try {
            quKandeRead.Post();
            return;
        } catch (const db::DbError &e) {
            if (repairs >= maxRepairs || !quKandeReadPostError(e)) throw;
        }
    }
}

// --- small services

void TdmKanne::ShowWarning(const QString &text)
{
    ui::messageBox(ui::mtWarning, _(QStringLiteral("Viga")), text, ui::mbOK);
}

rtl::TDateTime TdmKanne::GetKandeKuup(rtl::TDateTime kuup)
{
    if (int(rtl::dateOf(kuup)) != 0) return kuup;
    if (quKandeHead.Active() && !quKandeHead.IsEmpty()) {
        const db::Field *f = quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"));
        if (!f->IsNull()) {
            const rtl::TDateTime kandeKuup = rtl::toDateTime(f->AsDate());
            if (int(rtl::dateOf(kandeKuup)) != 0) return kandeKuup;
        }
    }
    return rtl::toDateTime(QDate::currentDate());
}

void TdmKanne::AssertPeriodOpen()
{
    const QDate kandeKuup = quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"))->AsDate();
    const QDate dokKuup = quKandeHead.FieldByName(QStringLiteral("DOK_KUUP"))->AsDate();
    Main.AssertPeriodsOpen(dokKuup, kandeKuup);
}
