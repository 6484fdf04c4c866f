// The life of a warehouse document in its module: opening and closing a
// version, a new document, an editing version, cancelling and deleting,
// the entry point of generators, merging rows into a consolidating
// document, the operations mass posting calls, and the texts of the result
// codes. Each step drags the journal entry's version along.

#include "warehouse/documents/ldokdesktop.h"

#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/docdep.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QDate>
#include <QRegularExpression>
#include <utility>
#include <vector>

namespace warehouse
{

namespace
{

// The VAT rows a form's statement sums: the engine works them out again
// after every change of the rows; only a statement that reads the stored
// head needs the head's post to run it again.
bool ReadsStoredHead(const TGridDesc &grid)
{
    // Every document asks it of its form's statement: the last answer is
    // kept with the text it was given for.
    static QStringList lastSql;
    static bool lastReads = false, known = false;
    if (!known || grid.SQL != lastSql) {
        lastReads = TdmLDokDesktop::StatementReadsStoredHead(grid.SQL.join(QLatin1Char('\n')));
        lastSql = grid.SQL;
        known = true;
    }
    return lastReads;
}

bool HasSqlText(const TGridDesc *grid)
{
    return grid && !grid->SQL.join(QString()).trimmed().isEmpty();
}

const QString &DeleteSavepoint()
{
    static const QString name = QStringLiteral("LDOK_KUSTUTA");
    return name;
}

} // namespace

bool TdmLDokDesktop::StatementReadsStoredHead(const QString &sql)
{
    static const QRegularExpression head(
        QStringLiteral("\\bL_DOK_HEAD\\b"), QRegularExpression::CaseInsensitiveOption);
    return head.match(sql).hasMatch();
}

QString TdmLDokDesktop::GetResultText(int code)
{
    // The texts are the database's own words and stay untranslated.
    if (code >= 0) return QStringLiteral("OK");
    switch (code) {
    case -2:
        return QStringLiteral("OLEMASOLEVAT DOKUMENTI EI TOHI REDIGEERIDA");
    case -4:
        return QStringLiteral("DOKUMENT ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?");
    case -5:
        return QStringLiteral("DOKUMENT ON TUNDMATU");
    case -6:
        return QStringLiteral("DOKUMENT ON KUSTUTATUD");
    case -7:
        return QStringLiteral("DOKUMENT ON PARANDATUD");
    case -8:
        return QStringLiteral("DOKUMENT ON KREDITEERITUD");
    case -9:
        return QStringLiteral("LDOKUMENT ON KOONDATUD");
    case -10:
        return QStringLiteral("DOKUMENT ON KOONDAV");
    case -11:
        return QStringLiteral("PERIOODILE ON INVENTUUR JUBA TEHTUD");
    case PostedEntryFailed:
        // Confirmed, but the entry was refused and cancelled: the caller
        // counts it as a failure, and the problem is in KONTER_PROB.
        return QStringLiteral("DOKUMENT ON KINNITATUD, KANNE EBAÕNNESTUS");
    case CardPaymentFailed:
        return CardRefusal.isEmpty() ? QStringLiteral("Kaardimakse jäi tegemata") : CardRefusal;
    case NotTotalled:
        return QStringLiteral(
            "Dokumenti ei saa kinnitada: ridadel on summad, kuid dokumendi \"Kõik kokku\" on arvutamata "
            "(tehinguliigi ekraanivormil puudub kokkuvõtte valem)");
    case NoPostingDescription:
        return QStringLiteral("Dokumenti ei saa kinnitada: tehinguliigil '") + TehLiikKood
            + QStringLiteral("' puudub konteeringukirjeldus, arvet ei saa kirjendada");
    case -30:
        return QStringLiteral(
            "Sama arve peal ei ole tavalised ja pöördmaksustatavad artiklid samaaegselt lubatud "
            "(KMS erikord §41 prim 1)");
    default:
        return QStringLiteral("VIGA ") + QString::number(code);
    }
}

void TdmLDokDesktop::CloseAll()
{
    for (db::DataSet *ds : std::initializer_list<db::DataSet *> {
             &quLDokRead, &quLDokKM, &quKMStatic, &quLDokLisa, &quLDokSaldod, &quLDokLog, &quLDokHead })
        ds->Close();
    OpenHeadId = 0;
}

// --- opening and closing

int TdmLDokDesktop::OpenLDok(int headId)
{
    return OpenVersion(headId);
}

int TdmLDokDesktop::OpenVersion(int headId, const TChangeCounters *newHead)
{
    if (newHead)
        LaduData.CheckLookupVersions(*newHead);
    else
        LaduData.CheckLookupVersions(false);
    FKmMaarad.clear();
    if (!trKanne.Active()) trKanne.StartTransaction();

    quKandeRead.Close();
    quKandeHead.Close();
    for (db::DataSet *ds : std::initializer_list<db::DataSet *> {
             &quLDokSaldod, &quKMStatic, &quLDokKM, &quLDokLisa, &quLDokRead, &quLDokHead })
        ds->Close();
    BindUpdateObjects(false);
    DetachUpdateObjects();

    const bool avamisel = std::exchange(Avamisel, false);

    auto *grids = dynamic_cast<TDocFormDescGrids *>(Form());
    const TGridDesc *kmGrid = grids ? grids->FindGrid(QStringLiteral("L_DOK_KM")) : nullptr;
    const TGridDesc *lisaGrid = grids ? grids->FindGrid(QStringLiteral("L_LISA_KULUD")) : nullptr;
    KMDataSet = kmGrid ? (HasSqlText(kmGrid) ? &quKMStatic : &quLDokKM) : nullptr;
    quKMStatic.FollowsMasterPosts = !kmGrid || ReadsStoredHead(*kmGrid);
    KMNahtav = kmGrid && kmGrid->GridIsVisible;
    const bool lisaNahtav = lisaGrid && lisaGrid->GridIsVisible;

    try {
        quLDokHead.ParamByName(QStringLiteral("L_DOK_HEAD_ID")).setValue(headId);
        quLDokHead.Open();
        if (quLDokHead.IsEmpty()) {
            quLDokHead.Close();
            trKanne.Rollback();
            return -1;
        }
        const int state = GetLDokState();
        OpenHeadId = headId;
        SetRowsSQL();
        // A head UUS_L_DOK has just made has no rows, stored VAT rows or
        // extra-cost links yet: its datasets open without asking for them.
        const auto open = [newHead](db::Query &details) {
            if (newHead)
                details.OpenEmpty();
            else
                details.Open();
        };
        open(quLDokRead);
        if (KMDataSet == &quLDokKM) open(quLDokKM);
        if (lisaNahtav) open(quLDokLisa);
        // The dependency engine binds to the fields of this version.
        if (Form()) SetDocDepWithGrids(Form());
        CalcReaSummad();

        const bool editing = state == ksRedigeerimisel || state == ksUus;
        if (editing) {
            FindPreviousVersion(quLDokEelmVerID, "L_DOK_HEAD_ID");
            AttachUpdateObjects();
        }
        if (const int loaded = OpenHeadEntry(state, editing, [this] { CloseAll(); }); loaded != 0)
            return loaded;

        // VAT rows that the form's statement sums from the rows come only
        // from running it, which a change of the rows does; a version
        // opened with its rows in place (a confirmed one, or the new version
        // of an edit) runs it now, or it would show no VAT and post an entry
        // without it.
        if (KMDataSet == &quKMStatic && GetDocDep())
            if (DepBase *vat = GetDocDep()->Find(QStringLiteral("L_DOK_KM"))) vat->Calculate();
        if (!avamisel && GetDocDep()) RecalcDocDep();
    } catch (const std::exception &e) {
        LastError = QString::fromUtf8(e.what());
        CloseAll();
        if (trKanne.Active()) trKanne.Rollback();
        // A lost connection is for the caller to stop on, not a box here
        // that the caller would then follow with an answer of its own.
        if (const auto *dbe = dynamic_cast<const db::DbError *>(&e); dbe && dbe->isConnectionLost())
            throw dbe->withContext(_(QStringLiteral("Dokumendi avamine")));
        ui::showException(e);
        return -2;
    }
    return 0;
}

int TdmLDokDesktop::CloseLDok()
{
    if (quLDokHead.Active()) {
        Avamisel = false;
        try {
            for (db::DataSet *ds : std::initializer_list<db::DataSet *> { &quLDokRead, &quLDokKM, &quKMStatic,
                     &quLDokLisa, &quLDokSaldod, &quLDokLog, &quLDokHead })
                CloseDataSetSaving(*ds);
            if (trKanne.Active()) trKanne.Commit();
        } catch (const std::exception &e) {
            LastError = QString::fromUtf8(e.what());
            LastStepError = std::current_exception();
            return -3;
        }
    }
    OpenHeadId = 0;
    return CloseKanne(true);
}

// --- a new document

int TdmLDokDesktop::NewLDok(int familyId, const QString &viitenumber)
{
    if (CloseLDok() != 0) return FailedStep(-4, true, _(QStringLiteral("Uue dokumendi alustamine")));
    LoadedDokTyyp.clear();
    LoadedDokNr = -1;
    Avamisel = true;

    const bool started = !trKanne.Active();
    if (started) trKanne.StartTransaction();
    int headId = 0;
    TChangeCounters counters;
    try {
        quUusLDok.ParamByName(QStringLiteral("DOK_NR")).setValue(0);
        quUusLDok.ParamByName(QStringLiteral("DOK_TYYP_KOOD")).setValue(DokTyypKood);
        quUusLDok.ParamByName(QStringLiteral("DOK_PEREKOND_ID")).setValue(familyId);
        quUusLDok.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setValue(TehLiikKood);
        // The kind's values, which the head is committed with below, come
        // with it: the head then needs no update before that commit.
        for (const auto &[name, on] : KindFlags())
            quUusLDok.ParamByName(QLatin1String(name)).setValue(on ? 1 : 0);
        const QString istat = LaduData.IstatTehLiikOf(TehLiikKood, 2);
        const auto textOrNull
            = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
        quUusLDok.ParamByName(QStringLiteral("ISTAT_TEH_LIIK_KOOD")).setValue(textOrNull(istat));
        quUusLDok.ParamByName(QStringLiteral("VIITENUMBER")).setValue(textOrNull(viitenumber));
        quUusLDok.ParamByName(QStringLiteral("VAL_KOOD"))
            .setValue(textOrNull(GetPValKood(rtl::toDateTime(QDate::currentDate()))));
        quUusLDok.Close();
        quUusLDok.Open();
        if (!quUusLDok.IsEmpty()) {
            headId = quUusLDok.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger();
            counters.lookup = quUusLDok.FieldByName(QStringLiteral("LOENDUR_VAL"))->AsLargeInt();
            counters.setup = quUusLDok.FieldByName(QStringLiteral("LOENDUR_SETUP_VAL"))->AsLargeInt();
        }
        quUusLDok.Close();
    } catch (...) {
        Avamisel = false;
        if (started && trKanne.Active()) trKanne.Rollback();
        throw;
    }
    // The new head is committed below with its kind's values, in one
    // commit. Until then the head and the claim of its number are this
    // transaction's alone: a failure on the way takes both back, so that no
    // one waits on the type's counter behind a document that was not made.
    bool committed = !started;
    auto uncommitted = rtl::onScopeExit([this, &committed] {
        if (committed) return;
        Avamisel = false;
        CloseAll();
        if (trKanne.Active()) trKanne.Rollback();
    });
    if (headId <= 0) return -4;
    if (const int opened = OpenVersion(headId, &counters); opened != 0) {
        Avamisel = false;
        // Opening has shown why it failed; that is no one else's edit.
        if (opened == -2) throw db::Abort();
        return -4;
    }

    AttachUpdateObjects();
    // The head as UUS_L_DOK stored it, kind and all.
    const std::vector<QVariant> stored = HeadBuffer();
    quLDokHead.Edit();
    // The currency was given for the program's day and the head is dated by
    // the server's: where their base currencies differ, the head's date has
    // the say, as when the head's save gave the currency.
    if (const db::Field *kuup = quLDokHead.FieldByName(QStringLiteral("DOK_KUUP")); !kuup->IsNull()) {
        db::Field *val = quLDokHead.FieldByName(QStringLiteral("VAL_KOOD"));
        const QString base = GetPValKood(rtl::toDateTime(kuup->AsDate()));
        if (base.isEmpty() && !val->IsNull())
            val->Clear();
        else if (!base.isEmpty() && val->AsString().trimmed() != base)
            val->setAsString(base);
    }
    // Set as ever, so that what follows their change follows it still.
    quLDokHead.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->setAsString(DokTyypKood);
    quLDokHead.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(TehLiikKood);
    WriteKindFlags(true);
    const QString istat = LaduData.IstatTehLiikOf(TehLiikKood, 2);
    if (!istat.isEmpty()) quLDokHead.FieldByName(QStringLiteral("ISTAT_TEH_LIIK_KOOD"))->setAsString(istat);

    // A reference number the generator fixed survives the recalculation.
    db::Field *viide = quLDokHead.FieldByName(QStringLiteral("VIITENUMBER"));
    const bool fixedViide = !viitenumber.isEmpty();
    if (fixedViide) {
        viide->setAsString(viitenumber);
        viide->ReadOnly = true;
    }
    auto writable = rtl::onScopeExit([viide, fixedViide] {
        if (fixedViide) viide->ReadOnly = false;
    });

    if (started) {
        // What a save would add to the stored head: where that is only what
        // the form's formulas made of the kind, it waits for the head's next
        // save with the rest of the formulas' values, and the head is
        // committed as the procedure stored it.
        quLDokHeadBeforePost(quLDokHead);
        if (!HeadEditIsStoredOrFormulas(stored)) quLDokHead.Post();
        trKanne.CommitRetaining();
        committed = true;
        if (!quLDokHead.Editing()) quLDokHead.Edit();
    }

    KanneSeotud = false;
    if (Konteering && KonteeriKohe) {
        const int kandeHeadId = NewKanne(0);
        if (kandeHeadId > 0) {
            if (!quLDokHead.Editing()) quLDokHead.Edit();
            quLDokHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->setAsInteger(kandeHeadId);
            KanneSeotud = true;
        }
    }

    if (GetDocDep()) GetDocDep()->CalcAll(true);
    if (fixedViide) viide->ReadOnly = false;
    if (!quLDokHead.Editing()) quLDokHead.Edit();
    // The head with its kind is committed above; what its formulas and the
    // entry's link gave it waits for the head's next save (the caller's, the
    // first row's, the confirmation's or the close), as the rows' totals
    // wait, and a cancel writes it all the same. Written here, a generator's
    // invoice wrote its head twice before its first row.
    if (!started || !KeepHeadTotals()) {
        quLDokHead.Post();
        quLDokHead.Edit();
    }
    return headId;
}

bool TdmLDokDesktop::HeadEditIsStoredOrFormulas(const std::vector<QVariant> &stored)
{
    DocDep *dep = GetDocDep();
    const auto padless = [](QString text) {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    for (int i = 0; i < quLDokHead.FieldCount(); ++i) {
        const db::Field *f = quLDokHead.Fields(i);
        if (f->IsCalculated() || f->IsLookup()) continue;
        const QVariant value = f->Value();
        // A save refuses it: let it say so.
        if (f->Required && value.isNull()) return false;
        if (size_t(i) >= stored.size()) return false;
        const QVariant &was = stored[size_t(i)];
        if ((value.isNull() && was.isNull()) || value == was) continue;
        // A code column gives back the code padded to its length.
        if (value.typeId() == QMetaType::QString && was.typeId() == QMetaType::QString
            && value.toString() == padless(was.toString()))
            continue;
        const auto *node = dep ? dynamic_cast<DepField *>(dep->Find(f->FieldName())) : nullptr;
        if (!node || node->BoundField() != f || node->CalcFormula.trimmed().isEmpty()) return false;
    }
    return true;
}

int TdmLDokDesktop::CreateLDok(const QString &tehLiik, const QString &viitenumber)
{
    if (tehLiik.trimmed() != TehLiikKood) SetTehLiik(tehLiik);
    OpenHeadId = 0;
    SetCurrentHeadId(0);
    const int result = NewLDok(0, viitenumber);
    if (result > 0) return result;
    throw EAppError(
        _(QStringLiteral("Viga laodokumendi moodustamisel (")) + QString::number(result) + QLatin1Char(')'));
}

// --- editing, cancelling, deleting

int TdmLDokDesktop::EditLDok(bool refresh)
{
    if (refresh && quLDokHead.Active()) quLDokHead.Refresh();
    const int oldHeadId = OpenHeadId;
    EelmineVersioonId = oldHeadId;
    SavedMadeBy = HeadText("MADE_BY");
    SavedMade = quLDokHead.Active() && !quLDokHead.IsEmpty()
        ? quLDokHead.FieldByName(QStringLiteral("MADE"))->AsDateTime()
        : QDateTime();

    const TEntryToEdit entry = FindEntryToEdit(true);

    if (CloseLDok() != 0) return FailedStep(-100, false, _(QStringLiteral("Dokumendi muutmine")));
    Avamisel = false;

    const int newHeadId = MakeEditVersion(
        quEditLDok, "NEW_HEAD_ID", oldHeadId, [this](int headId) { return OpenLDok(headId); });
    if (newHeadId < 0) return newHeadId;
    if (OpenLDok(newHeadId) != 0) return -100;
    AttachUpdateObjects();

    if (entry.Version > 0) {
        EditHeadEntry(entry);
        return newHeadId;
    }

    if (!Konteering) {
        KanneSeotud = false;
    } else if (KonteeriKohe) {
        if (!quLDokHead.Editing()) quLDokHead.Edit();
        const int kanne = NewKanne(0);
        KanneSeotud = kanne > 0;
        if (KanneSeotud) quLDokHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->setAsInteger(kanne);
    } else {
        KanneSeotud = false;
    }
    return newHeadId;
}

int TdmLDokDesktop::CancelLDok()
{
    // The version goes, and the totals its rows gave the head with it.
    FKeptHeadTotals.reset();
    for (db::DataSet *ds : std::initializer_list<db::DataSet *> {
             &quLDokRead, &quLDokKM, &quLDokLisa, &quLDokSaldod, &quLDokHead })
        CancelPendingEdits(*ds);
    quCancelLDok.ParamByName(QStringLiteral("L_DOK_HEAD_ID")).setValue(OpenHeadId);
    const int prevHeadId = db::FirstIntOf(quCancelLDok, "PREV_HEAD_ID");
    if (KanneSeotud) CancelKanne(true);
    KanneSeotud = false;
    CloseLDok();
    RowOrderField = QStringLiteral("REA_NR");
    RowOrderDir = QStringLiteral("ASC");
    SetRowsSQL();
    Avamisel = false;
    if (prevHeadId < 1) return -11;
    OpenLDok(prevHeadId);
    DetachUpdateObjects();
    return 0;
}

// The document, its subledger rows and its journal entry go together: the
// subledger rows are removed in trKanne after the procedure agreed, and a
// refusal or an error on the way takes everything back to the savepoint,
// so a document that stays keeps the subledger rows it had.
int TdmLDokDesktop::DeleteLDok()
{
    int entryHeadId = KanneSeotud ? CurrentHeadId() : 0;
    if (HeadInt("KANDE_HEAD_ID") == 0 && quLDokHead.Active()) {
        if (quLDokHead.Editing()) quLDokHead.Cancel();
        quLDokHead.Refresh();
        const int refreshed = HeadInt("KANDE_HEAD_ID");
        if (refreshed > 0) {
            SetCurrentHeadId(refreshed);
            entryHeadId = refreshed;
        }
    }

    if (!trKanne.Active()) trKanne.StartTransaction();
    RunOnKanne(QStringLiteral("SAVEPOINT ") + DeleteSavepoint());
    const auto takeBack = [this] {
        try {
            if (trKanne.Active()) RunOnKanne(QStringLiteral("ROLLBACK TO SAVEPOINT ") + DeleteSavepoint());
        } catch (...) {
        }
    };
    try {
        quKustutaLDok.ParamByName(QStringLiteral("HEAD_ID")).setValue(OpenHeadId);
        const int result = db::FirstIntOf(quKustutaLDok, "DELETE_RESULT");
        if (result != 0) {
            takeBack();
            return result;
        }
        CancelReskontra();
        if (entryHeadId > 0) {
            const int entryResult = DeleteKanne();
            if (entryResult != 0) {
                takeBack();
                return entryResult;
            }
        }
    } catch (...) {
        takeBack();
        throw;
    }
    KanneSeotud = false;
    CloseLDok();
    return 0;
}

void TdmLDokDesktop::MergeRows(int srcHeadId, double valKurss, double pValKurss)
{
    quKoondaRead.ParamByName(QStringLiteral("SRC_HEAD_ID")).setValue(srcHeadId);
    quKoondaRead.ParamByName(QStringLiteral("DEST_HEAD_ID")).setValue(HeadInt("L_DOK_HEAD_ID"));
    quKoondaRead.ParamByName(QStringLiteral("VALKURSS")).setValue(valKurss);
    quKoondaRead.ParamByName(QStringLiteral("PVALKURSS")).setValue(pValKurss);
    quKoondaRead.ExecSQL();
}

// --- mass posting

int TdmLDokDesktop::EditDok()
{
    return EditLDok(false);
}

void TdmLDokDesktop::PostDok()
{
    // A refused entry leaves the document valid: the refusal is the
    // entry's, logged and listed already.
    const int result = PostLDok();
    DocPostResult = result == PostedEntryFailed ? 0 : result;
}

void TdmLDokDesktop::CancelDok()
{
    CancelLDok();
}

int TdmLDokDesktop::OpenSourceRow()
{
    const TSourceDoc doc = SourceDoc();
    const int headId = doc.HeadId;
    if (headId <= 0) return 0;
    try {
        TDocDesc *desc = LaduData.DocDescs
            ? LaduData.DocDescs->StockDocDescs.FindDesc({ doc.DokTyyp, doc.TehLiik, 2 })
            : nullptr;
        if (!desc) return 0;
        BindDesc(*desc);
        RecalcForbidden = desc->AUT_YLEARV_KEELATUD;
        KonteeriKohe = true;
        if (OpenLDok(headId) == 0) return 1;
        ui::ShowMessage(_(QStringLiteral("VIGA: Ei õnnestunud laodokumenti avada")));
    } catch (const std::exception &) {
    }
    return 0;
}

} // namespace warehouse
