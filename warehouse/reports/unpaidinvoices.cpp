#include "warehouse/reports/unpaidinvoices.h"

#include "common/dbcore/country.h"
#include "common/finders/filtertext.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "common/shell/txtexport.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/reportperiod.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <map>
#include <vector>

namespace
{

const QString fma_eek = QStringLiteral("EEK");
const QString fma_eur = QStringLiteral("EUR");

// The kroon gave way to the euro on this day; older debts stay in kroons.
rtl::TDateTime fma_changeover()
{
    return rtl::toDateTime(QDate(2011, 1, 1));
}

QString fma_currencyExpr(bool eekEur, const QString &column)
{
    if (!eekEur) return column;
    return QStringLiteral("CASE WHEN %1=%2 THEN %3 ELSE %1 END")
        .arg(column, db::QuoteLiteral(fma_eek), db::QuoteLiteral(fma_eur));
}

QString fma_amount(bool eekEur, const QString &table, const QString &amount)
{
    if (!eekEur) return amount;
    const QString prefix = table.isEmpty() ? QString() : table + QLatin1Char('.');
    return QStringLiteral("ESITUS_SUM(%1DOK_KUUP, %1VAL_KOOD, %2, %3)")
        .arg(prefix, fma_currencyExpr(true, prefix + QStringLiteral("VAL_KOOD")), amount);
}

QString fma_dateText(rtl::TDateTime date)
{
    return rtl::toQDate(date).toString(QStringLiteral("dd.MM.yyyy"));
}

// Kept apart per partner and currency, and per agent and currency.
struct TTotals {
    double volg = 0, volgYleAja = 0, volg46 = 0, ettemaks = 0;
    int arveid = 0, arveidYleAja = 0, arveid46 = 0;
};

void fma_writeTotals(db::DataSet &table, const TTotals &t)
{
    table.FieldByName(QStringLiteral("VOLA_SUMMA"))->setAsFloat(t.volg);
    table.FieldByName(QStringLiteral("VOLGU_ARVEID"))->setAsInteger(t.arveid);
    table.FieldByName(QStringLiteral("VOLG_YLE_AJA"))->setAsFloat(t.volgYleAja);
    table.FieldByName(QStringLiteral("VOLGU_ARVEID_YLE_AJA"))->setAsFloat(t.arveidYleAja);
    if (t.ettemaks != 0) table.FieldByName(QStringLiteral("ETTEMAKS"))->setAsFloat(t.ettemaks);
    table.FieldByName(QStringLiteral("VOLG_46"))->setAsFloat(t.volg46);
    table.FieldByName(QStringLiteral("VOLGU_ARVEID_46"))->setAsInteger(t.arveid46);
}

void fma_addSummaryFields(db::MemTable &table)
{
    using db::FieldType;
    table.addField(QStringLiteral("VOLA_SUMMA"), FieldType::Float);
    table.addField(QStringLiteral("VOLGU_ARVEID"), FieldType::Integer);
    table.addField(QStringLiteral("VOLG_YLE_AJA"), FieldType::Float);
    table.addField(QStringLiteral("VOLGU_ARVEID_YLE_AJA"), FieldType::Float);
    table.addField(QStringLiteral("ETTEMAKS"), FieldType::Float);
    table.addField(QStringLiteral("VOLG_46"), FieldType::Float);
    table.addField(QStringLiteral("VOLGU_ARVEID_46"), FieldType::Integer);
}

void fma_presentSummaryFields(db::DataSet &table)
{
    db::SetDisplayLabels(table,
        { { "VOLA_SUMMA", QStringLiteral("VõlgKokku") }, { "VOLGU_ARVEID", QStringLiteral("VõlaDokArv") },
            { "VOLG_YLE_AJA", QStringLiteral("VõlgÜleAja") },
            { "VOLGU_ARVEID_YLE_AJA", QStringLiteral("VõlaDokÜleAja") },
            { "ETTEMAKS", QStringLiteral("Ettemaks") }, { "VOLG_46", QStringLiteral("VõlgÜle45p") },
            { "VOLGU_ARVEID_46", QStringLiteral("VõlaDokÜle45p") } });
    for (const char *money : { "VOLA_SUMMA", "VOLG_YLE_AJA", "ETTEMAKS", "VOLG_46" })
        table.FieldByName(QLatin1String(money))->DisplayFormat = QStringLiteral("#,##0.00");
}

void fma_showOverdue(db::DataSet &table, bool shown)
{
    for (const char *name : { "VOLG_YLE_AJA", "VOLGU_ARVEID_YLE_AJA", "VOLG_46", "VOLGU_ARVEID_46" })
        table.FieldByName(QLatin1String(name))->Visible = shown;
}

QTableView *fma_grid(QWidget *parent, const char *name)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

} // namespace

namespace warehouse
{

bool MaksmataArvedEekEur(const TMaksmataArvedParams &params, rtl::TDateTime today)
{
    const rtl::TDateTime changeover = fma_changeover();
    if (params.PerLopp != 0) return params.PerLopp >= changeover;
    return today >= changeover && (params.PerAlgus == 0 || params.PerAlgus >= changeover);
}

QString MaksmataArvedPartnerCondition(const TMaksmataArvedParams &params, const QString &collate)
{
    QStringList parts;
    const QString id = params.PartIdFilt.trimmed();
    if (!id.isEmpty())
        parts << QLatin1Char('(')
                + FilterTextToSQL(id, QStringLiteral("RES_VOLAD.PART_ID"), false, fvkInteger)
                + QLatin1Char(')');
    const QString kood = params.PartKoodFilt.trimmed().toUpper();
    if (!kood.isEmpty()) {
        const QString field = QStringLiteral("UPPER(P.KOOD")
            + (collate.isEmpty() ? QString() : QLatin1Char(' ') + collate) + QLatin1Char(')');
        parts << QLatin1Char('(') + FilterTextToSQL(kood, field, true, fvkText) + QLatin1Char(')');
    }
    return parts.join(QStringLiteral(" AND "));
}

QStringList MaksmataArvedSql(const TMaksmataArvedParams &params, bool eekEur, const QString &collate)
{
    const int n = params.ResOpt == 1 ? 1 : 2;
    const bool koik = params.PerAlgus == 0 && params.PerLopp == 0;
    const QString c1 = fma_currencyExpr(eekEur, QStringLiteral("RES_VOLAD.VAL_KOOD"));
    const auto amount = [&](const QString &x) { return fma_amount(eekEur, QStringLiteral("RES_VOLAD"), x); };

    // What the receipts of the other side paid of the debt up to the date.
    QString paid
        = QStringLiteral("(SELECT SUM(RES_JAGUNEMINE.KATTEKS_SUMMA) FROM RES_JAGUNEMINE "
                         "JOIN RES_LAEK ON RES_LAEK.RES_LAEK_ID = RES_JAGUNEMINE.RES_LAEK_ID "
                         "WHERE RES_JAGUNEMINE.RES_V_ID = RES_VOLAD.RES_V_ID AND RES_LAEK.RES_OPT = %1")
              .arg(n + 2);
    if (params.PerLopp != 0)
        paid += QStringLiteral(" AND ")
            + DateRangeToSQL(QStringLiteral("RES_LAEK.RES_KUUP"), false, 0, params.PerLopp);
    paid += QLatin1Char(')');

    const QString covered = koik ? amount(QStringLiteral("RES_VOLAD.KAETUD"))
                                 : QStringLiteral("COALESCE(%1, 0)").arg(amount(paid));
    QStringList sql;
    QString select
        = QStringLiteral("SELECT RES_VOLAD.PART_ID, P.KOOD AS PART_KOOD, P.FULL_NAME AS PART_NIMI, "
                         "RES_VOLAD.DOK_KUUP, RES_VOLAD.RES_KUUP, %1 AS VAL_KOOD, %2 AS DOK_SUMMA, "
                         "%3 AS KATTEKS_SUMMA, RES_VOLAD.ALUSDOK_LIIK, RES_VOLAD.ALUSDOK_ID, "
                         "RES_VOLAD.DOK_TEG_NR, RES_VOLAD.DOK_TEG_NIMI, RES_VOLAD.SELGITUS, "
                         "P.VOLA_SEIS_KOOD")
              .arg(c1, amount(QStringLiteral("RES_VOLAD.DOK_SUMMA")), covered);
    if (params.HalduriteKaupa) select += QStringLiteral(", P.AGENT_ID, P_A.NIMI AS AGENT_NIMI");
    sql << select;
    QString from
        = QStringLiteral("FROM RES_VOLAD LEFT OUTER JOIN PARTNER P ON P.PART_ID = RES_VOLAD.PART_ID");
    if (params.HalduriteKaupa)
        from += QStringLiteral(" LEFT OUTER JOIN PARTNER P_A ON P_A.PART_ID = P.AGENT_ID");
    sql << from;
    if (koik) {
        sql << QStringLiteral("WHERE RES_VOLAD.RES_OPT = %1 AND RES_VOLAD.DOK_SUMMA <> 0 AND "
                              "RES_VOLAD.DOK_SUMMA <> RES_VOLAD.KAETUD")
                   .arg(n);
    } else {
        sql << QStringLiteral("WHERE ")
                + DateRangeToSQL(QStringLiteral("RES_VOLAD.RES_KUUP"), false, params.PerAlgus, params.PerLopp)
                + QStringLiteral(" AND RES_VOLAD.RES_OPT = %1 AND RES_VOLAD.DOK_SUMMA <> 0 AND "
                                 "COALESCE(%2, 0) <> RES_VOLAD.DOK_SUMMA")
                      .arg(n)
                      .arg(paid);
    }
    const QString partner = MaksmataArvedPartnerCondition(params, collate);
    if (!partner.isEmpty()) sql << QStringLiteral("AND ") + partner;
    sql << QStringLiteral("ORDER BY") + (params.HalduriteKaupa ? QStringLiteral(" P.AGENT_ID,") : QString())
            + QStringLiteral(" RES_VOLAD.PART_ID, ") + c1 + QStringLiteral(", RES_VOLAD.RES_KUUP");
    return sql;
}

QString MaksmataArvedEttemaksSql(bool eekEur)
{
    return QStringLiteral("select SUM(%1) from RES_LAEK where PART_ID = :PART_ID and RES_OPT = :RES_OPT + 2 "
                          "and %2 = :VAL_KOOD")
        .arg(fma_amount(eekEur, QString(), QStringLiteral("VABA")),
            fma_currencyExpr(eekEur, QStringLiteral("VAL_KOOD")));
}

} // namespace warehouse

// --- the window -------------------------------------------------------------------------------

TfmResMaksmataArvedAru::TfmResMaksmataArvedAru(TLaduFrame *main, QWidget *owner)
    : TfmLihtAruBaas(owner)
    , m_main(main)
{
    setObjectName(QStringLiteral("fmResMaksmataArvedAru"));
    quAruanne->AfterOpen = [this](db::DataSet &) { FillReport(); };
    buildTables();
    buildGrids();
}

TfmResMaksmataArvedAru::~TfmResMaksmataArvedAru()
{
    for (db::DataSetModel *model : { ReportModel(), m_agentModel, m_partnerModel })
        model->setDataSet(nullptr);
    quAruanne->AfterOpen = nullptr;
}

void TfmResMaksmataArvedAru::SetSettings(const warehouse::TMaksmataArvedParams &params)
{
    FResOpt = params.ResOpt == 1 ? 1 : 2;
    FPerAlgus = params.PerAlgus;
    FPerLopp = params.PerLopp;
    FHalduriteKaupa = params.HalduriteKaupa;
    FPartIdFilt = params.PartIdFilt;
    FPartKoodFilt = params.PartKoodFilt;
}

void TfmResMaksmataArvedAru::buildTables()
{
    using db::FieldType;
    tamAruRead = std::make_unique<db::MemTable>();
    tamAruRead->Name = QStringLiteral("tamAruRead");
    const struct {
        const char *name;
        FieldType type;
        int size;
        const char *label;
    } rowFields[] = {
        { "PART_ID", FieldType::Integer, 0, "" },
        { "PART_KOOD", FieldType::String, 20, "" },
        { "PART_NIMI", FieldType::String, 163, "" },
        { "DOK_KUUP", FieldType::Date, 0, "DokKuup" },
        { "RES_KUUP", FieldType::Date, 0, "MakseAeg" },
        { "PAEVI_YLE", FieldType::Integer, 0, "PäeviÜle" },
        { "VAL_KOOD", FieldType::String, 3, "Val" },
        { "DOK_SUMMA", FieldType::Float, 0, "DokSumma" },
        { "KATTEKS_SUMMA", FieldType::Float, 0, "Tasutud" },
        { "VOLA_SUMMA", FieldType::Float, 0, "Võlg" },
        { "ALUSDOK_LIIK", FieldType::Integer, 0, "" },
        { "ALUSDOK_ID", FieldType::Integer, 0, "" },
        { "DOK_TEG_NR", FieldType::String, 25, "DokNr" },
        { "DOK_TEG_NIMI", FieldType::String, 50, "DokNimi" },
        { "SELGITUS", FieldType::String, 250, "Selgitus" },
        { "AGENT_ID", FieldType::Integer, 0, "" },
        { "AGENT_NIMI", FieldType::String, 100, "" },
        { "VOLA_SEIS_KOOD", FieldType::String, 15, "" },
    };
    for (const auto &f : rowFields)
        tamAruRead->addField(QString::fromLatin1(f.name), f.type, f.size, f.type == FieldType::Float ? 4 : 0);
    tamAruRead->CreateDataSet();
    for (const auto &f : rowFields) {
        db::Field *field = tamAruRead->FieldByName(QString::fromLatin1(f.name));
        field->DisplayLabel = QString::fromUtf8(f.label);
        if (f.type == FieldType::Float) field->DisplayFormat = QStringLiteral("#,##0.00");
        if (!*f.label) field->Visible = false;
    }
    tamAruRead->setFilter([this](db::DataSet &ds) { return debtFilter(ds); });
    tamAruRead->setFiltered(true);

    tamAruPaisPartner = std::make_unique<db::MemTable>();
    tamAruPaisPartner->Name = QStringLiteral("tamAruPaisPartner");
    tamAruPaisPartner->addField(QStringLiteral("PART_ID"), FieldType::Integer);
    tamAruPaisPartner->addField(QStringLiteral("PART_KOOD"), FieldType::String, 20);
    tamAruPaisPartner->addField(QStringLiteral("PART_NIMI"), FieldType::String, 163);
    tamAruPaisPartner->addField(QStringLiteral("VAL_KOOD"), FieldType::String, 5);
    tamAruPaisPartner->addField(QStringLiteral("AGENT_ID"), FieldType::String, 10);
    fma_addSummaryFields(*tamAruPaisPartner);
    tamAruPaisPartner->addField(QStringLiteral("VOLA_SEIS_KOOD"), FieldType::String, 15);
    tamAruPaisPartner->CreateDataSet();
    db::SetDisplayLabels(*tamAruPaisPartner,
        { { "PART_ID", QStringLiteral("PartnID") }, { "PART_KOOD", QStringLiteral("PartnKood") },
            { "PART_NIMI", QStringLiteral("PartneriNimi") }, { "VAL_KOOD", QStringLiteral("Val") },
            { "VOLA_SEIS_KOOD", QStringLiteral("PartnVõlaSeisund") } });
    db::HideFields(*tamAruPaisPartner, { "AGENT_ID" });
    fma_presentSummaryFields(*tamAruPaisPartner);
    tamAruPaisPartner->setFilter([this](db::DataSet &ds) { return partnerFilter(ds); });
    tamAruPaisPartner->setFiltered(true);
    tamAruPaisPartner->AfterScroll = [this](db::DataSet &) { partnerScrolled(); };

    tamAruPaisAgent = std::make_unique<db::MemTable>();
    tamAruPaisAgent->Name = QStringLiteral("tamAruPaisAgent");
    tamAruPaisAgent->addField(QStringLiteral("AGENT_ID"), FieldType::String, 10);
    tamAruPaisAgent->addField(QStringLiteral("AGENT_NIMI"), FieldType::String, 50);
    tamAruPaisAgent->addField(QStringLiteral("VAL_KOOD"), FieldType::String, 10);
    fma_addSummaryFields(*tamAruPaisAgent);
    tamAruPaisAgent->CreateDataSet();
    db::SetDisplayLabels(*tamAruPaisAgent,
        { { "AGENT_ID", QStringLiteral("HalduriID") }, { "AGENT_NIMI", QStringLiteral("HalduriNimi") },
            { "VAL_KOOD", QStringLiteral("Val") } });
    fma_presentSummaryFields(*tamAruPaisAgent);
    tamAruPaisAgent->AfterScroll = [this](db::DataSet &) { agentScrolled(); };

    sqlPartnEttemaks = std::make_unique<db::Query>(quAruanne->database(), trAruanne.get());
    sqlPartnEttemaks->Name = QStringLiteral("sqlPartnEttemaks");
}

void TfmResMaksmataArvedAru::buildGrids()
{
    // The agents on top, the partners below them, the debts at the bottom.
    auto *panelLayout = static_cast<QVBoxLayout *>(Panel1->layout());
    panelLayout->removeWidget(DBGrid1);
    auto *split = new QSplitter(Qt::Vertical, Panel1);
    split->setObjectName(QStringLiteral("splitPartner"));
    splitAgent = split;
    AgentDBGrid = fma_grid(split, "AgentDBGrid");
    PartnerDBGrid = fma_grid(split, "PartnerDBGrid");
    split->addWidget(AgentDBGrid);
    split->addWidget(PartnerDBGrid);
    DBGrid1->setParent(split);
    split->addWidget(DBGrid1);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 1);
    panelLayout->addWidget(split, 1);

    m_agentModel = new db::DataSetModel(nullptr, this);
    AgentDBGrid->setModel(m_agentModel);
    m_partnerModel = new db::DataSetModel(nullptr, this);
    PartnerDBGrid->setModel(m_partnerModel);
    FollowDataSetRow(AgentDBGrid);
    FollowDataSetRow(PartnerDBGrid);
    m_agentModel->setDataSet(tamAruPaisAgent.get());
    m_partnerModel->setDataSet(tamAruPaisPartner.get());
    SetReportDataSet(tamAruRead.get());
    AgentDBGrid->hide();

    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { guarded([this] { DBGrid1DblClick(); }); });
}

void TfmResMaksmataArvedAru::BuildSql(QStringList &sql)
{
    FKoostamisel = true;
    FKoikVolad = FPerAlgus == 0 && FPerLopp == 0;
    const warehouse::TMaksmataArvedParams params { FResOpt, FPerAlgus, FPerLopp, FHalduriteKaupa, FPartIdFilt,
        FPartKoodFilt };
    FEekEur = warehouse::MaksmataArvedEekEur(params, rtl::toDateTime(QDate::currentDate()));
    sql = warehouse::MaksmataArvedSql(params, FEekEur, GetCollateClause(quAruanne.get()));
    sqlPartnEttemaks->Close();
    sqlPartnEttemaks->setSQL(warehouse::MaksmataArvedEttemaksSql(FEekEur));
    tamAruRead->FieldByName(QStringLiteral("PAEVI_YLE"))->Visible = FKoikVolad;
}

void TfmResMaksmataArvedAru::SetParams()
{
    const bool customers = FResOpt != 1;
    lbAruParams->clear();
    QString caption;
    if (FKoikVolad) {
        caption = customers ? QStringLiteral("Kõik klientidelt laekumata arved")
                            : QStringLiteral("Kõik hankijatele tasumata arved");
        lbAruParams->addItem(QStringLiteral("Arvutatud: ")
            + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    } else {
        caption = customers ? QStringLiteral("Klientidelt laekumata arved tähtajaga")
                            : QStringLiteral("Hankijatele tasumata arved tähtajaga");
        QString line = QStringLiteral("Maksetähtaeg");
        if (FPerAlgus == 0)
            line += QStringLiteral(" kuni:") + fma_dateText(FPerLopp);
        else if (FPerLopp == 0)
            line += QStringLiteral(" alates:") + fma_dateText(FPerAlgus);
        else {
            line += QStringLiteral(": ") + fma_dateText(FPerAlgus);
            if (FPerLopp != FPerAlgus) line += QStringLiteral(" - ") + fma_dateText(FPerLopp);
        }
        lbAruParams->addItem(line);
    }
    setWindowTitle(caption);
    if (!FPartIdFilt.trimmed().isEmpty()) lbAruParams->addItem(QStringLiteral("Partn.ID: ") + FPartIdFilt);
    if (!FPartKoodFilt.trimmed().isEmpty())
        lbAruParams->addItem(QStringLiteral("Partn.kood: ") + FPartKoodFilt);
    if (FEekEur) lbAruParams->addItem(QStringLiteral("EEK->EUR"));
}

QString TfmResMaksmataArvedAru::GetRowAgent(int, const QString &, QString &agentName)
{
    const db::Field *id = quAruanne->FindField(QStringLiteral("AGENT_ID"));
    if (!id || id->IsNull() || id->AsInteger() == 0) {
        agentName.clear();
        return QString();
    }
    agentName = quAruanne->FieldByName(QStringLiteral("AGENT_NIMI"))->AsString();
    return QString::number(id->AsInteger());
}

// A row of the report's select, copied into the debts list with its debt,
// its days overdue and (by managers) its manager.
struct TfmResMaksmataArvedAru::TDebtRow {
    QString valKood;
    double debt = 0;
    int overdue = -1;
    int partId = 0;
    QString agentId, agentName;
};

TfmResMaksmataArvedAru::TDebtRow TfmResMaksmataArvedAru::addDebtRow(const QDate &today)
{
    db::Query &q = *quAruanne;
    TDebtRow row;
    tamAruRead->Append();
    for (int i = 0; i < tamAruRead->FieldCount(); ++i) {
        db::Field *target = tamAruRead->Fields(i);
        if (const db::Field *source = q.FindField(target->FieldName())) target->setValue(source->Value());
    }
    row.valKood = db::col::trimmed(q, "VAL_KOOD");
    tamAruRead->FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(row.valKood);
    row.debt = db::col::money(q, "DOK_SUMMA") - db::col::money(q, "KATTEKS_SUMMA");
    tamAruRead->FieldByName(QStringLiteral("VOLA_SUMMA"))->setAsFloat(row.debt);
    if (FKoikVolad) {
        row.overdue = int(db::col::date(q, "RES_KUUP").daysTo(today));
        if (row.overdue >= 0) tamAruRead->FieldByName(QStringLiteral("PAEVI_YLE"))->setAsInteger(row.overdue);
    }
    row.partId = db::col::integer(q, "PART_ID");
    if (FHalduriteKaupa) {
        row.agentId = GetRowAgent(row.partId, db::col::text(q, "PART_KOOD"), row.agentName);
        if (row.agentId.isEmpty()) {
            row.agentId = QStringLiteral("0");
            row.agentName = QStringLiteral("(määramata)");
        }
        tamAruRead->FieldByName(QStringLiteral("AGENT_ID"))->setAsInteger(row.agentId.toInt());
        tamAruRead->FieldByName(QStringLiteral("AGENT_NIMI"))->setAsString(row.agentName);
    }
    tamAruRead->Post();
    return row;
}

// The free prepayments of a partner are asked once per currency.
double TfmResMaksmataArvedAru::partnerPrepayment(int partId, const QString &valKood, bool &prepared)
{
    if (!prepared) {
        sqlPartnEttemaks->ParamByName(QStringLiteral("RES_OPT")).setAsInteger(FResOpt);
        prepared = true;
    }
    sqlPartnEttemaks->Close();
    sqlPartnEttemaks->ParamByName(QStringLiteral("PART_ID")).setAsInteger(partId);
    sqlPartnEttemaks->ParamByName(QStringLiteral("VAL_KOOD")).setAsString(valKood);
    sqlPartnEttemaks->Open();
    const double ettemaks = sqlPartnEttemaks->Fields(0)->AsFloat();
    sqlPartnEttemaks->Close();
    return ettemaks;
}

void TfmResMaksmataArvedAru::FillReport()
{
    FKoostamisel = true;
    for (db::MemTable *table : { tamAruRead.get(), tamAruPaisPartner.get(), tamAruPaisAgent.get() }) {
        table->DisableControls();
        table->EmptyTable();
    }
    const auto enable = [this] {
        for (db::MemTable *table : { tamAruRead.get(), tamAruPaisPartner.get(), tamAruPaisAgent.get() })
            table->EnableControls();
    };
    try {
        fma_showOverdue(*tamAruPaisPartner, FKoikVolad);
        fma_showOverdue(*tamAruPaisAgent, FKoikVolad);
        AgentDBGrid->setVisible(FHalduriteKaupa);

        using PartnerKey = std::pair<int, QString>;
        using AgentKey = std::pair<QString, QString>;
        struct Partner {
            QString kood, nimi, seis, agent;
            TTotals totals;
        };
        struct Agent {
            QString nimi;
            TTotals totals;
        };
        std::map<PartnerKey, Partner> partners;
        std::vector<PartnerKey> partnerOrder;
        std::map<AgentKey, Agent> agents;
        std::vector<AgentKey> agentOrder;
        const QDate today = QDate::currentDate();
        bool prepared = false;

        db::Query &q = *quAruanne;
        for (q.First(); !q.Eof(); q.Next()) {
            const TDebtRow row = addDebtRow(today);
            const QString &valKood = row.valKood;
            const double d = row.debt;
            const int overdue = row.overdue;
            const int partId = row.partId;
            const QString &agentId = row.agentId, &agentName = row.agentName;

            const PartnerKey pk { partId, valKood };
            auto found = partners.find(pk);
            Agent *agent = nullptr;
            if (FHalduriteKaupa) {
                const AgentKey ak { agentId, valKood };
                auto a = agents.find(ak);
                if (a == agents.end()) {
                    a = agents.emplace(ak, Agent { agentName, {} }).first;
                    agentOrder.push_back(ak);
                }
                agent = &a->second;
            }
            if (found == partners.end()) {
                Partner p { q.FieldByName(QStringLiteral("PART_KOOD"))->AsString(),
                    q.FieldByName(QStringLiteral("PART_NIMI"))->AsString(),
                    q.FieldByName(QStringLiteral("VOLA_SEIS_KOOD"))->AsString(), agentId, {} };
                const double ettemaks = partnerPrepayment(partId, valKood, prepared);
                if (ettemaks != 0) {
                    p.totals.ettemaks = ettemaks;
                    if (agent) agent->totals.ettemaks += ettemaks;
                }
                found = partners.emplace(pk, p).first;
                partnerOrder.push_back(pk);
            }
            for (TTotals *t : { &found->second.totals, agent ? &agent->totals : nullptr }) {
                if (!t) continue;
                t->volg += d;
                if (d <= 0) continue;
                t->arveid += 1;
                if (!FKoikVolad) continue;
                if (overdue > 45) {
                    t->volg46 += d;
                    t->arveid46 += 1;
                }
                if (overdue > 0) {
                    t->volgYleAja += d;
                    t->arveidYleAja += 1;
                }
            }
        }
        q.Close();

        for (const PartnerKey &key : partnerOrder) {
            const Partner &p = partners.at(key);
            tamAruPaisPartner->Append();
            tamAruPaisPartner->FieldByName(QStringLiteral("PART_ID"))->setAsInteger(key.first);
            tamAruPaisPartner->FieldByName(QStringLiteral("PART_KOOD"))->setAsString(p.kood);
            tamAruPaisPartner->FieldByName(QStringLiteral("PART_NIMI"))->setAsString(p.nimi);
            tamAruPaisPartner->FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(key.second);
            if (FHalduriteKaupa)
                tamAruPaisPartner->FieldByName(QStringLiteral("AGENT_ID"))->setAsString(p.agent);
            tamAruPaisPartner->FieldByName(QStringLiteral("VOLA_SEIS_KOOD"))->setAsString(p.seis);
            fma_writeTotals(*tamAruPaisPartner, p.totals);
            tamAruPaisPartner->Post();
        }
        for (const AgentKey &key : agentOrder) {
            const Agent &a = agents.at(key);
            tamAruPaisAgent->Append();
            tamAruPaisAgent->FieldByName(QStringLiteral("AGENT_ID"))->setAsString(key.first);
            tamAruPaisAgent->FieldByName(QStringLiteral("AGENT_NIMI"))->setAsString(a.nimi);
            tamAruPaisAgent->FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(key.second);
            fma_writeTotals(*tamAruPaisAgent, a.totals);
            tamAruPaisAgent->Post();
        }
    } catch (...) {
        FKoostamisel = false;
        enable();
        throw;
    }
    FKoostamisel = false;
    tamAruPaisPartner->setSortFields(QStringLiteral("PART_NIMI"));
    tamAruPaisAgent->First();
    tamAruPaisPartner->setFilter([this](db::DataSet &ds) { return partnerFilter(ds); });
    tamAruPaisPartner->First();
    tamAruRead->setFilter([this](db::DataSet &ds) { return debtFilter(ds); });
    tamAruRead->First();
    enable();
}

bool TfmResMaksmataArvedAru::partnerFilter(db::DataSet &ds)
{
    if (FKoostamisel || !FHalduriteKaupa) return true;
    if (!tamAruPaisAgent->Active() || tamAruPaisAgent->IsEmpty()) return false;
    return ds.FieldByName(QStringLiteral("AGENT_ID"))->AsString()
        == tamAruPaisAgent->FieldByName(QStringLiteral("AGENT_ID"))->AsString();
}

bool TfmResMaksmataArvedAru::debtFilter(db::DataSet &ds)
{
    if (FKoostamisel) return true;
    if (!tamAruPaisPartner->Active() || tamAruPaisPartner->IsEmpty()) return false;
    return ds.FieldByName(QStringLiteral("PART_ID"))->AsInteger()
        == tamAruPaisPartner->FieldByName(QStringLiteral("PART_ID"))->AsInteger()
        && ds.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed()
        == tamAruPaisPartner->FieldByName(QStringLiteral("VAL_KOOD"))->AsString();
}

void TfmResMaksmataArvedAru::agentScrolled()
{
    if (FKoostamisel || tamAruPaisAgent->ControlsDisabled()) return;
    tamAruPaisPartner->setFilter([this](db::DataSet &ds) { return partnerFilter(ds); });
    tamAruPaisPartner->First();
    partnerScrolled();
}

void TfmResMaksmataArvedAru::partnerScrolled()
{
    if (FKoostamisel || tamAruPaisPartner->ControlsDisabled()) return;
    tamAruRead->setFilter([this](db::DataSet &ds) { return debtFilter(ds); });
    tamAruRead->First();
}

void TfmResMaksmataArvedAru::Refresh()
{
    TMyHourGlass wait;
    RunReport();
}

bool TfmResMaksmataArvedAru::PrepareExport(TBaasTxtExport &exporter)
{
    // The debts within their partner, within the agent when grouped.
    exporter.AddGrid(DBGrid1, QString());
    exporter.AddGrid(PartnerDBGrid, QString());
    if (FHalduriteKaupa) exporter.AddGrid(AgentDBGrid, QString());
    return true;
}

void TfmResMaksmataArvedAru::DBGrid1DblClick()
{
    if (!m_main || !tamAruRead->Active() || tamAruRead->IsEmpty()) return;
    const int id = tamAruRead->FieldByName(QStringLiteral("ALUSDOK_ID"))->AsInteger();
    const int liik = tamAruRead->FieldByName(QStringLiteral("ALUSDOK_LIIK"))->AsInteger();
    if (id > 0) m_main->DocRouter().OpenDok(id, liik);
}

// --- the dialogs ------------------------------------------------------------------------------

TfmResAruParams::TfmResAruParams(QWidget *owner, bool withDate, const QString &section)
    : TfmResAruParams(owner, withDate, section, false)
{
}

TfmResAruParams::TfmResAruParams(QWidget *owner, bool withDate, const QString &section, bool period)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_section(section)
{
    setObjectName(period ? QStringLiteral("fmResPerAruParams") : QStringLiteral("fmResAruParams"));
    setWindowTitle(period ? _(QStringLiteral("Aruande parameetrid"))
                          : _(QStringLiteral("Maksmata arvete aruande parameetrid")));
    auto *form = new QFormLayout(this);
    m_dateRow = new QWidget(this);
    auto *dates = new QHBoxLayout(m_dateRow);
    dates->setContentsMargins(0, 0, 0, 0);
    if (period) {
        edResKuupA = warehouse::MakeReportDateEdit(m_dateRow, "edResKuupA");
        dates->addWidget(edResKuupA);
        dates->addWidget(new QLabel(QStringLiteral("-"), m_dateRow));
    }
    edResKuupL = warehouse::MakeReportDateEdit(m_dateRow, "edResKuupL");
    dates->addWidget(edResKuupL);
    lblResKuupLNimi
        = new QLabel(period ? _(QStringLiteral("Periood:")) : _(QStringLiteral("Kuupäev:")), this);
    lblResKuupLNimi->setObjectName(QStringLiteral("lblResKuupLNimi"));
    form->addRow(lblResKuupLNimi, m_dateRow);
    lblResKuupLNimi->setVisible(withDate || period);
    m_dateRow->setVisible(withDate || period);
    cbHalduriteKaupa = new QCheckBox(_(QStringLiteral("Näita haldurite kaupa")), this);
    cbHalduriteKaupa->setObjectName(QStringLiteral("cbHalduriteKaupa"));
    form->addRow(cbHalduriteKaupa);
    edPART_ID = new QLineEdit(this);
    edPART_ID->setObjectName(QStringLiteral("edPART_ID"));
    form->addRow(_(QStringLiteral("Partneri ID:")), edPART_ID);
    edPART_KOOD = new QLineEdit(this);
    edPART_KOOD->setObjectName(QStringLiteral("edPART_KOOD"));
    form->addRow(_(QStringLiteral("Partneri kood:")), edPART_KOOD);
    QPushButton *btOk = nullptr, *btCancel = nullptr;
    form->addRow(warehouse::MakeOkCancelRow(*this, btOk, btCancel, [this] { btOkClick(); }));

    m_settings = warehouse::MakeReportSettings(this);
    m_settings->AddControl(edResKuupL, QStringLiteral("RES_KUUP_L"), QString());
    if (edResKuupA) m_settings->AddControl(edResKuupA, QStringLiteral("RES_KUUP_A"), QString());
    m_settings->AddControl(cbHalduriteKaupa, QStringLiteral("HALDURI_KAUPA"), QString());
    m_settings->AddControl(edPART_ID, QStringLiteral("PART_ID"), QString());
    m_settings->AddControl(edPART_KOOD, QStringLiteral("PART_KOOD"), QString());
    warehouse::LoadReportSettings(*m_settings, m_section);
    if (edResKuupL->text().trimmed().isEmpty())
        edResKuupL->setText(fma_dateText(rtl::toDateTime(QDate::currentDate())));
}

TfmResAruParams::~TfmResAruParams() = default;

warehouse::TMaksmataArvedParams TfmResAruParams::Settings() const
{
    warehouse::TMaksmataArvedParams params;
    params.HalduriteKaupa = cbHalduriteKaupa->isChecked();
    params.PartIdFilt = edPART_ID->text();
    params.PartKoodFilt = edPART_KOOD->text();
    return params;
}

bool TfmResAruParams::ReadParams()
{
    if (edResKuupL->text().trimmed().isEmpty()) {
        FResKuupL = rtl::toDateTime(QDate::currentDate());
        edResKuupL->setText(fma_dateText(FResKuupL));
        return true;
    }
    return warehouse::ReadReportDate(edResKuupL, FResKuupL);
}

void TfmResAruParams::btOkClick()
{
    if (!ReadParams()) return;
    // A partner id that is no whole number is refused here, with the dialog
    // still open, not when the report runs.
    warehouse::MaksmataArvedPartnerCondition(Settings(), QString());
    m_settings->SaveToIni(m_section);
    QDialog::accept();
}

void TfmResAruParams::accept()
{
    try {
        btOkClick();
    } catch (...) {
        ui::showCurrentException();
    }
}

TfmResPerAruParams::TfmResPerAruParams(QWidget *owner, const QString &section)
    : TfmResAruParams(owner, true, section, true)
{
}

bool TfmResPerAruParams::ReadParams()
{
    if (edResKuupA->text().trimmed().isEmpty()) {
        edResKuupA->setFocus();
        ui::ShowMessage(_(QStringLiteral("Perioodi alguskuupäev väärtustamata !")));
        return false;
    }
    if (!TfmResAruParams::ReadParams()) return false;
    // An end before the start would find nothing and say nothing about it.
    rtl::TDateTime end = FResKuupL;
    if (!warehouse::ReadPeriod(edResKuupA, edResKuupL, FResKuupA, end)) return false;
    return true;
}

// --- the commands -----------------------------------------------------------------------------

namespace warehouse
{

TfmResMaksmataArvedAru *CreateMaksmataArvedAru(TLaduFrame &main, const TMaksmataArvedParams &params)
{
    auto *window = new TfmResMaksmataArvedAru(&main, nullptr);
    window->SetSettings(params);
    RunAndShowReport(window, main.MdiArea);
    return window;
}

void ShowMaksmataArvedAru(TLaduFrame &main, int resOpt, TMaksmataArvedKind kind)
{
    const bool customers = resOpt != 1;
    QString section;
    switch (kind) {
    case TMaksmataArvedKind::Koik:
        section = customers ? QStringLiteral("RES_KLI_VOLAD_KOIK") : QStringLiteral("RES_VOLAD_HANK_KOIK");
        break;
    case TMaksmataArvedKind::Perioodil:
        section = customers ? QStringLiteral("RES_KLI_VOLAD_PER") : QStringLiteral("RES_VOLAD_HANK_PER");
        break;
    case TMaksmataArvedKind::Kuupaeval:
        section = customers ? QStringLiteral("RES_KLI_VOLAD_KP") : QStringLiteral("RES_VOLAD_HANK_KP");
        break;
    case TMaksmataArvedKind::Tahtajaga:
        section = customers ? QStringLiteral("RES_KLI_VOLAD") : QStringLiteral("RES_VOLAD_HANK");
        break;
    }
    std::unique_ptr<TfmResAruParams> dialog;
    if (kind == TMaksmataArvedKind::Perioodil)
        dialog = std::make_unique<TfmResPerAruParams>(&main, section);
    else
        dialog = std::make_unique<TfmResAruParams>(&main, kind != TMaksmataArvedKind::Koik, section);
    if (ui::execModal(dialog.get()) != QDialog::Accepted) return;
    TMaksmataArvedParams params = dialog->Settings();
    params.ResOpt = customers ? 2 : 1;
    switch (kind) {
    case TMaksmataArvedKind::Koik:
        break;
    case TMaksmataArvedKind::Perioodil:
        params.PerAlgus = static_cast<TfmResPerAruParams *>(dialog.get())->FResKuupA;
        params.PerLopp = dialog->FResKuupL;
        break;
    case TMaksmataArvedKind::Kuupaeval:
        params.PerAlgus = dialog->FResKuupL;
        params.PerLopp = dialog->FResKuupL;
        break;
    case TMaksmataArvedKind::Tahtajaga:
        params.PerLopp = dialog->FResKuupL;
        break;
    }
    dialog.reset();
    CreateMaksmataArvedAru(main, params);
}

} // namespace warehouse
