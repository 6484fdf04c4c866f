#include "common/printdata/payprinterdata.h"

#include "common/dbcore/maindata.h"
#include "common/finders/datasetfilter.h"
#include "platform/rtl/scopeguard.h"

namespace
{

// The number of the valid journal entry (state 0 or 4) of a posted payroll
// document.
QString payEntryNumber(const char *alias)
{
    return QStringLiteral("(SELECT FIRST 1 K.KANDE_NR FROM KANDE_HEAD K\n"
                          "    WHERE K.HEAD_ID = %1.KANDE_HEAD_ID AND K.STATE IN (0, 4)) AS KANDE_NR")
        .arg(QLatin1String(alias));
}

} // namespace

// --- the payroll base -----------------------------------------------------------------

TfmPalkBaasPrinterData::TfmPalkBaasPrinterData(QObject *owner)
    : TfmBaasPrinterData(owner)
{
    DOKUMENDI_PAIS = MakeQuery(true, QStringLiteral("DOKUMENDI_PAIS"), QString());
    DOKUMENDI_READ = MakeQuery(true, QStringLiteral("DOKUMENDI_READ"), QString());
    DOKUMENDI_READ->setMaster(DOKUMENDI_PAIS.get());
    ISIKU_KAART = MakeQuery(true, QStringLiteral("ISIKU_KAART"),
        QStringLiteral("SELECT K.* FROM ISIKU_KAARDID K\n"
                       "WHERE K.I_K_ID = :I_K_ID AND K.VERSIOON = :I_K_VERSIOON"));
    ISIKU_KAART->setMaster(DOKUMENDI_PAIS.get());
    ISIKU_PANGAKONTOD = MakeQuery(true, QStringLiteral("ISIKU_PANGAKONTOD"),
        QStringLiteral("SELECT P.*, B.PANGA_NIMI, B.PANGA_JUR_NIMI, B.PANGA_AADRESS, B.BIC AS SWIFT, B.BIC\n"
                       "FROM ISIKU_PANGAKONTO P\n"
                       "LEFT JOIN PANGAD B ON B.PANK_ID = P.PANK_ID\n"
                       "WHERE P.I_K_ID = :I_K_ID\n"
                       "ORDER BY P.I_PK_ALATES_KUUP, P.I_PK_ID"));
    ISIKU_PANGAKONTOD->setMaster(ISIKU_KAART.get());
    quOtsiTehLiik = MakeQuery(true, QStringLiteral("quOtsiTehLiik"),
        QStringLiteral(
            "SELECT TRYKIVORM_ID, TRYKIVORM_OMA FROM TEH_LIIK WHERE TEH_LIIK_KOOD = :TEH_LIIK_KOOD"));
    quLoeTrykiVorm = MakeQuery(true, QStringLiteral("quLoeTrykiVorm"),
        QStringLiteral("SELECT VORM_SISU FROM TRYKIVORMID WHERE VORM_ID = :TRYKIVORM_ID"));
    DOKUMENDI_KOOSTAJA->setMaster(DOKUMENDI_PAIS.get());

    DOKUMENDI_PAIS->AfterScroll = [this](db::DataSet &) {
        for (db::DataSet *rows : m_fetchOnScroll)
            if (rows->Active()) rows->FetchAll();
    };
    // Payroll documents print one-sided.
    ReportPrinterDialog1->BeforePrint = [](report::Report &loaded) { loaded.PrinterSettings.Duplex = false; };

    AddDataSet(QStringLiteral("DOKUMENDI_PAIS"), DOKUMENDI_PAIS.get());
    AddDataSet(QStringLiteral("DOKUMENDI_READ"), DOKUMENDI_READ.get());
    AddDataSet(QStringLiteral("ISIKU_KAART"), ISIKU_KAART.get());
    AddDataSet(QStringLiteral("ISIKU_PANGAKONTOD"), ISIKU_PANGAKONTOD.get());
}

TfmPalkBaasPrinterData::~TfmPalkBaasPrinterData()
{
    DOKUMENDI_PAIS->AfterScroll = nullptr;
    DOKUMENDI_KOOSTAJA->setMaster(nullptr);
}

void TfmPalkBaasPrinterData::BindCardLookups(
    db::DataSet &educationLevels, db::DataSet &documentKinds, db::DataSet &endKinds)
{
    ISIKU_KAART->AddLookupField(QStringLiteral("HARID_TASE_NIMI"), QStringLiteral("HARID_TASE_KOOD"),
        educationLevels, QStringLiteral("HARID_TASE_KOOD"), QStringLiteral("HARID_TASE_NIMI"));
    ISIKU_KAART->AddLookupField(QStringLiteral("ISIK_DOK_NIMI"), QStringLiteral("ISIK_DOK_KOOD"),
        documentKinds, QStringLiteral("ISIK_DOK_KOOD"), QStringLiteral("ISIK_DOK_NIMI"));
    ISIKU_KAART->AddLookupField(QStringLiteral("TL_LOPET_LIIK_NIMI"), QStringLiteral("TL_LOPET_LIIK_KOOD"),
        endKinds, QStringLiteral("TL_LOPET_LIIK_KOOD"), QStringLiteral("TL_LOPET_LIIK_NIMI"));
}

void TfmPalkBaasPrinterData::SetHeadKey(const QString &param, qint64 documentId)
{
    db::Param *key = DOKUMENDI_PAIS->params().FindParam(param);
    if (!key) return;
    if (DOKUMENDI_PAIS->Active() && key->AsLargeInt() != documentId) DOKUMENDI_PAIS->Close();
    key->setAsLargeInt(documentId);
}

bool TfmPalkBaasPrinterData::OpenData(qint64 documentId)
{
    StartTransactions();
    ISIKU_KAART->Open();
    ISIKU_PANGAKONTOD->Open();
    return TfmBaasPrinterData::OpenData(documentId);
}

// --- pay orders -----------------------------------------------------------------------

TfmPalgaOrdPrinterData::TfmPalgaOrdPrinterData(QObject *owner)
    : TfmPalkBaasPrinterData(owner)
{
    // Own names, so that the program-wide filters of the lists keep apart.
    DOKUMENDI_PAIS->Name = QStringLiteral("TfmPalgaOrdPrinterData.DOKUMENDI_PAIS");
    // The head by its table name, not an alias: a list's condition on
    // PALGAORDERI_HEAD prints every order it lists in one run.
    DOKUMENDI_PAIS->setSQL(
        QStringLiteral("SELECT PALGAORDERI_HEAD.*, I.ISIK_KOGUNIMI, PP.P_PER_ALGUS AS PER_ALGUS, "
                       "PP.P_PER_LOPP AS PER_LOPP,\n  ")
        + payEntryNumber("PALGAORDERI_HEAD")
        + QStringLiteral("\nFROM PALGAORDERI_HEAD\n"
                         "LEFT JOIN ISIKUTE_POHI I ON I.I_K_ID = PALGAORDERI_HEAD.I_K_ID\n"
                         "LEFT JOIN PALGA_PERIOODID PP ON PP.P_PER_ID = PALGAORDERI_HEAD.P_PER_ID"));
    SetDataSetWhere(DOKUMENDI_PAIS.get(), QStringLiteral("PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID"));
    // An order row names its card by number: the card is the number's valid
    // version.
    DOKUMENDI_READ->setSQL(QStringLiteral(
        "SELECT R.*, AH.PALGA_AK_HEAD_ID, AH.P_PER_ID AS AK_P_PER_ID,\n"
        "  (SELECT FIRST 1 K.KANDE_NR FROM KANDE_HEAD K\n"
        "    WHERE K.HEAD_ID = AH.KANDE_HEAD_ID AND K.STATE IN (0, 4)) AS AK_KANDE_NR,\n"
        "  CAST(SUBSTRING((SELECT LIST(DISTINCT TRIM(AR.SELGITUS), '; ') FROM PALGA_AK_READ AR\n"
        "    WHERE AR.PALGA_AK_HEAD_ID = AH.PALGA_AK_HEAD_ID AND AR.TOOTASU_LIIGID_KOOD = "
        "R.TOOTASU_LIIGID_KOOD\n"
        "      AND TRIM(COALESCE(AR.SELGITUS, '')) <> '') FROM 1 FOR 1000) AS VARCHAR(1000))\n"
        "    AS PALGA_AK_REA_SELGITUS\n"
        "FROM PALGAORDERI_READ R\n"
        "LEFT JOIN PALGA_AK_HEAD AH ON AH.PALGA_AK_NR = R.PALGA_AK_NR AND AH.STATE = 0\n"
        "WHERE R.PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID"));
    PALGA_AK_READ = MakeQuery(true, QStringLiteral("PALGA_AK_READ"),
        QStringLiteral("SELECT AR.VAL_KOOD, AR.SELGITUS, AR.TOO_YHIK_KOOD, SUM(AR.TTY_KOGUS) AS KOGUS,\n"
                       "  SUM(AR.SUM_VAL) AS SUMMA\n"
                       "FROM PALGA_AK_READ AR\n"
                       "WHERE AR.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID AND AR.TOOTASU_LIIGID_KOOD = "
                       ":TOOTASU_LIIGID_KOOD\n"
                       "GROUP BY AR.VAL_KOOD, AR.SELGITUS, AR.TOO_YHIK_KOOD"));
    PALGA_AK_READ->setMaster(DOKUMENDI_READ.get());
    PALGA_AK_TTY_KOOND = MakeQuery(true, QStringLiteral("PALGA_AK_TTY_KOOND"),
        QStringLiteral(
            "SELECT AH.PALGA_AK_HEAD_ID, AH.PALGA_AK_NR, AR.TOO_YHIK_KOOD, SUM(AR.TTY_KOGUS) AS KOGUS\n"
            "FROM PALGA_AK_READ AR\n"
            "JOIN PALGA_AK_HEAD AH ON AH.PALGA_AK_HEAD_ID = AR.PALGA_AK_HEAD_ID\n"
            "WHERE AR.TOO_YHIK_KOOD IS NOT NULL AND AH.STATE = 0 AND AH.PALGA_AK_NR IN\n"
            "  (SELECT R.PALGA_AK_NR FROM PALGAORDERI_READ R\n"
            "    WHERE R.PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID)\n"
            "GROUP BY AH.PALGA_AK_HEAD_ID, AH.PALGA_AK_NR, AR.TOO_YHIK_KOOD"));
    PALGA_AK_TTY_KOOND->setMaster(DOKUMENDI_PAIS.get());
    PALGAORDERI_KINNIPIDAMISED = MakeQuery(true, QStringLiteral("PALGAORDERI_KINNIPIDAMISED"),
        QStringLiteral(
            "SELECT * FROM PALGAORDERI_KINNIPIDAMISED WHERE PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID"));
    PALGAORDERI_KINNIPIDAMISED->setMaster(DOKUMENDI_PAIS.get());
    PALGAORDERI_MAKSUD = MakeQuery(true, QStringLiteral("PALGAORDERI_MAKSUD"),
        QStringLiteral("SELECT M.ML_KOOD, M.SUM_VAL FROM PALGAORDERI_MAKSUD M\n"
                       "WHERE M.PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID"));
    PALGAORDERI_MAKSUD->setMaster(DOKUMENDI_PAIS.get());
    m_fetchOnScroll = { DOKUMENDI_READ.get(), PALGAORDERI_KINNIPIDAMISED.get(), PALGAORDERI_MAKSUD.get() };

    AddDataSet(QStringLiteral("PALGA_AK_READ"), PALGA_AK_READ.get());
    AddDataSet(QStringLiteral("PALGA_AK_TTY_KOOND"), PALGA_AK_TTY_KOOND.get());
    AddDataSet(QStringLiteral("PALGAORDERI_KINNIPIDAMISED"), PALGAORDERI_KINNIPIDAMISED.get());
    AddDataSet(QStringLiteral("PALGAORDERI_MAKSUD"), PALGAORDERI_MAKSUD.get());
}

TfmPalgaOrdPrinterData::~TfmPalgaOrdPrinterData() = default;

bool TfmPalgaOrdPrinterData::OpenData(qint64 documentId)
{
    StartTransactions();
    SetHeadKey(QStringLiteral("PALGAORDERI_HEAD_ID"), documentId);
    for (db::Query *q : { DOKUMENDI_PAIS.get(), DOKUMENDI_READ.get(), PALGA_AK_READ.get(),
             PALGA_AK_TTY_KOOND.get(), PALGAORDERI_KINNIPIDAMISED.get(), PALGAORDERI_MAKSUD.get() })
        if (!q->Active()) q->Open();
    TfmPalkBaasPrinterData::OpenData(documentId);
    return true;
}

void TfmPalgaOrdPrinterData::CloseData()
{
    for (db::Query *q : { PALGAORDERI_MAKSUD.get(), PALGAORDERI_KINNIPIDAMISED.get(),
             PALGA_AK_TTY_KOOND.get(), PALGA_AK_READ.get(), DOKUMENDI_READ.get(), ISIKU_PANGAKONTOD.get(),
             ISIKU_KAART.get(), DOKUMENDI_PAIS.get() })
        q->Close();
    TfmPalkBaasPrinterData::CloseData();
}

// --- pay calculation cards ------------------------------------------------------------

TfmPalgaAkPrinterData::TfmPalgaAkPrinterData(QObject *owner)
    : TfmPalkBaasPrinterData(owner)
{
    DOKUMENDI_PAIS->Name = QStringLiteral("TfmPalgaAkPrinterData.DOKUMENDI_PAIS");
    DOKUMENDI_PAIS->setSQL(
        QStringLiteral(
            "SELECT PALGA_AK_HEAD.*, IP.I_K_VERSIOON, I.ISIK_KOGUNIMI, PP.P_PER_ALGUS AS PER_ALGUS,\n"
            "  PP.P_PER_LOPP AS PER_LOPP,\n  ")
        + payEntryNumber("PALGA_AK_HEAD")
        // A card keeps no card version of its own: it prints the person's
        // current card.
        + QStringLiteral("\nFROM PALGA_AK_HEAD\n"
                         "LEFT JOIN ISIKUTE_POHI IP ON IP.I_K_ID = PALGA_AK_HEAD.I_K_ID\n"
                         "LEFT JOIN ISIKU_KAARDID I\n"
                         "  ON I.I_K_ID = PALGA_AK_HEAD.I_K_ID AND I.VERSIOON = IP.I_K_VERSIOON\n"
                         "LEFT JOIN PALGA_PERIOODID PP ON PP.P_PER_ID = PALGA_AK_HEAD.P_PER_ID"));
    SetDataSetWhere(
        DOKUMENDI_PAIS.get(), QStringLiteral("PALGA_AK_HEAD.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID"));
    DOKUMENDI_READ->setSQL(QStringLiteral("SELECT R.* FROM PALGA_AK_READ R\n"
                                          "WHERE R.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID\n"
                                          "ORDER BY R.PALGA_AK_READ_ID"));
    DOKUMENDI_READ->AfterOpen = [this](db::DataSet &) { CopyWorkUnitRows(); };
    KOOND_READ = MakeQuery(true, QStringLiteral("KOOND_READ"),
        QStringLiteral("SELECT K.* FROM PALGA_AK_KOOND K WHERE K.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID"));
    KOOND_READ->setMaster(DOKUMENDI_PAIS.get());
    // The overtime balance at the end of the card's period.
    TOOAEG_KOKKU = MakeQuery(true, QStringLiteral("TOOAEG_KOKKU"),
        // The balance is what the person's periods up to this one left over.
        QStringLiteral(
            "SELECT T.*, (SELECT SUM(COALESCE(A.TA_YLE_TUNDE, 0) - COALESCE(A.TA_YLE_TUNDE_TASUDA, 0)\n"
            "    - COALESCE(A.TA_YLE_T_TYHIST, 0) - COALESCE(A.TA_YLE_T_AJA_KOMP, 0))\n"
            "    FROM TOOAEG_KOKKU A WHERE A.I_K_ID = T.I_K_ID AND A.P_PER_LOPP <= T.P_PER_LOPP)\n"
            "  AS TA_YLE_TUNDE_JAAK\n"
            "FROM TOOAEG_KOKKU T\n"
            "JOIN PALGA_AK_HEAD H ON H.I_K_ID = T.I_K_ID AND H.P_PER_ID = T.P_PER_ID\n"
            "WHERE H.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID"));
    TOOAEG_KOKKU->setMaster(DOKUMENDI_PAIS.get());
    PALGA_AK_TTY_KOOND.Name = QStringLiteral("PALGA_AK_TTY_KOOND");
    m_fetchOnScroll = { DOKUMENDI_READ.get(), KOOND_READ.get() };

    AddDataSet(QStringLiteral("KOOND_READ"), KOOND_READ.get());
    AddDataSet(QStringLiteral("TOOAEG_KOKKU"), TOOAEG_KOKKU.get());
    AddDataSet(QStringLiteral("PALGA_AK_TTY_KOOND"), &PALGA_AK_TTY_KOOND);
}

TfmPalgaAkPrinterData::~TfmPalgaAkPrinterData()
{
    DOKUMENDI_READ->AfterOpen = nullptr;
}

void TfmPalgaAkPrinterData::CopyWorkUnitRows()
{
    if (m_copying) return;
    m_copying = true;
    rtl::ScopeGuard done([this] { m_copying = false; });
    PALGA_AK_TTY_KOOND.Close();
    PALGA_AK_TTY_KOOND.FieldDefs.clear();
    for (int i = 0; i < DOKUMENDI_READ->FieldCount(); ++i)
        PALGA_AK_TTY_KOOND.FieldDefs.push_back(DOKUMENDI_READ->Fields(i)->def());
    PALGA_AK_TTY_KOOND.CreateDataSet();
    DOKUMENDI_READ->First();
    while (!DOKUMENDI_READ->Eof()) {
        if (!DOKUMENDI_READ->FieldByName(QStringLiteral("TOO_YHIK_KOOD"))->IsNull()) {
            PALGA_AK_TTY_KOOND.Append();
            for (int i = 0; i < DOKUMENDI_READ->FieldCount(); ++i)
                PALGA_AK_TTY_KOOND.Fields(i)->setValue(DOKUMENDI_READ->Fields(i)->Value());
            PALGA_AK_TTY_KOOND.Post();
        }
        DOKUMENDI_READ->Next();
    }
    DOKUMENDI_READ->First();
}

bool TfmPalgaAkPrinterData::OpenData(qint64 documentId)
{
    StartTransactions();
    SetHeadKey(QStringLiteral("PALGA_AK_HEAD_ID"), documentId);
    for (db::Query *q : { DOKUMENDI_PAIS.get(), DOKUMENDI_READ.get(), KOOND_READ.get(), TOOAEG_KOKKU.get() })
        if (!q->Active()) q->Open();
    TfmPalkBaasPrinterData::OpenData(documentId);
    return true;
}

void TfmPalgaAkPrinterData::CloseData()
{
    for (db::Query *q : { TOOAEG_KOKKU.get(), KOOND_READ.get(), DOKUMENDI_READ.get(), ISIKU_PANGAKONTOD.get(),
             ISIKU_KAART.get(), DOKUMENDI_PAIS.get() })
        q->Close();
    PALGA_AK_TTY_KOOND.Close();
    TfmPalkBaasPrinterData::CloseData();
}
