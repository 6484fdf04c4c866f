/*
 * Gives the datasets of the tax, holiday, balance and fixed-asset registers their queries, change
 * statements, master links and event handlers, and holds the rules those handlers apply.
 * SetupTaxRegisterDatasets runs the setup functions, which open nothing themselves. When a dataset
 * is opened later, its AfterOpen handler binds texts to the fields and, for some masters, opens
 * the detail. Numeric codes reach the screen through the text functions and CodeText, and
 * TaxKindCountry is the state that the filters of three lists share.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/taxregisters.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

// --- display texts -------------------------------------------------------------------

QString GetSideCodeText(int code, bool withNegatives)
{
    // The index is the stored code: 0 is "D-K", 3 is "K-D" and 5 is "-K". A text put in anywhere
    // but at the end would give the rows already stored another meaning.
    static const char *const texts[] = { "D-K", "D", "K", "K-D", "-D", "-K" };
    // Without the negatives only 0 to 3 are known: code 4 then yields an empty text, and CodeText
    // shows the bare "4". With them it yields "-D". These bounds are all that guards the array, so
    // they have to move with its length.
    const int last = withNegatives ? 5 : 3;
    if (code < 0 || code > last) return QString();
    return QString::fromLatin1(texts[code]);
}

// The texts are returned untranslated. An unknown kind gives "?" and not an empty text, so
// CodeText shows the question mark and does not fall back to the number, as it does for the other
// codes.
QString GetTaiendavTmvMinLiikText(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("(ei ole)");
    case 1:
        return QStringLiteral("Tööõnnet.kutsehaigushüvit.");
    case 2:
        return QStringLiteral("Täiend.kogum.pens.fond");
    case 3:
        return QStringLiteral("Pensioniväljamakse");
    default:
        return QStringLiteral("?");
    }
}

// Only 1 and 2 have a text. For another method, 0 included, the result is empty and CodeText shows
// the stored number, so an unexpected value stays visible.
QString GetValuationMethodText(int method)
{
    switch (method) {
    case 1:
        return _(QStringLiteral("Soetusmaksumuse"));
    case 2:
        return _(QStringLiteral("Õiglase väärtuse"));
    default:
        return QString();
    }
}

namespace
{

// The stored value when editing or when the table has no text for it.
QString CodeText(const db::Field &field, bool display, const QString &text)
{
    // A null stays blank in both modes, so that an unset code can be told from code 0.
    if (field.IsNull()) return QString();
    // With display off the number itself comes back, ready to be edited and stored again: side
    // code 1 is shown as "D" but edited as "1".
    if (!display || text.isEmpty()) return field.AsString();
    return text;
}

// A dataset without the named field is passed over silently, so a misspelt name shows up only as a
// bare number on the screen. The handler takes the place of one set before.
void BindGetText(
    db::DataSet &ds, const QString &name, std::function<QString(const db::Field &, bool)> handler)
{
    if (db::Field *field = ds.FindField(name)) field->OnGetText = std::move(handler);
}

// The names of a balance definition, in the company's and the general list.
void captionBalanceDefinitions(db::DataSet &ds)
{
    // Both balance queries name these columns alike, so one set of captions serves them; renaming
    // a column in one query would cost it the caption.
    db::SetDisplayLabels(ds,
        { { "LDSA_NIMI", QStringLiteral("Nimi") }, { "LDSA_NIMI_2", QStringLiteral("Nimi 2") },
            { "LDSA_NIMI_3", QStringLiteral("Nimi 3") }, { "LDSA_D_K", QStringLiteral("Deebet/kreedit") } });
}

} // namespace

// Bound by its address with no object, so this handler and the other GetText handlers here must
// stay static and work from the field alone. A null is never read as a number. The negative sides
// are allowed: 5 shows as "-K".
QString TTaxRegistersModule::quMaksuEttemArvutD_KGetText(const db::Field &field, bool display)
{
    return CodeText(field, display, field.IsNull() ? QString() : GetSideCodeText(field.AsInteger(), true));
}

// Balance definitions know no negative sides: 3 shows as "K-D", while a 4 or 5 would appear as the
// number.
QString TTaxRegistersModule::quLDokSaldoArvutLDSA_D_KGetText(const db::Field &field, bool display)
{
    return CodeText(field, display, field.IsNull() ? QString() : GetSideCodeText(field.AsInteger(), false));
}

// On display a filled field shows one of the texts or "?"; the number is seen only while editing.
QString TTaxRegistersModule::TaiendavTmvMinLiikGetText(const db::Field &field, bool display)
{
    return CodeText(
        field, display, field.IsNull() ? QString() : GetTaiendavTmvMinLiikText(field.AsInteger()));
}

// Stores what was typed, without looking a display text up to find its code. That fits CodeText,
// which offers the number for editing: to get "Pensioniväljamakse" the user enters 3.
void TTaxRegistersModule::TaiendavTmvMinLiikSetText(db::Field &field, const QString &text)
{
    field.setAsString(text);
}

// Serves both lists of fixed-asset groups: 2 shows the translated "Õiglase väärtuse", and 0 shows
// as "0".
QString TTaxRegistersModule::OnPvHindamiseMeetodGetText(const db::Field &field, bool display)
{
    return CodeText(field, display, field.IsNull() ? QString() : GetValuationMethodText(field.AsInteger()));
}

// --- filters and rules -------------------------------------------------------------------

void TTaxRegistersModule::SetTaxKindCountry(const QString &countryCode)
{
    // Setting the country already in force does nothing, so the lists are not filtered a second
    // time.
    if (countryCode == TaxKindCountry) return;
    // Stored before the filters are switched on, since quMaksuLiigidFilterRecord compares the rows
    // with this member.
    TaxKindCountry = countryCode;
    // The three lists share one filter rule. Their filters are first switched off and then on
    // again, so that going from one country straight to another is a real change and the rows are
    // judged anew. With an empty country the second step is left out and the rows of all countries
    // show.
    TFilterQuery *const lists[] = { &quMaksuLiigid, &quMaksuLiigiGr, &quMaksuTeateGr };
    for (TFilterQuery *list : lists)
        list->setFiltered(false);
    if (!countryCode.isEmpty())
        for (TFilterQuery *list : lists)
            list->setFiltered(true);
}

// Used by the tax kinds, their groups and the tax notice groups. The codes are compared as they
// stand, case and blanks included. The field is used without a null test, so the queries of all
// three must keep RIIGI_KOOD.
bool TTaxRegistersModule::quMaksuLiigidFilterRecord(db::DataSet &dataSet) const
{
    return dataSet.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString() == TaxKindCountry;
}

// Asks the module for the country at each row and keeps no copy, so after a change of company the
// next filtering goes by the new country.
bool TTaxRegistersModule::quRiigiPyhadFilterRecord(db::DataSet &dataSet) const
{
    return dataSet.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString() == dm->GetCompanyRegCountry();
}

// Defaults for a new holiday, which can still be changed before posting. The country is half of
// the key that the UPDATE and DELETE of the holidays search by, so it is filled from the start.
void TTaxRegistersModule::quRiigiPyhadNewRecord(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(dm->GetDefaultCountryCode());
    // 1 marks a day without published rates, as the column's caption in setupHolidays says; a new
    // holiday is taken to be one.
    dataSet.FieldByName(QStringLiteral("ON_KURSIPYHA"))->setAsInteger(1);
}

// A filled LDSA_YLD_ID marks a general definition, which may not be changed in the company's list.
// The exception leaves the handler before the edit begins. The same method is hooked to
// BeforeDelete, which is why its message speaks of both.
void TTaxRegistersModule::quLDokSaldoArvutBeforeEdit(db::DataSet &dataSet)
{
    if (!dataSet.FieldByName(QStringLiteral("LDSA_YLD_ID"))->IsNull())
        throw EAppError(_(QStringLiteral("Üldine omadus, muutmine ja kustutamine keelatud!")));
}

// Only closes the lookup list, which is read afresh when it is next opened. It is hooked to
// AfterDelete too, so a removed definition does not linger among the choices.
void TTaxRegistersModule::quLDokSaldoArvutAfterPost(db::DataSet &)
{
    quLDokSaldoArvutLU.Close();
}

// ML_GR_NIMI comes from the joined group table and belongs to the code as it was read. Beside a
// new code the old name would mislead, so it is emptied; the right name comes when the rows are
// read again.
void TTaxRegistersModule::quFirMaksuLiigidML_GR_KOODChange(db::Field &field)
{
    if (db::Field *name = field.dataSet()->FindField(QStringLiteral("ML_GR_NIMI"))) name->Clear();
}

// --- the datasets ----------------------------------------------------------------------

namespace
{
// Hooked to BeforeInsert of the details that have change statements. Their rows carry the master's
// key, so a master row still being entered has to be stored before a detail can point to it.
void postMasterFirst(db::DataSet &ds)
{
    TFieldHandlers::PostMasterBeforeDetailChange(ds);
}

// Binds the handler with the negative sides, so it suits the tax tables only; the balance
// definitions bind their own. Names the dataset lacks are skipped.
void bindSideCodes(db::DataSet &ds, const QStringList &names)
{
    for (const QString &name : names)
        BindGetText(ds, name, &TTaxRegistersModule::quMaksuEttemArvutD_KGetText);
}

// Tax kinds with their calculation per chart as detail.
void setupTaxKinds(TdmMainData &dm)
{
    // The handlers below capture dm by reference and look up TaxRegisters when they fire, so the
    // module must live for as long as its datasets can raise events.
    dm.TaxRegisters->quMaksuLiigid.Name = QStringLiteral("quMaksuLiigid");
    // The same fifteen columns stand in SELECT, INSERT and UPDATE and are kept in step by hand.
    // One added to the SELECT alone would be shown, but its changes would not be written.
    dm.TaxRegisters->quMaksuLiigid.setSQL(QStringLiteral(
        "SELECT ML_KOOD, RIIGI_KOOD, ML_NIMI, ML_NIMI_2, ML_GR_KOOD, ON_PALGAORDERI_MAKS, MAKSU_VALEM,\n"
        "  ARVUTUSE_JRK, PEETAKSE_KINNI, ENNE_MAKSUVABA_TULU, YMARDA, MM_KOOD, MAKSU_ALUS_SUM_VALEM,\n"
        "  MAKSU_SOODUST_SUM_VALEM, ML_MAKSU_MAAR_VALEM\n"
        "FROM MAKSU_LIIGID ORDER BY RIIGI_KOOD, ML_GR_KOOD, ML_KOOD"));
    // The texts are, in order, insert, update, delete and the query that reads one row again,
    // empty here. The OLD_ parameters carry the key as it was read: when ML_KOOD goes from "A" to
    // "B", the UPDATE still searches for "A" and writes "B".
    dm.TaxRegisters->quMaksuLiigid.Update = {
        QStringLiteral(
            "INSERT INTO MAKSU_LIIGID (ML_KOOD, RIIGI_KOOD, ML_NIMI, ML_NIMI_2, ML_GR_KOOD, "
            "ON_PALGAORDERI_MAKS,\n"
            "  MAKSU_VALEM, ARVUTUSE_JRK, PEETAKSE_KINNI, ENNE_MAKSUVABA_TULU, YMARDA, MM_KOOD,\n"
            "  MAKSU_ALUS_SUM_VALEM, MAKSU_SOODUST_SUM_VALEM, ML_MAKSU_MAAR_VALEM)\n"
            "VALUES (:ML_KOOD, :RIIGI_KOOD, :ML_NIMI, :ML_NIMI_2, :ML_GR_KOOD, :ON_PALGAORDERI_MAKS,\n"
            "  :MAKSU_VALEM, :ARVUTUSE_JRK, :PEETAKSE_KINNI, :ENNE_MAKSUVABA_TULU, :YMARDA, :MM_KOOD,\n"
            "  :MAKSU_ALUS_SUM_VALEM, :MAKSU_SOODUST_SUM_VALEM, :ML_MAKSU_MAAR_VALEM)"),
        QStringLiteral(
            "UPDATE MAKSU_LIIGID SET ML_KOOD = :ML_KOOD, RIIGI_KOOD = :RIIGI_KOOD, ML_NIMI = :ML_NIMI,\n"
            "  ML_NIMI_2 = :ML_NIMI_2, ML_GR_KOOD = :ML_GR_KOOD, ON_PALGAORDERI_MAKS = "
            ":ON_PALGAORDERI_MAKS,\n"
            "  MAKSU_VALEM = :MAKSU_VALEM, ARVUTUSE_JRK = :ARVUTUSE_JRK, PEETAKSE_KINNI = :PEETAKSE_KINNI,\n"
            "  ENNE_MAKSUVABA_TULU = :ENNE_MAKSUVABA_TULU, YMARDA = :YMARDA, MM_KOOD = :MM_KOOD,\n"
            "  MAKSU_ALUS_SUM_VALEM = :MAKSU_ALUS_SUM_VALEM, MAKSU_SOODUST_SUM_VALEM = "
            ":MAKSU_SOODUST_SUM_VALEM,\n"
            "  ML_MAKSU_MAAR_VALEM = :ML_MAKSU_MAAR_VALEM\n"
            "WHERE ML_KOOD = :OLD_ML_KOOD"),
        QStringLiteral("DELETE FROM MAKSU_LIIGID WHERE ML_KOOD = :OLD_ML_KOOD"), QString()
    };
    dm.TaxRegisters->quMaksuLiigid.OnFilterRecord
        = [&dm](db::DataSet &ds) { return dm.TaxRegisters->quMaksuLiigidFilterRecord(ds); };
    // The yes/no fields are bound at each opening, when the dataset has its fields. The detail is
    // opened last, as it takes :ML_KOOD from a row of this dataset.
    dm.TaxRegisters->quMaksuLiigid.AfterOpen = [&dm](db::DataSet &ds) {
        for (const char *name : { "ON_PALGAORDERI_MAKS", "PEETAKSE_KINNI", "ENNE_MAKSUVABA_TULU" })
            TFieldHandlers::BindJahEiField(ds, QString::fromLatin1(name), false);
        dm.TaxRegisters->quMaksuLiigiArvut.Open();
    };
    // The detail closes first, so that it is never left open over a closed master.
    dm.TaxRegisters->quMaksuLiigid.BeforeClose
        = [&dm](db::DataSet &) { dm.TaxRegisters->quMaksuLiigiArvut.Close(); };

    // One column list for the SELECT and the INSERT, put in by arg. The VALUES must follow its
    // order: ML_KOOD, the chart, five account columns, then the five sides.
    const QString arvutColumns
        = QStringLiteral("ML_KOOD, KPLAAN_ID, KONTOD_PER, KONTOD_KOKKU, KONTOD_INTR_KOKKU, KONTOD_KOKKU_2, "
                         "KONTOD_INTR_KOKKU_2,\n"
                         "  D_K_PER, D_K_KOKKU, D_K_INTR_KOKKU, D_K_KOKKU_2, D_K_INTR_KOKKU_2");
    dm.TaxRegisters->quMaksuLiigiArvut.Name = QStringLiteral("quMaksuLiigiArvut");
    dm.TaxRegisters->quMaksuLiigiArvut.setSQL(
        QStringLiteral("SELECT %1\nFROM MAKSU_LIIGI_ARVUTUS WHERE ML_KOOD = :ML_KOOD ORDER BY KPLAAN_ID")
            .arg(arvutColumns));
    // On insert a null side becomes 0, while the UPDATE sends it as it is. The UPDATE does not set
    // ML_KOOD, so a calculation can move to another chart but stays with its tax kind. A row is
    // found by kind and chart together, since one kind has a row for each chart.
    dm.TaxRegisters->quMaksuLiigiArvut.Update = {
        QStringLiteral(
            "INSERT INTO MAKSU_LIIGI_ARVUTUS (%1)\n"
            "VALUES (:ML_KOOD, :KPLAAN_ID, :KONTOD_PER, :KONTOD_KOKKU, :KONTOD_INTR_KOKKU, :KONTOD_KOKKU_2,\n"
            "  :KONTOD_INTR_KOKKU_2, COALESCE(:D_K_PER, 0), COALESCE(:D_K_KOKKU, 0), "
            "COALESCE(:D_K_INTR_KOKKU, 0),\n"
            "  COALESCE(:D_K_KOKKU_2, 0), COALESCE(:D_K_INTR_KOKKU_2, 0))")
            .arg(arvutColumns),
        QStringLiteral(
            "UPDATE MAKSU_LIIGI_ARVUTUS SET KPLAAN_ID = :KPLAAN_ID, KONTOD_PER = :KONTOD_PER,\n"
            "  KONTOD_KOKKU = :KONTOD_KOKKU, KONTOD_INTR_KOKKU = :KONTOD_INTR_KOKKU, KONTOD_KOKKU_2 = "
            ":KONTOD_KOKKU_2,\n"
            "  KONTOD_INTR_KOKKU_2 = :KONTOD_INTR_KOKKU_2, D_K_PER = :D_K_PER, D_K_KOKKU = :D_K_KOKKU,\n"
            "  D_K_INTR_KOKKU = :D_K_INTR_KOKKU, D_K_KOKKU_2 = :D_K_KOKKU_2, D_K_INTR_KOKKU_2 = "
            ":D_K_INTR_KOKKU_2\n"
            "WHERE ML_KOOD = :OLD_ML_KOOD AND KPLAAN_ID = :OLD_KPLAAN_ID"),
        QStringLiteral(
            "DELETE FROM MAKSU_LIIGI_ARVUTUS WHERE ML_KOOD = :OLD_ML_KOOD AND KPLAAN_ID = :OLD_KPLAAN_ID"),
        QString()
    };
    // The link supplies :ML_KOOD from the current tax kind, so the rows here follow the user's
    // movement through the master.
    dm.TaxRegisters->quMaksuLiigiArvut.setMaster(&dm.TaxRegisters->quMaksuLiigid);
    dm.TaxRegisters->quMaksuLiigiArvut.BeforeInsert = postMasterFirst;
    // The sides start at 0, shown as "D-K", so the user sees while typing the same value that the
    // INSERT would put in for a null.
    dm.TaxRegisters->quMaksuLiigiArvut.OnNewRecord = [](db::DataSet &ds) {
        for (const char *name :
            { "D_K_PER", "D_K_KOKKU", "D_K_INTR_KOKKU", "D_K_KOKKU_2", "D_K_INTR_KOKKU_2" })
            ds.FieldByName(QString::fromLatin1(name))->setAsInteger(0);
    };
    // The same five sides as in OnNewRecord; a further side column has to be added to both lists,
    // and to the statements above.
    dm.TaxRegisters->quMaksuLiigiArvut.AfterOpen = [](db::DataSet &ds) {
        bindSideCodes(ds,
            { QStringLiteral("D_K_PER"), QStringLiteral("D_K_KOKKU"), QStringLiteral("D_K_INTR_KOKKU"),
                QStringLiteral("D_K_KOKKU_2"), QStringLiteral("D_K_INTR_KOKKU_2") });
    };
}

// The groups of tax kinds, the tax notices' groups, the prepayment
// calculations and the company's tax kinds.
void setupTaxGroups(TdmMainData &dm)
{
    dm.TaxRegisters->quMaksuLiigiGr.Name = QStringLiteral("quMaksuLiigiGr");
    // The asterisk brings in all columns of the table, but only the eighteen named in INSERT and
    // UPDATE are written. A new column thus appears at once and is not saved until both statements
    // name it.
    dm.TaxRegisters->quMaksuLiigiGr.setSQL(
        QStringLiteral("SELECT * FROM MAKSU_LIIGI_GR ORDER BY RIIGI_KOOD, ML_GR_KOOD"));
    // Rows are found by ML_GR_KOOD alone, without the country, so the codes have to differ between
    // countries too, or a change to one group would reach another.
    dm.TaxRegisters->quMaksuLiigiGr.Update = {
        QStringLiteral(
            "INSERT INTO MAKSU_LIIGI_GR (ML_GR_KOOD, ML_GR_NIMI, RIIGI_KOOD, MAKSE_KONTO_1, MAKSE_KONTO_2, "
            "MAKSE_KONTO_3,\n"
            "  MAKSE_KONTO_4, IBAN_1, IBAN_2, IBAN_3, IBAN_4, PANK_1, PANK_2, PANK_3, PANK_4, "
            "VIIVISE_KONTO,\n"
            "  VIIVISE_IBAN, VIIVISE_PANK)\n"
            "VALUES (:ML_GR_KOOD, :ML_GR_NIMI, :RIIGI_KOOD, :MAKSE_KONTO_1, :MAKSE_KONTO_2, :MAKSE_KONTO_3,\n"
            "  :MAKSE_KONTO_4, :IBAN_1, :IBAN_2, :IBAN_3, :IBAN_4, :PANK_1, :PANK_2, :PANK_3, :PANK_4,\n"
            "  :VIIVISE_KONTO, :VIIVISE_IBAN, :VIIVISE_PANK)"),
        QStringLiteral(
            "UPDATE MAKSU_LIIGI_GR SET ML_GR_KOOD = :ML_GR_KOOD, ML_GR_NIMI = :ML_GR_NIMI, RIIGI_KOOD = "
            ":RIIGI_KOOD,\n"
            "  MAKSE_KONTO_1 = :MAKSE_KONTO_1, MAKSE_KONTO_2 = :MAKSE_KONTO_2, MAKSE_KONTO_3 = "
            ":MAKSE_KONTO_3,\n"
            "  MAKSE_KONTO_4 = :MAKSE_KONTO_4, IBAN_1 = :IBAN_1, IBAN_2 = :IBAN_2, IBAN_3 = :IBAN_3,\n"
            "  IBAN_4 = :IBAN_4, PANK_1 = :PANK_1, PANK_2 = :PANK_2, PANK_3 = :PANK_3, PANK_4 = :PANK_4,\n"
            "  VIIVISE_KONTO = :VIIVISE_KONTO, VIIVISE_IBAN = :VIIVISE_IBAN, VIIVISE_PANK = :VIIVISE_PANK\n"
            "WHERE ML_GR_KOOD = :OLD_ML_GR_KOOD"),
        QStringLiteral("DELETE FROM MAKSU_LIIGI_GR WHERE ML_GR_KOOD = :OLD_ML_GR_KOOD"), QString()
    };
    // The rule of the tax kinds is used here as well, so SetTaxKindCountry narrows the groups and
    // the kinds to the same country.
    dm.TaxRegisters->quMaksuLiigiGr.OnFilterRecord
        = [&dm](db::DataSet &ds) { return dm.TaxRegisters->quMaksuLiigidFilterRecord(ds); };

    dm.TaxRegisters->quMaksuTeateGr.Name = QStringLiteral("quMaksuTeateGr");
    dm.TaxRegisters->quMaksuTeateGr.setSQL(
        QStringLiteral("SELECT MK_TEATE_GR_KOOD, MK_TEATE_GR_NIMI, RIIGI_KOOD FROM MAKSUTEATE_GRUPID\n"
                       "ORDER BY RIIGI_KOOD, MK_TEATE_GR_KOOD"));
    // The code may be edited like the name: the SET clause writes the new one while the WHERE
    // clause searches by the one read.
    dm.TaxRegisters->quMaksuTeateGr.Update
        = { QStringLiteral("INSERT INTO MAKSUTEATE_GRUPID (MK_TEATE_GR_KOOD, MK_TEATE_GR_NIMI, RIIGI_KOOD)\n"
                           "VALUES (:MK_TEATE_GR_KOOD, :MK_TEATE_GR_NIMI, :RIIGI_KOOD)"),
              QStringLiteral("UPDATE MAKSUTEATE_GRUPID SET MK_TEATE_GR_KOOD = :MK_TEATE_GR_KOOD,\n"
                             "  MK_TEATE_GR_NIMI = :MK_TEATE_GR_NIMI, RIIGI_KOOD = :RIIGI_KOOD\n"
                             "WHERE MK_TEATE_GR_KOOD = :OLD_MK_TEATE_GR_KOOD"),
              QStringLiteral("DELETE FROM MAKSUTEATE_GRUPID WHERE MK_TEATE_GR_KOOD = :OLD_MK_TEATE_GR_KOOD"),
              QString() };
    // This is the third list that SetTaxKindCountry switches, and the reason its short SELECT
    // carries RIIGI_KOOD.
    dm.TaxRegisters->quMaksuTeateGr.OnFilterRecord
        = [&dm](db::DataSet &ds) { return dm.TaxRegisters->quMaksuLiigidFilterRecord(ds); };

    dm.TaxRegisters->quMaksuEttemArvut.Name = QStringLiteral("quMaksuEttemArvut");
    // This query has no country column, so the prepayment calculations stay out of the country
    // filter and are ordered by chart.
    dm.TaxRegisters->quMaksuEttemArvut.setSQL(
        QStringLiteral("SELECT KPLAAN_ID, MAKSUKOGUJA_KOOD, KONTOD, D_K FROM "
                       "MAKSU_ETTEM_ARVUT ORDER BY KPLAAN_ID, MAKSUKOGUJA_KOOD"));
    // The chart and the collector's code together make the key. Both may be edited, so both are
    // written and both are searched for by their old values. A null side becomes 0 on insert only.
    dm.TaxRegisters->quMaksuEttemArvut.Update = {
        QStringLiteral("INSERT INTO MAKSU_ETTEM_ARVUT (KPLAAN_ID, MAKSUKOGUJA_KOOD, KONTOD, D_K)\n"
                       "VALUES (:KPLAAN_ID, :MAKSUKOGUJA_KOOD, :KONTOD, COALESCE(:D_K, 0))"),
        QStringLiteral(
            "UPDATE MAKSU_ETTEM_ARVUT SET KPLAAN_ID = :KPLAAN_ID, MAKSUKOGUJA_KOOD = :MAKSUKOGUJA_KOOD,\n"
            "  KONTOD = :KONTOD, D_K = :D_K\n"
            "WHERE KPLAAN_ID = :OLD_KPLAAN_ID AND MAKSUKOGUJA_KOOD = :OLD_MAKSUKOGUJA_KOOD"),
        QStringLiteral("DELETE FROM MAKSU_ETTEM_ARVUT\n"
                       "WHERE KPLAAN_ID = :OLD_KPLAAN_ID AND MAKSUKOGUJA_KOOD = :OLD_MAKSUKOGUJA_KOOD"),
        QString()
    };
    // A single side column here, shown with the negatives as for the tax kinds: 4 appears as "-D".
    dm.TaxRegisters->quMaksuEttemArvut.AfterOpen
        = [](db::DataSet &ds) { bindSideCodes(ds, { QStringLiteral("D_K") }); };

    // The company's tax kinds: a detail of the company row, whose dataset
    // sets itself as master.
    dm.TaxRegisters->quFirMaksuLiigid.Name = QStringLiteral("quFirMaksuLiigid");
    // The LEFT JOIN keeps company rows whose group code is empty or unknown, with a null
    // ML_GR_NIMI; an inner join would drop them from the list. :FIR_KOOD is the master's to
    // supply.
    dm.TaxRegisters->quFirMaksuLiigid.setSQL(QStringLiteral(
        "SELECT FM.FIRMA_ML_ID, FM.FIR_KOOD, FM.ML_GR_KOOD, G.ML_GR_NIMI, FM.MAKSU_VIITENUMBER,\n"
        "  FM.VIIVISE_VIITENUMBER\n"
        "FROM FIRMA_MAKSULIIGID FM LEFT JOIN MAKSU_LIIGI_GR G ON G.ML_GR_KOOD = FM.ML_GR_KOOD\n"
        "WHERE FM.FIR_KOOD = :FIR_KOOD ORDER BY FM.ML_GR_KOOD"));
    // GEN_ID supplies the next number when FIRMA_ML_ID is null; an id already given is kept.
    // ML_GR_NIMI is in neither statement because it belongs to the joined table, and the UPDATE
    // leaves FIR_KOOD out, so a row stays with its company.
    dm.TaxRegisters->quFirMaksuLiigid.Update = {
        QStringLiteral("INSERT INTO FIRMA_MAKSULIIGID (FIRMA_ML_ID, FIR_KOOD, ML_GR_KOOD, MAKSU_VIITENUMBER, "
                       "VIIVISE_VIITENUMBER)\n"
                       "VALUES (COALESCE(:FIRMA_ML_ID, GEN_ID(FIRMA_ML_ID_GEN, 1)), :FIR_KOOD, :ML_GR_KOOD,\n"
                       "  :MAKSU_VIITENUMBER, :VIIVISE_VIITENUMBER)"),
        QStringLiteral(
            "UPDATE FIRMA_MAKSULIIGID SET ML_GR_KOOD = :ML_GR_KOOD, MAKSU_VIITENUMBER = :MAKSU_VIITENUMBER,\n"
            "  VIIVISE_VIITENUMBER = :VIIVISE_VIITENUMBER\n"
            "WHERE FIRMA_ML_ID = :OLD_FIRMA_ML_ID"),
        QStringLiteral("DELETE FROM FIRMA_MAKSULIIGID WHERE FIRMA_ML_ID = :OLD_FIRMA_ML_ID"), QString()
    };
    dm.TaxRegisters->quFirMaksuLiigid.BeforeInsert = postMasterFirst;
    // The change handler sits on the code field alone, so editing a reference number does not
    // empty the group's name.
    dm.TaxRegisters->quFirMaksuLiigid.AfterOpen = [&dm](db::DataSet &ds) {
        if (db::Field *group = ds.FindField(QStringLiteral("ML_GR_KOOD")))
            group->OnChange = [&dm](db::Field &f) { dm.TaxRegisters->quFirMaksuLiigidML_GR_KOODChange(f); };
    };
}

// The descriptions of the declarations: the VAT return forms with their
// main-part lines, the income and social tax return forms with their
// cells, the cells' details and annex 1. The lines, cells and annex rows
// are details of their form.
void setupDeclarationForms(TdmMainData &dm)
{
    dm.TaxRegisters->quKmdAruTyyp.Name = QStringLiteral("quKmdAruTyyp");
    // The cast null gives the dataset an ART_NIMI field of a set type and length without reading a
    // table, so whatever shows the name finds the field. The order is by start of use, with the id
    // settling equal dates.
    dm.TaxRegisters->quKmdAruTyyp.setSQL(
        QStringLiteral("SELECT KMD_ARU_TYYP_ID, KMD_ARU_NIMI, KPLAAN_ID, KASUTUSEL_ALATES, KASUTUSEL_KUNI,\n"
                       "  TEENUS_ART_ID, CAST(NULL AS VARCHAR(100)) AS ART_NIMI\n"
                       "FROM KMD_ARU_TYYP ORDER BY KASUTUSEL_ALATES, KMD_ARU_TYYP_ID"));
    // Lines open after their form and close before it, as with the tax kinds, since they need the
    // form's KMD_ARU_TYYP_ID.
    dm.TaxRegisters->quKmdAruTyyp.AfterOpen = [&dm](db::DataSet &) { dm.TaxRegisters->quKmdMain.Open(); };
    dm.TaxRegisters->quKmdAruTyyp.BeforeClose = [&dm](db::DataSet &) { dm.TaxRegisters->quKmdMain.Close(); };
    dm.TaxRegisters->quKmdMain.Name = QStringLiteral("quKmdMain");
    dm.TaxRegisters->quKmdMain.setSQL(QStringLiteral(
        "SELECT KMD_MAIN_ID, KMD_ARU_TYYP_ID, ROW_SYMBOL, FORMULA_STRING, SELGITUS FROM KMD_MAIN\n"
        "WHERE KMD_ARU_TYYP_ID = :KMD_ARU_TYYP_ID ORDER BY KMD_MAIN_ID"));
    // The lines are read for the current form only. Change statements are set for neither of the
    // two VAT datasets here.
    dm.TaxRegisters->quKmdMain.setMaster(&dm.TaxRegisters->quKmdAruTyyp);

    // The service article's name lives in the company's article register,
    // which the common database does not hold.
    dm.TaxRegisters->quTsdAruTyyp.Name = QStringLiteral("quTsdAruTyyp");
    dm.TaxRegisters->quTsdAruTyyp.setSQL(
        QStringLiteral("SELECT TSD_ARU_TYYP_ID, TSD_ARU_NIMI, KPLAAN_ID, KASUTUSEL_ALATES, KASUTUSEL_KUNI,\n"
                       "  TSD_ARU_KLASS, TEENUS_ART_ID, CAST(NULL AS VARCHAR(100)) AS ART_NIMI\n"
                       "FROM TSD_ARU_TYYP ORDER BY KASUTUSEL_ALATES, TSD_ARU_TYYP_ID"));
    // Only the yes/no text is bound. Unlike the VAT forms, opening this list opens neither
    // quTsdMain nor quTsdLisa1, so whoever needs them opens them after it.
    dm.TaxRegisters->quTsdAruTyyp.AfterOpen
        = [](db::DataSet &ds) { TFieldHandlers::BindJahEiField(ds, QStringLiteral("TSD_ARU_KLASS"), false); };

    dm.TaxRegisters->quTsdMain.Name = QStringLiteral("quTsdMain");
    dm.TaxRegisters->quTsdMain.setSQL(QStringLiteral(
        "SELECT TSD_MAIN_ID, TSD_ARU_TYYP_ID, ROW_SYMBOL, FORMULA_STRING, SELGITUS, D_K FROM TSD_MAIN\n"
        "WHERE TSD_ARU_TYYP_ID = :TSD_ARU_TYYP_ID ORDER BY ROW_SYMBOL, TSD_MAIN_ID"));
    // A null id gets the next number of the generator. D_K is sent as entered, null included,
    // whereas the cell details below insert 0 for a null. The UPDATE also sets TSD_ARU_TYYP_ID, so
    // a cell can be moved to another form.
    dm.TaxRegisters->quTsdMain.Update = {
        QStringLiteral(
            "INSERT INTO TSD_MAIN (TSD_MAIN_ID, TSD_ARU_TYYP_ID, ROW_SYMBOL, FORMULA_STRING, SELGITUS, D_K)\n"
            "VALUES (COALESCE(:TSD_MAIN_ID, GEN_ID(TSD_MAIN_ID_GEN, 1)), :TSD_ARU_TYYP_ID, :ROW_SYMBOL,\n"
            "  :FORMULA_STRING, :SELGITUS, :D_K)"),
        QStringLiteral("UPDATE TSD_MAIN SET TSD_ARU_TYYP_ID = :TSD_ARU_TYYP_ID, ROW_SYMBOL = :ROW_SYMBOL,\n"
                       "  FORMULA_STRING = :FORMULA_STRING, SELGITUS = :SELGITUS, D_K = :D_K\n"
                       "WHERE TSD_MAIN_ID = :OLD_TSD_MAIN_ID"),
        QStringLiteral("DELETE FROM TSD_MAIN WHERE TSD_MAIN_ID = :OLD_TSD_MAIN_ID"), QString()
    };
    // The middle of a chain of three: the form supplies the key for its cells, and a cell the key
    // for its details. Moving to another form therefore changes both levels below.
    dm.TaxRegisters->quTsdMain.setMaster(&dm.TaxRegisters->quTsdAruTyyp);
    dm.TaxRegisters->quTsdMain.BeforeInsert = postMasterFirst;
    // Opening the cells opens their details as well, after the cells are there to supply
    // :TSD_MAIN_ID.
    dm.TaxRegisters->quTsdMain.AfterOpen = [&dm](db::DataSet &ds) {
        bindSideCodes(ds, { QStringLiteral("D_K") });
        dm.TaxRegisters->quTsdMainDet.Open();
    };
    // The counterpart of the opening above: the lowest level is closed before the rows it hangs
    // on.
    dm.TaxRegisters->quTsdMain.BeforeClose = [&dm](db::DataSet &) { dm.TaxRegisters->quTsdMainDet.Close(); };

    dm.TaxRegisters->quTsdMainDet.Name = QStringLiteral("quTsdMainDet");
    dm.TaxRegisters->quTsdMainDet.setSQL(QStringLiteral(
        "SELECT TSD_MAIN_DET_ID, TSD_MAIN_ID, TULULIIK_KOOD, FORMULA_STRING, SELGITUS, OMAKAPIT_KOOD_FILT, "
        "D_K\n"
        "FROM TSD_MAIN_DET WHERE TSD_MAIN_ID = :TSD_MAIN_ID ORDER BY TULULIIK_KOOD, TSD_MAIN_DET_ID"));
    // The UPDATE leaves TSD_MAIN_ID out, so a detail stays under the cell it was entered for. The
    // ids come from a generator of their own, apart from that of the cells.
    dm.TaxRegisters->quTsdMainDet.Update = {
        QStringLiteral("INSERT INTO TSD_MAIN_DET (TSD_MAIN_DET_ID, TSD_MAIN_ID, TULULIIK_KOOD, "
                       "FORMULA_STRING, SELGITUS,\n"
                       "  OMAKAPIT_KOOD_FILT, D_K)\n"
                       "VALUES (COALESCE(:TSD_MAIN_DET_ID, GEN_ID(TSD_MAIN_DET_ID_GEN, 1)), "
                       ":TSD_MAIN_ID, :TULULIIK_KOOD,\n"
                       "  :FORMULA_STRING, :SELGITUS, :OMAKAPIT_KOOD_FILT, COALESCE(:D_K, 0))"),
        QStringLiteral(
            "UPDATE TSD_MAIN_DET SET TULULIIK_KOOD = :TULULIIK_KOOD, FORMULA_STRING = :FORMULA_STRING,\n"
            "  SELGITUS = :SELGITUS, OMAKAPIT_KOOD_FILT = :OMAKAPIT_KOOD_FILT, D_K = :D_K\n"
            "WHERE TSD_MAIN_DET_ID = :OLD_TSD_MAIN_DET_ID"),
        QStringLiteral("DELETE FROM TSD_MAIN_DET WHERE TSD_MAIN_DET_ID = :OLD_TSD_MAIN_DET_ID"), QString()
    };
    dm.TaxRegisters->quTsdMainDet.setMaster(&dm.TaxRegisters->quTsdMain);
    // A new detail needs the id of its cell, so a cell still being entered is posted first.
    dm.TaxRegisters->quTsdMainDet.BeforeInsert = postMasterFirst;
    dm.TaxRegisters->quTsdMainDet.AfterOpen
        = [](db::DataSet &ds) { bindSideCodes(ds, { QStringLiteral("D_K") }); };

    dm.TaxRegisters->quTsdLisa1.Name = QStringLiteral("quTsdLisa1");
    // The same nineteen columns, in the same order, stand here, in the INSERT and in its VALUES.
    // INSERT pairs them by position, so two formulas swapped in one of the lists would be stored
    // in each other's column, with no error where the types agree.
    dm.TaxRegisters->quTsdLisa1.setSQL(QStringLiteral(
        "SELECT TSD_L1_KOOD_ID, TSD_ARU_TYYP_ID, "
        "TULULIIK_KOOD, SELGITUS, FORMULA_STRING, MVT_FORMULA, "
        "SOTSMAKS_FORMULA, TULUMAKS_FORMULA, KOGUM_PENS_FORMULA, TOOTUS_K_ISIK_FORMULA, "
        "TOOTUS_K_FIR_FORMULA, SOTSMAKS_ALUNE_FORMULA, TOOTUS_K_ISIK_ALUNE_FORMULA, "
        "SOTSMAKS_TVP_VAH_FORMULA, "
        "SOTSMAKS_KUUM_VAH_FORMULA, SOTSMAKS_KUUM_SUUR_FORMULA, TAIENDAV_MVT_FORMULA, "
        "TULUMAKS_ALUNE_FORMULA, "
        "TAIENDAV_TMV_MIN_LIIK\n"
        "FROM TSD_L1_KOOD WHERE TSD_ARU_TYYP_ID = :TSD_ARU_TYYP_ID ORDER BY TULULIIK_KOOD, TSD_L1_KOOD_ID"));
    // The UPDATE pairs each column with its parameter by name, so there the order is free; what
    // matters is that no column is left out, or its edits would be lost.
    dm.TaxRegisters->quTsdLisa1.Update = {
        QStringLiteral("INSERT INTO TSD_L1_KOOD (TSD_L1_KOOD_ID, TSD_ARU_TYYP_ID, "
                       "TULULIIK_KOOD, SELGITUS, FORMULA_STRING, MVT_FORMULA, "
                       "SOTSMAKS_FORMULA, TULUMAKS_FORMULA, KOGUM_PENS_FORMULA, TOOTUS_K_ISIK_FORMULA, "
                       "TOOTUS_K_FIR_FORMULA, SOTSMAKS_ALUNE_FORMULA, TOOTUS_K_ISIK_ALUNE_FORMULA, "
                       "SOTSMAKS_TVP_VAH_FORMULA, "
                       "SOTSMAKS_KUUM_VAH_FORMULA, SOTSMAKS_KUUM_SUUR_FORMULA, TAIENDAV_MVT_FORMULA, "
                       "TULUMAKS_ALUNE_FORMULA, "
                       "TAIENDAV_TMV_MIN_LIIK)\n"
                       "VALUES (COALESCE(:TSD_L1_KOOD_ID, GEN_ID(TSD_L1_KOOD_ID_GEN, 1)), :TSD_ARU_TYYP_ID, "
                       ":TULULIIK_KOOD, :SELGITUS, :FORMULA_STRING, :MVT_FORMULA, "
                       ":SOTSMAKS_FORMULA, :TULUMAKS_FORMULA, :KOGUM_PENS_FORMULA, :TOOTUS_K_ISIK_FORMULA, "
                       ":TOOTUS_K_FIR_FORMULA, :SOTSMAKS_ALUNE_FORMULA, :TOOTUS_K_ISIK_ALUNE_FORMULA, "
                       ":SOTSMAKS_TVP_VAH_FORMULA, "
                       ":SOTSMAKS_KUUM_VAH_FORMULA, :SOTSMAKS_KUUM_SUUR_FORMULA, :TAIENDAV_MVT_FORMULA, "
                       ":TULUMAKS_ALUNE_FORMULA, "
                       ":TAIENDAV_TMV_MIN_LIIK)"),
        QStringLiteral(
            "UPDATE TSD_L1_KOOD SET TSD_ARU_TYYP_ID = :TSD_ARU_TYYP_ID, "
            "TULULIIK_KOOD = :TULULIIK_KOOD, SELGITUS = :SELGITUS, FORMULA_STRING = :FORMULA_STRING, "
            "MVT_FORMULA = :MVT_FORMULA, SOTSMAKS_FORMULA = :SOTSMAKS_FORMULA, TULUMAKS_FORMULA = "
            ":TULUMAKS_FORMULA, "
            "KOGUM_PENS_FORMULA = :KOGUM_PENS_FORMULA, TOOTUS_K_ISIK_FORMULA = :TOOTUS_K_ISIK_FORMULA, "
            "TOOTUS_K_FIR_FORMULA = :TOOTUS_K_FIR_FORMULA, "
            "SOTSMAKS_ALUNE_FORMULA = :SOTSMAKS_ALUNE_FORMULA, TOOTUS_K_ISIK_ALUNE_FORMULA = "
            ":TOOTUS_K_ISIK_ALUNE_FORMULA, SOTSMAKS_TVP_VAH_FORMULA = :SOTSMAKS_TVP_VAH_FORMULA, "
            "SOTSMAKS_KUUM_VAH_FORMULA = :SOTSMAKS_KUUM_VAH_FORMULA, SOTSMAKS_KUUM_SUUR_FORMULA = "
            ":SOTSMAKS_KUUM_SUUR_FORMULA, TAIENDAV_MVT_FORMULA = :TAIENDAV_MVT_FORMULA, "
            "TULUMAKS_ALUNE_FORMULA = :TULUMAKS_ALUNE_FORMULA, TAIENDAV_TMV_MIN_LIIK = "
            ":TAIENDAV_TMV_MIN_LIIK\n"
            "WHERE TSD_L1_KOOD_ID = :OLD_TSD_L1_KOOD_ID"),
        QStringLiteral("DELETE FROM TSD_L1_KOOD WHERE TSD_L1_KOOD_ID = :OLD_TSD_L1_KOOD_ID"), QString()
    };
    // The annex rows hang on the form itself, beside the cells and not under them, so they can be
    // shown without quTsdMain being open.
    dm.TaxRegisters->quTsdLisa1.setMaster(&dm.TaxRegisters->quTsdAruTyyp);
    dm.TaxRegisters->quTsdLisa1.BeforeInsert = postMasterFirst;
    // This field is bound both ways: the display turns the code into a text, and the input goes in
    // as the number typed. Both handlers are static members, so no reference to dm is needed.
    dm.TaxRegisters->quTsdLisa1.AfterOpen = [](db::DataSet &ds) {
        if (db::Field *kind = ds.FindField(QStringLiteral("TAIENDAV_TMV_MIN_LIIK"))) {
            kind->OnGetText = &TTaxRegistersModule::TaiendavTmvMinLiikGetText;
            kind->OnSetText = &TTaxRegistersModule::TaiendavTmvMinLiikSetText;
        }
    };
}

// Public holidays.
void setupHolidays(TdmMainData &dm)
{
    dm.TaxRegisters->quRiigiPyhad.Name = QStringLiteral("quRiigiPyhad");
    // Ordered by date alone, so the holidays of several countries stand mixed while the country
    // filter is off.
    dm.TaxRegisters->quRiigiPyhad.setSQL(
        QStringLiteral("SELECT KUUPAEV, PYHA_NIMI, EELN_TOOP_LYHEM_H, RIIGI_KOOD, "
                       "ON_KURSIPYHA FROM PYHAD ORDER BY KUUPAEV"));
    // A holiday is known by date and country together. The same day may be one in two countries,
    // and a DELETE by date alone would take both rows. The old values let a wrong date be
    // corrected in place.
    dm.TaxRegisters->quRiigiPyhad.Update = {
        QStringLiteral("INSERT INTO PYHAD (KUUPAEV, PYHA_NIMI, EELN_TOOP_LYHEM_H, RIIGI_KOOD, ON_KURSIPYHA)\n"
                       "VALUES (:KUUPAEV, :PYHA_NIMI, :EELN_TOOP_LYHEM_H, :RIIGI_KOOD, :ON_KURSIPYHA)"),
        QStringLiteral("UPDATE PYHAD SET KUUPAEV = :KUUPAEV, PYHA_NIMI = :PYHA_NIMI,\n"
                       "  EELN_TOOP_LYHEM_H = :EELN_TOOP_LYHEM_H, RIIGI_KOOD = :RIIGI_KOOD, ON_KURSIPYHA = "
                       ":ON_KURSIPYHA\n"
                       "WHERE KUUPAEV = :OLD_KUUPAEV AND RIIGI_KOOD = :OLD_RIIGI_KOOD"),
        QStringLiteral("DELETE FROM PYHAD WHERE KUUPAEV = :OLD_KUUPAEV AND RIIGI_KOOD = :OLD_RIIGI_KOOD"),
        QString()
    };
    dm.TaxRegisters->quRiigiPyhad.OnNewRecord
        = [&dm](db::DataSet &ds) { dm.TaxRegisters->quRiigiPyhadNewRecord(ds); };
    // The rule goes by the open company's regulation country and not by TaxKindCountry, so
    // SetTaxKindCountry has no effect on the holidays.
    dm.TaxRegisters->quRiigiPyhad.OnFilterRecord
        = [&dm](db::DataSet &ds) { return dm.TaxRegisters->quRiigiPyhadFilterRecord(ds); };
    dm.TaxRegisters->quRiigiPyhad.AfterOpen = [](db::DataSet &ds) {
        if (db::Field *f = ds.FindField(QStringLiteral("KUUPAEV")))
            f->DisplayFormat = QStringLiteral("dd.mm.yyyy");
        // The caption of ON_KURSIPYHA is worded as a negative: a yes in that column means that no
        // rates are published on the day.
        db::SetDisplayLabels(ds,
            { { "KUUPAEV", QStringLiteral("Kuupäev") }, { "PYHA_NIMI", QStringLiteral("Püha") },
                { "EELN_TOOP_LYHEM_H", QStringLiteral("Eelmine tööpäev lühem, h") },
                { "RIIGI_KOOD", QStringLiteral("Riik") },
                { "ON_KURSIPYHA", QStringLiteral("Kursse ei avaldata") } });
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("ON_KURSIPYHA"), true);
    };
}

// Document-balance calculations: the company's list, the general list
// and the lookup list that is read again after every change.
void setupBalanceDefinitions(TdmMainData &dm)
{
    // Shared by the company's list, its INSERT, its one-row query and the lookup list, so the last
    // always has the same fields as the first. The VALUES of the INSERT must keep this order.
    const QString ldsaColumns
        = QStringLiteral("LDSA_ID, LDSA_NIMI, LDSA_NIMI_2, LDSA_NIMI_3, LDSA_KONTOD, LDSA_D_K, LDSA_YLD_ID");
    dm.TaxRegisters->quLDokSaldoArvut.Name = QStringLiteral("quLDokSaldoArvut");
    dm.TaxRegisters->quLDokSaldoArvut.setSQL(
        QStringLiteral("SELECT %1 FROM LDOK_SALDO_ARVUTUS ORDER BY LDSA_ID").arg(ldsaColumns));
    // The one dataset here with a fourth statement, which reads a single row again by its LDSA_ID.
    // The UPDATE does not set LDSA_ID, so a stored definition keeps its number and references to
    // it hold.
    dm.TaxRegisters->quLDokSaldoArvut.Update = {
        QStringLiteral(
            "INSERT INTO LDOK_SALDO_ARVUTUS (%1)\n"
            "VALUES (COALESCE(:LDSA_ID, GEN_ID(LDSA_ID_GEN, 1)), :LDSA_NIMI, :LDSA_NIMI_2, :LDSA_NIMI_3,\n"
            "  :LDSA_KONTOD, COALESCE(:LDSA_D_K, 0), :LDSA_YLD_ID)")
            .arg(ldsaColumns),
        QStringLiteral("UPDATE LDOK_SALDO_ARVUTUS SET LDSA_NIMI = :LDSA_NIMI, LDSA_NIMI_2 = :LDSA_NIMI_2,\n"
                       "  LDSA_NIMI_3 = :LDSA_NIMI_3, LDSA_KONTOD = :LDSA_KONTOD, LDSA_D_K = :LDSA_D_K,\n"
                       "  LDSA_YLD_ID = :LDSA_YLD_ID\n"
                       "WHERE LDSA_ID = :OLD_LDSA_ID"),
        QStringLiteral("DELETE FROM LDOK_SALDO_ARVUTUS WHERE LDSA_ID = :OLD_LDSA_ID"),
        QStringLiteral("SELECT %1 FROM LDOK_SALDO_ARVUTUS WHERE LDSA_ID = :LDSA_ID").arg(ldsaColumns)
    };
    dm.TaxRegisters->quLDokSaldoArvut.BeforeEdit
        = [&dm](db::DataSet &ds) { dm.TaxRegisters->quLDokSaldoArvutBeforeEdit(ds); };
    // The guard against editing serves here too; without it a general definition could not be
    // changed but could still be deleted.
    dm.TaxRegisters->quLDokSaldoArvut.BeforeDelete
        = [&dm](db::DataSet &ds) { dm.TaxRegisters->quLDokSaldoArvutBeforeEdit(ds); };
    dm.TaxRegisters->quLDokSaldoArvut.AfterPost
        = [&dm](db::DataSet &ds) { dm.TaxRegisters->quLDokSaldoArvutAfterPost(ds); };
    dm.TaxRegisters->quLDokSaldoArvut.AfterDelete
        = [&dm](db::DataSet &ds) { dm.TaxRegisters->quLDokSaldoArvutAfterPost(ds); };
    // The side starts at 0, shown as "D-K". The COALESCE in the INSERT catches one that is emptied
    // again before posting.
    dm.TaxRegisters->quLDokSaldoArvut.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("LDSA_D_K"))->setAsInteger(0); };
    dm.TaxRegisters->quLDokSaldoArvut.AfterOpen = [](db::DataSet &ds) {
        BindGetText(ds, QStringLiteral("LDSA_D_K"), &TTaxRegistersModule::quLDokSaldoArvutLDSA_D_KGetText);
        // A balance needs a name for its rows and the accounts it sums.
        db::RequireFields(ds, { "LDSA_NIMI", "LDSA_KONTOD" });
        // Captioned here and not in captionBalanceDefinitions, so the general list does not get
        // this caption.
        if (db::Field *f = ds.FindField(QStringLiteral("LDSA_KONTOD")))
            f->DisplayLabel = QStringLiteral("KontoTingimus");
        captionBalanceDefinitions(ds);
    };

    dm.TaxRegisters->quLDokSaldoArvutYld.Name = QStringLiteral("quLDokSaldoArvutYld");
    // The general definitions use the same table name as the company's but other key columns:
    // LDSA_YLD_ID with KPLAAN_ID, and no LDSA_ID. The shared column list therefore cannot be used
    // here.
    dm.TaxRegisters->quLDokSaldoArvutYld.setSQL(QStringLiteral(
        "SELECT LDSA_YLD_ID, KPLAAN_ID, LDSA_NIMI, LDSA_NIMI_2, LDSA_NIMI_3, LDSA_KONTOD, LDSA_D_K\n"
        "FROM LDOK_SALDO_ARVUTUS ORDER BY KPLAAN_ID, LDSA_YLD_ID"));
    // No generator supplies LDSA_YLD_ID, so whoever adds a row has to give the number. It may
    // recur under another chart: definition 5 of charts 1 and 2 makes two rows, which is why
    // UPDATE and DELETE search by both old values.
    dm.TaxRegisters->quLDokSaldoArvutYld.Update = {
        QStringLiteral(
            "INSERT INTO LDOK_SALDO_ARVUTUS (LDSA_YLD_ID, KPLAAN_ID, LDSA_NIMI, LDSA_NIMI_2, LDSA_NIMI_3,\n"
            "  LDSA_KONTOD, LDSA_D_K)\n"
            "VALUES (:LDSA_YLD_ID, :KPLAAN_ID, :LDSA_NIMI, :LDSA_NIMI_2, :LDSA_NIMI_3, :LDSA_KONTOD,\n"
            "  COALESCE(:LDSA_D_K, 0))"),
        QStringLiteral("UPDATE LDOK_SALDO_ARVUTUS SET LDSA_YLD_ID = :LDSA_YLD_ID, KPLAAN_ID = :KPLAAN_ID,\n"
                       "  LDSA_NIMI = :LDSA_NIMI, LDSA_NIMI_2 = :LDSA_NIMI_2, LDSA_NIMI_3 = :LDSA_NIMI_3,\n"
                       "  LDSA_KONTOD = :LDSA_KONTOD, LDSA_D_K = :LDSA_D_K\n"
                       "WHERE LDSA_YLD_ID = :OLD_LDSA_YLD_ID AND KPLAAN_ID = :OLD_KPLAAN_ID"),
        QStringLiteral("DELETE FROM LDOK_SALDO_ARVUTUS WHERE LDSA_YLD_ID = :OLD_LDSA_YLD_ID AND KPLAAN_ID = "
                       ":OLD_KPLAAN_ID"),
        QString()
    };
    // The guard of the company's list is not set here, since this is the list in which general
    // definitions can be changed. Side codes go through the same handler, so both lists show the
    // same texts.
    dm.TaxRegisters->quLDokSaldoArvutYld.AfterOpen = [](db::DataSet &ds) {
        BindGetText(ds, QStringLiteral("LDSA_D_K"), &TTaxRegistersModule::quLDokSaldoArvutLDSA_D_KGetText);
        captionBalanceDefinitions(ds);
    };

    // A dataset of its own over the company's rows, so that a lookup does not move the cursor of
    // the list being edited.
    dm.TaxRegisters->quLDokSaldoArvutLU.Name = QStringLiteral("quLDokSaldoArvutLU");
    dm.TaxRegisters->quLDokSaldoArvutLU.setSQL(
        QStringLiteral("SELECT %1 FROM LDOK_SALDO_ARVUTUS ORDER BY LDSA_ID").arg(ldsaColumns));
    // Changes go through quLDokSaldoArvut alone, where the guard is hooked and where this list is
    // closed after a post or delete.
    dm.TaxRegisters->quLDokSaldoArvutLU.ReadOnly = true;
}

// Fixed-asset groups of the company and of the charts.
void setupFixedAssetGroups(TdmMainData &dm)
{
    // The lambda captures nothing and works from the dataset it is handed, so one copy serves both
    // group lists. It counts on both queries naming these columns alike; a field not found is
    // skipped.
    const auto groupFields = [](db::DataSet &ds) {
        BindGetText(ds, QStringLiteral("HINDAMISE_MEETOD"), &TTaxRegistersModule::OnPvHindamiseMeetodGetText);
        // Numbers typed into these two fields go through the common numeric handler, so both lists
        // take input in the same way.
        for (const char *name : { "YLDINE_KASULIK_ELUIGA", "EELD_JAAK_VAART_PROTS" })
            if (db::Field *f = ds.FindField(QString::fromLatin1(name)))
                f->OnSetText = &TFieldHandlers::OnNumericFieldSetText;
    };
    dm.TaxRegisters->quPohivaraGr.Name = QStringLiteral("quPohivaraGr");
    dm.TaxRegisters->quPohivaraGr.setSQL(
        QStringLiteral("SELECT PV_GRUPP_KOOD, PV_GRUPP_NIMI, YLDINE_KASULIK_ELUIGA, "
                       "EELD_JAAK_VAART_PROTS, HINDAMISE_MEETOD\n"
                       "FROM POHIVARA_GRUPP ORDER BY PV_GRUPP_KOOD"));
    // The company's groups are found by their code alone, as read. The code may be edited; the
    // UPDATE writes the new one to the row of the old.
    dm.TaxRegisters->quPohivaraGr.Update = {
        QStringLiteral("INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, "
                       "YLDINE_KASULIK_ELUIGA, EELD_JAAK_VAART_PROTS,\n"
                       "  HINDAMISE_MEETOD)\n"
                       "VALUES (:PV_GRUPP_KOOD, :PV_GRUPP_NIMI, :YLDINE_KASULIK_ELUIGA, "
                       ":EELD_JAAK_VAART_PROTS, :HINDAMISE_MEETOD)"),
        QStringLiteral(
            "UPDATE POHIVARA_GRUPP SET PV_GRUPP_KOOD = :PV_GRUPP_KOOD, PV_GRUPP_NIMI = :PV_GRUPP_NIMI,\n"
            "  YLDINE_KASULIK_ELUIGA = :YLDINE_KASULIK_ELUIGA, EELD_JAAK_VAART_PROTS = "
            ":EELD_JAAK_VAART_PROTS,\n"
            "  HINDAMISE_MEETOD = :HINDAMISE_MEETOD\n"
            "WHERE PV_GRUPP_KOOD = :OLD_PV_GRUPP_KOOD"),
        QStringLiteral("DELETE FROM POHIVARA_GRUPP WHERE PV_GRUPP_KOOD = :OLD_PV_GRUPP_KOOD"), QString()
    };
    dm.TaxRegisters->quPohivaraGr.AfterOpen = groupFields;

    dm.TaxRegisters->quPohivaraGrYld.Name = QStringLiteral("quPohivaraGrYld");
    // The groups of the charts carry KPLAAN_ID besides the code and are ordered by chart first, so
    // that the groups of one chart stand together.
    dm.TaxRegisters->quPohivaraGrYld.setSQL(QStringLiteral(
        "SELECT PV_GRUPP_KOOD, KPLAAN_ID, PV_GRUPP_NIMI, YLDINE_KASULIK_ELUIGA, EELD_JAAK_VAART_PROTS,\n"
        "  HINDAMISE_MEETOD\n"
        "FROM POHIVARA_GRUPP ORDER BY KPLAAN_ID, PV_GRUPP_KOOD"));
    // Group "10" under charts 1 and 2 makes two rows, so UPDATE and DELETE search by code and
    // chart together; by the code alone, a change to one would reach both.
    dm.TaxRegisters->quPohivaraGrYld.Update = {
        QStringLiteral(
            "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, KPLAAN_ID, PV_GRUPP_NIMI, YLDINE_KASULIK_ELUIGA,\n"
            "  EELD_JAAK_VAART_PROTS, HINDAMISE_MEETOD)\n"
            "VALUES (:PV_GRUPP_KOOD, :KPLAAN_ID, :PV_GRUPP_NIMI, :YLDINE_KASULIK_ELUIGA, "
            ":EELD_JAAK_VAART_PROTS,\n"
            "  :HINDAMISE_MEETOD)"),
        QStringLiteral(
            "UPDATE POHIVARA_GRUPP SET PV_GRUPP_KOOD = :PV_GRUPP_KOOD, KPLAAN_ID = :KPLAAN_ID,\n"
            "  PV_GRUPP_NIMI = :PV_GRUPP_NIMI, YLDINE_KASULIK_ELUIGA = :YLDINE_KASULIK_ELUIGA,\n"
            "  EELD_JAAK_VAART_PROTS = :EELD_JAAK_VAART_PROTS, HINDAMISE_MEETOD = :HINDAMISE_MEETOD\n"
            "WHERE PV_GRUPP_KOOD = :OLD_PV_GRUPP_KOOD AND KPLAAN_ID = :OLD_KPLAAN_ID"),
        QStringLiteral("DELETE FROM POHIVARA_GRUPP WHERE PV_GRUPP_KOOD = :OLD_PV_GRUPP_KOOD AND KPLAAN_ID = "
                       ":OLD_KPLAAN_ID"),
        QString()
    };
    dm.TaxRegisters->quPohivaraGrYld.AfterOpen = groupFields;
}

} // namespace

// Needs dm.TaxRegisters to exist, as each function goes straight through it. Their order is free:
// the master links made here join datasets set up within the same function. It has to run before
// the datasets are opened, or the first opening would pass without its AfterOpen handler, leaving
// texts unbound and details closed.
void SetupTaxRegisterDatasets(TdmMainData &dm)
{
    setupTaxKinds(dm);
    setupTaxGroups(dm);
    setupDeclarationForms(dm);
    setupHolidays(dm);
    setupBalanceDefinitions(dm);
    setupFixedAssetGroups(dm);
}
