// The finance program's register datasets of the main data module and the
// rules their events add.

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"

using finance::ChainAfterOpen;
using finance::KeyFromGenerator;
using finance::MakeEditable;

namespace
{

QStringList cols(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void setLabels(db::DataSet &ds, const std::initializer_list<std::pair<const char *, QString>> &labels)
{
    for (const auto &[name, label] : labels)
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->DisplayLabel = label;
}

void hide(db::DataSet &ds, const std::initializer_list<const char *> &names)
{
    for (const char *name : names)
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->Visible = false;
}

// The trimmed first column of the statement's first row, or empty; the
// transaction is started when it is not active.
QString firstText(db::SqlStatement &statement, const QString &sql)
{
    statement.transaction()->ensureStarted();
    if (!statement.Prepared()) {
        statement.setSQL(sql);
        statement.Prepare();
    }
    statement.ExecQuery();
    const QString value = statement.Eof() ? QString() : statement.AsString(0).trimmed();
    statement.Close();
    return value;
}

// After the default mark of a code changed to set, the database cleared the
// mark of the others: reopen and stand on the code again.
void reopenOnNewDefault(db::DataSet &ds, const QString &codeField, int oldDefault)
{
    const int now = ds.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger();
    if (now == oldDefault || now < 1 || ds.RecordCount() < 2) return;
    const QString code = ds.FieldByName(codeField)->AsString().trimmed();
    ds.Close();
    ds.Open();
    ds.Locate(codeField, code);
}

} // namespace

// --- rules ------------------------------------------------------------------------------

void TdmTolvarMainData::quLepingBeforeOpen(db::DataSet &)
{
    // Contracts that the leasing program keeps: only their name is ours.
    quLeping.Update = HasContracts ? upLepingShort : upLepingFull;
}

void TdmTolvarMainData::quLepingAfterOpen(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("NIMI"))->Required = true;
    if (db::Field *partner = dataSet.FindField(QStringLiteral("PART_NIMI"))) partner->ReadOnly = false;
}

void TdmTolvarMainData::quFirTegevusaladAfterPost(db::DataSet &dataSet)
{
    reopenOnNewDefault(dataSet, QStringLiteral("TEGEVUSALA_KOOD"), OldTegevusalaDefault);
}

void TdmTolvarMainData::quFirEMTAKIDAfterPost(db::DataSet &dataSet)
{
    reopenOnNewDefault(dataSet, QStringLiteral("EMTAK_KOOD"), OldEmtakDefault);
}

void TdmTolvarMainData::quSoiduAutodREGISTRIMARKSetText(db::Field &field, const QString &text)
{
    field.setAsString(RemoveSpaces(text).toUpper());
}

QString TdmTolvarMainData::quSoiduAutodKASUTUSOTSTARVEGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int use = field.AsInteger();
    if (!display) return QString::number(use);
    switch (use) {
    case 0:
        return QStringLiteral("?");
    case 1:
        return _(QStringLiteral("100% ettevõtluseks"));
    case 2:
        return _(QStringLiteral("ettevõtlus/mitteettevõtlus"));
    default:
        return QString::number(use);
    }
}

void TdmTolvarMainData::quSoiduAutodNewRecord(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("AKG_ID"))->setAsInteger(7);
}

void TdmTolvarMainData::quVolaGrKontodAfterPost(db::DataSet &)
{
    // The group's account text is the database's: read the group row again.
    if (quVolaGrupid.Active()) quVolaGrupid.Refresh();
}

void TdmTolvarMainData::quYldAruBeforeOpen(db::DataSet &)
{
    if (db::Param *chart = quYldAru.params().FindParam(QStringLiteral("KPLAAN_ID")))
        chart->setAsString(ChartId.trimmed());
}

QString TdmTolvarMainData::GetDefaultActivityCode()
{
    return firstText(sqlGetFirDefTegevusala,
        QStringLiteral("SELECT TEGEVUSALA_KOOD FROM TEGEVUSALAD WHERE KASUTA_VAIKIMISI=1"));
}

QString TdmTolvarMainData::GetDefaultEmtakCode()
{
    return firstText(
        sqlGetFirDefEMTAK, QStringLiteral("SELECT EMTAK_KOOD FROM EMTAKID WHERE KASUTA_VAIKIMISI=1"));
}

// --- the datasets -----------------------------------------------------------------------

TdmTolvarMainData::TFinanceParts::TFinanceParts(TdmTolvarMainData *dm)
{
    const QStringList readCommittedWait = db::ReadCommittedWait();
    const QStringList readCommittedNoWait = db::ReadCommittedNoWait();
    dm->trImpSess.Params = readCommittedNoWait;
    dm->trRRmtpFir.Params = readCommittedWait;
    dm->trAvaKanne.Params = readCommittedWait;
    const auto inputText = [dm](db::Field &f, const QString &t) { dm->SetInputText(&f, t); };
    const auto dateText = [dm](db::Field &f, const QString &t) { dm->OnDateFieldSetText(f, t); };

    // References.
    dm->quArve.Name = QStringLiteral("quArve");
    dm->quArve.setSQL(QStringLiteral("select ARVE_ID, MADE, MADE_BY, NIMI, ALLKONTO_NR, AKG_ID, PART_ID, "
                                     "KLIENDI_VIIDE, OSTU_VIIDE, EXT_ARVE_ID\nfrom ARVE"));
    MakeEditable(dm->quArve, QStringLiteral("ARVE"),
        cols("ARVE_ID,NIMI,ALLKONTO_NR,AKG_ID,PART_ID,KLIENDI_VIIDE,OSTU_VIIDE,EXT_ARVE_ID"),
        { QStringLiteral("ARVE_ID") });
    dm->quArve.Update.RefreshSQL
        = QStringLiteral("select ARVE_ID, MADE, MADE_BY, NIMI, ALLKONTO_NR, AKG_ID, PART_ID, "
                         "KLIENDI_VIIDE, OSTU_VIIDE, EXT_ARVE_ID from ARVE where ARVE_ID = :ARVE_ID");
    dm->quArve.BeforePost = [dm](db::DataSet &ds) { dm->quArveBeforePost(ds); };
    KeyFromGenerator(dm->quArve, QStringLiteral("ARVE_ID"), QStringLiteral("ARVE_ID_GEN"));

    // Contracts: the contracts list sets its own select.
    const QStringList contractColumns = cols("LEPING_ID,NIMI,PART_ID,VIITE_NR,OSTU_VIIDE,MAKSE_T_ID,HK_ID,"
                                             "TARNE_T_ID,ARVE_YLEMPIIR,SOLMITUD,LOPETATUD,LEP_KOMMENT");
    dm->quLeping.Name = QStringLiteral("quLeping");
    dm->quLeping.setSQL(QStringLiteral("select ") + contractColumns.join(QStringLiteral(", "))
        + QStringLiteral(", MADE, MADE_BY from LEPING"));
    MakeEditable(dm->quLeping, QStringLiteral("LEPING"), contractColumns, { QStringLiteral("LEPING_ID") });
    dm->upLepingFull = dm->quLeping.Update;
    MakeEditable(
        dm->quLeping, QStringLiteral("LEPING"), cols("LEPING_ID,NIMI"), { QStringLiteral("LEPING_ID") });
    dm->upLepingShort = dm->quLeping.Update;
    dm->upLepingShort.RefreshSQL.clear();
    dm->upLepingFull.RefreshSQL.clear();
    dm->quLeping.Update = dm->upLepingFull;
    dm->quLeping.BeforeOpen = [dm](db::DataSet &ds) { dm->quLepingBeforeOpen(ds); };
    dm->quLeping.AfterOpen = [dm](db::DataSet &ds) { dm->quLepingAfterOpen(ds); };
    KeyFromGenerator(dm->quLeping, QStringLiteral("LEPING_ID"), QStringLiteral("LEPING_ID_GEN"));

    // Activity and EMTAK codes.
    dm->quFirTegevusalad.Name = QStringLiteral("quFirTegevusalad");
    dm->quFirTegevusalad.setSQL(QStringLiteral("select TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI "
                                               "from TEGEVUSALAD order by TEGEVUSALA_KOOD"));
    MakeEditable(dm->quFirTegevusalad, QStringLiteral("TEGEVUSALAD"),
        cols("TEGEVUSALA_KOOD,TEGEVUSALA_NIMI,KASUTA_VAIKIMISI"), { QStringLiteral("TEGEVUSALA_KOOD") });
    dm->quFirTegevusalad.BeforeEdit = [dm](db::DataSet &ds) {
        dm->OldTegevusalaDefault = ds.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger();
    };
    dm->quFirTegevusalad.OnNewRecord = [dm](db::DataSet &) { dm->OldTegevusalaDefault = 0; };
    dm->quFirTegevusalad.AfterPost = [dm](db::DataSet &ds) { dm->quFirTegevusaladAfterPost(ds); };

    dm->quFirEMTAKID.Name = QStringLiteral("quFirEMTAKID");
    dm->quFirEMTAKID.setSQL(
        QStringLiteral("select EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI from EMTAKID order by EMTAK_KOOD"));
    MakeEditable(dm->quFirEMTAKID, QStringLiteral("EMTAKID"), cols("EMTAK_KOOD,EMTAK_NIMI,KASUTA_VAIKIMISI"),
        { QStringLiteral("EMTAK_KOOD") });
    dm->quFirEMTAKID.BeforeEdit = [dm](db::DataSet &ds) {
        dm->OldEmtakDefault = ds.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger();
    };
    dm->quFirEMTAKID.OnNewRecord = [dm](db::DataSet &) { dm->OldEmtakDefault = 0; };
    dm->quFirEMTAKID.AfterPost = [dm](db::DataSet &ds) { dm->quFirEMTAKIDAfterPost(ds); };

    // Company cars; the user is a sub-account of the car's group.
    dm->quSoiduAutod.Name = QStringLiteral("quSoiduAutod");
    dm->quSoiduAutod.setSQL(QStringLiteral(
        "select S.SOIDUAUTOD_ID, S.REGISTRIMARK, S.KASUTUSOTSTARVE, S.ALATES_KUUP, S.KUNI_KUUP, "
        "S.MARK_MUDEL,\n"
        "  S.ALLKONTO_NR,\n"
        "  (select first 1 A.ALLKONTO_NIMI from ALLKONTOD A join KONTOPLAAN K on K.KONTO_NR = A.KONTO_NR\n"
        "   where A.ALLKONTO_NR = S.ALLKONTO_NR and K.AKG_ID = S.AKG_ID) as ALLKONTO_NIMI,\n"
        "  S.AKG_ID, S.OBJKL_KOOD, S.SELGITUS\n"
        "from SOIDUAUTOD S order by S.REGISTRIMARK"));
    MakeEditable(dm->quSoiduAutod, QStringLiteral("SOIDUAUTOD"),
        cols("SOIDUAUTOD_ID,REGISTRIMARK,KASUTUSOTSTARVE,ALATES_KUUP,KUNI_KUUP,MARK_MUDEL,ALLKONTO_NR,AKG_ID,"
             "OBJKL_KOOD,SELGITUS"),
        { QStringLiteral("SOIDUAUTOD_ID") });
    dm->quSoiduAutod.Update.RefreshSQL.clear();
    dm->quSoiduAutod.OnNewRecord = &TdmTolvarMainData::quSoiduAutodNewRecord;
    dm->quSoiduAutod.AfterOpen = [inputText, dateText](db::DataSet &ds) {
        setLabels(ds,
            { { "SOIDUAUTOD_ID", QStringLiteral("ID") }, { "REGISTRIMARK", QStringLiteral("Registrimärk") },
                { "KASUTUSOTSTARVE", QStringLiteral("Kasutusotstarve") },
                { "ALATES_KUUP", QStringLiteral("Alates_kuup") },
                { "KUNI_KUUP", QStringLiteral("Kuni_kuup") }, { "MARK_MUDEL", QStringLiteral("Mark_mudel") },
                { "ALLKONTO_NR", QStringLiteral("KasutajaAllkNr") },
                { "ALLKONTO_NIMI", QStringLiteral("Kasutaja") }, { "OBJKL_KOOD", QStringLiteral("Obkl") },
                { "SELGITUS", QStringLiteral("Märkus") } });
        hide(ds, { "AKG_ID" });
        ds.FieldByName(QStringLiteral("REGISTRIMARK"))->Required = true;
        ds.FieldByName(QStringLiteral("REGISTRIMARK"))->OnSetText
            = &TdmTolvarMainData::quSoiduAutodREGISTRIMARKSetText;
        ds.FieldByName(QStringLiteral("KASUTUSOTSTARVE"))->Required = true;
        ds.FieldByName(QStringLiteral("KASUTUSOTSTARVE"))->OnGetText
            = &TdmTolvarMainData::quSoiduAutodKASUTUSOTSTARVEGetText;
        ds.FieldByName(QStringLiteral("ALATES_KUUP"))->OnSetText = dateText;
        ds.FieldByName(QStringLiteral("KUNI_KUUP"))->OnSetText = dateText;
        ds.FieldByName(QStringLiteral("ALLKONTO_NR"))->OnSetText = inputText;
        ds.FieldByName(QStringLiteral("OBJKL_KOOD"))->OnSetText = inputText;
        ds.FieldByName(QStringLiteral("ALLKONTO_NIMI"))->ReadOnly = true;
    };
    KeyFromGenerator(dm->quSoiduAutod, QStringLiteral("SOIDUAUTOD_ID"), QStringLiteral("GEN_SOIDUAUTOD_ID"));

    // Debt groups and their accounts.
    dm->quVolaGrupid.Name = QStringLiteral("quVolaGrupid");
    dm->quVolaGrupid.setSQL(QStringLiteral(
        "select G.VOLA_GR_ID, G.VOLA_GR_NIMI, G.VOLA_KATMISE_PRIORITEET, G.VOLA_KATMISE_EELIS_JRK,\n"
        "  (select cast(substring(list(trim(K.KONTO_NR), ';') from 1 for 250) as varchar(250))\n"
        "   from VOLA_GR_KONTOD K where K.VOLA_GR_ID = G.VOLA_GR_ID) as KONTOD\n"
        "from VOLA_GRUPID G order by G.VOLA_GR_ID"));
    MakeEditable(dm->quVolaGrupid, QStringLiteral("VOLA_GRUPID"),
        cols("VOLA_GR_ID,VOLA_GR_NIMI,VOLA_KATMISE_PRIORITEET,VOLA_KATMISE_EELIS_JRK"),
        { QStringLiteral("VOLA_GR_ID") });
    dm->quVolaGrupid.Update.RefreshSQL.clear();
    dm->quVolaGrupid.AfterOpen = [](db::DataSet &ds) {
        setLabels(ds,
            { { "VOLA_KATMISE_PRIORITEET", QStringLiteral("KATMISE_PRIORITEET") },
                { "VOLA_KATMISE_EELIS_JRK", QStringLiteral("KATMISE_EELISJARJEKORD") } });
        ds.FieldByName(QStringLiteral("KONTOD"))->ReadOnly = true;
    };
    KeyFromGenerator(dm->quVolaGrupid, QStringLiteral("VOLA_GR_ID"), QStringLiteral("GEN_VOLA_GRUPID_ID"));

    dm->quVolaGrKontod.Name = QStringLiteral("quVolaGrKontod");
    dm->quVolaGrKontod.setSQL(
        QStringLiteral("select D.VOLA_GR_KONTOD_ID, D.VOLA_GR_ID, D.KONTO_NR, K.KONTO_NIMI\n"
                       "from VOLA_GR_KONTOD D left join KONTOPLAAN K on K.KONTO_NR = D.KONTO_NR\n"
                       "where D.VOLA_GR_ID = :VOLA_GR_ID order by D.KONTO_NR"));
    MakeEditable(dm->quVolaGrKontod, QStringLiteral("VOLA_GR_KONTOD"),
        cols("VOLA_GR_KONTOD_ID,VOLA_GR_ID,KONTO_NR"), { QStringLiteral("VOLA_GR_KONTOD_ID") });
    dm->quVolaGrKontod.Update.RefreshSQL.clear();
    dm->quVolaGrKontod.setMaster(&dm->quVolaGrupid);
    dm->quVolaGrKontod.AfterOpen = [inputText](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("KONTO_NR"))->Required = true;
        ds.FieldByName(QStringLiteral("KONTO_NR"))->OnSetText = inputText;
        ds.FieldByName(QStringLiteral("KONTO_NIMI"))->ReadOnly = true;
    };
    dm->quVolaGrKontod.AfterPost = [dm](db::DataSet &ds) { dm->quVolaGrKontodAfterPost(ds); };
    dm->quVolaGrKontod.AfterDelete = [dm](db::DataSet &ds) { dm->quVolaGrKontodAfterPost(ds); };
    KeyFromGenerator(
        dm->quVolaGrKontod, QStringLiteral("VOLA_GR_KONTOD_ID"), QStringLiteral("GEN_VOLA_GR_KONTOD_ID"));

    // Statement definitions: every chart's and the company chart's.
    dm->quYldAru.Name = QStringLiteral("quYldAru");
    dm->quYldAru.setSQL(QStringLiteral("select ARU_BIN, ARU_ID, ARU_NIMI, ARU_TIITEL, KPLAAN_ID,\n"
                                       "KEHTIV_ALATES, KEHTIV_KUNI\n"
                                       "from ARU_TIITEL\n"
                                       "WHERE (KPLAAN_ID IS NULL OR KPLAAN_ID = :KPLAAN_ID)"));
    MakeEditable(dm->quYldAru, QStringLiteral("ARU_TIITEL"),
        cols("ARU_ID,ARU_BIN,ARU_NIMI,ARU_TIITEL,KPLAAN_ID,KEHTIV_ALATES,KEHTIV_KUNI"),
        { QStringLiteral("ARU_ID") });
    dm->quYldAru.BeforeOpen = [dm](db::DataSet &ds) { dm->quYldAruBeforeOpen(ds); };
    KeyFromGenerator(dm->quYldAru, QStringLiteral("ARU_ID"), QStringLiteral("ARU_ID_GEN"));

    // --- further datasets of the windows
    const auto plain = [](db::Query &q, const char *name, const QString &sql) {
        q.Name = QLatin1String(name);
        q.setSQL(sql);
    };
    plain(dm->quIsik, "quIsik",
        QStringLiteral(
            "select ISIK_ID, NIMI, KOOD, AADRESS, TEL, FAX, EPOST, KISIK, MADE, MADE_BY from ISIK"));
    MakeEditable(dm->quIsik, QStringLiteral("ISIK"), cols("ISIK_ID,NIMI,KOOD,AADRESS,TEL,FAX,EPOST,KISIK"),
        { QStringLiteral("ISIK_ID") });
    KeyFromGenerator(dm->quIsik, QStringLiteral("ISIK_ID"), QStringLiteral("ISIK_ID_GEN"));
    dm->sqLisaIsik.setSQL(QStringLiteral("INSERT INTO ISIK(AADRESS, EPOST, FAX, KISIK, KOOD, NIMI, TEL) "
                                         "VALUES(:AADRESS, :EPOST, :FAX, :KISIK, :KOOD, :NIMI, :TEL)"));

    plain(dm->quProjekt, "quProjekt", QStringLiteral("select PROJEKT_ID, NIMI, MADE, MADE_BY from PROJEKT"));
    MakeEditable(
        dm->quProjekt, QStringLiteral("PROJEKT"), cols("PROJEKT_ID,NIMI"), { QStringLiteral("PROJEKT_ID") });
    KeyFromGenerator(dm->quProjekt, QStringLiteral("PROJEKT_ID"), QStringLiteral("PROJEKT_ID_GEN"));
    dm->sqLisaProjekt.setSQL(QStringLiteral("INSERT INTO PROJEKT(NIMI) VALUES(:NIMI)"));
    dm->sqLisaLeping.setSQL(QStringLiteral("INSERT INTO LEPING(NIMI) VALUES(:NIMI)"));
    dm->sqLisaArve.setSQL(
        QStringLiteral("INSERT INTO ARVE(NIMI, ALLKONTO_NR, AKG_ID, PART_ID, KLIENDI_VIIDE, OSTU_VIIDE)"
                       "VALUES(:NIMI, :ALLKONTO_NR, :AKG_ID, :PART_ID, :KLIENDI_VIIDE, :OSTU_VIIDE)"));

    plain(dm->quAllkonto, "quAllkonto",
        QStringLiteral("SELECT ALLKONTO_NR, ALLKONTO_NIMI FROM OTSI_ALLKONTO(:KONTO_NR,NULL, NULL)"));
    dm->quAllkonto.Update.InsertSQL
        = QStringLiteral("insert into ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) values (:KONTO_NR, "
                         ":ALLKONTO_NR, :ALLKONTO_NIMI)");
    dm->quAllkonto.Update.ModifySQL
        = QStringLiteral("update ALLKONTOD set ALLKONTO_NR = :ALLKONTO_NR, "
                         "ALLKONTO_NIMI = :ALLKONTO_NIMI\n"
                         "where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :OLD_ALLKONTO_NR");
    dm->quAllkonto.Update.DeleteSQL = QStringLiteral(
        "delete from ALLKONTOD where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :OLD_ALLKONTO_NR");
    plain(dm->quAllkontoAsendamiseks, "quAllkontoAsendamiseks",
        QStringLiteral("SELECT ALLKONTO_NR, ALLKONTO_NIMI FROM OTSI_ALLKONTO(:KONTO_NR,NULL, NULL)"));
    dm->quAllkontoAsendamiseks.ReadOnly = true;
    plain(dm->quAllkontoKontota, "quAllkontoKontota",
        QStringLiteral("SELECT DISTINCT ALLKONTO_NR, ALLKONTO_NIMI FROM ALLKONTOD"));
    dm->quAllkontoKontota.ReadOnly = true;
    plain(dm->quHaigedAllkontod, "quHaigedAllkontod",
        QStringLiteral("select K.AKG_ID, A.KONTO_NR, A.ALLKONTO_NR, A.ALLKONTO_NIMI\n"
                       "from ALLKONTOD A join KONTOPLAAN K on K.KONTO_NR = A.KONTO_NR\n"
                       "where K.AKG_ID <> 0 and exists (select 1 from ALLKONTOD A2\n"
                       "  join KONTOPLAAN K2 on K2.KONTO_NR = A2.KONTO_NR\n"
                       "  where K2.AKG_ID = K.AKG_ID and A2.ALLKONTO_NR = A.ALLKONTO_NR\n"
                       "    and A2.ALLKONTO_NIMI is distinct from A.ALLKONTO_NIMI)\n"
                       "order by K.AKG_ID, A.ALLKONTO_NR, A.ALLKONTO_NIMI"));
    dm->quHaigedAllkontod.ReadOnly = true;
    dm->spKontrolliSalvestaAllkonto.StoredProcName = QStringLiteral("SALVESTA_PUUDUV_ALLKONTO");

    plain(dm->quAllkontoGrupp, "quAllkontoGrupp",
        QStringLiteral("select AKG_ID, AKG_NIMI from AKGRUPP order by AKG_ID"));
    plain(dm->quKontoTyybid, "quKontoTyybid",
        QStringLiteral("select KT_KOOD, KT_NIMI from K_TYYP order by KT_KOOD"));
    plain(dm->quKontoKlass, "quKontoKlass",
        QStringLiteral("select KL_KOOD, KL_NIMI from K_KLASS order by KL_KOOD"));
    for (db::Query *q : { &dm->quAllkontoGrupp, &dm->quKontoTyybid, &dm->quKontoKlass })
        q->ReadOnly = true;

    const QString currencySql = QStringLiteral(
        "select VAL_KOOD, NIMI, FIX_KURSS, YMARDUSTAPSUS, YMARDUSTAPSUSSULA from VALUUTAD order by VAL_KOOD");
    plain(dm->quValuuta, "quValuuta", currencySql);
    plain(dm->quLeiaValuuta, "quLeiaValuuta", currencySql);
    dm->quValuuta.ReadOnly = true;
    dm->quLeiaValuuta.ReadOnly = true;
    dm->spSalvestaValuuta.StoredProcName = QStringLiteral("STORE_VAL");

    plain(dm->quKandeAjalugu, "quKandeAjalugu",
        QStringLiteral("SELECT HEAD_ID, VERSIOON, STATE_STR, MADE_BY, MADE, DELETED_BY, DELETED\n"
                       "FROM KANDE_AJALUGU(243)"));
    dm->quKandeAjalugu.ReadOnly = true;

    // The automatic-reference list sets the procedure call with its own
    // arguments; the labels are the module's.
    dm->quAutoRef.Name = QStringLiteral("quAutoRef");
    dm->quAutoRef.ReadOnly = true;
    dm->quAutoRef.AfterOpen = [](db::DataSet &ds) {
        setLabels(ds,
            { { "ARVE_NIMI", QStringLiteral("Viite nimi") }, { "SELGITUS", QStringLiteral("Selgitus") },
                { "DOK_SUMMA", QStringLiteral("Dok.summa") }, { "DOK_VOLG", QStringLiteral("Dok.saldo") },
                { "VAL_KOOD", QStringLiteral("Val") }, { "RES_KUUP", QStringLiteral("Res.kuup") },
                { "DOK_TEG_NR", QStringLiteral("Dok.teg.nr") }, { "KM_KOOD", QStringLiteral("Km.kood") },
                { "KONTO_NR_OUT", QStringLiteral("Konto nr") }, { "LEPING_ID", QStringLiteral("Leping") },
                { "PROJEKT_ID", QStringLiteral("Projekt") }, { "RIIGI_KOOD", QStringLiteral("Riik") } });
        hide(ds, { "ARVE_ID", "HEAD_ID" });
        for (const char *amount : { "DOK_SUMMA", "DOK_VOLG" })
            if (db::Field *f = ds.FindField(QLatin1String(amount)))
                f->DisplayFormat = QStringLiteral("### ### ### ### ##0.00");
    };

    // Import sessions and their errors.
    plain(dm->quImpSess, "quImpSess",
        QStringLiteral(
            "select S.IMP_SESS_ID, S.MADE_BY, S.STARTED, S.FINISHED, S.IMP_FILE_NAME, S.DELETED,\n"
            "  S.DELETED_BY, S.IMP_DEF_ID, S.IMP_CHECKSUM, S.COMMENTS,\n"
            "  (select KANDEID from LOENDA_IMP_SESS_KANDED(S.IMP_SESS_ID)) as KANDEID,\n"
            "  (select count(*) from IMP_SESS_ERRORS E where E.IMP_SESS_ID = S.IMP_SESS_ID) as VIGADE_ARV\n"
            "from IMP_SESS S order by S.IMP_SESS_ID"));
    dm->quImpSess.ReadOnly = true;
    plain(dm->quImpSessErr, "quImpSessErr",
        QStringLiteral("select IMP_ERR_ID, IMP_SESS_ID, ERR_TEXT, ERR_DATA, KANDE_NR from IMP_SESS_ERRORS\n"
                       "where IMP_SESS_ID = :IMP_SESS_ID order by IMP_ERR_ID"));
    dm->quImpSessErr.ReadOnly = true;
    dm->quImpSessErr.setMaster(&dm->quImpSess);
    dm->quImpSessErr.AfterOpen = [](db::DataSet &ds) { hide(ds, { "ERR_DATA" }); };
    dm->spKustutaSessiooniKanded.StoredProcName = QStringLiteral("KUSTUTA_SESSIOONI_KANDED");

    plain(dm->quFirmaImpDefs, "quFirmaImpDefs", QStringLiteral("select * from IMP_DEFS order by IMP_DEF_ID"));
    plain(dm->quFirmaImpDef, "quFirmaImpDef",
        QStringLiteral("select * from IMP_DEFS where IMP_DEF_ID = :IMP_DEF_ID"));
    plain(dm->quFirmaImpTehingud, "quFirmaImpTehingud",
        QStringLiteral(
            "select I.IMP_DEF_ID, I.IMP_TEH_ID, I.SYS_NIMI, I.SELGITUS, I.TEH_LIIK_KOOD, T.RES_OPT\n"
            "from IMP_TEHINGUD I left join TEH_LIIK T on T.TEH_LIIK_KOOD = I.TEH_LIIK_KOOD\n"
            "where I.IMP_DEF_ID = :IMP_DEF_ID order by I.IMP_TEH_ID"));
    dm->quFirmaImpTehingud.setMaster(&dm->quFirmaImpDef);
    plain(dm->quTyypLausendidMan, "quTyypLausendidMan",
        QStringLiteral("select T.TEH_LIIK_KOOD, T.TEH_LIIK_NIMI, T.DOK_TYYP_KOOD, D.DOK_TYYP_NIMI\n"
                       "from TEH_LIIK T left join DOK_TYYP D on D.DOK_TYYP_KOOD = T.DOK_TYYP_KOOD\n"
                       "where T.MAN_TYYPLAUSEND = 1 order by T.TEH_LIIK_KOOD"));
    for (db::Query *q :
        { &dm->quFirmaImpDefs, &dm->quFirmaImpDef, &dm->quFirmaImpTehingud, &dm->quTyypLausendidMan })
        q->ReadOnly = true;

    plain(dm->quDokTypes, "quDokTypes", QStringLiteral("select DOK_TYYP_KOOD, DOK_TYYP_NIMI from DOK_TYYP"));
    MakeEditable(dm->quDokTypes, QStringLiteral("DOK_TYYP"), cols("DOK_TYYP_KOOD,DOK_TYYP_NIMI"),
        { QStringLiteral("DOK_TYYP_KOOD") });
    dm->quDokTypes.Update.RefreshSQL = QStringLiteral("select DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU "
                                                      "from DOK_TYYP where DOK_TYYP_KOOD = :DOK_TYYP_KOOD");

    const QString vatSql = QStringLiteral(
        "select KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK from KM_MAARAD");
    plain(dm->quKMMaarad, "quKMMaarad", vatSql);
    MakeEditable(dm->quKMMaarad, QStringLiteral("KM_MAARAD"),
        cols("KM_ID,MAAR,NIMI,KOOD,KASUTA_VAIKIMISI,RIIGI_KOOD,KM_LIIK"), { QStringLiteral("KM_ID") });
    plain(dm->quKMMaarLisamiseks, "quKMMaarLisamiseks", vatSql + QStringLiteral(" order by MAAR"));
    dm->quKMMaarLisamiseks.ReadOnly = true;

    plain(dm->quCN8Koodid, "quCN8Koodid",
        QStringLiteral("select CN8, NIMI, ALATES_AASTA, KUNI_AASTA from CN8_KOOD"));
    MakeEditable(dm->quCN8Koodid, QStringLiteral("CN8_KOOD"), cols("CN8,NIMI,ALATES_AASTA,KUNI_AASTA"),
        { QStringLiteral("CN8") });
    plain(dm->quFRVKlass, "quFRVKlass", QStringLiteral("select NIMI, RVK_ID from RV_KLASS order by RVK_ID"));
    MakeEditable(
        dm->quFRVKlass, QStringLiteral("RV_KLASS"), cols("RVK_ID,NIMI"), { QStringLiteral("RVK_ID") });
    plain(dm->quValiRVKlass, "quValiRVKlass",
        QStringLiteral("select NIMI, RVK_ID from RV_KLASS order by RVK_ID"));
    dm->quValiRVKlass.ReadOnly = true;
    plain(dm->quPVKlassFir, "quPVKlassFir",
        QStringLiteral("select PVK_KOOD, PVK_NIMI from PV_KLASS order by PVK_KOOD"));
    MakeEditable(dm->quPVKlassFir, QStringLiteral("PV_KLASS"), cols("PVK_KOOD,PVK_NIMI"),
        { QStringLiteral("PVK_KOOD") });
    plain(dm->quObjKl, "quObjKl",
        QStringLiteral("select OBJKL_KOOD, OBJKL_NIMI from OBJ_KLASS order by OBJKL_KOOD"));
    MakeEditable(dm->quObjKl, QStringLiteral("OBJ_KLASS"), cols("OBJKL_KOOD,OBJKL_NIMI"),
        { QStringLiteral("OBJKL_KOOD") });
    ChainAfterOpen(dm->quObjKl, [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("OBJKL_KOOD"))->Required = true;
        ds.FieldByName(QStringLiteral("OBJKL_NIMI"))->Required = true;
    });

    // State-accounting classifiers: read and refreshed here, kept by the
    // state-accounting registers.
    const auto classifier = [&plain](
                                db::Query &q, const char *name, const QString &table, const QString &prefix) {
        plain(q, name, QStringLiteral("select %1_KOOD, %1_NIMI from %2 order by %1_KOOD").arg(prefix, table));
        q.ReadOnly = true;
        q.Update.RefreshSQL
            = QStringLiteral("select %1_KOOD, %1_NIMI from %2 where %1_KOOD = :%1_KOOD").arg(prefix, table);
    };
    classifier(
        dm->quRRmtpAllikadFir, "quRRmtpAllikadFir", QStringLiteral("R_ALLIKAD"), QStringLiteral("R_ALLIKAS"));
    classifier(dm->quRRmtpRVKoodidFir, "quRRmtpRVKoodidFir", QStringLiteral("R_RAHAVOO_KOODID"),
        QStringLiteral("R_RAHAVOO"));
    classifier(dm->quRRmtpTegAladFir, "quRRmtpTegAladFir", QStringLiteral("R_TEGEVUSALAD"),
        QStringLiteral("R_TEGEVUSALA"));
    plain(dm->quRRmtpTehPartneridFir, "quRRmtpTehPartneridFir",
        QStringLiteral(
            "select R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_REGNR, R_TEH_PART_ALATES, R_TEH_PART_KUNI\n"
            "from R_TEH_PARTNERID order by R_TEH_PART_KOOD"));
    dm->quRRmtpTehPartneridFir.ReadOnly = true;
    dm->quRRmtpTehPartneridFir.AfterOpen = [dateText](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("R_TEH_PART_ALATES"))->OnSetText = dateText;
        ds.FieldByName(QStringLiteral("R_TEH_PART_KUNI"))->OnSetText = dateText;
    };

    // Bank-statement partner names linked to sub-accounts.
    plain(dm->quPvvPartVast, "quPvvPartVast",
        QStringLiteral(
            "select V.PVV_PART_V_ID, V.PVV_PARTNER, V.ALLKONTO_NR, V.AKG_ID, V.PART_ID, V.KASUTATUD,\n"
            "  (select first 1 A.ALLKONTO_NIMI from ALLKONTOD A join KONTOPLAAN K on K.KONTO_NR = "
            "A.KONTO_NR\n"
            "   where A.ALLKONTO_NR = V.ALLKONTO_NR and K.AKG_ID = V.AKG_ID) as ALLKONTO_NIMI\n"
            "from PVV_PART_VAST V order by V.PVV_PARTNER"));
    MakeEditable(dm->quPvvPartVast, QStringLiteral("PVV_PART_VAST"),
        cols("PVV_PART_V_ID,PVV_PARTNER,ALLKONTO_NR,AKG_ID,PART_ID,KASUTATUD"),
        { QStringLiteral("PVV_PART_V_ID") });
    dm->quPvvPartVast.Update.RefreshSQL.clear();
    dm->quPvvPartVast.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("AKG_ID"))->setAsInteger(1); };
    dm->quPvvPartVast.AfterOpen = [inputText](db::DataSet &ds) {
        setLabels(ds,
            { { "PVV_PARTNER", QStringLiteral("PVV partneri nimi") },
                { "ALLKONTO_NR", QStringLiteral("AllkontoNr") }, { "KASUTATUD", QStringLiteral("Kasutatud") },
                { "ALLKONTO_NIMI", QStringLiteral("Allkonto nimi") } });
        hide(ds, { "PVV_PART_V_ID", "AKG_ID", "PART_ID" });
        ds.FieldByName(QStringLiteral("PVV_PARTNER"))->Required = true;
        ds.FieldByName(QStringLiteral("ALLKONTO_NR"))->Required = true;
        ds.FieldByName(QStringLiteral("ALLKONTO_NR"))->OnSetText = inputText;
        ds.FieldByName(QStringLiteral("ALLKONTO_NIMI"))->ReadOnly = true;
    };
    KeyFromGenerator(
        dm->quPvvPartVast, QStringLiteral("PVV_PART_V_ID"), QStringLiteral("GEN_PVV_PART_VAST_ID"));

    dm->quUusKuupaev.Name = QStringLiteral("quUusKuupaev");
    dm->quUusKuupaev.setSQL(QStringLiteral("insert into RES_KORRAS_KUNI(KORRAS_KUNI, RES_OPT)\n"
                                           "values(:KORRAS_KUNI, :RES_OPT)"));

    // Statement definitions of the company, print forms and report
    // descriptions of both databases.
    plain(dm->quFirmaAru, "quFirmaAru",
        QStringLiteral(
            "select ARU_BIN, ARU_ID, ARU_NIMI, ARU_TIITEL, KEHTIV_ALATES, KEHTIV_KUNI from ARU_TIITEL"));
    MakeEditable(dm->quFirmaAru, QStringLiteral("ARU_TIITEL"),
        cols("ARU_ID,ARU_BIN,ARU_NIMI,ARU_TIITEL,KEHTIV_ALATES,KEHTIV_KUNI"), { QStringLiteral("ARU_ID") });
    KeyFromGenerator(dm->quFirmaAru, QStringLiteral("ARU_ID"), QStringLiteral("ARU_ID_GEN"));
    for (db::Query *q : { &dm->quYldTrykiVorm, &dm->quFirTrykiVorm }) {
        plain(*q, q == &dm->quYldTrykiVorm ? "quYldTrykiVorm" : "quFirTrykiVorm",
            QStringLiteral("select DOK_KLASS, VORM_ID, VORM_NIMI, VORM_SISU from TRYKIVORMID"));
        MakeEditable(*q, QStringLiteral("TRYKIVORMID"), cols("VORM_ID,DOK_KLASS,VORM_NIMI,VORM_SISU"),
            { QStringLiteral("VORM_ID") });
        KeyFromGenerator(*q, QStringLiteral("VORM_ID"), QStringLiteral("VORM_ID_GEN"));
    }
    for (db::Query *q : { &dm->quYldLAru, &dm->quFirLAru }) {
        plain(*q, q == &dm->quYldLAru ? "quYldLAru" : "quFirLAru",
            QStringLiteral("select ARU_BIN, ARU_NIMI, ARU_TIITEL, ARU_TYYP, L_ARU_ID from L_ARU"));
        MakeEditable(*q, QStringLiteral("L_ARU"), cols("L_ARU_ID,ARU_BIN,ARU_NIMI,ARU_TIITEL,ARU_TYYP"),
            { QStringLiteral("L_ARU_ID") });
        KeyFromGenerator(*q, QStringLiteral("L_ARU_ID"), QStringLiteral("L_ARU_ID_GEN"));
    }
}
