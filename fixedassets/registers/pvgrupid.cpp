/*
 * Lists the asset groups of POHIVARA_GRUPP with a search by code and name, and edits one group in
 * a form. The list sets up its query with the statements for insert, update and delete, and each
 * opening puts captions, required marks and input handlers on the fields. A search reads the two
 * edits once for the statement and once for its parameters, and the two readings have to agree.
 * The form works on the list's own query, so it posts through those same statements.
 */
#include "fixedassets/registers/pvgrupid.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/finders/otsija.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// The order matters: build() cuts off the first two entries with mid(2), as the table stores the
// code and name under other column names. The other eleven are written under the names given here.
const QStringList kPvGrupiVeerud
    = { QStringLiteral("PV_GR_KOOD"), QStringLiteral("PV_GR_NIMI"), QStringLiteral("AMORDI_KULUKONTO"),
          QStringLiteral("YH_KULUKONTO"), QStringLiteral("YH_TULUKONTO"), QStringLiteral("PV_AKTIVAKONTO"),
          QStringLiteral("PV_KONTRAAKTIVAKONTO"), QStringLiteral("AMORT_TEH_LIIK"),
          QStringLiteral("YH_TEH_LIIK"), QStringLiteral("AP_KOOD"), QStringLiteral("YLDINE_KASULIK_ELUIGA"),
          QStringLiteral("EELD_JAAK_VAART_PROTS"), QStringLiteral("HINDAMISE_MEETOD") };

namespace
{

// The coded fields: what is typed is resolved through the finder.
const char *const kCodedFields[] = { "AMORDI_KULUKONTO", "YH_KULUKONTO", "YH_TULUKONTO", "PV_AKTIVAKONTO",
    "PV_KONTRAAKTIVAKONTO", "AMORT_TEH_LIIK", "YH_TEH_LIIK", "AP_KOOD" };

// The grid's captions, as the bookkeepers know them from the group list.
const struct {
    const char *field;
    const char *label;
} kGroupLabels[] = {
    { "PV_GR_KOOD", "PvGrKood" },
    { "PV_GR_NIMI", "PvGrNimi" },
    { "AMORDI_KULUKONTO", "AmordiKulukonto" },
    { "YH_KULUKONTO", "ÜmberhindlKulukonto" },
    { "YH_TULUKONTO", "ÜmberhindlTulukonto" },
    { "PV_AKTIVAKONTO", "PvAktivakonto" },
    { "PV_KONTRAAKTIVAKONTO", "PvKontraAktivakonto" },
    { "AMORT_TEH_LIIK", "AmordiTehLiik" },
    { "YH_TEH_LIIK", "ÜmberhindlTehLiik" },
    { "AP_KOOD", "AmordiPõhimõte" },
    { "YLDINE_KASULIK_ELUIGA", "ÜldineKasulikEluiga" },
    { "EELD_JAAK_VAART_PROTS", "Eeld. jääkväärtus %" },
    { "HINDAMISE_MEETOD", "Hindamise meetod" },
};

// Called as the query's AfterOpen, when there are fields to set. A name the dataset lacks is
// passed over without an error. The coded fields' handlers keep a reference to the main data
// module, which has to outlive them.
void groupFields(db::DataSet &ds)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    for (const auto &l : kGroupLabels)
        if (db::Field *f = ds.FindField(QLatin1String(l.field)))
            f->DisplayLabel = _(QString::fromUtf8(l.label));
    for (const char *name : { "PV_GR_KOOD", "PV_GR_NIMI", "AP_KOOD" })
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->Required = true;
    // Typed text in these fields goes through the check of the shared handlers and not straight
    // into the field, whichever control it was typed in.
    for (const char *name : kCodedFields)
        if (db::Field *f = ds.FindField(QLatin1String(name)))
            f->OnSetText = [&dm](db::Field &field, const QString &text) {
                dm.FieldHandlers->OnSetInputTextCheck(field, text);
            };
    for (const char *name : { "YLDINE_KASULIK_ELUIGA", "EELD_JAAK_VAART_PROTS" })
        if (db::Field *f = ds.FindField(QLatin1String(name)))
            f->OnSetText = &TFieldHandlers::OnNumericFieldSetText;
    // Changes the shown text only; the field keeps the number, which the edit form's radio group
    // is bound to.
    if (db::Field *f = ds.FindField(QStringLiteral("HINDAMISE_MEETOD")))
        f->OnGetText = &pvregisters::HindamiseMeetodText;
}

TDBEdit *formEdit(TfmDataEditForm &form, QFormLayout *layout, const QString &caption, const char *field)
{
    auto *edit = new TDBEdit(form.Panel1);
    edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
    edit->setDataSource(form.MainDataSource);
    edit->setDataField(QLatin1String(field));
    auto *label = new QLabel(caption, form.Panel1);
    label->setBuddy(edit);
    layout->addRow(label, edit);
    return edit;
}

} // namespace

// Gives words only for display and only for 1 and 2. With display set, 2 becomes its caption and 3
// stays "3"; without it 2 stays "2". Null is tested first, so an unset method shows as nothing.
QString pvregisters::HindamiseMeetodText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int method = field.AsInteger();
    if (!display || (method != 1 && method != 2)) return QString::number(method);
    return GetValuationMethodText(method);
}

// --- TfmPohivaraGrupid ------------------------------------------------------------------

TfmPohivaraGrupid::TfmPohivaraGrupid(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

TfmPohivaraGrupid::TfmPohivaraGrupid(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

void TfmPohivaraGrupid::build()
{
    setObjectName(QStringLiteral("fmPohivaraGrupid"));
    setWindowTitle(_(QStringLiteral("Põhivara grupid")));
    TdmTolvarMainData &dm = registers::MainDataModule();
    quPohivaraGr.Name = QStringLiteral("quPohivaraGr");
    quPohivaraGr.setDatabase(&dm.dbFirma);
    quPohivaraGr.setTransaction(&dm.trBuild);
    // The group's own code and name are the table's PV_GRUPP_KOOD and
    // PV_GRUPP_NIMI, which the finance program's tax registers share; the
    // list reads them under the fixed-asset names and writes them back.
    QStringList written = kPvGrupiVeerud.mid(2);
    // Each column gives a placeholder and an assignment: AP_KOOD becomes ":AP_KOOD" and "AP_KOOD =
    // :AP_KOOD". Values keep the order of written, so each lines up with its column in the insert.
    QStringList values, assignments;
    for (const QString &column : std::as_const(written)) {
        values << QLatin1Char(':') + column;
        assignments << column + QStringLiteral(" = :") + column;
    }
    quPohivaraGr.Update.InsertSQL
        = QStringLiteral("insert into POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, %1) values (:PV_GR_KOOD, "
                         ":PV_GR_NIMI, %2)")
              .arg(written.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    // The code itself is among the columns set. When it changes from 10 to 11 the stored row still
    // has 10, so the condition must use the old value; the new one would miss it.
    quPohivaraGr.Update.ModifySQL = QStringLiteral(
        "update POHIVARA_GRUPP set PV_GRUPP_KOOD = :PV_GR_KOOD, PV_GRUPP_NIMI = :PV_GR_NIMI, %1 "
        "where PV_GRUPP_KOOD = :OLD_PV_GR_KOOD")
                                        .arg(assignments.join(QStringLiteral(", ")));
    quPohivaraGr.Update.DeleteSQL
        = QStringLiteral("delete from POHIVARA_GRUPP where PV_GRUPP_KOOD = :OLD_PV_GR_KOOD");
    quPohivaraGr.Update.RefreshSQL = QStringLiteral("select ") + kPvGrupiVeerud.join(QStringLiteral(", "))
        + QStringLiteral(" from POHIVARA_GRUPP where PV_GRUPP_KOOD = :PV_GR_KOOD");
    quPohivaraGr.AfterOpen = &groupFields;
    // Both search edits must exist before the first search, as BuildQuery and SetQueryParams read
    // them without a null test.
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    SetDataSet(&quPohivaraGr);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmPohivaraGrupid::StoreSelection()
{
    // On a closed or empty list there is no row to read, and the results keep what they held. The
    // code and principle are trimmed, the name is not.
    if (!quPohivaraGr.Active() || quPohivaraGr.IsEmpty()) return;
    ResultCode = quPohivaraGr.FieldByName(QStringLiteral("PV_GR_KOOD"))->AsString().trimmed();
    ResultName = quPohivaraGr.FieldByName(QStringLiteral("PV_GR_NIMI"))->AsString();
    ResultExtra = quPohivaraGr.FieldByName(QStringLiteral("AP_KOOD"))->AsString().trimmed();
}

void TfmPohivaraGrupid::RegisterSortSettings()
{
    AddSaveControl(this, QString(), QString());
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

TfmListTransBaas::EditFormClass TfmPohivaraGrupid::GetEditFormClass()
{
    // The form is owned by the list and shares its query, so there is no second copy of the group
    // to keep in step. The function holds this and must not outlive the list.
    return [this] { return new TfmPohivaraGrupp(this, &quPohivaraGr); };
}

// An empty edit adds no condition, so with both empty the list has every group. The name is tested
// untrimmed: blanks alone still add a condition, with an empty text to look for.
void TfmPohivaraGrupid::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select ") + kPvGrupiVeerud.join(QStringLiteral(", "))
            + QStringLiteral(" from POHIVARA_GRUPP");
    QStringList conditions;
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty())
        conditions << QStringLiteral("PV_GRUPP_KOOD=") + SqlTextParam(QStringLiteral("PV_GR_KOOD"), code);
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(QStringLiteral("PV_GRUPP_NIMI"), &quPohivaraGr,
            SqlTextParam(QStringLiteral("PV_GR_NIMI"), edNimi->text().trimmed()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by PV_GRUPP_KOOD");
}

// Has to repeat the tests of BuildQuery exactly, since a parameter is in the statement only if its
// edit was filled. Change a test in one and the other must follow.
void TfmPohivaraGrupid::SetQueryParams(db::Query &query)
{
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty()) query.ParamByName(QStringLiteral("PV_GR_KOOD")).setAsString(code);
    if (!edNimi->text().isEmpty())
        query.ParamByName(QStringLiteral("PV_GR_NIMI")).setAsString(edNimi->text().trimmed());
}

// --- TfmPohivaraGrupp -------------------------------------------------------------------

TfmPohivaraGrupp::TfmPohivaraGrupp(QWidget *owner, db::DataSet *groups)
    : TfmDataEditForm(owner, groups)
{
    setObjectName(QStringLiteral("fmPohivaraGrupp"));
    setWindowTitle(_(QStringLiteral("Põhivara grupp")));
    auto *layout = new QFormLayout(Panel1);
    edKood = formEdit(*this, layout, _(QStringLiteral("Kood:")), "PV_GR_KOOD");
    edNimi = formEdit(*this, layout, _(QStringLiteral("Nimi:")), "PV_GR_NIMI");
    edNimi->setMinimumWidth(360);
    const struct {
        const char *caption;
        const char *field;
    } lookups[] = {
        { "Ümberhindluse kulukonto", "YH_KULUKONTO" },
        { "Ümberhindluse tulukonto", "YH_TULUKONTO" },
        { "Põhivara aktivakonto", "PV_AKTIVAKONTO" },
        { "Põhivara kontraaktivakonto", "PV_KONTRAAKTIVAKONTO" },
        { "Amordi tehinguliik", "AMORT_TEH_LIIK" },
        { "Ümberhindluse tehinguliik", "YH_TEH_LIIK" },
        { "Amordipõhimõte", "AP_KOOD" },
        { "Amordi kulukonto", "AMORDI_KULUKONTO" },
    };
    for (const auto &l : lookups) {
        auto *edit = new TDBEditBtn(Panel1);
        const QString field = QLatin1String(l.field);
        edit->setObjectName(QStringLiteral("ed") + field);
        edit->setDataSource(MainDataSource);
        edit->setDataField(field);
        // The field name is captured by value because the table and the loop variable are gone
        // when the button is clicked.
        edit->OnBtnClick
            = [this, field](QObject *) { registers::Guarded([this, field] { LookupButton(field); }); };
        auto *label = new QLabel(_(QString::fromUtf8(l.caption)), Panel1);
        label->setBuddy(edit);
        layout->addRow(label, edit);
        Lookups << edit;
    }
    edEluiga = formEdit(
        *this, layout, _(QStringLiteral("Üldine kasulik eluiga (aastat):")), "YLDINE_KASULIK_ELUIGA");
    edJaakProts
        = formEdit(*this, layout, _(QStringLiteral("Eeldatav jääkväärtus %")), "EELD_JAAK_VAART_PROTS");
    // Captions and stored values pair up by position: the first button stores 2, the second 1, as
    // HindamiseMeetodText reads them. Reordering one list alone would swap the methods in the
    // data.
    rgHindamiseMeetod = new TDBRadioGroup(_(QStringLiteral("Hindamise meetod")),
        { _(QStringLiteral("Õiglase väärtuse")), _(QStringLiteral("Soetusmaksumuse")) },
        { QStringLiteral("2"), QStringLiteral("1") }, Panel1);
    rgHindamiseMeetod->setObjectName(QStringLiteral("rgHindamiseMeetod"));
    rgHindamiseMeetod->SetColumns(2);
    rgHindamiseMeetod->setDataSource(MainDataSource, QStringLiteral("HINDAMISE_MEETOD"));
    layout->addRow(rgHindamiseMeetod);
    edKood->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Goes by the object name set in the constructor, so the "ed" prefix must match there. A field
// without a lookup button, such as PV_GR_KOOD, gives a null pointer.
TDBEditBtn *TfmPohivaraGrupp::Lookup(const QString &field) const
{
    for (TDBEditBtn *edit : Lookups)
        if (edit->objectName() == QStringLiteral("ed") + field) return edit;
    return nullptr;
}

// Does nothing without the finder, the data source or the field. The finder gets the field itself,
// so the choice goes into the record and not just into the edit's text.
void TfmPohivaraGrupp::LookupButton(const QString &field)
{
    if (!dmOtsija || !MainDataSource) return;
    if (db::Field *f = MainDataSource->FindField(field)) dmOtsija->LookupField(*f, QString(), true, nullptr);
}
