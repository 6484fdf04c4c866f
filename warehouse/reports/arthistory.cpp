#include "warehouse/reports/arthistory.h"

#include "common/finders/filtertext.h"
#include "common/registers/selectionlists.h"
#include "common/shell/conversions.h"
#include "common/shell/datekeywords.h"
#include "common/shell/dblookupcombo.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/reportperiod.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

QString fra_dateText(rtl::TDateTime date)
{
    return rtl::toQDate(date).toString(QStringLiteral("dd.MM.yyyy"));
}

int fra_warehouseId(const QString &text)
{
    return warehouse::ReportIdOf(text, _(QStringLiteral("Ladu")));
}

QString fra_batchCondition(const warehouse::TArtAjaluguParams &p)
{
    QString c;
    switch (p.PartiiValik) {
    case 1:
        c = QStringLiteral("(l_dok_read.SN_NUM<>'')");
        break;
    case 2:
        c = QStringLiteral("l_dok_read.SN_NUM = :PARTII");
        if (p.PartiiKolblikKuni != 0)
            c += QStringLiteral(" and l_dok_read.KOLBLIK_KUNI=") + DateToSQLStr(p.PartiiKolblikKuni);
        break;
    case 3:
        c = QStringLiteral("(l_dok_read.SN_NUM IS NULL OR l_dok_read.SN_NUM='')");
        break;
    default:
        break;
    }
    return c.isEmpty() ? c : QStringLiteral(" and ") + c;
}

// The amount of the row's currency at the row's date in the chosen one.
QString fra_cost(const QString &amount)
{
    return QStringLiteral("ESITUS_SUM4(L_DOK_READ.DOK_KUUP, L_DOK_READ.PVAL_KOOD, :ESITUS_VAL, ") + amount
        + QLatin1Char(')');
}

QString fra_warehouseTest(const warehouse::TArtAjaluguParams &p)
{
    if (p.OmaLadu.trimmed().isEmpty()) return QStringLiteral(">=0");
    fra_warehouseId(p.OmaLadu);
    return QStringLiteral(" = :LADU_ID");
}

QString fra_dateRange(const QString &field, rtl::TDateTime start, rtl::TDateTime end)
{
    if (start != 0 && end != 0) {
        if (start == end) return field + QStringLiteral(" = ") + DateToSQLStr(start);
        return field + QStringLiteral(" BETWEEN ") + DateToSQLStr(start) + QStringLiteral(" AND ")
            + DateToSQLStr(end);
    }
    if (start != 0) return field + QStringLiteral(" >= ") + DateToSQLStr(start);
    return field + QStringLiteral(" <= ") + DateToSQLStr(end);
}

} // namespace

namespace warehouse
{

QStringList ArtAjaluguSql(const TArtAjaluguParams &p)
{
    QString filter = QStringLiteral(" where l_dok_head.muudab_ladu=1 and l_dok_read.state in (0, 5)");
    if (p.PerAlgus != 0 || p.PerLopp != 0)
        filter += QStringLiteral(" and ")
            + fra_dateRange(QStringLiteral("l_dok_head.dok_kuup"), p.PerAlgus, p.PerLopp);
    const QString tail = QStringLiteral(" and l_dok_read.art_id= :ART_ID") + fra_batchCondition(p);
    const QString test = fra_warehouseTest(p);
    const auto part = [&](int kind, const QString &qty, const QString &cost, const QString &ladu,
                          const QString &headLadu) {
        return QStringLiteral(
                   "select %1 as SV_TYYP, l_dok_head.dok_tyyp_kood as DOK_TYYP, l_dok_head.dok_nr, "
                   "l_dok_head.DOK_TEG_NR, l_dok_head.dok_kuup, %2 as KOGUS, %3 as SOETUS_SUMMA, "
                   "%4 as LADU_ID, l_dok_head.PART_ID, partner.NIMI AS PART_NIMI, "
                   "l_dok_head.selgitus, l_dok_head.l_dok_head_id, l_dok_read.l_dok_read_id, "
                   "coalesce(l_dok_read.l_dok_rea_num, 0), l_dok_read.SN_NUM, "
                   "l_dok_read.KOLBLIK_KUNI, l_dok_read.PARTII_TOOTM_AEG, l_dok_read.TEH_LIIK_KOOD")
                   .arg(kind)
                   .arg(qty, cost, ladu)
            + QStringLiteral(
                " FROM l_dok_read join l_dok_head on l_dok_head.l_dok_head_id=l_dok_read.l_dok_head_id"
                " left join partner on partner.PART_ID=l_dok_head.PART_ID")
            + filter + QStringLiteral(" and ") + headLadu + test + tail;
    };
    return { part(1, QStringLiteral("l_dok_read.kogus"),
                 QStringLiteral("CAST(")
                     + fra_cost(QStringLiteral("l_dok_read.SOETUS_SISSE * l_dok_read.KOGUS"))
                     + QStringLiteral(" AS NUMERIC(18,4))"),
                 QStringLiteral("l_dok_read.siht_ladu"), QStringLiteral("l_dok_head.siht_ladu")),
        QStringLiteral("union all"),
        part(2, QStringLiteral("CAST(l_dok_read.kogus * (-1) AS NUMERIC(18,4))"),
            QStringLiteral("CAST(") + fra_cost(QStringLiteral("l_dok_read.SOETUS_VALJA * (-1)"))
                + QStringLiteral(" AS NUMERIC(18,4))"),
            QStringLiteral("l_dok_read.lahte_ladu"), QStringLiteral("l_dok_head.lahte_ladu")),
        QStringLiteral("order by 5, 14, 12, 1, 2, 3") };
}

QStringList ArtAlgSaldoSql(const TArtAjaluguParams &p)
{
    if (p.PerAlgus == 0) return {};
    const QString test = fra_warehouseTest(p);
    const auto part = [&](const QString &qty, const QString &cost, const QString &ladu) {
        return QStringLiteral(
                   "select %1 as KOGUS, CAST(sum(%2) AS NUMERIC(18,4)) as SOETUS_SUMMA, %3 as LADU_ID "
                   "from l_dok_read where l_dok_read.muudab_ladu=1 and l_dok_read.state in (0, 5) "
                   "and l_dok_read.dok_kuup < ")
                   .arg(qty, cost, ladu)
            + DateToSQLStr(p.PerAlgus) + QStringLiteral(" and ") + ladu + test
            + QStringLiteral(" and l_dok_read.art_id= :ART_ID") + fra_batchCondition(p)
            + QStringLiteral(" group by ") + ladu;
    };
    return { part(QStringLiteral("CAST(sum(l_dok_read.KOGUS) AS NUMERIC(18,4))"),
                 fra_cost(QStringLiteral("l_dok_read.SOETUS_SISSE * l_dok_read.KOGUS")),
                 QStringLiteral("l_dok_read.siht_ladu")),
        QStringLiteral("UNION ALL"),
        part(QStringLiteral("CAST(sum(l_dok_read.kogus)*(-1) AS NUMERIC(18,4))"),
            fra_cost(QStringLiteral("l_dok_read.SOETUS_VALJA * (-1)")),
            QStringLiteral("l_dok_read.lahte_ladu")),
        QStringLiteral("order by 3") };
}

void BindArtAjaluguParams(db::Query &query, const TArtAjaluguParams &p)
{
    query.ParamByName(QStringLiteral("ART_ID")).setAsString(p.ArtId);
    query.ParamByName(QStringLiteral("ESITUS_VAL")).setAsString(p.EsitusVal);
    if (p.PartiiValik == 2) query.ParamByName(QStringLiteral("PARTII")).setAsString(p.Partii);
    if (!p.OmaLadu.trimmed().isEmpty())
        query.ParamByName(QStringLiteral("LADU_ID")).setAsInteger(fra_warehouseId(p.OmaLadu));
}

QStringList ArtPartiiValikSql(const TArtAjaluguParams &p)
{
    const QString e = DateToSQLStr(p.PerLopp != 0 ? p.PerLopp : rtl::toDateTime(Today()));
    const QString s = DateToSQLStr(rtl::toDateTime(QDate(100, 1, 1)));
    const bool one = !p.OmaLadu.trimmed().isEmpty();
    const QString w = one ? QString::number(fra_warehouseId(p.OmaLadu)) : QString();
    const auto balance = [&](const QString &end, const char *alias) {
        if (!one)
            return QStringLiteral(
                "sum(case when SIHT_LADU IS NOT NULL and DOK_KUUP<=%1 then KOGUS else 0 end) "
                "-sum(case when LAHTE_LADU IS NOT NULL and DOK_KUUP<=%1 then KOGUS else 0 "
                "end) AS %2")
                .arg(end, QLatin1String(alias));
        return QStringLiteral("sum(PER_P_K_SV(SIHT_LADU, LAHTE_LADU, KOGUS,DOK_KUUP, %1, %2, 1, 3, %3) - "
                              "PER_P_K_SV(SIHT_LADU, LAHTE_LADU, KOGUS, DOK_KUUP, %1, %2, 2, 3, %3)) AS %4")
            .arg(s, end, w, QLatin1String(alias));
    };
    return { QStringLiteral("select ART_ID, SN_NUM, KOLBLIK_KUNI, PARTII_TOOTM_AEG, MAX(PARTII_LISAINFO) AS "
                            "PARTII_LISAINFO, MAX(PARTII_EAN) AS PARTII_EAN, MIN(DOK_KUUP) as ESIMENE_OST,"),
        balance(e, "JAAK"), QStringLiteral(", ") + balance(QStringLiteral(":DOK_KUUP"), "JAAK_KUUP"),
        QStringLiteral("from L_DOK_READ where ART_ID = :ART_ID and state in (0, 5) and muudab_ladu = 1")
            + (one ? QStringLiteral(" and (SIHT_LADU = %1 OR LAHTE_LADU = %1)").arg(w) : QString())
            + QStringLiteral(" group by 1,2,3,4 order by 3, 7") };
}

TArtSaldo SumArtSaldo(db::DataSet &rows)
{
    TArtSaldo s;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        s.Kogus += rows.FieldByName(QStringLiteral("KOGUS"))->AsFloat();
        s.Summa += rows.FieldByName(QStringLiteral("SOETUS_SUMMA"))->AsFloat();
    }
    return s;
}

void DefineArtAjaluguTable(db::MemTable &t)
{
    using FT = db::FieldType;
    struct Col {
        const char *name;
        FT type;
        int size;
        const char *title;
        const char *format;
        bool visible;
    };
    static const Col cols[] = {
        { "TEH_LIIK_KOOD", FT::String, 10, "DokTehLiik", "", true },
        { "DOK_NR", FT::Integer, 0, "DokNr", "", false },
        { "DOK_TEG_NR", FT::String, 25, "DokTegNr", "", true },
        { "DOK_KUUP", FT::Date, 0, "DokKuup", "", true },
        { "LADU_ID", FT::Integer, 0, "Ladu", "", true },
        { "SN_NUM", FT::String, 100, "Partii", "", true },
        { "PARTII_TOOTM_AEG", FT::Date, 0, "Toodetud", "", true },
        { "KOLBLIK_KUNI", FT::Date, 0, "KõlblikKuni", "", true },
        { "KOGUS", FT::Float, 0, "Kogus", "#0.####", true },
        { "KOGUS_SALDO", FT::Float, 0, "KogusSaldo", "#0.####", true },
        { "SOETUS_HIND", FT::Float, 0, "SoetusHind", "#0.00", true },
        { "SOETUS_SUMMA", FT::Float, 0, "SoetusSumma", "#0.00", true },
        { "SUMMA_SALDO", FT::Float, 0, "SoetusSummaSaldo", "#0.00", true },
        { "PART_ID", FT::Integer, 0, "PART_ID", "", false },
        { "PART_NIMI", FT::String, 100, "Partner", "", true },
        { "SELGITUS", FT::String, 250, "Selgitus", "", true },
        { "DOK_TYYP", FT::String, 10, "DokT", "", true },
        { "L_DOK_HEAD_ID", FT::Integer, 0, "L_DOK_HEAD_ID", "", false },
        { "L_DOK_READ_ID", FT::Integer, 0, "L_DOK_READ_ID", "", false },
    };
    for (const Col &c : cols)
        t.addField(QString::fromLatin1(c.name), c.type, c.size);
    t.CreateDataSet();
    for (const Col &c : cols) {
        db::Field *f = t.FieldByName(QString::fromLatin1(c.name));
        f->DisplayLabel = QString::fromUtf8(c.title);
        f->DisplayFormat = QString::fromLatin1(c.format);
        f->Visible = c.visible;
    }
}

void FillArtAjalugu(
    db::DataSet &h, const TArtSaldo *opening, rtl::TDateTime perAlgus, db::MemTable &t, bool *hasBatch)
{
    t.DisableControls();
    t.EmptyTable();
    const auto out = [&](const char *name) { return t.FieldByName(QString::fromLatin1(name)); };
    const auto in = [&](const char *name) { return h.FieldByName(QString::fromLatin1(name)); };
    double qty = 0, sum = 0;
    if (opening) {
        qty = opening->Kogus;
        sum = opening->Summa;
        t.Append();
        out("DOK_TYYP")->setAsString(QStringLiteral("ALG"));
        out("TEH_LIIK_KOOD")->setAsString(QStringLiteral("ALG"));
        out("DOK_KUUP")->setValue(rtl::toQDate(perAlgus));
        out("KOGUS_SALDO")->setAsFloat(qty);
        out("SUMMA_SALDO")->setAsFloat(sum);
        out("SELGITUS")->setAsString(QStringLiteral("Algsaldo"));
        t.Post();
    }
    bool batch = false;
    for (h.First(); !h.Eof(); h.Next()) {
        t.Append();
        for (const char *name : { "DOK_TYYP", "TEH_LIIK_KOOD", "DOK_NR", "DOK_KUUP", "KOGUS", "SOETUS_SUMMA",
                 "PART_NIMI", "SELGITUS", "LADU_ID", "L_DOK_HEAD_ID", "L_DOK_READ_ID" })
            out(name)->setValue(in(name)->Value());
        // A document without a number text of its own is known by its number.
        const QString tegNr = in("DOK_TEG_NR")->AsString().trimmed();
        out("DOK_TEG_NR")->setAsString(tegNr.isEmpty() ? in("DOK_NR")->AsString() : tegNr);
        const double kogus = in("KOGUS")->AsFloat();
        const double summa = in("SOETUS_SUMMA")->AsFloat();
        qty += kogus;
        sum += summa;
        out("KOGUS_SALDO")->setAsFloat(qty);
        out("SUMMA_SALDO")->setAsFloat(sum);
        out("SOETUS_HIND")->setAsFloat(kogus != 0 ? summa / kogus : 0);
        if (in("PART_ID")->AsInteger() > 0) out("PART_ID")->setAsInteger(in("PART_ID")->AsInteger());
        if (!in("SN_NUM")->IsNull() && !in("SN_NUM")->AsString().trimmed().isEmpty()) {
            out("SN_NUM")->setAsString(in("SN_NUM")->AsString());
            batch = true;
        }
        for (const char *name : { "KOLBLIK_KUNI", "PARTII_TOOTM_AEG" })
            if (!in(name)->IsNull()) {
                out(name)->setValue(in(name)->Value());
                batch = true;
            }
        t.Post();
    }
    if (hasBatch) *hasBatch = batch;
    t.First();
    t.EnableControls();
}

} // namespace warehouse

// --- the parameters dialog ------------------------------------------------------------------

TfmArtAjalAruParams::TfmArtAjalAruParams(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fmArtAjalAruParams"));
    setWindowTitle(_(QStringLiteral("Artikli ajaloo aruande parameetrid")));
    auto *form = new QFormLayout(this);
    auto *period = new QHBoxLayout;
    edPerAlgus = warehouse::MakeReportDateEdit(this, "edPerAlgus");
    edPerLopp = warehouse::MakeReportDateEdit(this, "edPerLopp");
    period->addWidget(edPerAlgus);
    period->addWidget(edPerLopp);
    form->addRow(_(QStringLiteral("Periood:")), period);
    edArtKood = warehouse::MakeReportFinderEdit(this, "edArtKood", 9);
    form->addRow(_(QStringLiteral("Artikkel:")), edArtKood);
    auto *ladu = new QHBoxLayout;
    edOmaLadu = warehouse::MakeReportFinderEdit(this, "edOmaLadu", 8);
    cbKoikLaod = new QCheckBox(_(QStringLiteral("Kõik laod")), this);
    cbKoikLaod->setObjectName(QStringLiteral("cbKoikLaod"));
    ladu->addWidget(edOmaLadu);
    ladu->addWidget(cbKoikLaod);
    form->addRow(_(QStringLiteral("Ladu:")), ladu);
    auto *group = new QGroupBox(_(QStringLiteral("Artikli partii")), this);
    group->setObjectName(QStringLiteral("rgrPartii"));
    auto *groupLayout = new QHBoxLayout(group);
    const QString items[] = { QStringLiteral("(kõik)"), QStringLiteral("Partiiga"), QStringLiteral("Partii"),
        QStringLiteral("Ilma partiita") };
    for (int i = 0; i < 4; ++i) {
        rbPartii[i] = new QRadioButton(_(items[i]), group);
        groupLayout->addWidget(rbPartii[i]);
        connect(rbPartii[i], &QRadioButton::toggled, this, [this] { rgrPartiiClick(); });
    }
    form->addRow(group);
    edPartii = new QLineEdit(this);
    edPartii->setObjectName(QStringLiteral("edPartii"));
    lblPartii = new QLabel(_(QStringLiteral("Partii kood:")), this);
    lblPartii->setObjectName(QStringLiteral("lblPartii"));
    form->addRow(lblPartii, edPartii);
    edPartiiKolblikKuni = warehouse::MakeReportDateEdit(this, "edPartiiKolblikKuni");
    lblPartiiKolblikKuni = new QLabel(_(QStringLiteral("Partii kõlblikkusaeg:")), this);
    lblPartiiKolblikKuni->setObjectName(QStringLiteral("lblPartiiKolblikKuni"));
    form->addRow(lblPartiiKolblikKuni, edPartiiKolblikKuni);
    cbEsitusValuuta = warehouse::MakeReportCurrencyCombo(this);
    form->addRow(_(QStringLiteral("Esitusval:")), cbEsitusValuuta);
    QPushButton *btOk = nullptr, *btCancel = nullptr;
    form->addRow(warehouse::MakeOkCancelRow(*this, btOk, btCancel, [this] { accept(); }));
    connect(cbKoikLaod, &QCheckBox::toggled, this, [this] { cbKoikLaodClick(); });

    m_settings = warehouse::MakeReportSettings(this);
    m_settings->AddControl(edPerAlgus, QStringLiteral("KUUP_ALATES"), QString());
    m_settings->AddControl(edPerLopp, QStringLiteral("KUUP_KUNI"), QString());
    m_settings->AddControl(edArtKood, QStringLiteral("ART_ID"), QString());
    m_settings->AddControl(edOmaLadu, QStringLiteral("OMA_LADU"), QString());
    m_settings->AddControl(cbKoikLaod, QStringLiteral("KOIK_LAOD"), QString());
    m_settings->AddParameter(&m_partiiValik, QStringLiteral("PARTIIVALIK"), QString());
    m_settings->AddControl(edPartii, QStringLiteral("PARTII"), QString());
    m_settings->AddControl(edPartiiKolblikKuni, QStringLiteral("PARTII_KOLBLIK_KUNI"), QString());
    m_settings->AddControl(cbEsitusValuuta, QStringLiteral("ESITUS_VAL"), warehouse::BaseCurrencyToday());
    warehouse::LoadReportSettings(*m_settings, QStringLiteral("ART_AJALUGU_ARU"));
    const int choice = m_partiiValik.toInt();
    rbPartii[choice >= 0 && choice < 4 ? choice : 0]->setChecked(true);
    rgrPartiiClick();
    if (edOmaLadu->text().trimmed().isEmpty()) cbKoikLaod->setChecked(true);
    cbKoikLaodClick();
}

TfmArtAjalAruParams::~TfmArtAjalAruParams() = default;

void TfmArtAjalAruParams::rgrPartiiClick()
{
    if (!lblPartiiKolblikKuni) return; // still being built
    const bool one = rbPartii[2]->isChecked();
    for (QWidget *w :
        std::initializer_list<QWidget *> { edPartii, lblPartii, edPartiiKolblikKuni, lblPartiiKolblikKuni })
        w->setEnabled(one);
}

void TfmArtAjalAruParams::cbKoikLaodClick()
{
    edOmaLadu->setEnabled(!cbKoikLaod->isChecked());
}

QString TfmArtAjalAruParams::GetEsitusValuuta() const
{
    return cbEsitusValuuta->KeyText().trimmed();
}

bool TfmArtAjalAruParams::CheckParams()
{
    warehouse::TArtAjaluguParams p;
    if (!warehouse::ReadPeriod(edPerAlgus, edPerLopp, p.PerAlgus, p.PerLopp)) return false;
    if (!cbKoikLaod->isChecked()) {
        p.OmaLadu = edOmaLadu->text().trimmed();
        if (p.OmaLadu.isEmpty()) {
            ui::ShowMessage(_(QStringLiteral("Lao valik määramata!")));
            return false;
        }
        bool ok = false;
        p.OmaLadu.toInt(&ok);
        if (!ok) {
            edOmaLadu->setFocus();
            ui::ShowMessage(_(QStringLiteral("Ladu peab olema täisarv: %1")).arg(p.OmaLadu));
            return false;
        }
    }
    bool result = true;
    p.ArtId = edArtKood->text().trimmed();
    if (p.ArtId.isEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Määrake artikkel!")));
        result = false;
    }
    for (int i = 0; i < 4; ++i)
        if (rbPartii[i]->isChecked()) p.PartiiValik = i;
    p.Partii = edPartii->text().trimmed();
    if (p.PartiiValik == 2 && p.Partii.isEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Määrake partii!")));
        result = false;
    }
    if (p.PartiiValik == 2 && !warehouse::ReadReportDate(edPartiiKolblikKuni, p.PartiiKolblikKuni))
        return false;
    p.EsitusVal = GetEsitusValuuta();
    Params = p;
    return result;
}

void TfmArtAjalAruParams::accept()
{
    try {
        if (!CheckParams()) return;
        for (int i = 0; i < 4; ++i)
            if (rbPartii[i]->isChecked()) m_partiiValik = QString::number(i);
        m_settings->SaveToIni(QStringLiteral("ART_AJALUGU_ARU"));
        QDialog::accept();
    } catch (...) {
        ui::showCurrentException();
    }
}

// --- the history window ---------------------------------------------------------------------

TfmArtikliAjaluguAru::TfmArtikliAjaluguAru(TLaduFrame *main, QWidget *owner)
    : TfmLihtAruBaas(owner)
    , m_main(main)
{
    setObjectName(QStringLiteral("fmArtikliAjaluguAru"));
    setWindowTitle(QStringLiteral("Artikli ajalugu"));
    m_baseTitle = windowTitle();
    ReportTitle = m_baseTitle;
    quAlgSaldo = std::make_unique<db::Query>(quAruanne->database(), trAruanne.get());
    quAlgSaldo->Name = QStringLiteral("quAlgSaldo");
    quPartiiOtsija = std::make_unique<db::Query>(quAruanne->database(), trAruanne.get());
    quPartiiOtsija->Name = QStringLiteral("quPartiiOtsija");
    tamAruanne.Name = QStringLiteral("tamAruanne");
    warehouse::DefineArtAjaluguTable(tamAruanne);
    quAruanne->AfterOpen = [this](db::DataSet &) { quAruanneAfterOpen(); };
    SetReportDataSet(&tamAruanne);

    popAruVaadePartiid = new QMenu(this);
    popAruVaadePartiid->setObjectName(QStringLiteral("popAruVaadePartiid"));
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { AvaLaodokument(); });
}

TfmArtikliAjaluguAru::~TfmArtikliAjaluguAru()
{
    SetReportDataSet(nullptr);
}

db::Query *TfmArtikliAjaluguAru::GetReportQuery()
{
    return quAruanne.get();
}

void TfmArtikliAjaluguAru::BuildSql(QStringList &sql)
{
    sql = warehouse::ArtAjaluguSql(Params);
    quAlgSaldo->Close();
    quAlgSaldo->setSQL(warehouse::ArtAlgSaldoSql(Params).join(QLatin1Char('\n')));
}

void TfmArtikliAjaluguAru::SetParams()
{
    warehouse::BindArtAjaluguParams(*quAruanne, Params);
    if (Params.PerAlgus != 0) warehouse::BindArtAjaluguParams(*quAlgSaldo, Params);
    const auto quoted = [](const QString &s) { return QLatin1Char('\'') + s + QLatin1Char('\''); };
    lbAruParams->clear();
    if (Params.PerAlgus != 0)
        lbAruParams->addItem(QStringLiteral("Alates: ") + fra_dateText(Params.PerAlgus));
    if (Params.PerLopp != 0) lbAruParams->addItem(QStringLiteral("Kuni: ") + fra_dateText(Params.PerLopp));
    lbAruParams->addItem(QStringLiteral("Artikkel: ") + quoted(Params.ArtId));
    lbAruParams->addItem(
        Params.OmaLadu.isEmpty() ? QStringLiteral("Kõik laod") : QStringLiteral("Ladu: ") + Params.OmaLadu);
    QString caption = ReportTitle + QStringLiteral(": artikkel ") + quoted(Params.ArtId);
    if (Params.PartiiValik == 1) lbAruParams->addItem(QStringLiteral("Partiiga"));
    if (Params.PartiiValik == 2) {
        lbAruParams->addItem(QStringLiteral("Partii: ") + quoted(Params.Partii));
        if (Params.PartiiKolblikKuni != 0)
            lbAruParams->addItem(
                QStringLiteral("Partii kõlblikkusaeg: ") + fra_dateText(Params.PartiiKolblikKuni));
        caption += QStringLiteral(", partii ") + quoted(Params.Partii);
    }
    if (Params.PartiiValik == 3) {
        lbAruParams->addItem(QStringLiteral("Ilma partiita"));
        caption += QStringLiteral(", ilma partiita");
    }
    lbAruParams->addItem(QStringLiteral("Esitusvaluuta: ") + Params.EsitusVal);
    if (!Params.OmaLadu.isEmpty()) caption += QStringLiteral(", ladu ") + quoted(Params.OmaLadu);
    if (Params.PerAlgus != 0 && Params.PerLopp != 0)
        caption += QStringLiteral(", ") + fra_dateText(Params.PerAlgus) + QStringLiteral(" - ")
            + fra_dateText(Params.PerLopp);
    else if (Params.PerAlgus != 0 || Params.PerLopp != 0)
        caption += QStringLiteral(", ") + PeriodText(QString(), Params.PerAlgus, Params.PerLopp).trimmed();
    setWindowTitle(caption);
}

void TfmArtikliAjaluguAru::Refresh()
{
    // The table is what the grid shows; reopening the query refills it.
    TMyHourGlass wait;
    quAruanne->Close();
    if (!trAruanne->InTransaction()) trAruanne->StartTransaction();
    SetParams();
    quAruanne->Open();
}

void TfmArtikliAjaluguAru::quAruanneAfterOpen()
{
    TMyHourGlass wait;
    tamAruanne.FieldByName(QStringLiteral("LADU_ID"))->Visible = Params.OmaLadu.isEmpty();
    warehouse::TArtSaldo opening;
    if (Params.PerAlgus != 0) {
        quAlgSaldo->Open();
        opening = warehouse::SumArtSaldo(*quAlgSaldo);
        quAlgSaldo->Close();
    }
    bool batch = false;
    warehouse::FillArtAjalugu(
        *quAruanne, Params.PerAlgus != 0 ? &opening : nullptr, Params.PerAlgus, tamAruanne, &batch);
    quAruanne->Close();
    if (trAruanne->InTransaction()) trAruanne->Commit();
    tamAruanne.DisableControls();
    for (const char *name : { "SN_NUM", "KOLBLIK_KUNI", "PARTII_TOOTM_AEG" })
        tamAruanne.FieldByName(QString::fromLatin1(name))->Visible = batch;
    tamAruanne.EnableControls();
}

void TfmArtikliAjaluguAru::AvaLaodokument()
{
    if (!tamAruanne.Active() || tamAruanne.RecordCount() == 0) return;
    const int head = tamAruanne.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger();
    if (head <= 0 || !m_main) return;
    TMyHourGlass wait;
    m_main->DocRouter().OpenLDokAtRow(
        head, tamAruanne.FieldByName(QStringLiteral("L_DOK_READ_ID"))->AsInteger(), false);
}

void TfmArtikliAjaluguAru::NaitaKoikPartiid()
{
    Params.PartiiValik = 0;
    RunReport();
}

void TfmArtikliAjaluguAru::NaitaKoikPartiidEraldi()
{
    if (!m_main) return;
    warehouse::TArtAjaluguParams p = Params;
    p.PartiiValik = 0;
    p.PartiiKolblikKuni = 0;
    warehouse::ShowArtikliAjalugu(*m_main, p);
}

void TfmArtikliAjaluguAru::NaitaKoikLaod()
{
    Params.OmaLadu.clear();
    RunReport();
}

void TfmArtikliAjaluguAru::NaitaValitudLadu()
{
    if (!tamAruanne.Active()) return;
    Params.OmaLadu = tamAruanne.FieldByName(QStringLiteral("LADU_ID"))->AsString().trimmed();
    RunReport();
}

bool TfmArtikliAjaluguAru::ChoosePartii(QString &partii)
{
    const QDate rowDay = tamAruanne.Active() && tamAruanne.RecordCount() > 0
        ? tamAruanne.FieldByName(QStringLiteral("DOK_KUUP"))->AsDate()
        : QDate();
    const QDate day = rowDay.isValid() ? rowDay : Today();
    quPartiiOtsija->Close();
    quPartiiOtsija->setSQL(warehouse::ArtPartiiValikSql(Params).join(QLatin1Char('\n')));
    quPartiiOtsija->ParamByName(QStringLiteral("ART_ID")).setAsString(Params.ArtId);
    quPartiiOtsija->ParamByName(QStringLiteral("DOK_KUUP")).setValue(day);
    if (!trAruanne->InTransaction()) trAruanne->StartTransaction();
    QString chosen;
    int answer = 2;
    try {
        quPartiiOtsija->Open();
        static const struct {
            const char *name, *title, *format;
        } cols[] = {
            { "ART_ID", "Artikkel", "" },
            { "SN_NUM", "Seeria/partii number", "" },
            { "PARTII_TOOTM_AEG", "Toodetud", "" },
            { "KOLBLIK_KUNI", "Kõlblikusaeg", "" },
            { "ESIMENE_OST", "Esimene ost", "" },
            { "JAAK", "Partii jääk", "#,##0.0000" },
            { "JAAK_KUUP", "", "#,##0.0000" },
            { "PARTII_LISAINFO", "PartiiLisainfo", "" },
            { "PARTII_EAN", "PartiiEAN", "" },
        };
        for (const auto &c : cols)
            if (db::Field *f = quPartiiOtsija->FindField(QString::fromLatin1(c.name))) {
                f->DisplayLabel = _(QString::fromUtf8(c.title));
                f->DisplayFormat = QString::fromLatin1(c.format);
            }
        const QString batchLabel = _(QStringLiteral("Partii jääk"));
        quPartiiOtsija->FieldByName(QStringLiteral("JAAK"))->DisplayLabel = batchLabel + QLatin1Char(' ')
            + DateToDMYStr(Params.PerLopp != 0 ? Params.PerLopp : rtl::toDateTime(Today()));
        quPartiiOtsija->FieldByName(QStringLiteral("JAAK_KUUP"))->DisplayLabel
            = batchLabel + QLatin1Char(' ') + DateToDMYStr(rtl::toDateTime(day));
        answer = ShowPartiiValik(*quPartiiOtsija, partii, chosen);
    } catch (...) {
        quPartiiOtsija->Close();
        if (trAruanne->InTransaction()) trAruanne->Commit();
        throw;
    }
    quPartiiOtsija->Close();
    if (trAruanne->InTransaction()) trAruanne->Commit();
    if (answer != 1) return false;
    partii = chosen;
    return true;
}

int TfmArtikliAjaluguAru::ShowPartiiValik(db::DataSet &list, const QString &partii, QString &chosen)
{
    // Stands on the batch of exactly that code, whatever the list's search
    // would make of it.
    for (list.First(); !list.Eof(); list.Next())
        if (list.FieldByName(QStringLiteral("SN_NUM"))->AsString() == partii) break;
    if (list.Eof()) list.First();
    TfmLihtValikuList chooser(this, &list, _(QStringLiteral("Vali partii")), QStringLiteral("SN_NUM"),
        QStringLiteral("SN_NUM"), QString(), false, QStringLiteral("LDOK_PARTIIVALIK"));
    if (ui::execModal(&chooser) != ui::mrOk) return 2;
    chosen = list.FieldByName(QStringLiteral("SN_NUM"))->AsString().trimmed();
    return 1;
}

void TfmArtikliAjaluguAru::NaitaValitudPartii()
{
    QString partii = tamAruanne.Active() && tamAruanne.RecordCount() > 0
        ? tamAruanne.FieldByName(QStringLiteral("SN_NUM"))->AsString().trimmed()
        : QString();
    if (!ChoosePartii(partii)) return;
    Params.Partii = partii;
    Params.PartiiValik = partii.isEmpty() ? 3 : 2;
    RunReport();
}

void TfmArtikliAjaluguAru::NaitaValitudPartiiEraldi()
{
    if (!m_main) return;
    QString partii = tamAruanne.Active() && tamAruanne.RecordCount() > 0
        ? tamAruanne.FieldByName(QStringLiteral("SN_NUM"))->AsString().trimmed()
        : QString();
    if (!ChoosePartii(partii)) return;
    warehouse::TArtAjaluguParams p = Params;
    p.Partii = partii;
    p.PartiiValik = partii.isEmpty() ? 3 : 2;
    p.PartiiKolblikKuni = 0;
    warehouse::ShowArtikliAjalugu(*m_main, p);
}

void TfmArtikliAjaluguAru::showPopup(const QPoint &globalPos)
{
    popAruVaadePartiid->clear();
    const int head
        = tamAruanne.Active() ? tamAruanne.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger() : 0;
    popAruVaadePartiid->addAction(QStringLiteral("Ava laodokument"), this, [this] { AvaLaodokument(); })
        ->setEnabled(head > 0);
    popAruVaadePartiid->addSeparator();
    popAruVaadePartiid->addAction(QStringLiteral("Näita kõik partiid"), this, [this] { NaitaKoikPartiid(); })
        ->setEnabled(Params.PartiiValik != 0);
    popAruVaadePartiid
        ->addAction(
            QStringLiteral("Näita kõik partiid eraldi aknas"), this, [this] { NaitaKoikPartiidEraldi(); })
        ->setEnabled(Params.PartiiValik != 0);
    popAruVaadePartiid->addSeparator();
    const bool batchShown
        = tamAruanne.FieldByName(QStringLiteral("SN_NUM"))->Visible || Params.PartiiValik == 3;
    popAruVaadePartiid
        ->addAction(QStringLiteral("Näita valitud partii"), this,
            [this] { guarded([this] { NaitaValitudPartii(); }); })
        ->setEnabled(batchShown);
    popAruVaadePartiid
        ->addAction(QStringLiteral("Näita valitud partii eraldi aknas"), this,
            [this] { guarded([this] { NaitaValitudPartiiEraldi(); }); })
        ->setEnabled(batchShown);
    popAruVaadePartiid->addSeparator();
    popAruVaadePartiid->addAction(QStringLiteral("Näita kõik laod"), this, [this] { NaitaKoikLaod(); });
    popAruVaadePartiid->addAction(QStringLiteral("Näita valitud ladu"), this, [this] { NaitaValitudLadu(); });
    popAruVaadePartiid->popup(globalPos);
}

bool TfmArtikliAjaluguAru::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton && mouse->modifiers() == Qt::NoModifier
            && DBGrid1->indexAt(mouse->position().toPoint()).isValid()) {
            showPopup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return TfmLihtAruBaas::eventFilter(watched, event);
}

namespace warehouse
{

TfmArtikliAjaluguAru *ShowArtikliAjalugu(TLaduFrame &main, const TArtAjaluguParams &params)
{
    auto *window = new TfmArtikliAjaluguAru(&main);
    window->Params = params;
    ShowAndRunReport(window, main.MdiArea);
    return window;
}

} // namespace warehouse
