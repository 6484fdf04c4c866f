// The stock documents of a stock-count act: the surplus and shortage
// documents that confirm a first-stage count, and the write-off and write-on
// documents that act the confirmed rows of a second-stage count.
//
// Each document is made through a warehouse document module of its own,
// which commits when it posts. The documents of one run are still one unit:
// when a later document fails, the earlier ones of the run are deleted again
// through the module (KUSTUTA_L_DOK, so that they no longer count in stock)
// and the act's links to their rows are cleared, leaving the stock and the
// act as they were before the run. A deletion keeps its document in the
// history with its number, which a rollback of committed work could not.

#include "common/dbcore/maindata.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/stockcount/invaktdata.h"

#include <cmath>
#include <utility>

using warehouse::TdmLDokDesktop;

// What one run of document making has made so far, so that a failure can
// take all of it back.
struct TdmInvAktData::TInvDocRun {
    struct Made {
        int headId = 0;
        QString tehLiik;
    };
    std::vector<Made> made; // posted documents, in the order made
    int currentHeadId = 0; // the document being made; 0 before its head exists
    QString currentKind;
    std::vector<int> linkedRows; // L_DOK_READ_IDs the act's rows were linked to
    bool currentHasWriteOn = false;
};

namespace
{

double scdNumber(const db::Field *field)
{
    return field && !field->IsNull() ? field->AsFloat() : 0.0;
}

// A number times the sign, or null for a null source.
void scdPutSigned(db::Field &target, const db::Field *source, double sign)
{
    if (!source || source->IsNull())
        target.Clear();
    else
        target.setAsFloat(sign * source->AsFloat());
}

void scdCopy(db::Field &target, const db::Field *source)
{
    if (!source || source->IsNull())
        target.Clear();
    else
        target.setValue(source->Value());
}

// A form whose row formulas read a field works them out as soon as the
// field is written, and that saves the row: a new document row is taken
// back into editing after each field, and saved at the end only when a
// field left it in editing.
void scdKeepEditing(db::DataSet &rows)
{
    if (!rows.Editing()) rows.Edit();
}

void scdSaveRow(db::DataSet &rows)
{
    if (rows.Editing()) rows.Post();
}

void scdSetArticle(db::DataSet &rows, const QString &artId)
{
    rows.FieldByName(QStringLiteral("ART_ID"))->setAsString(artId);
    scdKeepEditing(rows);
}

const char *const ScdBatchFields[]
    = { "SN_NUM", "KOLBLIK_KUNI", "PARTII_TOOTM_AEG", "PARTII_EAN", "PARTII_LISAINFO" };

// The document's row handlers held back while a pass writes its rows: the
// totals are worked out once at the end, and the rows, which carry the
// count's own figures, are not taken for new rows whose formulas are still
// to be worked out when the totals run.
class ScdHeldRowHandlers
{
public:
    explicit ScdHeldRowHandlers(db::DataSet &rows)
        : m_rows(rows)
        , m_afterPost(std::exchange(rows.AfterPost, nullptr))
        , m_afterInsert(std::exchange(rows.AfterInsert, nullptr))
    {
    }
    ~ScdHeldRowHandlers() { restore(); }
    // The handlers back, and the after-post one run once for the rows.
    void finish()
    {
        restore();
        if (m_rows.AfterPost) m_rows.AfterPost(m_rows);
    }
    ScdHeldRowHandlers(const ScdHeldRowHandlers &) = delete;
    ScdHeldRowHandlers &operator=(const ScdHeldRowHandlers &) = delete;

private:
    void restore()
    {
        if (m_restored) return;
        m_restored = true;
        m_rows.AfterPost = m_afterPost;
        m_rows.AfterInsert = m_afterInsert;
    }
    db::DataSet &m_rows;
    db::DataSet::Event m_afterPost, m_afterInsert;
    bool m_restored = false;
};

// Keeps the act's grid detached from the rows while the documents walk them.
class ScdFrozenGrid
{
public:
    explicit ScdFrozenGrid(IInvAktWindow *window)
        : m_window(window)
    {
        if (m_window) m_window->FreezeGrid(true);
    }
    ~ScdFrozenGrid()
    {
        if (m_window) m_window->FreezeGrid(false);
    }
    ScdFrozenGrid(const ScdFrozenGrid &) = delete;
    ScdFrozenGrid &operator=(const ScdFrozenGrid &) = delete;

private:
    IInvAktWindow *m_window;
};

// Called in a handler: the error in hand goes on, with what could not be
// taken back after it, so that the user hears of both.
[[noreturn]] void ScdRethrowWith(const QString &problems)
{
    if (problems.isEmpty()) throw;
    try {
        throw;
    } catch (const std::exception &e) {
        throw EAppError(QString::fromUtf8(e.what()) + QLatin1Char('\n') + problems);
    } catch (...) {
        throw EAppError(problems);
    }
}

} // namespace

bool TdmInvAktData::IsZeroAmount(double value)
{
    return std::fabs(value) <= ZeroTolerance;
}

TdmLaduMainData &TdmInvAktData::laduData() const
{
    TdmLaduMainData *ladu = LaduData ? LaduData : dmLaduMainData;
    if (!ladu || !ladu->Main) throw EAppError(QStringLiteral("Andmemoodul puudub"));
    return *ladu;
}

void TdmInvAktData::ReadInvKinds(int stage, TInvDocKind &first, TInvDocKind &second)
{
    db::Query &kinds = stage == 1 ? quInvTehLiigid1 : quInvTehLiigid2;
    const QLatin1String firstFlag(stage == 1 ? "INV_YLE" : "INV_PEALE");
    const QLatin1String secondFlag(stage == 1 ? "INV_PUUDU" : "INV_MAHA");
    first = {};
    second = {};
    kinds.Close();
    kinds.Open();
    for (kinds.First(); !kinds.Eof(); kinds.Next()) {
        const TInvDocKind kind { kinds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed(),
            kinds.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString().trimmed() };
        if (kinds.FieldByName(firstFlag)->AsInteger() == 1) first = kind;
        if (kinds.FieldByName(secondFlag)->AsInteger() == 1) second = kind;
    }
    kinds.Close();
}

TDocDesc *TdmInvAktData::FindKindDesc(const TInvDocKind &kind)
{
    TdmLaduMainData &ladu = laduData();
    if (kind.tehLiik.isEmpty() || !ladu.DocDescs) return nullptr;
    return ladu.DocDescs->StockDocDescs.FindDesc({ kind.dokTyyp, kind.tehLiik, 2 });
}

bool TdmInvAktData::IsIncomingKind(TDocDesc &desc)
{
    const TFormControlDesc *target = warehouse::ScreenFormOf(desc).FindControl(QStringLiteral("SIHT_LADU"));
    return target && target->Visible && target->Enabled;
}

std::unique_ptr<TdmLDokDesktop> TdmInvAktData::newActDocument(
    TDocDesc &desc, bool incoming, const QString &selgitus, TInvDocRun &run)
{
    TdmLaduMainData &ladu = laduData();
    auto doc = std::make_unique<TdmLDokDesktop>(*ladu.Main, ladu);
    doc->SetTehLiik(desc.TEH_LIIK_KOOD);
    // The act's own open count must not stop the costing of its documents.
    doc->StockCountModule = true;
    doc->StockCountActId = ActId();
    run.currentHeadId = 0;
    run.currentKind = desc.TEH_LIIK_KOOD.trimmed();
    run.currentHasWriteOn = false;
    const int headId = doc->NewLDok(0);
    if (headId <= 0)
        throw EAppError(_(QStringLiteral("Viga laodokumendi moodustamisel (")) + QString::number(headId)
            + QLatin1Char(')'));
    run.currentHeadId = headId;

    db::DataSet &head = doc->quLDokHead;
    if (!head.Editing()) head.Edit();
    const auto act = [this](const char *name) { return quInvPais.FieldByName(QLatin1String(name)); };
    scdCopy(*head.FieldByName(QStringLiteral("DOK_KUUP")), act("ARV_KUUP"));
    scdCopy(*head.FieldByName(QStringLiteral("VAL_KOOD")), act("PVAL_KOOD"));
    scdCopy(*head.FieldByName(QStringLiteral("PVAL_KOOD")), act("PVAL_KOOD"));
    scdCopy(*head.FieldByName(incoming ? QStringLiteral("SIHT_LADU") : QStringLiteral("LAHTE_LADU")),
        act("OMA_LADU_ID"));
    head.FieldByName(QStringLiteral("SELGITUS"))->setAsString(selgitus);
    head.Post();
    return doc;
}

void TdmInvAktData::postActDocument(TdmLDokDesktop &doc)
{
    const int result = doc.PostLDok();
    // Any code but 0 is a failure, also a document that became valid while
    // its entry did not: the run takes it back with the others.
    if (result != 0) throw EAppError(doc.GetResultText(result));
}

void TdmInvAktData::dropActDocument(TdmLDokDesktop *doc, int headId, const QString &tehLiik)
{
    const auto committedState = [this, headId] {
        sqlFast1.Close();
        sqlFast1.setSQL(QStringLiteral("select STATE from L_DOK_HEAD where L_DOK_HEAD_ID = :ID"));
        sqlFast1.ParamByName(QStringLiteral("ID")).setAsInteger(headId);
        sqlFast1.ExecQuery();
        const int state = sqlFast1.Eof() ? -1 : sqlFast1.AsInteger(0);
        sqlFast1.Close();
        return state;
    };
    if (doc) {
        // What the document wrote since its head (rows, links) goes first.
        try {
            if (doc->trKanne.Active()) doc->trKanne.RollbackRetaining();
        } catch (...) {
        }
        if (headId > 0 && doc->GetHeadId() == headId) {
            const int state = committedState();
            if (state == 3 || state == 5) {
                try {
                    doc->CancelLDok();
                } catch (...) {
                }
            }
        }
    }
    if (headId <= 0) return;
    const int state = committedState();
    if (state != 0 && state != 3 && state != 5) return;

    TdmLaduMainData &ladu = laduData();
    TdmLDokDesktop module(*ladu.Main, ladu);
    module.SetTehLiik(tehLiik);
    module.StockCountModule = true;
    module.StockCountActId = ActId();
    const int opened = module.OpenLDok(headId);
    if (opened != 0) throw EAppError(module.GetResultText(opened));
    if (state != 0) {
        // Never confirmed: cancelling drops it.
        module.CancelLDok();
        return;
    }
    const int result = module.DeleteLDok();
    if (result != 0) throw EAppError(module.GetResultText(result));
}

QString TdmInvAktData::takeBackRun(TInvDocRun &run, TdmLDokDesktop *failed)
{
    QStringList problems;
    const auto attempt = [&problems](const std::function<void()> &step) {
        try {
            step();
        } catch (const std::exception &e) {
            problems << QString::fromUtf8(e.what());
        }
    };
    if (failed || run.currentHeadId > 0)
        attempt([&] { dropActDocument(failed, run.currentHeadId, run.currentKind); });
    for (auto it = run.made.rbegin(); it != run.made.rend(); ++it)
        attempt([&] { dropActDocument(nullptr, it->headId, it->tehLiik); });
    if (!run.linkedRows.empty()) {
        attempt([&] {
            sqlFast1.Close();
            sqlFast1.setSQL(QStringLiteral(
                "update INV_READ set\n"
                "  MAHAKANDMISE_REA_ID = iif(MAHAKANDMISE_REA_ID = :ID, null, MAHAKANDMISE_REA_ID),\n"
                "  MAHAKANDMISE_REA_NUM = iif(MAHAKANDMISE_REA_ID = :ID, null, MAHAKANDMISE_REA_NUM),\n"
                "  PEALEKANDMISE_REA_ID = iif(PEALEKANDMISE_REA_ID = :ID, null, PEALEKANDMISE_REA_ID),\n"
                "  PEALEKANDMISE_REA_NUM = iif(PEALEKANDMISE_REA_ID = :ID, null, PEALEKANDMISE_REA_NUM)\n"
                "where INV_PAIS_ID = :ACT and (MAHAKANDMISE_REA_ID = :ID or PEALEKANDMISE_REA_ID = :ID)"));
            for (const int rowId : run.linkedRows) {
                sqlFast1.ParamByName(QStringLiteral("ACT")).setAsInteger(ActId());
                sqlFast1.ParamByName(QStringLiteral("ID")).setAsInteger(rowId);
                sqlFast1.ExecQuery();
                sqlFast1.Close();
            }
            SaveChangesAfterPost(quInvRead);
        });
    }
    run.made.clear();
    run.linkedRows.clear();
    run.currentHeadId = 0;
    if (problems.isEmpty()) return QString();
    return _(QStringLiteral("Tehtud laodokumentide tühistamine ebaõnnestus: "))
        + problems.join(QStringLiteral("; "));
}

// --- confirming a first-stage count

void TdmInvAktData::confirmPass(TdmLDokDesktop &doc, bool incoming, int sign)
{
    db::Query &rows = doc.quLDokRead;
    // Ends after the held handlers' own end, which works out the totals.
    warehouse::TProgramFill fill(doc);
    ScdHeldRowHandlers held(rows);
    for (quInvRead.First(); !quInvRead.Eof(); quInvRead.Next()) {
        if (!db::col::isNull(quInvRead, "DELETED") || db::col::isNull(quInvRead, "VAHE")) continue;
        const double vahe = db::col::optionalNumber(quInvRead, "VAHE");
        if (IsZeroAmount(vahe) || (sign > 0 && vahe < 0) || (sign < 0 && vahe > 0)) continue;
        rows.Append();
        scdSetArticle(rows, quInvRead.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed());
        // The price last: the form's row formulas work the price out
        // again when the quantity or the batch changes, and the count's
        // price must be the one that stays.
        rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(incoming ? vahe : -vahe);
        scdKeepEditing(rows);
        for (const char *name : ScdBatchFields) {
            scdCopy(*rows.FieldByName(QLatin1String(name)), quInvRead.FindField(QLatin1String(name)));
            scdKeepEditing(rows);
        }
        scdCopy(
            *rows.FieldByName(QStringLiteral("HIND_VAL")), quInvRead.FindField(QStringLiteral("YHIKU_HIND")));
        scdSaveRow(rows);
    }
    held.finish();
}

bool TdmInvAktData::ConfirmCount()
{
    const int state = quInvPais.FieldByName(QStringLiteral("KINNITATUD"))->AsInteger();
    if (state == 1) {
        notify(_(QStringLiteral("Inventuuri lugemisakt on juba kinnitatud !")));
        return false;
    }
    if (state == 2) {
        notify(_(QStringLiteral("Inventuuri lugemisakt on tühistatud !")));
        return false;
    }

    bool surplus = false, shortage = false;
    int notCounted = 0, noPrice = 0;
    sqlFast1.Close();
    sqlFast1.setSQL(QStringLiteral("select 'Y', count(*) from INV_READ_VIEW(:ACT, NULL) where DELETED is "
                                   "null and VAHE > 0 having count(*) > 0\n"
                                   "union all\n"
                                   "select 'P', count(*) from INV_READ_VIEW(:ACT, NULL) where DELETED is "
                                   "null and VAHE < 0 having count(*) > 0\n"
                                   "union all\n"
                                   "select 'X', count(*) from INV_READ_VIEW(:ACT, NULL) where DELETED is "
                                   "null and VAHE is null having count(*) "
                                   "> 0\n"
                                   "union all\n"
                                   "select 'H', count(*) from INV_READ_VIEW(:ACT, NULL) where DELETED is "
                                   "null and VAHE <> 0 and YHIKU_HIND "
                                   "is null having count(*) > 0"));
    sqlFast1.ParamByName(QStringLiteral("ACT")).setAsInteger(ActId());
    sqlFast1.ExecQuery();
    for (; !sqlFast1.Eof(); sqlFast1.Next()) {
        const QString tag = sqlFast1.AsString(0).trimmed();
        const int count = sqlFast1.AsInteger(1);
        if (tag == QLatin1String("Y")) surplus = true;
        if (tag == QLatin1String("P")) shortage = true;
        if (tag == QLatin1String("X")) notCounted = count;
        if (tag == QLatin1String("H")) noPrice = count;
    }
    sqlFast1.Close();

    const QString title = _(QStringLiteral("Inventuuri lugemisakt"));
    if (notCounted > 0
        && ui::messageBox(ui::mtConfirmation, title,
               _(QStringLiteral("Osad artiklid on loendamata, kas ikka soovite inventuuri kinnitada?")),
               ui::mbYesNo)
            != ui::mrYes)
        return false;
    if (noPrice > 0
        && ui::messageBox(ui::mtConfirmation, title,
               _(QStringLiteral(
                   "Osadel artiklitel puudub soetushind, kas ikka soovite inventuuri kinnitada?")),
               ui::mbYesNo)
            != ui::mrYes)
        return false;

    int surplusId = 0, shortageId = 0;
    if (surplus || shortage) {
        TInvDocKind surplusKind, shortageKind;
        ReadInvKinds(1, surplusKind, shortageKind);
        TDocDesc *surplusDesc = nullptr, *shortageDesc = nullptr;
        if (surplus) {
            if (surplusKind.tehLiik.isEmpty())
                throw EAppError(_(QStringLiteral("Inventuuri ülejäägi tehinguliik määramata")));
            surplusDesc = FindKindDesc(surplusKind);
            if (!surplusDesc)
                throw EAppError(_(QStringLiteral("Puudub inventuuri ülejäägi tehinguliigi kirjeldus")));
        }
        if (shortage) {
            if (shortageKind.tehLiik.isEmpty())
                throw EAppError(_(QStringLiteral("Inventuuri puudujäägi tehinguliik määramata")));
            shortageDesc = FindKindDesc(shortageKind);
            if (!shortageDesc)
                throw EAppError(_(QStringLiteral("Puudub inventuuri puudujäägi tehinguliigi kirjeldus")));
        }
        const bool oneKind = !surplusKind.tehLiik.isEmpty() && surplusKind.tehLiik == shortageKind.tehLiik;

        ScdFrozenGrid frozen(ActWindow);
        TInvRowFilter wrong;
        wrong.quantityWrong = true;
        if (ActWindow)
            ActWindow->SetFilter(wrong);
        else
            ApplyRowFilter(wrong);
        if (!quInvRead.Active()) quInvRead.Open();

        const QString name = QStringLiteral("Inventuur '")
            + quInvPais.FieldByName(QStringLiteral("INV_NIMI"))->AsString() + QLatin1Char('\'');
        TInvDocRun run;
        std::unique_ptr<TdmLDokDesktop> doc;
        // One document of the differences of a sign (+1 surplus, -1
        // shortage, 0 both).
        const auto make = [&](TDocDesc &desc, int sign, const QString &suffix) {
            const bool incoming = IsIncomingKind(desc);
            doc = newActDocument(desc, incoming, name + suffix, run);
            confirmPass(*doc, incoming, sign);
            postActDocument(*doc);
            const int headId = run.currentHeadId;
            run.made.push_back({ headId, run.currentKind });
            run.currentHeadId = 0;
            doc.reset();
            return headId;
        };
        try {
            if (oneKind) {
                const int headId = make(surplus ? *surplusDesc : *shortageDesc, 0, QString());
                if (surplus) surplusId = headId;
                // One kind serves both roles: the document is the shortage
                // document as well, whatever it holds.
                shortageId = headId;
            } else {
                if (surplus) surplusId = make(*surplusDesc, 1, _(QStringLiteral(" : kogused üle")));
                if (shortage) shortageId = make(*shortageDesc, -1, _(QStringLiteral(" : kogused puudu")));
            }
            quInvPais.Edit();
            quInvPais.FieldByName(QStringLiteral("KINNITATUD"))->setAsInteger(1);
            if (shortageId > 0)
                quInvPais.FieldByName(QStringLiteral("PUUDU_L_DOK_ID"))->setAsInteger(shortageId);
            if (surplusId > 0) quInvPais.FieldByName(QStringLiteral("YLE_L_DOK_ID"))->setAsInteger(surplusId);
            quInvPais.Post();
        } catch (...) {
            if (quInvPais.Editing()) quInvPais.Cancel();
            ScdRethrowWith(takeBackRun(run, doc.get()));
        }
        return true;
    }

    quInvPais.Edit();
    quInvPais.FieldByName(QStringLiteral("KINNITATUD"))->setAsInteger(1);
    quInvPais.Post();
    return true;
}

// --- acting a second-stage count

void TdmInvAktData::actPass(TdmLDokDesktop &doc, bool incoming, bool writeOff, TInvDocRun &run)
{
    db::Query &rows = doc.quLDokRead;
    db::SqlStatement &link = writeOff ? sqlSeoMahakandega : sqlSeoPealekandega;
    const QString column = writeOff ? QStringLiteral("MAHAKANDMISE") : QStringLiteral("PEALEKANDMISE");
    link.Close();
    link.setTransaction(&doc.trKanne);
    link.setSQL(QStringLiteral("update INV_READ set %1_REA_ID = :L_DOK_READ_ID,\n"
                               "  %1_REA_NUM = (select L_DOK_REA_NUM from L_DOK_READ where L_DOK_READ_ID = "
                               ":L_DOK_READ_ID)\n"
                               "where INV_REA_ID = :INV_REA_ID")
                    .arg(column));
    link.Prepare();

    // A write-off takes the book stock out, a write-on puts the counted
    // stock in; the kind's direction turns the sign of what it moves.
    const double sign = writeOff ? (incoming ? -1.0 : 1.0) : (incoming ? 1.0 : -1.0);
    const QLatin1String quantity(writeOff ? "ARV_KOGUS" : "LOET_KOGUS");
    const QLatin1String unit(writeOff ? "ARVUTATUD_YHIKU_SOETUS" : "MAARATUD_YHIKU_SOETUS");
    const QLatin1String total(writeOff ? "ARVUTATUD_SOETUS" : "MAARATUD_SOETUS");

    warehouse::TProgramFill fill(doc);
    ScdHeldRowHandlers held(rows);
    try {
        for (quInvRead.First(); !quInvRead.Eof(); quInvRead.Next()) {
            if (!db::col::isNull(quInvRead, "DELETED")) continue;
            const bool taken = writeOff ? !IsZeroAmount(db::col::optionalNumber(quInvRead, "ARV_KOGUS"))
                    || !IsZeroAmount(db::col::optionalNumber(quInvRead, "ARVUTATUD_SOETUS"))
                                        : !IsZeroAmount(db::col::optionalNumber(quInvRead, "LOET_KOGUS"))
                    || !IsZeroAmount(db::col::optionalNumber(quInvRead, "MAARATUD_YHIKU_SOETUS"));
            if (!taken) continue;
            const db::Field *q = quInvRead.FindField(quantity);
            const db::Field *u = quInvRead.FindField(unit);
            const db::Field *t = quInvRead.FindField(total);
            rows.Append();
            // What the form's row formulas read first, the count's figures
            // last: a formula that prices or costs the row from the article,
            // the quantity or the batch has then run, and the count's
            // figures are the ones that stay.
            scdSetArticle(rows, quInvRead.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed());
            rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(sign * scdNumber(q));
            scdKeepEditing(rows);
            for (const char *name : ScdBatchFields) {
                scdCopy(*rows.FieldByName(QLatin1String(name)), quInvRead.FindField(QLatin1String(name)));
                scdKeepEditing(rows);
            }
            scdCopy(*rows.FieldByName(QStringLiteral("HIND_VAL")), u);
            scdKeepEditing(rows);
            scdPutSigned(*rows.FieldByName(QStringLiteral("KOKKU_VAL")), t, sign);
            scdKeepEditing(rows);
            // In, the unit cost; out, the row's whole cost.
            if (incoming)
                scdPutSigned(*rows.FieldByName(QStringLiteral("SOETUS_SISSE")), u, writeOff ? -1.0 : 1.0);
            else
                scdPutSigned(*rows.FieldByName(QStringLiteral("SOETUS_VALJA")), t, sign);
            scdKeepEditing(rows);
            scdSaveRow(rows);
            const int readId = rows.FieldByName(QStringLiteral("L_DOK_READ_ID"))->AsInteger();
            link.ParamByName(QStringLiteral("L_DOK_READ_ID")).setAsInteger(readId);
            link.ParamByName(QStringLiteral("INV_REA_ID"))
                .setAsInteger(quInvRead.FieldByName(QStringLiteral("INV_REA_ID"))->AsInteger());
            link.ExecQuery();
            run.linkedRows.push_back(readId);
            if (!writeOff) run.currentHasWriteOn = true;
        }
    } catch (...) {
        link.Close();
        throw;
    }
    link.Close();
    held.finish();
}

bool TdmInvAktData::MakeActDocuments(int &writeOnDocId, int &writeOffDocId)
{
    const int state = quInvPais.FieldByName(QStringLiteral("KINNITATUD"))->AsInteger();
    if (state == 1) {
        notify(_(QStringLiteral("Inventuuri lugemisakt on juba kinnitatud!")));
        return false;
    }
    if (state == 2) {
        notify(_(QStringLiteral("Inventuuri lugemisakt on tühistatud!")));
        return false;
    }

    ScdFrozenGrid frozen(ActWindow);
    if (!ActWindow) {
        TInvRowFilter confirmed;
        confirmed.confirmation = 2;
        ApplyRowFilter(confirmed);
    }
    if (!quInvRead.Active()) quInvRead.Open();

    bool needOff = false, needOn = false;
    // Removed rows are left out of the passes, so they are left out here as
    // well: a removed row alone would make an empty document.
    for (quInvRead.First(); !quInvRead.Eof() && !(needOff && needOn); quInvRead.Next()) {
        if (!db::col::isNull(quInvRead, "DELETED")) continue;
        if (!IsZeroAmount(db::col::optionalNumber(quInvRead, "ARV_KOGUS"))
            || !IsZeroAmount(db::col::optionalNumber(quInvRead, "ARVUTATUD_SOETUS")))
            needOff = true;
        if (!IsZeroAmount(db::col::optionalNumber(quInvRead, "LOET_KOGUS"))
            || !IsZeroAmount(db::col::optionalNumber(quInvRead, "MAARATUD_YHIKU_SOETUS")))
            needOn = true;
    }
    if (!needOff && !needOn) {
        notify(_(QStringLiteral("Ühtegi akteerimist vajavat rida ei leitud!")));
        return false;
    }

    TInvDocKind onKind, offKind;
    ReadInvKinds(2, onKind, offKind);
    TDocDesc *onDesc = nullptr, *offDesc = nullptr;
    if (needOn) {
        if (onKind.tehLiik.isEmpty())
            throw EAppError(_(QStringLiteral("Pealekandmise akti tehinguliik määramata")));
        onDesc = FindKindDesc(onKind);
        if (!onDesc) throw EAppError(_(QStringLiteral("Puudub pealekandmise akti tehinguliigi kirjeldus")));
    }
    if (needOff) {
        if (offKind.tehLiik.isEmpty())
            throw EAppError(_(QStringLiteral("Mahakandmise akti tehinguliik määramata")));
        offDesc = FindKindDesc(offKind);
        if (!offDesc) throw EAppError(_(QStringLiteral("Puudub mahakandmise akti tehinguliigi kirjeldus")));
    }
    const bool oneKind = !onKind.tehLiik.isEmpty() && onKind.tehLiik == offKind.tehLiik;

    const QString name = QStringLiteral("Inventuur '")
        + quInvPais.FieldByName(QStringLiteral("INV_NIMI"))->AsString() + QLatin1Char('\'');
    TInvDocRun run;
    std::unique_ptr<TdmLDokDesktop> doc;
    int onId = 0, offId = 0;
    const auto make = [&](TDocDesc &desc, bool writeOff, bool writeOn, const QString &suffix) {
        const bool incoming = IsIncomingKind(desc);
        doc = newActDocument(desc, incoming, name + suffix, run);
        if (writeOff) actPass(*doc, incoming, true, run);
        if (writeOn) actPass(*doc, incoming, false, run);
        postActDocument(*doc);
        const int headId = run.currentHeadId;
        const bool holdsWriteOn = run.currentHasWriteOn;
        run.made.push_back({ headId, run.currentKind });
        run.currentHeadId = 0;
        doc.reset();
        return std::make_pair(headId, holdsWriteOn);
    };
    try {
        if (oneKind) {
            const auto [headId, holdsWriteOn] = make(needOn ? *onDesc : *offDesc, needOff, needOn, QString());
            (holdsWriteOn ? onId : offId) = headId;
        } else {
            if (needOff) offId = make(*offDesc, true, false, _(QStringLiteral(" : kogused maha"))).first;
            if (needOn) onId = make(*onDesc, false, true, _(QStringLiteral(" : kogused peale"))).first;
        }
    } catch (...) {
        ScdRethrowWith(takeBackRun(run, doc.get()));
    }
    writeOnDocId = onId;
    writeOffDocId = offId;

    if (ActWindow) {
        ActWindow->SetConfirmationFilter(3);
    } else {
        TInvRowFilter acted;
        acted.confirmation = 3;
        ApplyRowFilter(acted);
    }
    return true;
}
