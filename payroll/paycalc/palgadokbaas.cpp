/*
 * Confirms and unconfirms a payroll document, posts its journal entry and supplies the values that
 * posting descriptions and formulas ask for by name. SetKinnitatud runs confirm or unconfirm under
 * a savepoint; confirm has postita make the entry, writes its key to the head and commits. The
 * evaluator's callbacks and the entry module's hooks lead to GetVariable or GetContVar, which try
 * the document's own fields before the person's constants. Partii lets constants, the transaction
 * kind and the entry module serve several documents, and KogubVead turns message boxes into lines
 * in Vead.
 */
#include "payroll/paycalc/palgadokbaas.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/docdesc/inputvars.h"
#include "common/docdesc/postingdesc.h"
#include "common/finders/entryversions.h"
#include "common/finders/otsija.h"
#include "common/kanneextvar/kanneextvar.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QDateTime>
#include <cmath>

namespace
{

const QString HeaderGroup = QStringLiteral("HEADER_GROUP");
// The part of a name after its prefix is the kind looked up in the constants:
// MAKSU_MAAR_MIINIMUMPALK asks for MIINIMUMPALK.
const QString PalgaMaar = QStringLiteral("PALGA_MAAR_");
const QString MaksuMaar = QStringLiteral("MAKSU_MAAR_");
const QString TmMaar = QStringLiteral("ISIKU_TM_MAAR_");
const QString TmPiir = QStringLiteral("ISIKU_TM_PIIR_");

QString errorText(std::exception_ptr e)
{
    // Rethrowing lets one place sort any caught error by type. The first matching handler wins, so
    // std::exception stands after the specific types, which carry a text meant for the user.
    try {
        std::rethrow_exception(e);
    } catch (const db::DbError &ex) {
        return ex.userText();
    } catch (const EAppError &ex) {
        return ex.message();
    } catch (const TEvalExpError &ex) {
        return FormulaErrorText(ex);
    } catch (const std::exception &ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return _(QStringLiteral("Tundmatu viga"));
    }
}

// The variable gets the field's value as the value it is: an amount never
// passes through the user's number format on its way into an entry.
void setFromField(ContInpVar &variable, const db::Field &field)
{
    // A null field clears the variable, which keeps it apart from a field that holds zero.
    if (field.IsNull()) {
        variable.Clear();
        return;
    }
    switch (field.DataType()) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::Boolean:
        variable.SetInt(field.AsInteger());
        break;
    case db::FieldType::BigInt:
    case db::FieldType::Float:
        variable.SetFloat(field.AsFloat());
        break;
    case db::FieldType::Date:
    case db::FieldType::DateTime:
        variable.SetDateTime(rtl::toDateTime(field.AsDateTime()));
        break;
    default:
        variable.SetText(field.AsString().trimmed());
    }
}

// The evaluator's callbacks, each on the document given as context. found
// comes preset by the evaluator; a person's tax step outside 1 to 4 leaves
// it so, which makes the step 0 rather than an unknown name.
double variableCallback(const QString &name, bool &found, void *context)
{
    // The context arrives as a bare pointer and the cast cannot check it, so callers must pass a
    // TdmPalgaDokBaas pointer, as EvalValem and EvalTingimus do.
    return static_cast<TdmPalgaDokBaas *>(context)->GetVariable(name, found);
}

double functionCallback(const QString &name, const double *arguments, int count, bool &found, void *context)
{
    return static_cast<TdmPalgaDokBaas *>(context)->GetFunctionValue(name, arguments, count, found);
}

bool textCallback(const QString &name, bool &found, void *context)
{
    const QString text = static_cast<TdmPalgaDokBaas *>(context)->GetTextVariable(name, found);
    // A text counts as true unless it is empty or exactly 0; a text such as 00 is therefore true.
    return found && !text.isEmpty() && text != QLatin1String("0");
}

double typedCallback(const QString &text, bool &found, void *context)
{
    QString call = text;
    const int open = int(text.indexOf(QLatin1Char('(')));
    if (open >= 0) {
        // What follows the call's closing parenthesis is cut off: X(1)+5 is asked for as X(1). A
        // text with no parenthesis, or with one left open, is passed whole.
        const int close = FindClosingParen(text, open);
        if (close >= 0) call = text.left(close + 1);
    }
    const VarData value = static_cast<TdmPalgaDokBaas *>(context)->GetTypedValue(call);
    // The preset found is overwritten here either way, so a value that is missing is reported as
    // an unknown name.
    found = value.HasValue();
    return found ? value.AsDouble() : 0;
}

// The person's sub-account. The employee card links a person in group 7; a
// link of another group (an older or imported one) serves when that one is
// missing. 0 for none.
int personSubAccount(db::Transaction &transaction, int person)
{
    if (person <= 0) return 0;
    transaction.ensureStarted();
    db::SqlStatement q(&transaction);
    q.setKeepPrepared(true);
    // With links in groups 3, 5 and 7 the one of group 7 sorts first and is taken; with only 3 and
    // 5 it is the one of group 3.
    q.setSQL(QStringLiteral("select first 1 S.ALLKONTO_NR from ISIKU_AK_SEOS S where S.I_K_ID = :I_K_ID\n"
                            "order by case when S.AKG_ID = 7 then 0 else 1 end, S.AKG_ID"));
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(person);
    q.ExecQuery();
    const int subAccount = q.Eof() || q.IsNull(0) ? 0 : q.AsInteger(0);
    q.Close();
    return subAccount;
}

// The entry module of one posting: its error boxes become the document's
// reason, so that the document reports once, naming itself, whether a
// window or a batch asked.
class TPalgaDokKanne : public TdmKanneExtVar
{
public:
    using TdmKanneExtVar::TdmKanneExtVar;
    QString Viga;
    void ShowError(const QString &text) override
    {
        // Only the first message is kept until postita clears it, so a later error does not hide
        // the one that came before it.
        if (Viga.isEmpty()) Viga = text;
    }
};

} // namespace

void TPalgaDokAndmed::Tyhjenda()
{
    // An edit in progress is cancelled before its row is taken away.
    if (Editing()) Cancel();
    replaceRows({}, -1);
}

void TPalgaDokAndmed::Taida(std::vector<db::Row> rows)
{
    if (Editing()) Cancel();
    // Each row is cut or filled up with null values to one value per field, so a query that gives
    // fewer columns than the data set has still fits.
    for (db::Row &row : rows)
        row.resize(size_t(FieldCount()));
    replaceRows(std::move(rows), 0);
}

TdmPalgaDokBaas::TdmPalgaDokBaas(TdmTooPalkFirma &palkFirma, QObject *owner)
    : TdmLBaasData(owner)
    , palk(palkFirma)
    , dm(palkFirma.Main())
    , trTrans(&palkFirma.Main().dbFirma)
    , sqlSP(&trTrans)
    , sqlArvutaja2(&trTrans)
{
    // Another user's lock gives an error at once instead of a wait, and each statement sees what
    // others have committed by then.
    trTrans.Params = db::ReadCommittedNoWait();
    IsikuKaardiData.Reset();
}

TdmPalgaDokBaas::~TdmPalgaDokBaas() = default;

TPalgaKonstandid &TdmPalgaDokBaas::Konstandid()
{
    // Made on first use. The caching flag is passed on at every call, so a change of Partii takes
    // effect without making the object anew.
    if (!m_konstandid) m_konstandid = std::make_unique<TPalgaKonstandid>(palk);
    m_konstandid->setPuhverdab(Partii);
    return *m_konstandid;
}

// --- state ------------------------------------------------------------------------------------

db::Field *TdmPalgaDokBaas::HeadField(const char *name)
{
    db::DataSet *main = GetMainDataSet();
    // Callers get nullptr for a missing or closed data set as well as for an unknown field, and
    // have to test it before use.
    if (!main || !main->Active()) return nullptr;
    return main->FindField(QLatin1String(name));
}

int TdmPalgaDokBaas::GetState()
{
    const int state = TdmLBaasData::GetState();
    // Only a document whose base state is 0 is shown as confirmed; any other state wins over the
    // confirmation.
    return state == 0 && IsKinnitatud() ? 15 : state;
}

bool TdmPalgaDokBaas::IsKinnitatud()
{
    const db::Field *f = HeadField("KINNITATUD");
    return f && !f->IsNull();
}

int TdmPalgaDokBaas::GetIsikId()
{
    const db::Field *f = HeadField("I_K_ID");
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString TdmPalgaDokBaas::GetDokNimetus()
{
    return QString();
}

void TdmPalgaDokBaas::Teata(const QString &text)
{
    if (text.isEmpty()) return;
    // While messages are gathered no box is opened, which lets a batch run on. A document named A
    // with the text B adds the line A: B, and one without a name adds the text alone.
    if (!KogubVead) {
        ui::ShowMessage(text);
        return;
    }
    const QString name = GetDokNimetus();
    Vead << (name.isEmpty() ? text : name + QStringLiteral(": ") + text);
}

// --- statements -------------------------------------------------------------------------------

int TdmPalgaDokBaas::ExecSql(const QString &sql)
{
    // The statement's work is committed at once, which would also end an open savepoint. Steps
    // inside confirm and unconfirm therefore use runSql and commit at their own end.
    const int result = runSql(sql);
    trTrans.CommitRetaining();
    return result;
}

int TdmPalgaDokBaas::runSql(const QString &sql)
{
    trTrans.ensureStarted();
    sqlSP.Close();
    sqlSP.setSQL(sql);
    sqlSP.ExecQuery();
    // No result column or no row gives -1. Callers take 0 as success, so a procedure that returned
    // nothing counts as a refusal.
    const int result = sqlSP.FieldCount() > 0 && !sqlSP.Eof() ? sqlSP.AsInteger(0) : -1;
    sqlSP.Close();
    return result;
}

QString TdmPalgaDokBaas::GetTehLiik()
{
    QString name;
    if (DokLiik == 10)
        name = QStringLiteral("PALGA_AK_TEH_LIIK");
    else if (DokLiik == 11)
        name = QStringLiteral("PALGAORD_TEH_LIIK");
    else
        return QString();
    // Outside a batch the remembered kind is dropped, so the parameter is read afresh each time.
    // Within one, even an empty value is remembered and not asked for again.
    if (!Partii)
        m_tehLiik.reset();
    else if (m_tehLiik)
        return *m_tehLiik;
    QString value;
    dm.Params->GetParamStr(name, value, QString());
    if (Partii) m_tehLiik = value.trimmed();
    return value.trimmed();
}

db::Field *TdmPalgaDokBaas::GetKandeHeadIdField()
{
    return HeadField("KANDE_HEAD_ID");
}

// --- the entry --------------------------------------------------------------------------------

bool TdmPalgaDokBaas::GetKontKandeInfo(TKontKandeInfo &info)
{
    // Emptied first, so that after a false return the caller sees no entry and nothing of an
    // earlier document; confirm and unconfirm rely on this and ignore the result.
    info = TKontKandeInfo();
    const db::Field *f = GetKandeHeadIdField();
    TdmOtsija *finder = otsija ? otsija : dmOtsija;
    if (!f || f->IsNull() || f->AsInteger() <= 0 || !finder) return false;
    finders::TKandeVersion v;
    // The key the finder returns is used from here on for editing and deleting, not the one stored
    // in the head.
    info.HEAD_ID
        = finder->FindLastKandeVersionByHeadID(f->AsInteger(), false, &v, finders::KandeDetail::FullVersion);
    if (info.HEAD_ID <= 0) {
        // Brought to 0 because postita tests for exactly 0 when it decides to make a new entry.
        info.HEAD_ID = 0;
        return false;
    }
    info.KANDE_NR = v.entryNumber;
    info.DOK_NR = v.docNumber;
    info.VERSIOON = v.version;
    info.STATE = v.state;
    info.KANDE_KUUP = v.entryDate;
    info.DOK_KUUP = v.docDate;
    info.DOK_TYYP = v.docType;
    return true;
}

bool TdmPalgaDokBaas::KustutaKanne(const TKontKandeInfo &info)
{
    if (info.HEAD_ID < 1) return false;
    // An entry in a state other than 0 is left as it is and the call succeeds without touching the
    // database.
    if (info.STATE != 0) return true;
    const int result
        = ExecSql(QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_KANNE(%1)").arg(info.HEAD_ID));
    if (result == 0) return true;
    ViimaneViga = deleteRefusal(result);
    return false;
}

QString TdmPalgaDokBaas::deleteRefusal(int result)
{
    TdmKanneExtVar k(dm);
    // A result code without a text of its own is shown as its number, so the refusal still says
    // something.
    const QString text = k.GetResultText(result);
    return _(QStringLiteral("Kannet ei saa kustutada:")) + QLatin1Char(' ')
        + (text.isEmpty() ? QString::number(result) : text);
}

void TdmPalgaDokBaas::OnKanneSaved(int headId, int)
{
    // This is how the key of a saved entry gets back to postita, which takes a posting without it
    // as failed.
    SalvestatudKandeHeadId = headId;
}

bool TdmPalgaDokBaas::postita(const TKontKandeInfo &info, const QString &tehLiik)
{
    ViimaneViga.clear();
    if (tehLiik.isEmpty()) {
        ViimaneViga = _(QStringLiteral("Tehinguliik määramata, ei saa konteerida!"));
        return false;
    }
    if (!GetKandeHeadIdField()) return false;
    // Zeroed before the attempt, so that the key of the document posted before cannot pass for
    // this one's.
    SalvestatudKandeHeadId = 0;
    std::unique_ptr<TdmKanneExtVar> made;
    // A new module is made outside a batch or when none is kept. made stays empty when the kept
    // one is reused, and its hooks need no second wiring because they reach this same object.
    if (!Partii || !m_kanne) {
        made = std::make_unique<TPalgaDokKanne>(dm);
        made->OnGetContVar = [this](ContInpVar *v) { ContVarCallback(v); };
        made->OnGetSystemVar = [this](const QString &name, bool &found) {
            // GetVariable can leave found as it got it, for a tax step out of range, so it starts
            // as false for the entry module.
            found = false;
            return GetVariable(name, found);
        };
        made->OnFirstInGroup = [this](ContVarGroup *g) { return FirstGroupRow(g); };
        made->OnNextInGroup = [this](ContVarGroup *g) { return NextGroupRow(g); };
        made->OnKannePosted = [this](int headId, int kandeNr) { OnKanneSaved(headId, kandeNr); };
    }
    TPalgaDokKanne &k = static_cast<TPalgaDokKanne &>(made ? *made : *m_kanne);
    // A reused module may still hold a message, and since ShowError keeps the first one, it would
    // hide the error of this document.
    k.Viga.clear();
    bool posted = false;
    try {
        // A batch's entry module keeps the kind it read for the next document.
        const bool loetud = !made && m_kanneTehLiik == tehLiik;
        if (!loetud && !k.ReadTehLiik(tehLiik))
            throw EAppError(
                _(QStringLiteral("Tehinguliigi konteeringut ei leia:")) + QLatin1Char(' ') + tehLiik);
        k.Paritolu = KandeParitolu;
        // With no entry, or one whose state is not 0, a new entry is made. An entry in state 0 is
        // edited under its own document and entry numbers.
        if (info.HEAD_ID == 0 || info.STATE != 0) {
            k.PrepareKonteering();
            posted = k.NewKanneHead();
        } else {
            posted = k.EditKanneHead(info.HEAD_ID, info.DOK_TYYP, info.DOK_NR, info.KANDE_NR);
            if (!posted && k.Viga.isEmpty()) k.Viga = _(QStringLiteral("Kandest ei saa uut versiooni teha"));
        }
    } catch (...) {
        posted = false;
        // A message the module gave before the exception is kept in preference to the exception's
        // text.
        if (k.Viga.isEmpty()) k.Viga = errorText(std::current_exception());
    }
    // A true result is not enough: without a key from OnKanneSaved there would be nothing to link
    // to the head.
    if (posted && SalvestatudKandeHeadId <= 0) {
        posted = false;
        k.Viga = _(QStringLiteral("Kanne jäi salvestamata"));
    }
    if (!posted) ViimaneViga = k.Viga.isEmpty() ? _(QStringLiteral("Kanne jäi salvestamata")) : k.Viga;
    if (!posted) {
        // After a failure the module is thrown away, so the next document of a batch starts with a
        // new one and not with a half-made entry.
        m_kanne.reset();
        m_kanneTehLiik.clear();
    } else if (made && Partii) {
        m_kanne = std::move(made);
        m_kanneTehLiik = tehLiik;
    }
    return posted;
}

void TdmPalgaDokBaas::writeKandeHeadId()
{
    db::Field *f = GetKandeHeadIdField();
    // Nothing is written when the head already holds this key. The head is then also left in the
    // edit state it came in, which confirm has to finish itself.
    if (!f || SalvestatudKandeHeadId <= 0 || (!f->IsNull() && f->AsInteger() == SalvestatudKandeHeadId))
        return;
    db::DataSet *main = GetMainDataSet();
    TSisemineMuutus inner(*this);
    main->Edit();
    f->setAsInteger(SalvestatudKandeHeadId);
    // In a confirmation the head is already being edited with its new KINNITATUD, so this one post
    // writes the date and the link together.
    main->Post();
}

void TdmPalgaDokBaas::SetKandeHeadId()
{
    writeKandeHeadId();
    trTrans.CommitRetaining();
}

bool TdmPalgaDokBaas::Konteeri(const TKontKandeInfo &info)
{
    // No exception leaves this method: the reason is put in ViimaneViga, reported through Teata,
    // and the caller gets false.
    try {
        if (!postita(info, GetTehLiik())) {
            Teata(ViimaneViga);
            return false;
        }
        SetKandeHeadId();
        return true;
    } catch (...) {
        ViimaneViga = errorText(std::current_exception());
        Teata(ViimaneViga);
        return false;
    }
}

// --- confirming -------------------------------------------------------------------------------

void TdmPalgaDokBaas::setKinnitatudField(bool kinnita, bool post)
{
    db::Field *f = HeadField("KINNITATUD");
    // Leaves when the field is already as wanted: confirming a confirmed document keeps its first
    // time, and unconfirming an unconfirmed one writes nothing.
    if (!f || f->IsNull() != kinnita) return;
    db::DataSet *main = GetMainDataSet();
    TSisemineMuutus inner(*this);
    main->Edit();
    if (kinnita)
        f->setAsDateTime(QDateTime::currentDateTime());
    else
        f->Clear();
    if (post) main->Post();
}

// The head as it was before a confirmation that did not go through: the
// savepoint took the change back in the database; a derived module whose
// post commits at once loses the savepoint, and its head is put back by
// hand.
void TdmPalgaDokBaas::restoreHead(
    db::Savepoint &savepoint, const QVariant &kinnitatud, const QVariant &entryField)
{
    db::DataSet *main = GetMainDataSet();
    // A pending edit is dropped first; otherwise the values of the failed attempt would still be
    // in the row when it is read again or rewritten.
    if (main && main->Editing()) main->Cancel();
    if (savepoint.rollback()) {
        // The database has the old values back, but the row in memory does not until it is read
        // again.
        if (main && main->Active()) main->Refresh();
        return;
    }
    db::Field *f = HeadField("KINNITATUD");
    db::Field *entry = GetKandeHeadIdField();
    if (!main || !f) return;
    TSisemineMuutus inner(*this);
    main->Edit();
    f->setValue(kinnitatud);
    if (entry) entry->setValue(entryField);
    main->Post();
    // This way back has no savepoint around it, so the old values are committed here.
    trTrans.CommitRetaining();
}

bool TdmPalgaDokBaas::confirm()
{
    TKontKandeInfo info;
    GetKontKandeInfo(info);
    const bool validEntry = info.HEAD_ID > 0 && info.STATE == 0;
    // An existing valid entry will be replaced or deleted, so both its dates must lie in open
    // periods. Checked before anything is changed, when a throw leaves nothing to undo.
    if (validEntry) dm.AssertPeriodsOpen(info.DOK_KUUP, info.KANDE_KUUP);
    // An entry without rows is refused by the journal: a document with no
    // amount is confirmed as it is, and keeps no entry of an earlier state.
    const bool empty = GetKandeHeadIdField() != nullptr && PoleMidagiKonteerida();
    // Three cases follow: a document without an entry field is only confirmed, one with nothing to
    // post is confirmed and loses its valid entry, and the others are posted.
    const bool posts = GetKandeHeadIdField() != nullptr && !empty;
    const QString tehLiik = posts ? GetTehLiik() : QString();
    if (posts && tehLiik.isEmpty())
        throw EAppError(_(QStringLiteral("Tehinguliik määramata, ei saa konteerida!")));

    const bool wasConfirmed = IsKinnitatud();
    // The old values are taken before the first change, because restoreHead may have to write them
    // back by hand.
    const QVariant confirmedBefore = wasConfirmed ? HeadField("KINNITATUD")->Value() : QVariant();
    const db::Field *entry = GetKandeHeadIdField();
    const QVariant entryBefore = entry ? entry->Value() : QVariant();
    trTrans.ensureStarted();
    db::Savepoint savepoint(trTrans, QStringLiteral("PALGADOK_KINNITUS"));
    bool posted = false;
    try {
        // A confirmation that posts writes the head once, with the entry's
        // link: the entry is made while the head is being edited, and a
        // refused entry leaves nothing of it to take back.
        setKinnitatudField(true, !posts);
        if (posts) {
            if (!postita(info, tehLiik)) throw EAppError(ViimaneViga);
            posted = true;
            writeKandeHeadId();
            // Still editing means that writeKandeHeadId found the same key and left without a
            // post; the confirmation date is written here instead.
            if (db::DataSet *main = GetMainDataSet(); main && main->Editing()) {
                TSisemineMuutus inner(*this);
                main->Post();
            }
        } else if (empty && validEntry) {
            // Run without a commit, so that the deletion is undone together with the confirmation
            // if a later step fails.
            const int result
                = runSql(QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_KANNE(%1)").arg(info.HEAD_ID));
            if (result != 0) throw EAppError(deleteRefusal(result));
        }
        // Released before the commit, while the savepoint still exists. From the commit on, the
        // change can no longer be rolled back.
        savepoint.release();
        trTrans.CommitRetaining();
        // Tells the caller that the document was confirmed with nothing to post; it stays false
        // for documents that have no entry field.
        KinnitatudKandeta = empty;
        return true;
    } catch (...) {
        // The first error is held here and thrown again at the end. Failures while putting things
        // back are swallowed, so they cannot take its place.
        const std::exception_ptr error = std::current_exception();
        try {
            restoreHead(savepoint, confirmedBefore, entryBefore);
        } catch (...) {
        }
        // The entry went into the books on the journal's own transaction. A
        // new one that its unconfirmed document could not keep is taken out
        // again; a new version of the entry of a document that stays
        // confirmed is the document's valid entry and stays.
        if (posted && !wasConfirmed && SalvestatudKandeHeadId > 0) {
            try {
                runSql(QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_KANNE(%1)")
                           .arg(SalvestatudKandeHeadId));
                trTrans.CommitRetaining();
            } catch (...) {
            }
        }
        std::rethrow_exception(error);
    }
}

bool TdmPalgaDokBaas::unconfirm()
{
    TKontKandeInfo info;
    GetKontKandeInfo(info);
    const bool valid = info.HEAD_ID > 0 && info.STATE == 0;
    if (valid) dm.AssertPeriodsOpen(info.DOK_KUUP, info.KANDE_KUUP);
    const bool wasConfirmed = IsKinnitatud();
    const QVariant confirmedBefore = wasConfirmed ? HeadField("KINNITATUD")->Value() : QVariant();
    const db::Field *entry = GetKandeHeadIdField();
    const QVariant entryBefore = entry ? entry->Value() : QVariant();
    trTrans.ensureStarted();
    // The entry goes in the document's own transaction, so that the entry
    // and the confirmation go together or not at all.
    db::Savepoint savepoint(trTrans, QStringLiteral("PALGADOK_KINNITUS"));
    try {
        // Only an entry in state 0 is deleted; with none, or one in another state, just the
        // confirmation is taken off.
        if (valid) {
            const int result
                = runSql(QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_KANNE(%1)").arg(info.HEAD_ID));
            // A refused deletion goes to the handler below, and the document stays confirmed with
            // its entry.
            if (result != 0) throw EAppError(deleteRefusal(result));
        }
        setKinnitatudField(false);
        savepoint.release();
        trTrans.CommitRetaining();
        return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        try {
            restoreHead(savepoint, confirmedBefore, entryBefore);
        } catch (...) {
        }
        std::rethrow_exception(error);
    }
}

bool TdmPalgaDokBaas::PoleMidagiKonteerida()
{
    // Unless a derived document says otherwise there is something to post, so confirm demands a
    // transaction kind from every document with an entry field.
    return false;
}

bool TdmPalgaDokBaas::SetKinnitatud(bool kinnita)
{
    // The reason and the flag of the previous call are cleared, so afterwards they speak of this
    // call alone.
    ViimaneViga.clear();
    KinnitatudKandeta = false;
    try {
        return kinnita ? confirm() : unconfirm();
    } catch (...) {
        ViimaneViga = errorText(std::current_exception());
        Teata(ViimaneViga);
        return false;
    }
}

// --- document variables -----------------------------------------------------------------------

db::DataSet *TdmPalgaDokBaas::GetVarDataSet(const QString &, QString *)
{
    // With no data set here, findField finds no field and the group row methods report no rows; a
    // document with fields to offer has to supply its own.
    return nullptr;
}

QString TdmPalgaDokBaas::GetValKood()
{
    return QString();
}

QDate TdmPalgaDokBaas::GetIsikuKuupaev(const QString &name)
{
    return GetKuupaev(name);
}

bool TdmPalgaDokBaas::findField(ContInpVar &variable)
{
    QString name = variable.GetName();
    // An empty name asks for the head's data set. Its fields are tried first, so they win over a
    // group's field of the same name.
    db::DataSet *head = GetVarDataSet(QString());
    if (head) {
        if (!head->Active()) head->Open();
        if (const db::Field *f = head->FindField(name)) {
            setFromField(variable, *f);
            return true;
        }
    }
    for (;;) {
        QString rest;
        db::DataSet *group = GetVarDataSet(name, &rest);
        // The rest must be shorter than the name at every turn, which makes the loop end.
        if (!group || rest.isEmpty() || rest.size() >= name.size()) return false;
        if (!group->Active()) group->Open();
        if (const db::Field *f = group->FindField(rest)) {
            setFromField(variable, *f);
            return true;
        }
        // The prefix is peeled off step by step. If A_B_X gives a group with the rest B_X and no
        // such field is there, B_X is tried next as a name with a group of its own.
        name = rest;
    }
}

bool TdmPalgaDokBaas::GetContVar(ContInpVar &variable)
{
    // A field of the document hides a person's value of the same name, so a document can carry its
    // own ISIKU_PROJEKT_ID.
    if (findField(variable)) return true;
    const QString &name = variable.GetName();
    const auto setText = [&variable](const QString &text) {
        // A person without a code gets a cleared variable and not an empty text.
        if (text.isEmpty())
            variable.Clear();
        else
            variable.SetText(text);
    };
    const int person = GetIsikId();
    if (name == QLatin1String("ISIKU_OBJKL_KOOD")) {
        setText(Konstandid().GetIsikuObjklKood(person, IsikuKaardiData));
        return true;
    }
    if (name == QLatin1String("ISIKU_PROJEKT_ID")) {
        setText(Konstandid().GetIsikuProjektId(person, IsikuKaardiData));
        return true;
    }
    if (name == QLatin1String("ISIKU_LEPING_ID")) {
        setText(Konstandid().GetIsikuLepingId(person, IsikuKaardiData));
        return true;
    }
    if (name == QLatin1String("ISIKU_A1_E101_TOEND_RIIGI_KOOD")) {
        setText(Konstandid().GetA1E101RiigiKood(person, IsikuKaardiData, GetIsikuKuupaev(name)));
        return true;
    }
    // What a posting description books on the person's own sub-account.
    if (name == QLatin1String("ISIKU_ALLKONTO_NR")) {
        const int subAccount = personSubAccount(trTrans, person);
        // No sub-account clears the variable, so that 0 is not booked as an account number.
        if (subAccount > 0)
            variable.SetInt(subAccount);
        else
            variable.Clear();
        return true;
    }
    return false;
}

void TdmPalgaDokBaas::ContVarCallback(ContInpVar *variable)
{
    if (variable) GetContVar(*variable);
}

bool TdmPalgaDokBaas::FirstGroupRow(ContVarGroup *group)
{
    db::DataSet *ds = group ? GetVarDataSet(group->Name) : nullptr;
    if (!ds) return false;
    // Opened on demand and put on its first row. findField reads its values from the current row,
    // so these two methods set which row a posting line sees.
    if (!ds->Active()) ds->Open();
    ds->First();
    return !ds->Eof();
}

bool TdmPalgaDokBaas::NextGroupRow(ContVarGroup *group)
{
    db::DataSet *ds = group ? GetVarDataSet(group->Name) : nullptr;
    // A closed data set is not opened here: the walk has to begin with FirstGroupRow.
    if (!ds || !ds->Active()) return false;
    ds->Next();
    return !ds->Eof();
}

// --- formula variables ------------------------------------------------------------------------

QDate TdmPalgaDokBaas::headDate(const char *field)
{
    db::DataSet *head = GetVarDataSet(QString());
    // Only an open head is read. Without one, or with a null field, the date is invalid.
    const db::Field *f = head && head->Active() ? head->FindField(QLatin1String(field)) : nullptr;
    return f && !f->IsNull() ? f->AsDate() : QDate();
}

double TdmPalgaDokBaas::GetVariable(const QString &name, bool &found)
{
    {
        ContInpVar variable(name);
        // The document's fields and the person's codes come first, so a field with the name of a
        // rate replaces the rate in formulas.
        if (GetContVar(variable)) {
            found = true;
            return variable.AsFloat();
        }
    }
    TPalgaKonstandid &k = Konstandid();
    if (name.startsWith(PalgaMaar)) {
        found = true;
        bool have = false;
        // Whether the constant exists goes to have and no further: any name with this prefix
        // counts as known to the evaluator.
        return k.GetPalgaKonst(
            name.mid(PalgaMaar.size()), &have, GetValKood(), GetKuupaev(name), GetIsikId());
    }
    if (name.startsWith(MaksuMaar)) return GetMaksuMaar(name, QDate(), found);

    const int person = GetIsikId();
    TIsikuKaardiData &c = IsikuKaardiData;
    if (name.startsWith(TmMaar))
        return k.GetIsikuTmMaar(person, c, &found, name.mid(TmMaar.size()), GetIsikuKuupaev(name));
    if (name.startsWith(TmPiir))
        return k.GetIsikuTmPiir(person, c, &found, name.mid(TmPiir.size()), GetIsikuKuupaev(name));

    {
        // Here found is the answer, not just a preset: when it comes back false the names below
        // are still tried.
        const double value = k.GetIsikuMuutuja(name, person, c, GetIsikuKuupaev(name), found);
        if (found) return value;
    }
    if (name == QLatin1String("ISIKU_TOOAJA_MAAR")) {
        found = true;
        return k.GetTooajaMaar(person, c, GetKuupaev(name));
    }
    if (name == QLatin1String("ISIKU_TOOVOIMET_PENS_P_PER_PROP")
        || name == QLatin1String("ISIK_ON_TOOVOIMETUSPENSIONAR")) {
        found = true;
        // The period's end is passed before its start. The same share serves both names: a share
        // of 0.4 gives 0.4 for the first and 1 for the second.
        const double share
            = k.GetToovoimetPensOsa(person, c, headDate("P_PER_LOPP"), headDate("P_PER_ALGUS"));
        if (name == QLatin1String("ISIK_ON_TOOVOIMETUSPENSIONAR")) return share > 0 ? 1 : 0;
        return share;
    }
    // The evaluator may have preset found as true, so it has to be cleared for a name nobody knew.
    found = false;
    return 0;
}

double TdmPalgaDokBaas::GetMaksuMaar(const QString &name, const QDate &date, bool &found)
{
    const QString kind = name.mid(MaksuMaar.size());
    QDate day = date;
    // Without a date of its own a rate takes the person's date, except for these two kinds, which
    // take the document's date for that name.
    if (!day.isValid())
        day = kind == QLatin1String("MIINIMUMPALK") || kind == QLatin1String("SOTSM_KUUMAAR")
            ? GetKuupaev(name)
            : GetIsikuKuupaev(name);
    return Konstandid().GetMaksuMaar(kind, &found, GetValKood(), day, GetIsikId());
}

double TdmPalgaDokBaas::GetFunctionValue(const QString &name, const double *args, int count, bool &found)
{
    if (!name.startsWith(MaksuMaar)) {
        found = false;
        return 0;
    }
    // The time of day is cut off: 45000.75 means day 45000. No argument, or one that comes to 0,
    // means no date, and GetMaksuMaar then chooses it as it does for the plain name.
    const double whole = count > 0 ? std::floor(args[0]) : 0;
    const QDate date = whole == 0 ? QDate() : rtl::toQDate(whole);
    return GetMaksuMaar(name, date, found);
}

QString TdmPalgaDokBaas::GetTextVariable(const QString &, bool &found)
{
    found = false;
    return QString();
}

VarData TdmPalgaDokBaas::GetTypedValue(const QString &)
{
    // A value that is not set makes typedCallback report the name as not found.
    return VarData();
}

// --- formulas ---------------------------------------------------------------------------------

void TdmPalgaDokBaas::reportFormulaError(const QString &message, const QString &formula)
{
    Teata(_(QStringLiteral("Viga valemi arvutamisel:")) + QLatin1Char('\n') + message + QStringLiteral("\n\n")
        + _(QStringLiteral("Valem:")) + QLatin1Char('\n') + formula);
}

double TdmPalgaDokBaas::EvalValem(const QString &valem)
{
    try {
        // Arguments are parted by a semicolon, which leaves the comma free to be the user's
        // decimal separator. After an error the result is 0, so the report through Teata is what
        // tells a failed formula from one that comes to zero.
        return EvalFormulaValue(valem, 0, -1, variableCallback, this, rtl::formatSettings().DecimalSeparator,
            functionCallback, this, QLatin1Char(';'), textCallback, this, QLatin1Char('?'), QLatin1Char(':'),
            typedCallback, QLatin1Char('$'));
    } catch (...) {
        reportFormulaError(errorText(std::current_exception()), valem);
        return 0;
    }
}

bool TdmPalgaDokBaas::EvalTingimus(const QString &tingimus)
{
    try {
        // A condition that cannot be evaluated is reported and then counts as not met.
        return EvalCondition(tingimus, 0, -1, variableCallback, this, rtl::formatSettings().DecimalSeparator,
            functionCallback, this, QLatin1Char(';'), textCallback, this, typedCallback, QLatin1Char('$'));
    } catch (...) {
        reportFormulaError(errorText(std::current_exception()), tingimus);
        return false;
    }
}

// --- field handlers ---------------------------------------------------------------------------

QString TdmPalgaDokBaas::OnPalgaDokStateGetText(const db::Field &field, bool)
{
    if (field.IsNull()) return QString();
    // The confirmed state comes from the whole document, so the field's own number is turned into
    // text only when GetState gives something other than 15.
    if (GetState() == 15) return _(QStringLiteral("KINNITATUD"));
    return GetDokStateText(field.AsInteger());
}

QString TdmPalgaDokBaas::OnBoolJahEiGetText(const db::Field &field, bool display)
{
    return TFieldHandlers::OnBoolJahEiGetText(field, display);
}

void TdmPalgaDokBaas::MyBoolFieldSetText(db::Field &field, const QString &text)
{
    TFieldHandlers::MyBoolFieldSetText(field, text);
}

void TdmPalgaDokBaas::OnDateFieldSetText(db::Field &field, const QString &text)
{
    // Goes through the handler object of dm, so dm.FieldHandlers has to exist before a date is
    // typed in.
    dm.FieldHandlers->OnDateFieldSetText(field, text);
}

void TdmPalgaDokBaas::OnNumericFieldSetText(db::Field &field, const QString &text)
{
    TFieldHandlers::OnNumericFieldSetText(field, text);
}

void TdmPalgaDokBaas::OnSetInputTextCheck(db::Field &field, const QString &text)
{
    dm.FieldHandlers->OnSetInputTextCheck(field, text);
}
