/*
 * Holds the tables and queries a balance confirmation is printed from, and ties them to one
 * current partner. The caller adds a partner to PARTNERID and posts its balance rows while it is
 * current; posting stamps the partner's number on the row and works out the balance. After that,
 * moving through PARTNERID drives the rest: the two balance lists show the rows with that number,
 * and the PARTNER query follows as a detail. OpenClassData creates the tables empty and
 * CloseClassData closes them.
 */
#include "common/subledger/saldoteatisprintdata.h"

#include "platform/db/field.h"

namespace
{

const QString kStPrintAmountFormat = QStringLiteral("### ### ### ### ##0.00");

// Gives both balance tables the same columns, so that balanceBeforePost and the row filter work on
// either by one set of names. The amount format and the hidden column are set in AfterOpen, so
// they are applied again each time the table opens.
void stBalanceColumns(db::MemTable &table)
{
    table.addField(QStringLiteral("D_SUM_VAL"), db::FieldType::Float);
    table.addField(QStringLiteral("K_SUM_VAL"), db::FieldType::Float);
    table.addField(QStringLiteral("VAL_KOOD"), db::FieldType::String, 3);
    table.addField(QStringLiteral("NIMI"), db::FieldType::String, 50);
    table.addField(QStringLiteral("SALDO"), db::FieldType::Float);
    table.addField(QStringLiteral("ALLKONTO_NR"), db::FieldType::Integer);
    table.AfterOpen = [](db::DataSet &ds) {
        for (const char *name : { "D_SUM_VAL", "K_SUM_VAL", "SALDO" })
            ds.FieldByName(QString::fromLatin1(name))->DisplayFormat = kStPrintAmountFormat;
        db::HideFields(ds, { "ALLKONTO_NR" });
    };
}

} // namespace

TfmSaldoTeatisPrinterData::TfmSaldoTeatisPrinterData(QObject *owner)
    : TFormListPrinterData(DokKlass, owner)
{
    setObjectName(QStringLiteral("fmSaldoTeatisPrinterData"));
    PARTNERID.Name = QStringLiteral("PARTNERID");
    PARTNERID.addField(QStringLiteral("ALLKONTO_NR"), db::FieldType::Integer);
    PARTNERID.addField(QStringLiteral("ALLKONTO_NIMI"), db::FieldType::String, 100);
    PARTNERID.AfterOpen = [](db::DataSet &ds) { db::RequireFields(ds, { "ALLKONTO_NR" }); };
    PARTNERID.AfterScroll = [this](db::DataSet &) { PARTNERIDAfterScroll(); };

    MEIE_VOLG.Name = QStringLiteral("MEIE_VOLG");
    NENDE_VOLG.Name = QStringLiteral("NENDE_VOLG");
    stBalanceColumns(MEIE_VOLG);
    stBalanceColumns(NENDE_VOLG);
    MEIE_VOLG.BeforePost = [this](db::DataSet &ds) { balanceBeforePost(ds, true); };
    NENDE_VOLG.BeforePost = [this](db::DataSet &ds) { balanceBeforePost(ds, false); };
    // Each list shows the current partner's rows only, so that a form that
    // runs through the partners prints each with its own balances.
    auto ownRows = [this](db::DataSet &ds) {
        // Without a current partner there is no number to compare with, so each row is refused and
        // both lists look empty instead of mixing partners.
        if (!PARTNERID.Active() || PARTNERID.IsEmpty()) return false;
        return ds.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger()
            == PARTNERID.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger();
    };
    MEIE_VOLG.setFilter(ownRows);
    NENDE_VOLG.setFilter(ownRows);

    ARU_PARAM.Name = QStringLiteral("ARU_PARAM");
    ARU_PARAM.addField(QStringLiteral("ARVESTUS_KUUP"), db::FieldType::Date);
    ARU_PARAM.addField(QStringLiteral("TAGASTUS_KUUP"), db::FieldType::Date);

    // PART_AK_VAST can tie several partners to one sub-account. FIRST 1 with the order by PART_ID
    // picks the lowest id, so the same card is printed every time.
    PARTNER = MakeQuery(true, QStringLiteral("PARTNER"),
        QStringLiteral("SELECT FIRST 1 P.AADR, P.E_POST, P.EVREGNR, P.FAX, P.JUHT_NIMI, P.JUHT_PERE, "
                       "P.KMREGNR, P.KOOD,\n"
                       "  P.NIMI, P.OMVORM, P.POSTAADR, P.RAAMV_NIMI, P.RAAMV_PERE, P.REGNR, P.TEL, P.TEL2,\n"
                       "  P.KASUTA_TEIST_KEELT, P.PREFIKS, P.MARGE, P.WWW, P.FULL_NAME, P.VIITENUMBER,\n"
                       "  P.ARVE_POSTIGA, P.ARVE_POSTAADR, P.ARVE_EPOSTIGA, P.ARVE_EPOST, P.ARVE_FAKSIGA,\n"
                       "  P.ARVE_FAX, P.PART_ID\n"
                       "FROM PART_AK_VAST V\n"
                       "JOIN PARTNER P ON P.PART_ID = V.PART_ID\n"
                       "WHERE V.ALLKONTO_NR = :ALLKONTO_NR\n"
                       "ORDER BY P.PART_ID"));
    PARTNER->setMaster(&PARTNERID);
    // The company's contact persons live in the common database; a contact
    // there has no comment or fax of its own, the columns stay for the forms.
    OMA_FIR_AUDIITOR = MakeQuery(false, QStringLiteral("OMA_FIR_AUDIITOR"),
        QStringLiteral("SELECT K.AMET, CAST(NULL AS VARCHAR(250)) AS KOMMENT, I.KOGUNIMI AS ISIK_NIMI,\n"
                       "  K.TEL, K.TEL2, K.E_POST, CAST(NULL AS VARCHAR(40)) AS FAX\n"
                       "FROM PART_KONT K\n"
                       "JOIN ISIKUD I ON I.ISIK_ID = K.ISIK_ID\n"
                       "WHERE K.FIR_KOOD = :FIR_KOOD AND UPPER(K.AMET) = 'AUDIITOR'\n"
                       "ORDER BY K.PART_KONT_ID"));
    // The master supplies :FIR_KOOD, so these are the auditors of the own company and do not
    // change with the partner.
    OMA_FIR_AUDIITOR->setMaster(OMA_FIRMA.get());

    AddDataSet(QStringLiteral("PARTNERID"), &PARTNERID);
    AddDataSet(QStringLiteral("MEIE_VOLG"), &MEIE_VOLG);
    AddDataSet(QStringLiteral("NENDE_VOLG"), &NENDE_VOLG);
    AddDataSet(QStringLiteral("PARTNER"), PARTNER.get());
    AddDataSet(QStringLiteral("OMA_FIR_AUDIITOR"), OMA_FIR_AUDIITOR.get());
    AddDataSet(QStringLiteral("ARU_PARAM"), &ARU_PARAM);

    ReportPrinterDialog1->BeforePrint
        = [this](report::Report &report) { ReportPrinterDialog1BeforePrint(report); };
}

TfmSaldoTeatisPrinterData::~TfmSaldoTeatisPrinterData()
{
    // The balance tables are declared after PARTNERID and so are destroyed before it; a late
    // scroll event must not reach them through the handler. CloseData is called here because
    // CloseClassData can no longer be reached once the base destructor runs, and an exception
    // leaving a destructor would end the program.
    PARTNERID.AfterScroll = nullptr;
    try {
        CloseData();
    } catch (...) {
    }
}

// PARTNERID is created before PARTNER opens, since that query takes :ALLKONTO_NR from it.
// CloseClassData keeps the same dependency the other way round: the balance lists and PARTNER
// close before PARTNERID.
void TfmSaldoTeatisPrinterData::OpenClassData()
{
    OMA_FIR_AUDIITOR->Open();
    for (db::MemTable *table : { &PARTNERID, &MEIE_VOLG, &NENDE_VOLG })
        table->CreateDataSet();
    PARTNER->Open();
    ARU_PARAM.CreateDataSet();
}

void TfmSaldoTeatisPrinterData::CloseClassData()
{
    ARU_PARAM.Close();
    NENDE_VOLG.Close();
    MEIE_VOLG.Close();
    PARTNER->Close();
    PARTNERID.Close();
    OMA_FIR_AUDIITOR->Close();
}

void TfmSaldoTeatisPrinterData::ReportPrinterDialog1BeforePrint(report::Report &report)
{
    // Letters go out single-sided whatever the printer does by default.
    report.PrinterSettings.Duplex = false;
}

// The filter's answer depends on another table's position, which the balance tables do not follow
// themselves. Switching the filter off and on has the rows judged again for the new partner, and
// First puts the reader at the start of them.
void TfmSaldoTeatisPrinterData::PARTNERIDAfterScroll()
{
    for (db::MemTable *table : { &MEIE_VOLG, &NENDE_VOLG }) {
        if (!table->Active()) continue;
        table->setFiltered(false);
        table->setFiltered(true);
        table->First();
    }
}

// Runs before each post, so the number and the balance a caller writes itself are replaced while a
// partner is current. With debit 100 and credit 250, our debt is 250 - 100 = 150, while the same
// sums on their side give 100 - 250 = -150, a prepayment.
void TfmSaldoTeatisPrinterData::balanceBeforePost(db::DataSet &ds, bool ours)
{
    if (PARTNERID.Active() && !PARTNERID.IsEmpty())
        ds.FieldByName(QStringLiteral("ALLKONTO_NR"))
            ->setAsInteger(PARTNERID.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger());
    const double debit = ds.FieldByName(QStringLiteral("D_SUM_VAL"))->AsFloat();
    const double credit = ds.FieldByName(QStringLiteral("K_SUM_VAL"))->AsFloat();
    ds.FieldByName(QStringLiteral("SALDO"))->setAsFloat(ours ? credit - debit : debit - credit);
}
