/*
 * Loads one reminder letter with its debts, partner, bank accounts and kind into named datasets,
 * and puts it out through a print form. The constructor builds the queries and hangs the debts,
 * the partner and the kind on the head query, so the head's row decides what they show. OpenData
 * must have found a letter before PrintLetter can work. PrintLetter then picks a form by the
 * partner's language flag, loads it and sends it to the printer, the preview or a PDF file.
 */
#include "warehouse/subledger/reminders/lresmkprinterdata.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/reminders.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "warehouse/subledger/reminders/lresproblmemo.h"

namespace
{

// Gives a correlated subquery that totals amount less paid over the letter's rows. The band is
// further SQL appended to the where clause, empty for the grand total, and it goes in as it
// stands, so pass fixed text only. When no row matches, the sum is null and not 0.
QString sumOver(const char *band)
{
    return QStringLiteral("  (select sum(R.DOK_SUMMA - R.KAETUD) from RES_MK_READ R\n"
                          "    where R.RES_MK_HEAD_ID = H.RES_MK_HEAD_ID%1)")
        .arg(QLatin1String(band));
}

} // namespace

TfmLResMkPrinterData::TfmLResMkPrinterData(QObject *owner)
    : TfmBaasPrinterData(owner)
{
    RegisterSummaSonadegaFun();
    // The age of a debt is KUUPAEV_SEISUGA less RES_KUUP in days: a difference of 30 counts in
    // VOLG_30_44, one of 45 in VOLG_45. A row with a later RES_KUUP has a negative age and falls
    // in no band but still counts in VOLG_KOKKU, so the four bands need not add up to the total.
    DOKUMENDI_PAIS = MakeQuery(true, QStringLiteral("DOKUMENDI_PAIS"),
        QStringLiteral(
            "select H.RES_MK_HEAD_ID, H.RES_MK_LIIGID_ID, H.KIRJA_LIIK, H.KUUPAEV_SEISUGA, H.PART_ID,\n"
            "  H.MADE, H.MADE_BY, H.L_DOK_HEAD_ID_MK, H.VAL_KOOD,\n")
            + sumOver("") + QStringLiteral(" as VOLG_KOKKU,\n")
            + sumOver(" and H.KUUPAEV_SEISUGA - R.RES_KUUP between 0 and 14")
            + QStringLiteral(" as VOLG_0_14,\n")
            + sumOver(" and H.KUUPAEV_SEISUGA - R.RES_KUUP between 15 and 29")
            + QStringLiteral(" as VOLG_15_29,\n")
            + sumOver(" and H.KUUPAEV_SEISUGA - R.RES_KUUP between 30 and 44")
            + QStringLiteral(" as VOLG_30_44,\n") + sumOver(" and H.KUUPAEV_SEISUGA - R.RES_KUUP >= 45")
            + QStringLiteral(" as VOLG_45\n"
                             "from RES_MK_HEAD H\n"
                             "where H.RES_MK_HEAD_ID = :RES_MK_HEAD_ID"));
    DOKUMENDI_PAIS->ReadOnly = true;

    DOKUMENDI_READ = MakeQuery(true, QStringLiteral("DOKUMENDI_READ"),
        QStringLiteral("select RES_MK_READ.*, RES_VOLAD.ALUSDOK_ID as ALUSDOK_ID_RES\n"
                       "from RES_MK_READ\n"
                       "left join RES_VOLAD on RES_VOLAD.RES_V_ID = RES_MK_READ.RES_V_ID\n"
                       "where RES_MK_READ.RES_MK_HEAD_ID = :RES_MK_HEAD_ID\n"
                       "order by RES_MK_READ.DOK_KUUP, RES_MK_READ.RES_KUUP"));
    DOKUMENDI_READ->ReadOnly = true;
    DOKUMENDI_READ->AddCalcField(QStringLiteral("VOLG"), db::FieldType::Float);
    DOKUMENDI_READ->AddCalcField(QStringLiteral("VOLG_VAL"), db::FieldType::Float);
    DOKUMENDI_READ->OnCalcFields = [](db::DataSet &row) {
        row.FieldByName(QStringLiteral("VOLG"))
            ->setAsFloat(ResMkDebt(db::col::number(row, "DOK_SUMMA"), db::col::number(row, "KAETUD")));
        // Without a currency amount VOLG_VAL stays unset, so a missing amount is not shown as a
        // debt of 0.
        if (!row.FieldByName(QStringLiteral("DOK_SUMMA_VAL"))->IsNull())
            row.FieldByName(QStringLiteral("VOLG_VAL"))
                ->setAsFloat(
                    ResMkDebt(db::col::number(row, "DOK_SUMMA_VAL"), db::col::number(row, "KAETUD_VAL")));
    };
    // The RES_MK_HEAD_ID parameter is set nowhere else for this query; it comes from the head's
    // field of that name. PARTNER gets PART_ID and RES_MK_LIIK gets RES_MK_LIIGID_ID in the same
    // way.
    DOKUMENDI_READ->setMaster(DOKUMENDI_PAIS.get());

    PARTNER = MakeQuery(true, QStringLiteral("PARTNER"),
        QStringLiteral(
            "select PART_ID, AADR, E_POST, EVREGNR, FAX, JUHT_NIMI, JUHT_PERE, KMREGNR, KOOD, NIMI,\n"
            "  OMVORM, POSTAADR, RAAMV_NIMI, RAAMV_PERE, REGNR, TEL, TEL2, KASUTA_TEIST_KEELT, PREFIKS,\n"
            "  MARGE, WWW, FULL_NAME, VIITENUMBER, ARVE_POSTIGA, ARVE_POSTAADR, ARVE_EPOSTIGA,\n"
            "  ARVE_EPOST, ARVE_FAKSIGA, ARVE_FAX\n"
            "from PARTNER\n"
            "where PART_ID = :PART_ID"));
    PARTNER->ReadOnly = true;
    PARTNER->AddCalcField(QStringLiteral("PART_LEPING_PEATATUD"), db::FieldType::Date);
    PARTNER->OnCalcFields = [](db::DataSet &partner) {
        // For a firm that is not serving the field stays null, and no stop date is looked up.
        if (!dmLaduMainData || !dmLaduMainData->Main->J2IsServing) return;
        const QDate stop = dmLaduMainData->Reminders->GetClientCompanyStopDate(
            partner.FieldByName(QStringLiteral("KOOD"))->AsString());
        if (stop.isValid()) partner.FieldByName(QStringLiteral("PART_LEPING_PEATATUD"))->setAsDate(stop);
    };
    PARTNER->AfterOpen = [](db::DataSet &partner) {
        partner.FieldByName(QStringLiteral("PART_LEPING_PEATATUD"))->Visible
            = dmLaduMainData && dmLaduMainData->Main->J2IsServing;
    };
    PARTNER->setMaster(DOKUMENDI_PAIS.get());

    // This query has no master: the accounts are the same for every letter. The outer joins keep
    // an account whose bank or account kind is missing.
    PANGA_KONTOD = MakeQuery(true, QStringLiteral("PANGA_KONTOD"),
        QStringLiteral("select PK.PKONTO_NR as KONTO_NR, B.PANGA_NIMI, B.PANGA_AADRESS, PK.IBAN, B.BIC,\n"
                       "  PK.VAL_KOOD, PK.KOIK_VALUUTAD, L.PK_LIIK_NIMI as KONTO_LIIK,\n"
                       "  L.PK_LIIK_NIMI_ENG as KONTO_LIIK_ENG, L.LUBATUD_ARVEL\n"
                       "from PANGAKONTOD PK\n"
                       "left outer join PANGAKONTO_LIIK L on L.PK_LIIK_KOOD = PK.PK_LIIK_KOOD\n"
                       "left outer join PANGAD B on B.PANK_ID = PK.PANK_ID\n"
                       "where PK.TRYKI_ARVEL = 1\n"
                       "order by PK.POHIKONTO desc, PK.PKONTO_ID"));
    PANGA_KONTOD->ReadOnly = true;

    RES_MK_LIIK = MakeQuery(true, QStringLiteral("RES_MK_LIIK"),
        QStringLiteral(
            "select RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, RES_MK_LIIGID_NIMI_2, RES_MK_LIIGID_NIMI_3,\n"
            "  TEKST_KIRJAL, TEKST_KIRJAL_2, TEKST_KIRJAL_3, TEKST_ARVEL, TEKST_ARVEL_2, TEKST_ARVEL_3,\n"
            "  ART_ID, TRYKIVORM_ID, TRYKIVORM_OMA, TRYKIVORM_ID_2, TRYKIVORM_OMA_2, TRYKIVORM_ID_3,\n"
            "  TRYKIVORM_OMA_3\n"
            "from RES_MK_LIIGID\n"
            "where RES_MK_LIIGID_ID = :RES_MK_LIIGID_ID"));
    RES_MK_LIIK->ReadOnly = true;
    RES_MK_LIIK->setMaster(DOKUMENDI_PAIS.get());

    // The letter's author is who made the letter.
    DOKUMENDI_KOOSTAJA->setMaster(DOKUMENDI_PAIS.get());

    AddDataSet(QStringLiteral("DOKUMENDI_PAIS"), DOKUMENDI_PAIS.get());
    AddDataSet(QStringLiteral("DOKUMENDI_READ"), DOKUMENDI_READ.get());
    AddDataSet(QStringLiteral("PARTNER"), PARTNER.get());
    AddDataSet(QStringLiteral("PANGA_KONTOD"), PANGA_KONTOD.get());
    AddDataSet(QStringLiteral("RES_MK_LIIK"), RES_MK_LIIK.get());
}

TfmLResMkPrinterData::~TfmLResMkPrinterData()
{
    // The call runs here because the datasets are still alive; by the time the base destructor
    // runs, the members of this class are gone.
    CloseData();
}

bool TfmLResMkPrinterData::OpenData(qint64 letterId)
{
    StartTransactions();
    // The head is closed before its parameter changes, so the Open below runs with the new key.
    if (letterId != 0) {
        DOKUMENDI_PAIS->Close();
        DOKUMENDI_PAIS->ParamByName(QStringLiteral("RES_MK_HEAD_ID")).setAsInteger(int(letterId));
    }
    DOKUMENDI_PAIS->Open();
    if (DOKUMENDI_PAIS->IsEmpty()) {
        DOKUMENDI_PAIS->Close();
        return false;
    }
    for (db::Query *ds : { DOKUMENDI_READ.get(), PANGA_KONTOD.get(), PARTNER.get(), RES_MK_LIIK.get() })
        if (!ds->Active()) ds->Open();
    return TfmBaasPrinterData::OpenData(letterId);
}

void TfmLResMkPrinterData::CloseData()
{
    // The detail datasets close before the head they depend on, and the transactions end last,
    // when no dataset is left reading in them. A rollback is enough, as the queries here only
    // read.
    for (db::Query *ds :
        { RES_MK_LIIK.get(), PARTNER.get(), PANGA_KONTOD.get(), DOKUMENDI_READ.get(), DOKUMENDI_PAIS.get() })
        ds->Close();
    TfmBaasPrinterData::CloseData();
    RollbackTransactions();
}

// The choice falls back one language at a time. With language 2 and form ids 10, 20, 0 the third
// is not set, so 20 is chosen; with 10, 0, 0 it is 10. The main form is the last resort but not
// the other way round: language 0 with 0, 20, 0 gives 0.
int TfmLResMkPrinterData::ChooseLetterForm(
    int partnerLanguage, const int formIds[3], const int formPlaces[3], bool &own)
{
    int chosen = 0;
    if (partnerLanguage == 2 && formIds[2] > 0)
        chosen = 2;
    else if (partnerLanguage > 0 && formIds[1] > 0)
        chosen = 1;
    // The place is read at the same index as the id, so the two describe one form.
    own = formPlaces[chosen] == 2;
    return formIds[chosen] > 0 ? formIds[chosen] : 0;
}

bool TfmLResMkPrinterData::LoadPrintForm(int formId, bool own)
{
    // A form read for an earlier letter of the run is used again.
    if (m_formId == formId && m_formOwn == own && !m_form.isEmpty()) return true;
    m_form = ReadPrintForm(formId, own, DokKlass);
    // An empty result counts as a failed read. Clearing the id makes the next call read again.
    m_formId = m_form.isEmpty() ? 0 : formId;
    m_formOwn = own;
    return !m_form.isEmpty();
}

// The checks run from the letter to the form, and each failure leaves its reason in ErrorText. The
// text is cleared first, so it speaks of this call only.
bool TfmLResMkPrinterData::PrintLetter(int mode, const QString &fileName)
{
    ErrorText.clear();
    if (!DOKUMENDI_PAIS->Active() || DOKUMENDI_PAIS->IsEmpty()) {
        ErrorText = _(QStringLiteral("Meenutuskiri puudub"));
        return false;
    }
    int ids[3] = {}, places[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The columns have no suffix for the first language, then _2 and _3, so index 1 reads
        // TRYKIVORM_ID_2. Without a kind row the ids stay 0 and the call ends with the message
        // that no form is set.
        const QString suffix = i == 0 ? QString() : QStringLiteral("_%1").arg(i + 1);
        if (!RES_MK_LIIK->IsEmpty()) {
            ids[i] = RES_MK_LIIK->FieldByName(QStringLiteral("TRYKIVORM_ID") + suffix)->AsInteger();
            places[i] = RES_MK_LIIK->FieldByName(QStringLiteral("TRYKIVORM_OMA") + suffix)->AsInteger();
        }
    }
    const int language
        = PARTNER->IsEmpty() ? 0 : PARTNER->FieldByName(QStringLiteral("KASUTA_TEIST_KEELT"))->AsInteger();
    bool own = false;
    const int formId = ChooseLetterForm(language, ids, places, own);
    if (formId <= 0) {
        ErrorText = _(QStringLiteral("Trükivorm määramata"));
        return false;
    }
    if (!LoadPrintForm(formId, own)) {
        ErrorText = _(QStringLiteral("Trükivormi lugemine ei õnnestunud"));
        return false;
    }
    switch (mode) {
    case 1:
        // Nothing is learned back from printing or previewing, so true means that the form was
        // handed over. Only the PDF branch can report a failed output.
        PrintForm(m_form);
        return true;
    case 2:
        PreviewForm(m_form);
        return true;
    case 3:
        if (fileName.trimmed().isEmpty()) {
            ErrorText = _(QStringLiteral("Failinimi väärtustamata !"));
            return false;
        }
        if (!ExportFormToPdf(m_form, fileName)) {
            ErrorText = _(QStringLiteral("PDF-faili kirjutamine ei õnnestunud"));
            return false;
        }
        return true;
    default:
        ErrorText = _(QStringLiteral("Ootamatu iPrintOpt"));
        return false;
    }
}
