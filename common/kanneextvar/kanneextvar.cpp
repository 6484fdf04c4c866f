#include "common/kanneextvar/kanneextvar.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/streamstring.h"
#include "platform/db/dberror.h"

#include <QDate>

#include <cmath>

namespace
{

const QString ExtVarTagOpen = QStringLiteral("<#");
const QString ExtVarTagClose = QStringLiteral("#>");

// The first integer of a one-row select; 0 when it gives no row.
int ExtVarFirstInt(db::SqlStatement &statement, const char *field)
{
    statement.ExecQuery();
    const int value = statement.Eof() || statement.IsNull(QLatin1String(field))
        ? 0
        : statement.AsInteger(QLatin1String(field));
    statement.Close();
    return value;
}

// A text is written only when it holds more than blanks, and then as it is.
void ExtVarSetText(db::Param &param, const QString &text)
{
    if (!text.trimmed().isEmpty()) param.setAsString(text);
}

} // namespace

TdmKanneExtVar::TdmKanneExtVar(TdmTolvarMainData &mainData, TdmLaduMainData *ladu, QObject *owner)
    : TdmKanneDesktop(mainData, ladu, owner)
    , sqlUusKanneID(&trKanne)
    , sqlEditKanneEmptyID(&trKanne)
    , sqlUpdKandePais(&trKanne)
    , sqlUusKandePais(&trKanne)
    , sqlInsertKandeRida(&trKanne)
    , sqlKandeAllkontod(&trKanne)
{
    // A statement, not the journal's dataset: a run makes a module for every
    // document, and a dataset builds its fields at every opening.
    sqlUusKanneID.setSQL(QStringLiteral("SELECT NEXT VALUE FOR KAN_HEAD_ID_GEN FROM RDB$DATABASE"));
    sqlEditKanneEmptyID.setSQL(QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_KANNE_EMPTY(:HEAD_ID)"));
    sqlUpdKandePais.setSQL(QStringLiteral(
        "UPDATE KANDE_HEAD SET DOK_KUUP = :DOK_KUUP, DOK_NR = :DOK_NR, DOK_TYYP = :DOK_TYYP, "
        "KANDE_KUUP = :KANDE_KUUP, KANDE_SELGITUS = :KANDE_SELGITUS, MAKSE_KUUP = :MAKSE_KUUP, "
        "PROJEKT_ID = :PROJEKT_ID, TEH_LIIK = :TEH_LIIK, VAL_KOOD = :VAL_KOOD, DOK_TEG_NR = :DOK_TEG_NR, "
        "DOK_TEG_NIMI = :DOK_TEG_NIMI, PART_NIMI = :PART_NIMI, IMP_SESS_ID = :IMP_SESS_ID, "
        "PARITOLU = :PARITOLU, PVAL_KOOD = :PVAL_KOOD WHERE HEAD_ID = :HEAD_ID"));
    // What UUS_KANNE writes for a new entry without a number, and the head's
    // values in the same statement: made and then filled, the head was
    // written twice for every entry.
    sqlUusKandePais.setSQL(QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, MADE_BY, MADE, DOK_KUUP, DOK_NR, "
        "DOK_TYYP, KANDE_KUUP, KANDE_SELGITUS, MAKSE_KUUP, PROJEKT_ID, TEH_LIIK, VAL_KOOD, DOK_TEG_NR, "
        "DOK_TEG_NIMI, PART_NIMI, IMP_SESS_ID, PARITOLU, PVAL_KOOD) VALUES (:HEAD_ID, 0, 1, 5, CURRENT_USER, "
        "CURRENT_TIMESTAMP, :DOK_KUUP, :DOK_NR, :DOK_TYYP, :KANDE_KUUP, :KANDE_SELGITUS, :MAKSE_KUUP, "
        ":PROJEKT_ID, :TEH_LIIK, :VAL_KOOD, :DOK_TEG_NR, :DOK_TEG_NIMI, :PART_NIMI, :IMP_SESS_ID, :PARITOLU, "
        ":PVAL_KOOD)"));
    // ISIK_ID stays null: no document of this module names a person. The
    // rows are written after the head is posted and take its copies as they
    // are then (state, number, version, dates, type, kind, document
    // number): each row is written once, as it stays in the books, and
    // answers the head's number.
    sqlInsertKandeRida.setSQL(QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, ALLKONTO_NR, ARVE_ID, D_SUM, D_SUM_VAL, HEAD_ID, ISIK_ID, K_SUM, "
        "K_SUM_VAL, KONTO_NR, LEPING_ID, PROJEKT_ID, RVK_ID, VAL_KOOD, REA_SELGITUS, KM_KOOD, RIIGI_KOOD, "
        "PVK_KOOD, R_ALLIKAS_KOOD, R_RAHAVOO_KOOD, R_TEGEVUSALA_KOOD, R_TEH_PART_KOOD, OMAKAPIT_KOOD, "
        "OBJKL_KOOD, TEGEVUSALA_KOOD, EMTAK_KOOD, MM_KOOD, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, DOK_KUUP, "
        "MAKSE_KUUP, DOK_TYYP, TEH_LIIK, DOK_NR) SELECT NEXT VALUE FOR REA_ID_GEN, :ALLKONTO_NR, "
        ":ARVE_ID, :D_SUM, :D_SUM_VAL, H.HEAD_ID, :ISIK_ID, :K_SUM, :K_SUM_VAL, :KONTO_NR, :LEPING_ID, "
        ":PROJEKT_ID, :RVK_ID, :VAL_KOOD, :REA_SELGITUS, :KM_KOOD, :RIIGI_KOOD, :PVK_KOOD, :R_ALLIKAS_KOOD, "
        ":R_RAHAVOO_KOOD, :R_TEGEVUSALA_KOOD, :R_TEH_PART_KOOD, :OMAKAPIT_KOOD, :OBJKL_KOOD, "
        ":TEGEVUSALA_KOOD, :EMTAK_KOOD, :MM_KOOD, H.STATE, H.KANDE_NR, H.VERSIOON, H.KANDE_KUUP, "
        "H.DOK_KUUP, H.MAKSE_KUUP, H.DOK_TYYP, H.TEH_LIIK, H.DOK_NR FROM KANDE_HEAD H "
        "WHERE H.HEAD_ID = :HEAD_ID RETURNING KANDE_NR"));
    // POST_KANNE's refusal of a sub-account the account lacks, for the rows
    // written after it.
    sqlKandeAllkontod.setSQL(QStringLiteral("EXECUTE PROCEDURE KANNE_ALLKONTOD(:HEAD_ID)"));
}

TdmKanneExtVar::~TdmKanneExtVar() = default;

int TdmKanneExtVar::BuildHeadId()
{
    const db::Param *p = sqlUpdKandePais.params().FindParam(QStringLiteral("HEAD_ID"));
    return p && !p->IsNull() ? p->AsInteger() : 0;
}

// --- building and posting

void TdmKanneExtVar::NewDocument()
{
    FViiteMalu = {};
    LepValList.clear();
}

bool TdmKanneExtVar::NewKanneHead()
{
    KandeNr = 0;
    if (!trKanne.Active()) trKanne.StartTransaction();
    sqlUusKanneID.ExecQuery();
    const int headId = int(sqlUusKanneID.AsLargeInt(0));
    sqlUusKanneID.Close();
    PrevDokTyyp.clear();
    PrevDokNr = -1;
    FPaisLisamata = true;
    struct Lisatud {
        bool &lisamata;
        ~Lisatud() { lisamata = false; }
    } lisatud { FPaisLisamata };
    return StartBuild(headId, 0);
}

bool TdmKanneExtVar::EditKanneHead(int headId, const QString &dokTyyp, int dokNr, int kandeNr)
{
    KandeNr = 0;
    if (!trKanne.Active()) trKanne.StartTransaction();
    sqlEditKanneEmptyID.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
    const int newHeadId = ExtVarFirstInt(sqlEditKanneEmptyID, "NEW_HEAD_ID");
    if (newHeadId <= 0) return false;
    PrevDokTyyp = dokTyyp;
    PrevDokNr = dokNr;
    return StartBuild(newHeadId, kandeNr);
}

bool TdmKanneExtVar::StartBuild(int headId, int kandeNr)
{
    sqlUpdKandePais.params().clearValues();
    sqlUpdKandePais.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
    return BuildAndPostKanne(kandeNr);
}

bool TdmKanneExtVar::BuildAndPostKanne(int kandeNr)
{
    const int headId = BuildHeadId();
    FRidu = 0;
    FDeebet = 0;
    FKreedit = 0;
    TyhiKanne = false;
    FOotelRead.clear();
    FAllkontoga = false;
    bool posted = false;
    bool headPosted = false; // POST_KANNE has run: only a rollback takes it back
    bool inBooks = false; // the rows are written too: the version is no longer to cancel
    QString error;
    try {
        MakeKanneFromDesc(false);
        TyhiKanne = FRidu == 0 && TyhiLubatud;
        if (TyhiKanne) throw EAppError(QString());
        // The company database posts whatever it is given, so the refusals
        // the engine makes before posting are made here.
        if (FRidu == 0) throw EAppError(GetCheckText(-14));
        if (std::fabs(RoundMoney(FDeebet - FKreedit)) >= 0.005) throw EAppError(GetCheckText(-15));
        // The head is posted before its rows are written, so that they are
        // written once with its posted copies instead of being moved by the
        // posting after their insert. The number is held from here to the
        // commit below: every formula and question has been answered.
        sqlPostKanne.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        sqlPostKanne.ExecQuery();
        sqlPostKanne.Close();
        headPosted = true;
        const int numbered = InsertOotelRead();
        if (FAllkontoga) {
            sqlKandeAllkontod.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
            sqlKandeAllkontod.ExecQuery();
            sqlKandeAllkontod.Close();
        }
        inBooks = true;
        KeepNewViited();
        KandeNr = kandeNr > 0 ? kandeNr : numbered;
        AfterPost(headId, KandeNr);
        posted = true;
    } catch (const db::DbError &e) {
        error = e.userText();
    } catch (const EAppError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = _(QStringLiteral("Tundmatu viga"));
    }
    if (!posted) {
        // An error after posting (in the user's handler) leaves the entry
        // posted: only a version still being built is cancelled.
        try {
            if (!TyhiKanne) ShowError(_(QStringLiteral("Viga:")) + QLatin1Char(' ') + error);
            // A head posted without all its rows goes back whole: the
            // transaction holds nothing but this build since the last one
            // ended, and the new version is then cancelled as any other.
            if (headPosted && !inBooks) trKanne.RollbackRetaining();
            if (!inBooks && trKanne.Active()) {
                quCancelKanneID.Close();
                quCancelKanneID.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
                quCancelKanneID.Open();
                quCancelKanneID.Close();
            }
        } catch (...) {
            if (trKanne.Active()) trKanne.RollbackRetaining();
            throw;
        }
    }
    if (trKanne.Active()) {
        trKanne.CommitRetaining();
        ++Kinnitusi;
    }
    if (!inBooks) DropNewViited(headId);
    return posted;
}

// --- the engine's operations

int TdmKanneExtVar::ConfirmUnbalanced()
{
    return -15;
}

int TdmKanneExtVar::ConfirmRahavoodUnbalanced()
{
    return -17;
}

int TdmKanneExtVar::GetReaLepingId()
{
    const db::Param *p = sqlInsertKandeRida.params().FindParam(QStringLiteral("LEPING_ID"));
    if (!p || p->IsNull()) return 0;
    bool ok = false;
    const int id = p->Value().toInt(&ok);
    return ok ? id : 0;
}

QString TdmKanneExtVar::GetReaKontoNr()
{
    const db::Param *p = sqlInsertKandeRida.params().FindParam(QStringLiteral("KONTO_NR"));
    return p && !p->IsNull() ? p->AsString().trimmed() : QString();
}

double TdmKanneExtVar::GetReaKurss()
{
    const db::Param &kuup = sqlUpdKandePais.ParamByName(QStringLiteral("KANDE_KUUP"));
    if (kuup.IsNull()) throw EAppError(QStringLiteral("Kande kuupäev puudub!"));
    const db::Param &val = sqlInsertKandeRida.ParamByName(QStringLiteral("VAL_KOOD"));
    if (val.IsNull()) throw EAppError(QStringLiteral("Rea valuuta puudub!"));
    const QString valuuta = val.AsString().trimmed();
    const QString pvaluuta = sqlUpdKandePais.ParamByName(QStringLiteral("PVAL_KOOD")).AsString().trimmed();
    const QDate paev = kuup.AsDate();
    double kurss
        = valuuta == pvaluuta ? 1.0 : Main.Rates->GetCrossRate(Main.CompanyCode, valuuta, paev, pvaluuta);
    if (kurss <= 0) kurss = AskKurss(Main.CompanyCode, valuuta, pvaluuta, rtl::toDateTime(paev));
    return kurss > 0 ? kurss : 0;
}

QString TdmKanneExtVar::GetPValKood(rtl::TDateTime kuup)
{
    if (int(kuup) == 0) kuup = GetKandeKuup(0);
    return TdmKanne::GetPValKood(kuup);
}

rtl::TDateTime TdmKanneExtVar::GetKandeKuup(rtl::TDateTime kuup)
{
    if (int(rtl::dateOf(kuup)) != 0) return kuup;
    const db::Param *p = sqlUpdKandePais.params().FindParam(QStringLiteral("KANDE_KUUP"));
    if (p && !p->IsNull()) {
        const rtl::TDateTime kandeKuup = rtl::toDateTime(p->AsDate());
        if (int(kandeKuup) != 0) return kandeKuup;
    }
    return rtl::toDateTime(QDate::currentDate());
}

int TdmKanneExtVar::LeiaLisaViide(const QString &kliendiViide, int allkontoNr, int partId,
    const QString &dokNr, const QString &nimi, bool create)
{
    TViiteMalu &m = FViiteMalu;
    if (m.ArveId > 0 && m.KliendiViide == kliendiViide && m.AllkontoNr == allkontoNr && m.PartId == partId
        && m.DokNr == dokNr && m.Nimi == nimi)
        return m.ArveId;
    const int arveId = TdmKanneDesktop::LeiaLisaViide(kliendiViide, allkontoNr, partId, dokNr, nimi, create);
    if (arveId > 0) m = { kliendiViide, allkontoNr, partId, dokNr, nimi, arveId };
    return arveId;
}

// --- the head

void TdmKanneExtVar::FillKandeHeadFromDesc()
{
    if (!Konteering) throw EAppError(_(QStringLiteral("Puudub konteeringu põhigrupp")));
    const TransHeaderDesc &h = Konteering->Header;
    db::SqlStatement &s = sqlUpdKandePais;
    auto param = [&s](const char *name) -> db::Param & { return s.ParamByName(QLatin1String(name)); };
    auto expand = [this](const QString &text) {
        return ExpandTags(
            text, [this](const QString &tag, bool &found) { return GetVarValue(tag, found); }, ExtVarTagOpen,
            ExtVarTagClose);
    };
    // A date from the input variable of that name, when it holds one.
    auto dateVar = [this, &param](const char *field, const QString &name) {
        if (name.isEmpty()) return;
        const ContInpVar *var = FindContInpVar(name);
        if (var && var->HasValue() && !var->IsNull()) param(field).setAsDate(rtl::toQDate(var->AsDateTime()));
    };

    if (Paritolu > 0) param("PARITOLU").setAsInteger(Paritolu);
    dateVar("KANDE_KUUP", h.KandeKuupVar);
    if (param("KANDE_KUUP").IsNull()) throw EAppError(QStringLiteral("Kande kuupäev puudub!"));
    const rtl::TDateTime kandeKuup = rtl::toDateTime(param("KANDE_KUUP").AsDate());
    dateVar("DOK_KUUP", h.DokKuupVar);
    dateVar("MAKSE_KUUP", h.MakseKuupVar);
    if (!h.KandeSelgitus.isEmpty()) param("KANDE_SELGITUS").setAsString(expand(h.KandeSelgitus));

    bool found = false;
    if (!h.ProjektVar.trimmed().isEmpty()) {
        QString projekt = GetVarValue(h.ProjektVar.trimmed(), found);
        if (!found) projekt = expand(h.ProjektVar);
        if (!projekt.trimmed().isEmpty()) param("PROJEKT_ID").setAsString(projekt.trimmed());
    } else if (!h.DefProjekt.trimmed().isEmpty()) {
        param("PROJEKT_ID").setAsString(h.DefProjekt.trimmed());
    }

    const QString dokTyyp = Konteering->DokTyypKood.trimmed();
    ExtVarSetText(param("DOK_TYYP"), dokTyyp);
    if (dokTyyp.isEmpty()) {
        ViiteOtsinguPool = -1;
    } else {
        const int klass = Main.Caches->GetDokTypeClass(dokTyyp);
        ViiteOtsinguPool = klass == 1 ? 2 : klass == 2 ? 1 : klass;
    }
    ExtVarSetText(param("TEH_LIIK"), Konteering->TehLiikKood.trimmed());
    // A new version of the same type keeps its number; a new entry or a
    // changed type gets none here.
    if (PrevDokTyyp.trimmed() == dokTyyp && PrevDokNr > 0) param("DOK_NR").setAsInteger(PrevDokNr);

    QString valuuta;
    if (!h.ValVar.isEmpty()) {
        valuuta = GetVarValue(h.ValVar, found);
        if (!found) valuuta.clear();
    }
    if (valuuta.trimmed().isEmpty()) valuuta = h.DefVal.trimmed();
    const QString pvaluuta = GetPValKood(kandeKuup);
    if (valuuta.trimmed().isEmpty()) valuuta = pvaluuta;
    param("VAL_KOOD").setAsString(valuuta.trimmed());
    param("PVAL_KOOD").setAsString(pvaluuta);

    if (!h.DokTegNrVar.isEmpty()) {
        const QString nr = GetVarValue(h.DokTegNrVar, found);
        if (found) ExtVarSetText(param("DOK_TEG_NR"), nr);
    }
    if (!h.DokTegNimiVar.isEmpty()) ExtVarSetText(param("DOK_TEG_NIMI"), expand(h.DokTegNimiVar));
    if (!h.PartNimiVar.isEmpty()) {
        QString nimi = GetVarValue(h.PartNimiVar, found);
        if (!found || nimi.trimmed().isEmpty()) nimi = expand(h.PartNimiVar);
        ExtVarSetText(param("PART_NIMI"), nimi.trimmed());
    }
    if (Konteering->ImpSessId > 0) param("IMP_SESS_ID").setAsInteger(Konteering->ImpSessId);
    if (FPaisLisamata) {
        for (int i = 0; i < s.params().Count(); ++i)
            sqlUusKandePais.ParamByName(s.params()[i].Name()).setValue(s.params()[i].Value());
        sqlUusKandePais.ExecQuery();
        sqlUusKandePais.Close();
        FPaisLisamata = false;
    } else {
        s.ExecQuery();
        s.Close();
    }
}
