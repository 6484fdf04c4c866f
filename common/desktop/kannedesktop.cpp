// The entry module of the entry window and of batches: the field handling
// that needs a user, the questions the engine leaves open, and the walk over
// the source rows of mass posting.

#include "common/desktop/kannedesktop.h"
#include "common/journal/kanneprogram.h"

#include "common/desktop/importlibrary.h"
#include "common/desktop/importsession.h"

#include "common/dbcore/codetexts.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/dbcore/rates.h"
#include "common/finders/otsija.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace
{

// One asker shared by the module's instances. It is empty until installed, and as a function-local
// static it is constructed at first use, whatever the order of static initialisation.
TdmKanneDesktop::TKursiKysija &KursiKysija()
{
    static TdmKanneDesktop::TKursiKysija kysija;
    return kysija;
}

// Sets the module's own-change guard for a scope and puts back what it was,
// also when the writes inside fail.
class DesktopGuard
{
public:
    explicit DesktopGuard(bool &flag)
        : m_flag(flag)
        , m_was(flag)
    {
        // Guards nest: SetPartNimi holds one while UpdateAutoSelgitus takes another. Because the
        // former value is put back, the inner guard leaves the flag set for the rest of the outer
        // scope.
        m_flag = true;
    }
    ~DesktopGuard() { m_flag = m_was; }
    DesktopGuard(const DesktopGuard &) = delete;
    DesktopGuard &operator=(const DesktopGuard &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

// Appends a handler after whatever the engine attached.
template <class Fn, class Mine> void ChainDesktopEvent(Fn &event, Mine mine)
{
    // The earlier handler is moved into the new one and may be empty, hence the test. Both receive
    // the same arguments by reference, so the later one sees what the earlier one changed.
    Fn prev = std::move(event);
    event = [prev = std::move(prev), mine = std::move(mine)](auto &...args) {
        if (prev) prev(args...);
        mine(args...);
    };
}

// Stores a typed text unchanged: an empty one clears the field.
void StorePlain(db::Field &field, const QString &text)
{
    // A text of spaces alone clears the field too, but other text is stored with its surrounding
    // spaces.
    if (text.trimmed().isEmpty())
        field.Clear();
    else
        field.setAsString(text);
}

// Finder kinds of the row fields the desktop resolves.
constexpr int KindKonto = 1;
// The kind that needs a context key: FindKey is given the row's account with it.
constexpr int KindAllkonto = 2;
constexpr int KindValuuta = 4;
constexpr int KindLeping = 6;
constexpr int KindProjekt = 7;
constexpr int KindRVKlass = 38;

} // namespace

// The program test stands here beside the one in the constructor, so in the warehouse program a
// flag turned on later still shows no window.
bool TdmKanneDesktop::ShowsEntries() const
{
    return ShowEntryWindow && !kanne::WarehouseProgram();
}

bool TdmKanneDesktop::ShowsFailedEntries() const
{
    return InteractiveChecks && !kanne::WarehouseProgram();
}

TdmKanneDesktop::TdmKanneDesktop(TdmTolvarMainData &mainData, TdmLaduMainData *ladu, QObject *owner)
    : TdmKanne(mainData, ladu, owner)
    , trKonteerProbl(&mainData.dbFirma)
    , sqlLisaKonteerProbl(&trKonteerProbl)
{
    trKonteerProbl.Params = db::ReadCommittedWait();
    sqlLisaKonteerProbl.setSQL(
        QStringLiteral("insert into KONTER_PROB (DOK_ID, DOK_KLASS, DOK_NR, DOK_TYYP_KOOD, ERR_DESC, IS_OK, "
                       "KANNE_ID, TEH_LIIK_KOOD) values (:DOK_ID, :DOK_KLASS, :DOK_NR, :DOK_TYYP_KOOD, "
                       ":ERR_DESC, :IS_OK, :KANNE_ID, :TEH_LIIK_KOOD)"));
    if (kanne::WarehouseProgram()) {
        ShowEntryWindow = false;
        InteractiveChecks = false;
    }
    if (const auto &prefs = ProgramPreferences()) {
        KuupEraldaja = prefs->DateSeparators;
        AutoSelgitus = prefs->AutoExplanation;
        LubatudPaevadeErinevus = prefs->DateCheckDays;
    }
    // After the engine's own AfterOpen handlers, so that these take the
    // place of the engine's text handlers of the same fields.
    ChainDesktopEvent(quKandeHead.AfterOpen, [this](db::DataSet &ds) { AttachHeadHandlers(ds); });
    ChainDesktopEvent(quKandeRead.AfterOpen, [this](db::DataSet &ds) { AttachRowHandlers(ds); });
    ChainDesktopEvent(quKandeRead.OnNewRecord, [this](db::DataSet &ds) { quKandeReadNewRecord(ds); });
    ChainDesktopEvent(quKandeRead.AfterPost, [this](db::DataSet &ds) { quKandeReadAfterPost(ds); });
    ChainDesktopEvent(quKandeRead.AfterDelete, [this](db::DataSet &ds) { quKandeReadAfterDelete(ds); });
    ChainDesktopEvent(quKandeRead.AfterCancel, [this](db::DataSet &ds) { quKandeReadAfterCancel(ds); });
    ChainDesktopEvent(quKandeRead.AfterInsert, [this](db::DataSet &ds) { quKandeReadAfterInsert(ds); });
}

TdmKanneDesktop::~TdmKanneDesktop() = default;

void TdmKanneDesktop::InstallKursiKysija(TKursiKysija kysija)
{
    KursiKysija() = std::move(kysija);
}

bool TdmKanneDesktop::HasKursiKysija()
{
    return bool(KursiKysija());
}

// --- wiring

void TdmKanneDesktop::AttachHeadHandlers(db::DataSet &ds)
{
    // Gives null for a field the data set lacks and for one already wired, so reopening with the
    // same field objects attaches nothing twice. Assigning the handler afterwards replaces the
    // engine's handler for that field; it does not chain to it.
    auto attach = [&](const char *name) -> db::Field * {
        db::Field *f = ds.FindField(QLatin1String(name));
        if (!f || std::find(FDesktopFields.begin(), FDesktopFields.end(), f) != FDesktopFields.end())
            return nullptr;
        FDesktopFields.push_back(f);
        return f;
    };
    if (db::Field *f = attach("KANDE_SELGITUS"))
        f->OnSetText
            = [this](db::Field &field, const QString &t) { quKandeHeadKANDE_SELGITUSSetText(field, t); };
    if (db::Field *f = attach("DOK_TEG_NR"))
        f->OnSetText = [this](db::Field &field, const QString &t) { quKandeHeadDOK_TEG_NRSetText(field, t); };
    if (db::Field *f = attach("DOK_TEG_NIMI"))
        f->OnSetText
            = [this](db::Field &field, const QString &t) { quKandeHeadDOK_TEG_NIMISetText(field, t); };
    if (db::Field *f = attach("PART_NIMI"))
        f->OnSetText = [this](db::Field &field, const QString &t) { quKandeHeadPART_NIMISetText(field, t); };
    if (db::Field *f = attach("PARITOLU"))
        f->OnGetText = [this](const db::Field &field, bool display) {
            return quKandeHeadPARITOLUGetText(field, display);
        };
    // The desktop's document-type rule recomputes the document class itself.
    if (db::Field *f = attach("DOK_TYYP"))
        f->OnChange = [this](db::Field &field) { quKandeHeadDOK_TYYPChange(field); };
}

void TdmKanneDesktop::AttachRowHandlers(db::DataSet &ds)
{
    using Handler = void (TdmKanneDesktop::*)(db::Field &, const QString &);
    struct Rule {
        const char *name;
        Handler handler;
    };
    // The table is walked on opening the rows. The member pointer is copied into the closure, so
    // the closure does not depend on the loop's reference.
    static const Rule rules[] = {
        { "ARVE_ID", &TdmKanneDesktop::quKandeReadARVE_IDSetText },
        { "ISIK_ID", &TdmKanneDesktop::quKandeReadISIK_IDSetText },
        { "KONTO_NR", &TdmKanneDesktop::quKandeReadKONTO_NRSetText },
        { "LEPING_ID", &TdmKanneDesktop::quKandeReadLEPING_IDSetText },
        { "PROJEKT_ID", &TdmKanneDesktop::quKandeReadPROJEKT_IDSetText },
        { "VAL_KOOD", &TdmKanneDesktop::quKandeReadVAL_KOODSetText },
        { "ALLKONTO_NR", &TdmKanneDesktop::quKandeReadALLKONTO_NRSetText },
        { "RVK_ID", &TdmKanneDesktop::quKandeReadRVK_IDSetText },
    };
    for (const Rule &rule : rules) {
        db::Field *f = ds.FindField(QLatin1String(rule.name));
        if (!f || std::find(FDesktopFields.begin(), FDesktopFields.end(), f) != FDesktopFields.end())
            continue;
        FDesktopFields.push_back(f);
        f->OnSetText
            = [this, h = rule.handler](db::Field &field, const QString &text) { (this->*h)(field, text); };
    }
}

// --- the engine's hooks

double TdmKanneDesktop::AskKurss(
    const QString &firma, const QString &valuuta, const QString &pvaluuta, rtl::TDateTime kuup)
{
    const TKursiKysija &kysija = KursiKysija();
    if (!kysija) return -1;
    const QDate paev = rtl::toQDate(kuup);
    TKursiKysimus q;
    try {
        // The date the rate belongs to may differ from the day asked about. The rate is checked
        // and saved under q.Kuup, while the cross rate at the end is requested for the original
        // day.
        q.Kuup = Main.Rates->GetRateDate(valuuta, paev);
    } catch (...) {
        ui::showCurrentException();
        return -1;
    }
    q.PValKood = GetPValKood(rtl::toDateTime(q.Kuup));
    // The boundary day is included: 31 December 2010 sets the flag and 1 January 2011 does not.
    q.JagajaFikseeritud = q.Kuup <= QDate(2010, 12, 31);
    q.ValKood = valuuta;
    for (;;) {
        // Both numbers are reset before each question, so a rejected answer is not offered again
        // or taken over by mistake.
        q.K = 0;
        q.J = 0;
        if (!kysija(q)) return -1;
        try {
            // A divisor of zero or less is not divided by but treated like a rate judged -1: an
            // error, then the question again. A judgement of 0 asks for confirmation, and other
            // values are accepted at once.
            const int hinnang = q.J > 0 ? Main.Rates->CheckDailyRate(valuuta, q.Kuup, q.K / q.J) : -1;
            if (hinnang == -1) {
                ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
                    _(QStringLiteral("Kurss on vale, palun sisesta uuesti")));
                continue;
            }
            if (hinnang == 0) {
                const QLocale locale;
                const QString tekst = _(QStringLiteral("Kurss on imelik, kas oled kindel selle õigsuses"))
                    + QLatin1Char('\n') + _(QStringLiteral("Kurss:")) + QLatin1Char(' ')
                    + locale.toString(q.K) + QLatin1Char('/') + locale.toString(q.J);
                if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Viga")), tekst, ui::mbYesNo)
                    != ui::mrYes)
                    continue;
            }
            // The table keeps whole units; units one base unit buys are
            // seldom whole, so such a rate is kept as the same rate per unit.
            if (q.J == std::floor(q.J))
                Main.Rates->SaveDailyRate(valuuta, q.Kuup, q.K, int(q.J));
            else
                Main.Rates->SaveDailyRate(valuuta, q.Kuup, q.K / q.J, 1);
            return Main.Rates->GetCrossRate(firma, valuuta, paev, pvaluuta);
        } catch (...) {
            ui::messageBox(
                ui::mtError, _(QStringLiteral("Viga")), _(QStringLiteral("Kursi salvestamine ebaõnnestus")));
            return 0;
        }
    }
}

int TdmKanneDesktop::ConfirmUnbalanced()
{
    // The question is whether to give up saving, so Yes returns the refusing code -15 and No
    // returns 0, which lets the entry through. Mind this reversal when changing the text or the
    // buttons.
    const int vastus = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
        _(QStringLiteral("Kanne ei ole tasakaalus, kas loobume salvestamisest?")), ui::mbYesNo);
    return vastus == ui::mrYes ? -15 : 0;
}

int TdmKanneDesktop::ConfirmRahavoodUnbalanced()
{
    // Reversed in the same way as ConfirmUnbalanced, with -17 as the code for giving up.
    const int vastus = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
        _(QStringLiteral("Kandel ei ole rahavood tasakaalus, kas loobume salvestamisest?")), ui::mbYesNo);
    return vastus == ui::mrYes ? -17 : 0;
}

void TdmKanneDesktop::ShowError(const QString &text)
{
    ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), text, ui::mbOK);
}

void TdmKanneDesktop::AfterPost(int headId, int kandeNr)
{
    // Set for whichever entry was posted, also one that was not awaited; the linking below is
    // stricter.
    FMassEntryPosted = true;
    if (OnKannePosted) OnKannePosted(headId, kandeNr);
    // An entry is numbered when it is first posted, so a new one is awaited
    // by its head alone; a version of a numbered entry by both.
    if (ExpectedHeadID > 0 && ExpectedHeadID == headId
        && (ExpectedKandeNr <= 0 || ExpectedKandeNr == kandeNr)) {
        // The expectation is cleared before LinkEntry and the callback run, so a posting made from
        // inside them does not match it and is not counted a second time.
        ExpectedKandeNr = 0;
        ExpectedHeadID = 0;
        LinkEntry(headId, kandeNr);
        ++PostedCount;
        if (OnKanneLinked) OnKanneLinked(this, headId, kandeNr);
    }
}

void TdmKanneDesktop::SetOwner(QWidget *owner)
{
    // The base class takes the owner first, so the callback already finds it set.
    TdmKanne::SetOwner(owner);
    if (OnOwnerSet) OnOwnerSet(this);
}

void TdmKanneDesktop::SetPartNimi(const QString &nimi)
{
    // Under the guard or in batch mode the name is not stored at all, unlike the row handlers,
    // which store the text plainly under the guard.
    if (OwnChange || BatchMode) return;
    DesktopGuard guard(OwnChange);
    // The old name has to be read before the store at the end, because the explanation is
    // corrected by finding the prefix built from it.
    const QString vana = HeadText("PART_NIMI");
    if (AutoSelgitus && vana != nimi) {
        const QString tyyp = GetDokTyypNimi(QString());
        const QString nr = HeadText("DOK_TEG_NR");
        const QString dokNimi = HeadText("DOK_TEG_NIMI");
        UpdateAutoSelgitus(tyyp, tyyp, nr, nr, dokNimi, dokNimi, vana, nimi);
    }
    if (!quKandeHead.Editing()) quKandeHead.Edit();
    StorePlain(*quKandeHead.FieldByName(QStringLiteral("PART_NIMI")), nimi);
}

// --- hooks of document modules and mass posting

void TdmKanneDesktop::LogPostingProblem(const QString &, bool)
{
}

void TdmKanneDesktop::WritePostingProblem(const TPostingProblem &problem)
{
    // Codes and numbers longer than their columns are cut rather than lose
    // the row.
    const auto bind = [&problem](db::SqlStatement &q) {
        const auto text = [&q](const char *name, const QString &value, int width) {
            // Trimmed before it is cut, so leading spaces do not use up the column's width.
            const QString t = value.trimmed().left(width);
            if (t.isEmpty())
                q.ParamByName(QLatin1String(name)).Clear();
            else
                q.ParamByName(QLatin1String(name)).setAsString(t);
        };
        // Keys of 0 or less mean there is no such record and are written as null.
        const auto key = [&q](const char *name, int value) {
            if (value > 0)
                q.ParamByName(QLatin1String(name)).setAsInteger(value);
            else
                q.ParamByName(QLatin1String(name)).Clear();
        };
        key("DOK_ID", problem.DokId);
        q.ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(problem.DokKlass);
        text("DOK_NR", problem.DokNr, 30);
        text("DOK_TYYP_KOOD", problem.DokTyyp, 10);
        if (problem.Text.isEmpty())
            q.ParamByName(QStringLiteral("ERR_DESC")).Clear();
        else
            q.ParamByName(QStringLiteral("ERR_DESC")).setAsString(problem.Text.left(200));
        q.ParamByName(QStringLiteral("IS_OK")).setAsInteger(problem.IsOk ? 1 : 0);
        key("KANNE_ID", problem.KanneId);
        text("TEH_LIIK_KOOD", problem.TehLiik, 10);
    };
    // In this mode the log row belongs to the entry: it is committed or rolled back with it, and a
    // failure to write it reaches the caller.
    if (ProblemsWithEntry) {
        trKanne.ensureStarted();
        db::SqlStatement withEntry(&trKanne);
        withEntry.setSQL(sqlLisaKonteerProbl.SQL());
        bind(withEntry);
        withEntry.ExecQuery();
        withEntry.Close();
        return;
    }
    // The log only tells about a posting: a log that cannot be written
    // must not stop the posting or the run it belongs to.
    try {
        db::TransactionScope scope(trKonteerProbl);
        bind(sqlLisaKonteerProbl);
        sqlLisaKonteerProbl.ExecQuery();
        scope.commit();
    } catch (...) {
        try {
            // The transaction must not stay open after a failure, or the next problem would start
            // on top of it. A failing rollback is swallowed for the same reason as the failed
            // write.
            if (trKonteerProbl.InTransaction()) trKonteerProbl.Rollback();
        } catch (...) {
        }
    }
}

// Undoes a failed entry as far as it can be undone and returns the head id that is left, or 0 when
// cancelling fails too.
int TdmKanneDesktop::TakeBackFailedEntry(const QString &savepoint)
{
    bool undone = true;
    try {
        db::SqlStatement back(&trKanne);
        // A savepoint's name is an identifier and cannot be bound as a parameter, so it is joined
        // into the statement.
        back.setSQL(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        back.ExecQuery();
        back.Close();
    } catch (const std::exception &) {
        // A commit on the way has ended the savepoint.
        undone = false;
    }
    const int headId = CurrentHeadId();
    // When the savepoint is gone, the entry may already be committed. A head whose STATE is 0 is
    // then kept and its id returned; a missing row, a null or another state goes on to
    // CancelKanne.
    if (!undone && headId > 0) {
        db::SqlStatement state(&trKanne);
        state.setSQL(QStringLiteral("select STATE from KANDE_HEAD where HEAD_ID = :HEAD_ID"));
        state.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        state.ExecQuery();
        const bool valid = !state.Eof() && !state.IsNull(0) && state.AsInteger(0) == 0;
        state.Close();
        if (valid) return headId;
    }
    return CancelKanne(false) == 0 ? CurrentHeadId() : 0;
}

bool TdmKanneDesktop::KeepsEntryTransaction()
{
    return false;
}

void TdmKanneDesktop::AfterRecalc()
{
}

// Posting the row runs quKandeReadAfterPost, so the totals are up to date on return. A row that
// cannot be posted raises rather than giving false.
bool TdmKanneDesktop::PostPendingRows()
{
    if (quKandeRead.Active() && quKandeRead.Editing()) quKandeRead.Post();
    return true;
}

int TdmKanneDesktop::FindSourceEntry(QString &dokTyyp, int &dokNr, QDate &dokKuup, QDate &kandeKuup)
{
    // The results are emptied first, so a return of 0 does not leave values from an earlier source
    // row in the caller's variables.
    dokTyyp.clear();
    dokNr = 0;
    dokKuup = QDate();
    kandeKuup = QDate();
    if (!SourceDataSet || !SourceDataSet->Active() || !dmOtsija) return 0;
    finders::TKandeVersion versioon;
    int headId = 0;
    // The entry number has precedence: with a KANDE_NR field present but null the answer is 0, and
    // KANDE_HEAD_ID is not tried.
    if (const db::Field *nr = SourceDataSet->FindField(QStringLiteral("KANDE_NR"))) {
        if (nr->IsNull()) return 0;
        headId = dmOtsija->FindLastKandeVersion(
            nr->AsInteger(), true, &versioon, finders::KandeDetail::FullVersion);
    } else if (const db::Field *id = SourceDataSet->FindField(QStringLiteral("KANDE_HEAD_ID"))) {
        if (id->IsNull()) return 0;
        headId = dmOtsija->FindLastKandeVersionByHeadID(
            id->AsInteger(), true, &versioon, finders::KandeDetail::FullVersion);
    }
    if (headId <= 0) return 0;
    dokTyyp = versioon.docType;
    dokNr = versioon.docNumber;
    dokKuup = versioon.docDate;
    kandeKuup = versioon.entryDate;
    return headId;
}

void TdmKanneDesktop::LinkEntry(int, int)
{
}

bool TdmKanneDesktop::FirstSourceRow()
{
    if (!SourceDataSet || !SourceDataSet->Active()) return false;
    // An installed callback replaces the move to the first row, so it must position the data set
    // itself. The end is tested after it in either case.
    if (OnFirstSourceRow)
        OnFirstSourceRow(this);
    else
        SourceDataSet->First();
    if (SourceDataSet->Eof()) return false;
    // The row is read again before use, since its values may have changed since the data set was
    // opened.
    SourceDataSet->Refresh();
    return PrepareSourceRow();
}

bool TdmKanneDesktop::NextSourceRow()
{
    if (!SourceDataSet || !SourceDataSet->Active()) return false;
    if (OnNextSourceRow)
        OnNextSourceRow(this);
    else
        SourceDataSet->Next();
    if (SourceDataSet->Eof()) return false;
    SourceDataSet->Refresh();
    return PrepareSourceRow();
}

bool TdmKanneDesktop::PrepareSourceRow()
{
    // A document module reads the kind with the document itself.
    if (PostsDocuments()) return OpenSourceRow() == 1;
    const QString k = GetSourceTehLiik();
    if (k.isEmpty()) return false;
    // The description is read when the kind changes: rows of kinds A, A, B cause two reads. A kind
    // that failed is not read again on its next row, and FMassDescLoaded and FMassDescError keep
    // telling of that failure.
    if (k == LastTehLiik) return true;
    LastTehLiik = k;
    // A kind whose description cannot be read still positions the run on
    // its row, which is then passed over; the description of the kind
    // before it must not be used in its place.
    FMassDescError.clear();
    try {
        FMassDescLoaded = ReadTehLiik(k);
    } catch (const std::exception &e) {
        FMassDescLoaded = false;
        FMassDescError = ImportErrorText(e);
    }
    return true;
}

QString TdmKanneDesktop::GetSourceTehLiik()
{
    // A fixed kind wins over the one in the source row. Without either the user is warned and the
    // empty result makes PrepareSourceRow return false.
    if (!FixedTehLiik.isEmpty()) return FixedTehLiik;
    QString k;
    if (SourceDataSet)
        if (const db::Field *f = SourceDataSet->FindField(QStringLiteral("TEH_LIIK_KOOD")))
            k = TrimmedText(f);
    if (k.isEmpty())
        ui::messageBox(ui::mtWarning, _(QStringLiteral("Teade")),
            _(QStringLiteral("Masskonteerimine:")) + QLatin1Char(' ')
                + _(QStringLiteral("tehinguliik puudu !")));
    return k;
}

// --- the explanation

QString TdmKanneDesktop::SelgitusPrefix(
    const QString &tyypNimi, const QString &nr, const QString &nimi, const QString &partNimi)
{
    // The document's own name takes the place of the type's name. Name "Arve", number "12" and
    // partner "Mets" give "Arve 12. Mets."; empty parts are left out together with their full
    // stops.
    QString prefix = nimi.isEmpty() ? tyypNimi : nimi;
    if (!nr.isEmpty()) prefix += QLatin1Char(' ') + nr + QLatin1Char('.');
    if (!partNimi.isEmpty()) prefix += QLatin1Char(' ') + partNimi + QLatin1Char('.');
    return prefix;
}

QString TdmKanneDesktop::ReplaceSelgitusPrefix(
    const QString &selgitus, const QString &oldPrefix, const QString &newPrefix)
{
    QString tulemus = selgitus;
    // With the old prefix "Arve 12." and the new one "Arve 13.", the text "Arve 12. kaup" becomes
    // "Arve 13. kaup". Case is ignored, and the rest of what the user wrote stays.
    if (!oldPrefix.isEmpty()) tulemus.replace(oldPrefix, newPrefix, Qt::CaseInsensitive);
    // Reached with an effect when the old prefix was not in the text: the new one is put in front,
    // unless the text already contains it somewhere.
    if (!newPrefix.isEmpty() && !tulemus.toUpper().contains(newPrefix.toUpper()))
        tulemus = tulemus.isEmpty() ? newPrefix : newPrefix + QLatin1Char(' ') + tulemus;
    return tulemus;
}

void TdmKanneDesktop::UpdateAutoSelgitus(const QString &oldTyypNimi, const QString &newTyypNimi,
    const QString &oldNr, const QString &newNr, const QString &oldNimi, const QString &newNimi,
    const QString &oldPart, const QString &newPart)
{
    if (!AutoSelgitus || BatchMode) return;
    if (!quKandeHead.Active() || quKandeHead.IsEmpty()) return;
    const QString tulemus = ReplaceSelgitusPrefix(HeadText("KANDE_SELGITUS"),
        SelgitusPrefix(oldTyypNimi, oldNr, oldNimi, oldPart),
        SelgitusPrefix(newTyypNimi, newNr, newNimi, newPart));
    // The explanation is rewritten just for entries that are new or being edited; in other states
    // it stays as it is.
    const int state = GetKandeState();
    if (state != ksRedigeerimisel && state != ksUus) return;
    if (!quKandeHead.Editing()) quKandeHead.Edit();
    DesktopGuard guard(OwnChange);
    StorePlain(*quKandeHead.FieldByName(QStringLiteral("KANDE_SELGITUS")), tulemus);
}

// --- head handlers

QString TdmKanneDesktop::HeadText(const char *field) const
{
    // A closed or empty head, a missing field and a null value read alike as an empty text, so
    // callers need no tests of their own.
    if (!quKandeHead.Active() || quKandeHead.IsEmpty()) return QString();
    const db::Field *f = quKandeHead.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

void TdmKanneDesktop::quKandeHeadKANDE_SELGITUSSetText(db::Field &field, const QString &text)
{
    // Line ends and spaces left at the end are dropped: "Arve 5 \r\n" is stored as "Arve 5".
    // Leading spaces and inner line breaks stay.
    qsizetype n = text.size();
    while (n > 0
        && (text[n - 1] == QLatin1Char('\r') || text[n - 1] == QLatin1Char('\n')
            || text[n - 1] == QLatin1Char(' ')))
        --n;
    StorePlain(field, text.left(n));
}

void TdmKanneDesktop::quKandeHeadDOK_TEG_NRSetText(db::Field &field, const QString &text)
{
    if (OwnChange || BatchMode) return;
    DesktopGuard guard(OwnChange);
    // The former number is taken from the field before StorePlain overwrites it. The other parts
    // of the prefix are passed as both old and new, so the number is the one difference between
    // the two prefixes.
    const QString vana = field.IsNull() ? QString() : field.AsString();
    if (AutoSelgitus && vana != text) {
        const QString tyyp = GetDokTyypNimi(QString());
        const QString nimi = HeadText("DOK_TEG_NIMI");
        const QString part = HeadText("PART_NIMI");
        UpdateAutoSelgitus(tyyp, tyyp, vana, text, nimi, nimi, part, part);
    }
    StorePlain(field, text);
}

void TdmKanneDesktop::quKandeHeadDOK_TEG_NIMISetText(db::Field &field, const QString &text)
{
    if (OwnChange || BatchMode) return;
    DesktopGuard guard(OwnChange);
    const QString vana = field.IsNull() ? QString() : field.AsString();
    if (AutoSelgitus && vana != text) {
        const QString tyyp = GetDokTyypNimi(QString());
        const QString nr = HeadText("DOK_TEG_NR");
        const QString part = HeadText("PART_NIMI");
        UpdateAutoSelgitus(tyyp, tyyp, nr, nr, vana, text, part, part);
    }
    StorePlain(field, text);
}

void TdmKanneDesktop::quKandeHeadPART_NIMISetText(db::Field &, const QString &text)
{
    SetPartNimi(text);
}

QString TdmKanneDesktop::quKandeHeadPARITOLUGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int paritolu = field.AsInteger();
    // Outside display the bare number is given, so that the value can be read back; the worded
    // form is for showing. Origins up to 1 are displayed as nothing.
    if (!display) return QString::number(paritolu);
    if (paritolu <= 1) return QString();
    return _(QStringLiteral("Päritolu:")) + QLatin1Char(' ') + GetEntryOriginText(paritolu);
}

void TdmKanneDesktop::quKandeHeadDOK_TYYPChange(db::Field &field)
{
    const QString tyyp = TrimmedText(&field);
    db::Field *dokNr = quKandeHead.FieldByName(QStringLiteral("DOK_NR"));
    // A document's own entry carries the document's number: another drawn
    // from the same numerator would leave every second number of the
    // document series unused.
    if (const int own = tyyp.isEmpty() ? 0 : OwnDokNr(tyyp); own > 0) {
        dokNr->setAsInteger(own);
    } else if (tyyp != LoadedDokTyyp.trimmed() || LoadedDokNr < 1) {
        trKanne.ensureStarted();
        // Closes the query also when executing it or writing the number fails, so the next change
        // of type finds it closed.
        const auto close = rtl::onScopeExit([this] { quDokNr.Close(); });
        quDokNr.ParamByName(QStringLiteral("DOK_TYYP")).setAsString(tyyp);
        quDokNr.ExecQuery();
        if (!quDokNr.Eof()) dokNr->setAsInteger(quDokNr.AsInteger(0));
    } else {
        dokNr->setAsInteger(LoadedDokNr);
    }
    UpdateDokKlass();
    if (AutoSelgitus && !BatchMode) {
        // The old type's name comes from LoadedDokTyyp, since the field already holds the new
        // type. That is why the loaded values are updated after the explanation.
        const QString vanaNimi
            = LoadedDokTyyp.trimmed().isEmpty() ? QString() : GetDokTyypNimi(LoadedDokTyyp.trimmed());
        const QString uusNimi = tyyp.isEmpty() ? QString() : GetDokTyypNimi(tyyp);
        if (vanaNimi != uusNimi) {
            const QString nr = HeadText("DOK_TEG_NR");
            const QString nimi = HeadText("DOK_TEG_NIMI");
            const QString part = HeadText("PART_NIMI");
            UpdateAutoSelgitus(vanaNimi, uusNimi, nr, nr, nimi, nimi, part, part);
        }
    }
    LoadedDokTyyp = tyyp;
    LoadedDokNr = dokNr->IsNull() ? 0 : dokNr->AsInteger();
}

// --- row handlers

QString TdmKanneDesktop::FindKey(int kind, const QString &text, QString *contextKey)
{
    if (!dmOtsija) finders::RaiseChooserNotAvailable(QStringLiteral("Otsija"));
    int intKey = 0;
    QString name, e1, e2, e3;
    // The search runs in the entry's transaction and without forcing the list open. The found name
    // and the extra results are discarded; just the key is of use here.
    return dmOtsija->FindByKind(
        kind, text, &trKanne, intKey, name, false, false, e1, e2, e3, contextKey, QString());
}

void TdmKanneDesktop::SetResolvedRowText(db::Field &field, const QString &text, int kind)
{
    // Under the own-change guard the text is stored without a lookup, so the module's own writes
    // do not open a search. Clearing a field needs no search either.
    if (OwnChange || text.trimmed().isEmpty()) {
        StorePlain(field, text);
        return;
    }
    SetReaFieldText(field.FieldName(), FindKey(kind, text.trimmed()));
}

void TdmKanneDesktop::quKandeReadKONTO_NRSetText(db::Field &field, const QString &text)
{
    if (OwnChange || text.trimmed().isEmpty()) {
        StorePlain(field, text);
        return;
    }
    const QString typed = text.trimmed();
    // An account of the chart is taken as typed; only another text opens
    // the chart to choose from.
    if (GetKontoAndmed(typed)) {
        SetReaFieldText(QStringLiteral("KONTO_NR"), typed);
        return;
    }
    const QString konto = FindKey(KindKonto, typed);
    // Nothing chosen leaves the account as it was.
    if (!konto.isEmpty()) SetReaFieldText(QStringLiteral("KONTO_NR"), konto.trimmed());
}

void TdmKanneDesktop::quKandeReadALLKONTO_NRSetText(db::Field &field, const QString &text)
{
    if (OwnChange || text.trimmed().isEmpty()) {
        StorePlain(field, text);
        return;
    }
    // A sub-account is sought within its account, which therefore has to be filled in first. The
    // account's number goes to the finder as the context key.
    QString konto = TrimmedText(quKandeRead.FieldByName(QStringLiteral("KONTO_NR")));
    if (konto.isEmpty()) throw EAppError(_(QStringLiteral("Määra konto!")));
    SetReaFieldText(QStringLiteral("ALLKONTO_NR"), FindKey(KindAllkonto, text.trimmed(), &konto));
}

void TdmKanneDesktop::quKandeReadLEPING_IDSetText(db::Field &field, const QString &text)
{
    SetResolvedRowText(field, text, KindLeping);
}

void TdmKanneDesktop::quKandeReadPROJEKT_IDSetText(db::Field &field, const QString &text)
{
    SetResolvedRowText(field, text, KindProjekt);
}

void TdmKanneDesktop::quKandeReadRVK_IDSetText(db::Field &field, const QString &text)
{
    SetResolvedRowText(field, text, KindRVKlass);
}

void TdmKanneDesktop::quKandeReadVAL_KOODSetText(db::Field &field, const QString &text)
{
    if (OwnChange) {
        StorePlain(field, text);
        return;
    }
    // A row is never left without a currency.
    if (text.trimmed().isEmpty()) {
        SetReaFieldText(QStringLiteral("VAL_KOOD"), GetPValKood(0));
        return;
    }
    SetReaFieldText(QStringLiteral("VAL_KOOD"), FindKey(KindValuuta, text.trimmed()));
}

void TdmKanneDesktop::quKandeReadARVE_IDSetText(db::Field &field, const QString &text)
{
    if (OwnChange || text.trimmed().isEmpty()) {
        StorePlain(field, text);
        return;
    }
    // The choice of the invoice is left to ChooseRowViide; nothing is stored in the field here.
    ChooseRowViide(text.trimmed(), QString(), false, false);
}

void TdmKanneDesktop::quKandeReadISIK_IDSetText(db::Field &, const QString &text)
{
    SetReaFieldText(QStringLiteral("ISIK_ID"), text);
}

void TdmKanneDesktop::quKandeReadNewRecord(db::DataSet &)
{
    if (!quKandeHead.Active() || quKandeHead.IsEmpty()) return;
    // A new row takes the head's currency, or the base currency when the head has none, and the
    // head's project if there is one. The balancing amount comes last, when the row's currency is
    // set.
    QString valuuta = HeadText("VAL_KOOD").trimmed();
    if (valuuta.isEmpty()) valuuta = GetPValKood(0);
    SetReaFieldText(QStringLiteral("VAL_KOOD"), valuuta);
    const db::Field *projekt = quKandeHead.FieldByName(QStringLiteral("PROJEKT_ID"));
    if (!projekt->IsNull()) SetReaFieldText(QStringLiteral("PROJEKT_ID"), projekt->AsString());
    SetBalancingAmount();
}

void TdmKanneDesktop::SetBalancingAmount()
{
    // With mixed currencies the difference is no amount in a single currency, so nothing is
    // proposed.
    if (Summad.SegaValuuta) return;
    const double b = RoundMoney(Summad.ValVahe);
    if (b == 0) return;
    db::Field *d = quKandeRead.FieldByName(QStringLiteral("D_SUM_VAL"));
    db::Field *k = quKandeRead.FieldByName(QStringLiteral("K_SUM_VAL"));
    // An amount already present on either side is kept, so the proposal does not overwrite what
    // another handler has filled in.
    if (!d->IsNull() || !k->IsNull()) return;
    if (!quKandeRead.Editing()) quKandeRead.Edit();
    // A ValVahe of 40 puts 40 into K_SUM_VAL, and one of -40 puts 40 into D_SUM_VAL, so the row
    // closes the gap with a positive amount.
    if (b > 0)
        k->setAsFloat(b);
    else
        d->setAsFloat(-b);
}

void TdmKanneDesktop::quKandeReadAfterPost(db::DataSet &)
{
    // The totals are recalculated before a possible commit, and the next new row takes its
    // balancing amount from them. In batch mode no commit is made here, so that rows are not
    // committed one by one.
    CalcKandeSummad();
    if (!BatchMode) CommitByPref(1);
}

void TdmKanneDesktop::quKandeReadAfterDelete(db::DataSet &)
{
    CalcKandeSummad();
    if (!BatchMode) CommitByPref(1);
}

void TdmKanneDesktop::quKandeReadAfterCancel(db::DataSet &)
{
    // A cancelled edit leaves the stored rows unchanged, so the totals are not recalculated.
    if (!BatchMode) CommitByPref(1);
}

void TdmKanneDesktop::quKandeReadAfterInsert(db::DataSet &)
{
}
