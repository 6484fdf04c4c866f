/*
 * Turns a field name or lookup kind into a chooser call and hands the user's choice back as a
 * code, with a name and an extra value where the kind has them. A field name is first matched
 * against a constant table; an unknown name or kind goes on to the base finder. The choosers for
 * the four own kinds share one private helper, while sub-accounts first need the account their
 * group belongs to. Two further methods query the database directly, starting the main data
 * transaction when the caller passes none. The instance pointer and the reader callback are shared
 * by the whole program.
 */
#include "fixedassets/finder/otsijapv.h"

#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"

#include <QStringList>

// Does not own the object: the constructor sets it and the destructor resets it, so it is null
// while no finder exists.
TdmOtsijaPV *dmOtsijaPV = nullptr;

namespace
{

// The function-local static is built on first use, so a source can be registered before any finder
// exists, whatever the initialisation order.
std::function<int()> &readerSource()
{
    static std::function<int()> source;
    return source;
}

// The program's own looked-up fields: the kind, its id, name and extra
// fields and the asset operation whose transaction kinds a field offers.
struct TPvField {
    // A field may be known by its code column or its name column; a null second entry means there
    // is no name column, and the search skips it.
    const char *names[2];
    int kind;
    const char *idField; // empty: the looked-up field itself
    const char *nameField;
    const char *extraField;
    const char *key;
};

// The first matching row wins. AP_NIMI, for example, gives kind 64 with key field AP_KOOD and
// counts as a name field, whereas YH_TEH_LIIK gives kind 56, is its own key field and carries the
// context key "2".
const TPvField kPvFields[] = {
    { { "AP_KOOD", "AP_NIMI" }, pvfinder::kAmordiPohimote, "AP_KOOD", "AP_NIMI", "RES_KULU_SISEST", "" },
    { { "PV_GR_KOOD", "PV_GR_NIMI" }, pvfinder::kPvGrupp, "PV_GR_KOOD", "PV_GR_NIMI", "", "" },
    { { "RESURSI_YHIK", "RESURSI_YHIK_NIMI" }, pvfinder::kResursiYhik, "RESURSI_YHIK", "RESURSI_YHIK_NIMI",
        "", "" },
    { { "PV_ID", "PV_NIMI" }, pvfinder::kPohiVara, "PV_ID", "PV_NIMI", "", "" },
    { { "AMORT_TEH_LIIK", nullptr }, 56, "", "", "", "4" },
    { { "YH_TEH_LIIK", nullptr }, 56, "", "", "", "2" },
    { { "AMORDI_KULUKONTO", nullptr }, 1, "", "", "", "" },
    { { "YH_KULUKONTO", nullptr }, 1, "", "", "", "" },
    { { "YH_TULUKONTO", nullptr }, 1, "", "", "", "" },
    { { "PV_AKTIVAKONTO", nullptr }, 1, "", "", "", "" },
    { { "PV_KONTRAAKTIVAKONTO", nullptr }, 1, "", "", "", "" },
};

// The match is exact and case-sensitive. The returned pointer leads into the constant table, so it
// stays valid and must not be deleted; null means the field belongs to the base finder.
const TPvField *pvField(const QString &name)
{
    for (const TPvField &f : kPvFields)
        for (const char *n : f.names)
            if (n && name == QLatin1String(n)) return &f;
    return nullptr;
}

// The title is used only when no chooser is installed for the kind. The default branch serves
// kPohiVara, so a newly added kind needs its own case or it would be reported as the asset list.
QString listName(int kind)
{
    switch (kind) {
    case pvfinder::kAmordiPohimote:
        return QStringLiteral("Amordipõhimõtete nimekiri");
    case pvfinder::kPvGrupp:
        return QStringLiteral("Põhivara gruppide nimekiri");
    case pvfinder::kResursiYhik:
        return QStringLiteral("Põhivara ressursiühikute nimekiri");
    default:
        return QStringLiteral("Põhivarade nimekiri");
    }
}

} // namespace

TdmOtsijaPV::TdmOtsijaPV(TdmTolvarMainData &mainData, QObject *owner)
    : TdmOtsija(mainData, owner)
{
    setObjectName(QStringLiteral("dmOtsijaPV"));
    dmOtsijaPV = this;
}

TdmOtsijaPV::~TdmOtsijaPV()
{
    // If a second finder was made meanwhile, the pointer already leads to that one and must
    // survive this destructor.
    if (dmOtsijaPV == this) dmOtsijaPV = nullptr;
}

void TdmOtsijaPV::SetReaderSource(std::function<int()> source)
{
    readerSource() = std::move(source);
}

// The source is called anew each time rather than its value kept, so a changed flag takes effect
// at the next chooser.
int TdmOtsijaPV::Reader()
{
    return readerSource() ? readerSource()() : 0;
}

bool TdmOtsijaPV::GetLookupKind(const QString &fieldName, finders::TLookupKind &lookup)
{
    bool found = false;
    if (const TPvField *f = pvField(fieldName)) {
        // Resetting first keeps values from an earlier lookup out of the members the table does
        // not set.
        lookup = finders::TLookupKind {};
        lookup.kind = f->kind;
        lookup.keyField = *f->idField ? QLatin1String(f->idField) : fieldName;
        lookup.nameField = QLatin1String(f->nameField);
        lookup.extraField1 = QLatin1String(f->extraField);
        lookup.contextKeyDefault = QLatin1String(f->key);
        // The check for an empty name matters for rows without a name column: they must count as
        // code fields.
        lookup.isNameField = !lookup.nameField.isEmpty() && lookup.nameField == fieldName;
        found = true;
    } else {
        found = TdmOtsija::GetLookupKind(fieldName, lookup);
    }
    // A record that carries an act kind is offered the transaction kinds of
    // that asset operation, and takes the chosen kind's asset class.
    if (found && lookup.kind == 56 && lookup.keyField == QLatin1String("TEH_LIIK_KOOD")) {
        // A context field already set by the base lookup takes precedence.
        if (lookup.contextKeyField.isEmpty()) lookup.contextKeyField = QStringLiteral("PV_AKTI_LIIK");
        lookup.extraField1 = QStringLiteral("PVK_KOOD_GR");
    }
    return found;
}

// The four own kinds open their list whatever the choose flag says, and leave intKey, extraOut2,
// extraOut3 and extraKey untouched. Only the asset list heeds byKey; the others search by code
// first. The name is cleared beforehand because a cancelled chooser does not write it, and an old
// name would otherwise come back beside an empty key.
QString TdmOtsijaPV::FindByKind(int kind, const QString &text, db::Transaction *transaction, int &intKey,
    QString &name, bool choose, bool byKey, QString &extraOut1, QString &extraOut2, QString &extraOut3,
    QString *extraKey, const QString &secondKey)
{
    QString key;
    switch (kind) {
    case pvfinder::kAmordiPohimote:
        name.clear();
        key = ValiAmordiPohimote(text, transaction, true, &extraOut1, &name);
        break;
    case pvfinder::kPvGrupp:
        name.clear();
        key = ValiPvGrupp(text, transaction, true, &extraOut1, &name);
        break;
    case pvfinder::kResursiYhik:
        name.clear();
        key = ValiResursiYhik(text, transaction, true, &name);
        break;
    case pvfinder::kPohiVara:
        name.clear();
        key = ValiPohiVara(text, transaction, byKey, nullptr, &name);
        break;
    default:
        return TdmOtsija::FindByKind(kind, text, transaction, intKey, name, choose, byKey, extraOut1,
            extraOut2, extraOut3, extraKey, secondKey);
    }
    key = key.trimmed();
    // A choice without a name shows its code instead; after a cancel both stay empty.
    if (name.isEmpty()) name = key;
    return key;
}

QString TdmOtsijaPV::choose(int kind, const QString &what, const QString &text, db::Transaction *transaction,
    bool byCode, bool readOnly, QString *extra, QString *name)
{
    if (!finders::HasChooser(kind)) finders::RaiseChooserNotAvailable(what);
    finders::TChooserCall call;
    call.text = text.trimmed();
    call.transaction = transaction;
    call.byCode = byCode;
    call.readOnly = readOnly;
    const QString key = finders::RunChooser(kind, call).trimmed();
    // A blank key counts as a cancel, and returning here keeps the caller's name and extra
    // unchanged.
    if (key.isEmpty()) return QString();
    if (name) *name = call.name;
    if (extra) *extra = call.extraOut1;
    return key;
}

QString TdmOtsijaPV::ValiAmordiPohimote(
    const QString &text, db::Transaction *transaction, bool byCode, QString *extra, QString *name)
{
    return choose(pvfinder::kAmordiPohimote, listName(pvfinder::kAmordiPohimote), text, transaction, byCode,
        Reader() != 0, extra, name);
}

QString TdmOtsijaPV::ValiPvGrupp(
    const QString &text, db::Transaction *transaction, bool byCode, QString *extra, QString *name)
{
    return choose(pvfinder::kPvGrupp, listName(pvfinder::kPvGrupp), text, transaction, byCode, Reader() != 0,
        extra, name);
}

QString TdmOtsijaPV::ValiResursiYhik(
    const QString &text, db::Transaction *transaction, bool byCode, QString *name)
{
    return choose(pvfinder::kResursiYhik, listName(pvfinder::kResursiYhik), text, transaction, byCode,
        Reader() != 0, nullptr, name);
}

QString TdmOtsijaPV::ValiPohiVara(
    const QString &text, db::Transaction *transaction, bool byCode, QString *extra, QString *name)
{
    // The asset list only chooses: assets change through their cards.
    return choose(
        pvfinder::kPohiVara, listName(pvfinder::kPohiVara), text, transaction, byCode, true, extra, name);
}

QString TdmOtsijaPV::ValiPvAllkonto(
    const QString &text, db::Transaction *transaction, const QString &proposedName, QString *name)
{
    // Only this account search falls back to the main transaction; the chooser call below receives
    // the caller's pointer as it came, null included.
    const QString account = Main->GeneralChart->FindAccountBySubAccountGroup(
        pvfinder::kPvAllkontoGrupp, transaction ? transaction : &Main->trBaasAndmed);
    if (account.isEmpty()) return QString();
    finders::TChooserCall call;
    call.text = text;
    call.transaction = transaction;
    call.contextKey = account;
    call.secondKey = proposedName;
    call.readOnly = Reader() != 0;
    const QString key = finders::RunChooser(2, call).trimmed();
    if (!key.isEmpty() && name) *name = call.name;
    return key;
}

// The search text is the typed text, else the field's present value, else the asset's name. With
// nothing typed, a field holding 1203 searches "1203", while a null field in a record whose
// PV_NIMI is "Laser printer" searches that name. PVK_NIMI goes before PV_NIMI whenever the dataset
// has it, even if its value is empty.
bool TdmOtsijaPV::ValiAllkonto(db::Field &field, const QString &text, db::Transaction *transaction)
{
    db::DataSet *ds = field.dataSet();
    QString proposed;
    if (ds) {
        if (db::Field *f = ds->FindField(QStringLiteral("PVK_NIMI")))
            proposed = f->AsString();
        else if (db::Field *g = ds->FindField(QStringLiteral("PV_NIMI")))
            proposed = g->AsString();
    }
    QString search = text;
    if (search.isEmpty()) search = field.IsNull() ? proposed : field.AsString();
    // Borrows the transaction of the field's own query. A missing dataset, or one that is not a
    // query, leaves it null.
    if (!transaction)
        if (auto *query = dynamic_cast<db::Query *>(ds)) transaction = query->transaction();
    QString name;
    const QString chosen = ValiPvAllkonto(search, transaction, proposed, &name);
    if (chosen.isEmpty()) return false;
    // Comes after the choice so that a cancel does not leave the dataset in edit; a record already
    // being edited or inserted is not switched again.
    if (ds && ds->State() == db::DataSetState::Browse) ds->Edit();
    field.setAsString(chosen);
    return true;
}

// Text of spaces alone clears the field too. A cancelled choice goes unreported and the field
// keeps its value.
void TdmOtsijaPV::AllkontoSetText(db::Field &field, const QString &text, db::Transaction *transaction)
{
    if (text.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    ValiAllkonto(field, text, transaction);
}

bool TdmOtsijaPV::GetTehLiikData(const QString &code, db::Transaction *transaction, const TTehLiikData &out)
{
    QStringList columns;
    if (out.kontId) columns << QStringLiteral("KONT_ID");
    if (out.kontOma) columns << QStringLiteral("KONT_OMA");
    if (out.konteeriKohe) columns << QStringLiteral("KONTEERI_KOHE");
    if (out.aktiivne) columns << QStringLiteral("AKTIIVNE");
    if (out.nimi) columns << QStringLiteral("TEH_LIIK_NIMI");
    // With no output requested the select still needs a column, so the call then works as a plain
    // test that the code exists.
    if (out.dokTyypKood || columns.isEmpty()) columns << QStringLiteral("DOK_TYYP_KOOD");
    db::Transaction *tr = transaction ? transaction : &Main->trBaasAndmed;
    tr->ensureStarted();
    quKavalOtsija.setTransaction(tr);
    // The column list follows the pointers given: kontId and aktiivne alone produce "select
    // KONT_ID, AKTIIVNE from TEH_LIIK ...". The reads below must repeat the same tests, since a
    // column left out is not in the result.
    setScratchSql(QStringLiteral("select ") + columns.join(QStringLiteral(", "))
        + QStringLiteral(" from TEH_LIIK where TEH_LIIK_KOOD = :TEH_LIIK_KOOD"));
    // The query object is shared with other lookups, so it is closed on every way out, including
    // the early return and an exception.
    const auto closer = rtl::onScopeExit([this] {
        if (quKavalOtsija.Open()) quKavalOtsija.Close();
    });
    quKavalOtsija.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setAsString(code.trimmed());
    quKavalOtsija.ExecQuery();
    // Leaves before any output is written, so the caller's values stand when the code is unknown.
    if (quKavalOtsija.Eof()) return false;
    if (out.kontId) *out.kontId = quKavalOtsija.AsInteger(QStringLiteral("KONT_ID"));
    if (out.kontOma) *out.kontOma = quKavalOtsija.AsInteger(QStringLiteral("KONT_OMA"));
    if (out.konteeriKohe) *out.konteeriKohe = quKavalOtsija.AsInteger(QStringLiteral("KONTEERI_KOHE")) > 0;
    if (out.aktiivne) *out.aktiivne = quKavalOtsija.AsInteger(QStringLiteral("AKTIIVNE")) > 0;
    if (out.nimi) *out.nimi = quKavalOtsija.AsString(QStringLiteral("TEH_LIIK_NIMI"));
    if (out.dokTyypKood) *out.dokTyypKood = quKavalOtsija.AsString(QStringLiteral("DOK_TYYP_KOOD")).trimmed();
    return true;
}

bool TdmOtsijaPV::KontrolliAllkontoNrOlemas(
    const QString &account, int subAccount, db::Transaction *transaction)
{
    db::Transaction *tr = transaction ? transaction : &Main->trBaasAndmed;
    tr->ensureStarted();
    db::SqlStatement st(tr);
    st.setSQL(QStringLiteral("select ALLKONTO_NR from OTSI_ALLKONTO(:KONTO_NR, :ALLKONTO_NR, NULL)"));
    st.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account.trimmed());
    st.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
    st.ExecQuery();
    // A row alone is not enough: its number must be above zero, so a row carrying 0 means the
    // sub-account was not found. The result is read before the statement closes.
    const bool found = !st.Eof() && st.AsInteger(QStringLiteral("ALLKONTO_NR")) > 0;
    st.Close();
    return found;
}
