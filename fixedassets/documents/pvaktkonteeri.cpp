// Posting an act through its transaction kind's posting description, and
// the variables through which descriptions and formulas read an act.

#include "common/dbcore/maindata.h"
#include "common/docdesc/inputvars.h"
#include "common/docdesc/postingdesc.h"
#include "common/finders/entryversions.h"
#include "common/finders/otsija.h"
#include "common/kanneextvar/kanneextvar.h"
#include "common/shell/language.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QSet>

#include <memory>

namespace
{

const QString HeaderGroup = QStringLiteral("HEADER_GROUP");
const QString ReadGroup = QStringLiteral("AKTI_READ");

QString exceptionText(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return _(QStringLiteral("Tundmatu viga"));
    }
}

// The variable takes the field's value as the value it is, never as text
// shown in the user's format: an amount of 1 234,56 posts as 1234.56
// whatever the locale. An empty field whose value is inherited (the act's
// own principle, say) gives what it shows, as the user sees it.
void setFromField(ContInpVar &variable, const db::Field &field)
{
    const db::Field *source = &field;
    if (field.IsNull()) {
        const db::DataSet *ds = field.dataSet();
        for (const QString &suffix : { QStringLiteral("_A"), QStringLiteral("_GR") }) {
            const db::Field *alt = ds->FindField(field.FieldName() + suffix);
            if (alt && !alt->IsNull()) {
                source = alt;
                break;
            }
        }
    }
    if (source->IsNull()) {
        const QString shown = field.Text(false).trimmed();
        if (shown.isEmpty())
            variable.Clear();
        else
            variable.SetText(shown);
        return;
    }
    switch (source->DataType()) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
        variable.SetInt(source->AsInteger());
        break;
    case db::FieldType::Float:
        variable.SetFloat(source->AsFloat());
        break;
    case db::FieldType::Date:
    case db::FieldType::DateTime:
        variable.SetDateTime(rtl::toDateTime(source->AsDateTime()));
        break;
    default: {
        const QString text = source == &field ? field.Text(false).trimmed() : source->AsString().trimmed();
        if (text.isEmpty())
            variable.Clear();
        else
            variable.SetText(text);
    }
    }
}

} // namespace

bool TdmPvAkt::Konteeri(QString *error)
{
    const auto report = [error](const QString &text) {
        if (error)
            *error = text;
        else
            ui::ShowMessage(text);
    };
    if (GetState() != 0) {
        report(_(QStringLiteral("Sobimatu akti seisund!")));
        return false;
    }
    try {
        finders::TKandeVersion version;
        const int kanne = headInt("KANDE_HEAD_ID");
        TdmOtsija *finder = otsija ? otsija : dmOtsija;
        const int versionHead = kanne > 0 && finder
            ? finder->FindLastKandeVersionByHeadID(kanne, true, &version, finders::KandeDetail::FullVersion)
            : 0;
        if (versionHead > 0) dm.AssertPeriodsOpen(version.docDate, version.entryDate);

        std::unique_ptr<TdmKanneExtVar> oma;
        if (KandeMoodul)
            KandeMoodul->NewDocument();
        else
            oma = std::make_unique<TdmKanneExtVar>(dm);
        TdmKanneExtVar &k = KandeMoodul ? *KandeMoodul : *oma;
        k.OnFirstInGroup = [this](ContVarGroup *g) { return OnFirstInGroup(g); };
        k.OnNextInGroup = [this](ContVarGroup *g) { return OnNextInGroup(g); };
        k.OnGetContVar = [this](ContInpVar *v) { OnGetContVar(v); };
        k.OnGetSystemVar = [this](const QString &name, bool &found) { return OnGetNumVar(name, found); };
        FKandeIDKandega = 0;
        k.OnKannePosted = [this, &k, laenatud = KandeMoodul != nullptr](int headId, int kandeNr) {
            KanneKonteeritud(headId, kandeNr);
            if (laenatud) kirjutaKandeIDKandega(k.trKanne, headId);
        };
        k.ReadTehLiik(quPvAktiHead.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed());
        if (k.Konteering) {
            const QString puudu = kohustuslikPuudu(*k.Konteering);
            if (!puudu.isEmpty()) {
                report(_(QStringLiteral("Viga: ")) + puudu);
                return false;
            }
        }
        k.Paritolu = 71;
        // An act that moves nothing in the books (a revaluation of the
        // useful life only) has no entry, and an entry it had goes.
        k.TyhiLubatud = true;
        KonteeritudKandeID = 0;
        bool posted = false;
        if (versionHead > 0)
            posted = k.EditKanneHead(versionHead, version.docType, version.docNumber, version.entryNumber);
        else {
            k.PrepareKonteering();
            posted = k.NewKanneHead();
        }
        if (posted) SalvestaKandeID();
        if (!posted && k.TyhiKanne) return unustaKanne(report);
        return posted;
    } catch (...) {
        report(_(QStringLiteral("Viga: ")) + exceptionText(std::current_exception()));
        return false;
    }
}

// A value the kind's description marks required, which the act leaves
// empty, stops the posting before anything is written: the entry would not
// be what the kind books (a payable that names no seller).
QString TdmPvAkt::kohustuslikPuudu(const ContDesc &desc)
{
    const auto puudub = [this](const ContVariableDesc &definition) {
        ContInpVar variable(definition);
        return !FindFieldText(variable) || !variable.HasValue() || variable.IsNull()
            || variable.AsString().trimmed().isEmpty()
            || (variable.Value->Type() == vtInt && variable.AsInt() == 0);
    };
    const auto nimi = [](const ContVariableDesc &definition) {
        QString label = definition.VarLabel.trimmed();
        if (label.endsWith(QLatin1Char(':'))) label.chop(1);
        return label.isEmpty() ? definition.VarName : label;
    };
    for (const ContVarGroup *group : desc.Groups) {
        const bool pais = group->Name.isEmpty() || group->Name == HeaderGroup;
        if (!pais && group->Name != ReadGroup) continue;
        for (const ContVariableDesc *definition : group->Variables) {
            if (!definition->Required) continue;
            if (pais) {
                if (puudub(*definition))
                    return _(QStringLiteral("Aktil puudub konteeringuks vajalik väärtus"))
                        + QStringLiteral(" \"") + nimi(*definition) + QLatin1Char('"');
                continue;
            }
            db::DataSet &rows = quPvAktiRead;
            const QVariant keep = rows.FieldByName(QStringLiteral("PV_AKT_READ_ID"))->Value();
            QString rida;
            for (rows.First(); !rows.Eof() && rida.isEmpty(); rows.Next())
                if (rows.FieldByName(QStringLiteral("DELETED"))->IsNull() && puudub(*definition))
                    rida = rows.FieldByName(QStringLiteral("PVK_NIMI"))->AsString().trimmed();
            rows.Locate(QStringLiteral("PV_AKT_READ_ID"), keep);
            if (!rida.isEmpty())
                return _(QStringLiteral("Aktil puudub konteeringuks vajalik väärtus")) + QStringLiteral(" \"")
                    + nimi(*definition) + QStringLiteral("\" (") + _(QStringLiteral("komponent"))
                    + QStringLiteral(" '") + rida + QStringLiteral("')");
        }
    }
    return QString();
}

bool TdmPvAkt::AutoKonteeri(QString *error)
{
    const QString kind = quPvAktiHead.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
    // A run that lends its entry module reads its kind's settings once, as
    // the module reads the kind's description once.
    if (!KandeMoodul || !FKonteeringuLiik || FKonteeringuLiik->kood != kind) {
        // The module's own statement: a run posts act after act through it.
        db::SqlStatement &q = sqlTehLiik;
        pv.trPohiVarad.ensureStarted();
        if (q.SQL().isEmpty())
            q.setSQL(QStringLiteral(
                "select KONT_ID, KONT_OMA, KONTEERI_KOHE from TEH_LIIK where TEH_LIIK_KOOD = :KOOD"));
        q.ParamByName(QStringLiteral("KOOD")).setAsString(kind);
        q.ExecQuery();
        const bool found = !q.Eof();
        FKonteeringuLiik
            = TKonteeringuLiik { kind, found ? q.AsInteger(0) : 0, found && q.AsInteger(2) != 0 };
        q.Close();
    }
    const int kontId = FKonteeringuLiik->kontId;
    const bool kohe = FKonteeringuLiik->kohe;
    if (!KandeMoodul) FKonteeringuLiik.reset();
    if (kontId == 0) return false;
    if (headInt("KANDE_HEAD_ID") == 0 && !kohe) return false;
    return Konteeri(error);
}

bool TdmPvAkt::KustutaKanne(QString *reason)
{
    const int kanne = headInt("KANDE_HEAD_ID");
    if (kanne == 0) return true;
    TdmOtsija *finder = otsija ? otsija : dmOtsija;
    finders::TKandeVersion version;
    const int newest = finder ? finder->FindLastKandeVersionByHeadID(kanne, false, &version) : 0;
    if (newest <= 0 || version.state != 0) return true;
    const int result = KaivitaSQL(QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_KANNE(%1)").arg(newest));
    if (result == 0) return true;
    if (reason) {
        TdmKanneExtVar k(dm);
        *reason = k.GetResultText(result);
    }
    return false;
}

bool TdmPvAkt::unustaKanne(const std::function<void(const QString &)> &report)
{
    if (headInt("KANDE_HEAD_ID") == 0) return true;
    QString reason;
    if (!KustutaKanne(&reason)) {
        report(_(QStringLiteral("Akti kannet ei saa kustutada: ")) + reason);
        return false;
    }
    TSisemine s(*this);
    quPvAktiHead.Edit();
    quPvAktiHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->Clear();
    quPvAktiHead.Post();
    trTrans.CommitRetaining();
    return true;
}

// A run posts act after act through the module it lends, each act saved
// and committed before its posting: nothing of the act's own transaction
// holds the head then, and the link goes into the entry's commit. Any
// failure leaves it to SalvestaKandeID in the act's transaction, as before.
void TdmPvAkt::kirjutaKandeIDKandega(db::Transaction &kanne, int headId)
{
    const int akt = headInt("PV_AKT_HEAD_ID");
    if (headInt("KANDE_HEAD_ID") == headId || akt <= 0) return;
    try {
        db::SqlStatement s(&kanne);
        s.setKeepPrepared(true);
        s.setSQL(QStringLiteral("update PV_AKT_HEAD set KANDE_HEAD_ID = :KANDE_HEAD_ID where PV_AKT_HEAD_ID "
                                "= :PV_AKT_HEAD_ID and DELETED is null"));
        s.ParamByName(QStringLiteral("KANDE_HEAD_ID")).setAsInteger(headId);
        s.ParamByName(QStringLiteral("PV_AKT_HEAD_ID")).setAsInteger(akt);
        s.ExecQuery();
        if (s.RowsAffected() == 1) FKandeIDKandega = headId;
    } catch (...) {
        FKandeIDKandega = 0;
    }
}

void TdmPvAkt::SalvestaKandeID()
{
    if (KonteeritudKandeID == 0 || headInt("KANDE_HEAD_ID") == KonteeritudKandeID) return;
    if (FKandeIDKandega == KonteeritudKandeID) {
        quPvAktiHead.StoreWrittenValue(QStringLiteral("KANDE_HEAD_ID"), KonteeritudKandeID);
        return;
    }
    TSisemine s(*this);
    quPvAktiHead.Edit();
    quPvAktiHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->setAsInteger(KonteeritudKandeID);
    // The entry's id changes none of the head's joined values; a caller
    // that opens the act again before any further use (the run, act after
    // act) spares reading them back.
    FPaisLugemata = !AvaPealeSalvestamist;
    try {
        quPvAktiHead.Post();
    } catch (...) {
        FPaisLugemata = false;
        throw;
    }
    FPaisLugemata = false;
    trTrans.CommitRetaining();
}

void TdmPvAkt::KanneKonteeritud(int headId, int kandeNr)
{
    KonteeritudKandeID = headId;
    KonteeritudKandeNr = kandeNr;
}

db::DataSet *TdmPvAkt::GetGrupiDataSet(const QString &name, QString *rest)
{
    if (name.isEmpty() || name == HeaderGroup) return &quPvAktiHead;
    db::DataSet *rows = AinultPais ? nullptr : &quPvAktiRead;
    const std::pair<QString, db::DataSet *> groups[]
        = { { QString(), &quPvAktiHead }, { ReadGroup, rows }, { QString(), nullptr } };
    for (const auto &[group, ds] : groups) {
        if (name == group) return ds;
        if (rest && name.startsWith(group + QLatin1Char('_'))) {
            *rest = name.mid(group.size() + 1);
            return ds;
        }
    }
    return nullptr;
}

bool TdmPvAkt::OnFirstInGroup(ContVarGroup *group)
{
    db::DataSet *ds = group ? GetGrupiDataSet(group->Name) : nullptr;
    if (!ds || group->Name.isEmpty() || group->Name == HeaderGroup) {
        if (ds) ds->First();
        return ds && !ds->Eof();
    }
    ds->First();
    while (!ds->Eof() && !ds->FieldByName(QStringLiteral("DELETED"))->IsNull())
        ds->Next();
    return !ds->Eof();
}

bool TdmPvAkt::OnNextInGroup(ContVarGroup *group)
{
    db::DataSet *ds = group ? GetGrupiDataSet(group->Name) : nullptr;
    if (!ds) return false;
    ds->Next();
    if (ds == &quPvAktiRead)
        while (!ds->Eof() && !ds->FieldByName(QStringLiteral("DELETED"))->IsNull())
            ds->Next();
    return !ds->Eof();
}

void TdmPvAkt::OnGetContVar(ContInpVar *variable)
{
    if (variable) FindFieldText(*variable);
}

bool TdmPvAkt::salvestatudVaartus(const db::Field &field)
{
    static const QSet<QString> salvestatud = { QStringLiteral("PV_AKT_READ_ID"),
        QStringLiteral("PV_AKT_HEAD_ID"), QStringLiteral("PV_KOMP_ID"), QStringLiteral("DELETED"),
        QStringLiteral("AMORT"), QStringLiteral("AMORT_RESURSIS"), QStringLiteral("AMORT_RESURSIS_TEG") };
    const QString name = field.FieldName().toUpper();
    if (salvestatud.contains(name)) return true;
    // An empty contract or project shows the component's.
    return !field.IsNull() && (name == QLatin1String("LEPING_ID") || name == QLatin1String("PROJEKT_ID"));
}

bool TdmPvAkt::FindFieldText(ContInpVar &variable)
{
    QString name = variable.GetName();
    db::DataSet *ds = &quPvAktiHead;
    QSet<db::DataSet *> searched;
    while (ds && !searched.contains(ds)) {
        searched.insert(ds);
        if (!ds->Active()) ds->Open();
        if (const db::Field *field = ds == &quPvAktiHead ? PaisVali(name) : ds->FindField(name)) {
            // A row posted without its re-read holds what it stored; what
            // it shows of its component and the component's values come
            // with the re-read, once for all the rows.
            if (ds == &quPvAktiRead && FReadLugemata && !salvestatudVaartus(*field)) {
                LoeRead();
                field = ds->FindField(name);
                if (!field) return false;
            }
            setFromField(variable, *field);
            return true;
        }
        QString rest;
        db::DataSet *next = GetGrupiDataSet(name, &rest);
        if (!next || rest.isEmpty()) return false;
        name = rest;
        ds = next;
    }
    return false;
}

double TdmPvAkt::OnGetNumVar(const QString &name, bool &found)
{
    ContInpVar variable(name, vtFloat);
    found = FindFieldText(variable);
    return found ? variable.AsFloat() : 0.0;
}
