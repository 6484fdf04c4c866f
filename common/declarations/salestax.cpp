/*
 * Reports the turnover and sales tax of a period per tax administrator and prints the result as a
 * declaration. The dialog yields a checked period and a currency; the window turns these and an
 * account filter from the general parameters into one statement. Each opening of that query folds
 * its rows into an in-memory table, which feeds the grid and the printing alike, and the query is
 * closed again. For printing, the lines and one parameter row are copied into separate print data,
 * and the first print form found is loaded over them. Tax is computed in whole ten-thousandths, so
 * binary fractions don't leak into the sums.
 */
#include "common/declarations/salestax.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/rates.h"
#include "common/finders/filtertext.h"
#include "common/reportfilters/filterhelpers.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dateinput.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/rtl/wholenumbers.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using reportfilters::named;

namespace
{

QString stShortDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Four-decimal fixed point, as the database keeps the amounts. An amount
// beyond it is refused rather than turned into a made-up sum.
qint64 stFixed4(double value)
{
    // Ten-thousandths as a whole number: 12.3456 becomes 123456. std::round takes a half away from
    // zero.
    const std::optional<qint64> fixed = rtl::wholeInt64(std::round(value * 10000.0));
    if (!fixed)
        throw EAppError(
            _(QStringLiteral("Summa %1 ei mahu müügimaksu arvutusse")).arg(QString::number(value, 'g', 17)));
    return *fixed;
}

// n / d rounded half to even; d > 0.
__int128 stDivHalfEven(__int128 n, __int128 d)
{
    // C++ division cuts toward zero, so q is either right or one step too close to zero, and the
    // correction below moves it outward. 25 / 10 gives 2 remainder 5, a tie on an even 2, and
    // stays 2; 35 / 10 ties on 3 and becomes 4; -35 / 10 becomes -4.
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) r = -r;
    // Taken from n and not from q, because q may already be 0: -7 / 10 has q = 0 and must still
    // become -1.
    const int sign = n < 0 ? -1 : 1;
    if (2 * r > d || (2 * r == d && (q % 2) != 0)) q += sign;
    return q;
}

// The report table and the print table both create their amount fields from this list, which keeps
// the names the same on both sides when lines are copied for printing.
const char *const stLineAmounts[] = { "KAIVE_KOKKU", "MITTEMAKSUST_KAIVE", "MAKSUST_KAIVE", "MAKSU_SUMMA" };

} // namespace

// --- the statement and the lines ------------------------------------------------------

QString BuildMyygiMaksudSql(
    const QDate &start, const QDate &end, const QString &presentationCurrency, const QString &accounts)
{
    const QString condition = FilterTextToSQL(accounts, QStringLiteral("KANDE_READ.KONTO_NR"), true, fvkText);
    const QString endText = finance::DateToSQLStr(end);
    // Credit minus debit: turnover is what the sales brought in.
    const QString turnover = BuildBalanceDiffSql(endText, QStringLiteral("KANDE_READ.PVAL_KOOD"),
        db::QuoteLiteral(presentationCurrency.trimmed()), QStringLiteral("KANDE_READ.K_SUM"),
        QStringLiteral("KANDE_READ.D_SUM"));
    // The left joins keep entries without a tax code or an administrator. They arrive with a null
    // MM_HALDUR_ID and still count in the whole turnover. Grouping also by code and rate gives an
    // administrator one row per tax code, which FillMyygiMaksudLines merges. BETWEEN includes both
    // end dates, and the parentheses keep an OR inside the account filter from escaping the other
    // conditions.
    return QStringLiteral(
               "SELECT MM_HALDURID.MM_HALDUR_ID, MM_HALDURID.MM_HALDUR_NIMI, MYYGIMAKSUD.MM_KOOD,\n"
               "  MYYGIMAKSUD.MM_NIMI, MYYGIMAKSUD.MM_MAAR, ")
        + turnover
        + QStringLiteral(" AS KAIVE\n"
                         "FROM KANDE_READ\n"
                         "LEFT JOIN MYYGIMAKSUD ON MYYGIMAKSUD.MM_KOOD = KANDE_READ.MM_KOOD\n"
                         "LEFT JOIN MM_HALDURID ON MM_HALDURID.MM_HALDUR_ID = MYYGIMAKSUD.MM_HALDUR_ID\n"
                         "WHERE KANDE_READ.KANDE_KUUP BETWEEN ")
        + finance::DateToSQLStr(start) + QStringLiteral(" AND ") + endText + QStringLiteral(" AND (")
        + condition
        + QStringLiteral(
            ") AND KANDE_READ.STATE = 0\n"
            "GROUP BY MM_HALDURID.MM_HALDUR_ID, MM_HALDURID.MM_HALDUR_NIMI, MYYGIMAKSUD.MM_KOOD, "
            "MYYGIMAKSUD.MM_NIMI, MYYGIMAKSUD.MM_MAAR");
}

// Example: 123.45 at 7.5 percent is 1234500 * 75000 = 92587500000, then 9258750 after the division
// by 10000, then 92587 after the one by 100, so the tax is 9.2587 and not 9.2588.
double MyygiMaksuSumma(double turnover, double ratePercent)
{
    // The product of two four-decimal values has eight; back to four.
    const __int128 product = stDivHalfEven(__int128(stFixed4(turnover)) * stFixed4(ratePercent), 10000);
    // Turns the percentage into a fraction. Truncation treats credit notes like sales: a negative
    // turnover gives the same tax with the sign reversed.
    const __int128 tax = product / 100; // truncated toward zero
    return double(qint64(tax)) / 10000.0;
}

std::unique_ptr<db::MemTable> MakeMyygiMaksudTable()
{
    auto table = std::make_unique<db::MemTable>();
    table->Name = QStringLiteral("tamAruanne");
    table->addField(QStringLiteral("MM_HALDUR_ID"), db::FieldType::Integer);
    table->addField(QStringLiteral("MM_HALDUR_NIMI"), db::FieldType::String, 100);
    for (const char *name : stLineAmounts)
        table->addField(QLatin1String(name), db::FieldType::Float);
    table->CreateDataSet();
    db::SetDisplayLabels(*table,
        { { "MM_HALDUR_NIMI", _(QStringLiteral("Müügimaksu_haldur")) },
            { "KAIVE_KOKKU", _(QStringLiteral("Kogukäive")) },
            { "MITTEMAKSUST_KAIVE", _(QStringLiteral("Mittemaksustatav_käive")) },
            { "MAKSUST_KAIVE", _(QStringLiteral("Maksustatav_käive")) },
            { "MAKSU_SUMMA", _(QStringLiteral("Maksu_summa")) } });
    // Hidden from the user but still needed, as FillMyygiMaksudLines finds an administrator's line
    // by it.
    db::HideFields(*table, { "MM_HALDUR_ID" });
    table->FieldByName(QStringLiteral("MM_HALDUR_NIMI"))->DisplayWidth = 40;
    for (const char *name : stLineAmounts) {
        db::Field *field = table->FieldByName(QLatin1String(name));
        field->DisplayFormat = QStringLiteral("#,##0.00");
        field->DisplayWidth = 14;
    }
    return table;
}

void FillMyygiMaksudLines(db::DataSet &source, db::MemTable &lines)
{
    lines.EmptyTable();
    // The total has to be complete before the first line is appended, since each line takes a copy
    // of it. Rows without an administrator are included here.
    double total = 0;
    for (source.First(); !source.Eof(); source.Next())
        total += source.FieldByName(QStringLiteral("KAIVE"))->AsFloat();
    for (source.First(); !source.Eof(); source.Next()) {
        const db::Field *admin = source.FieldByName(QStringLiteral("MM_HALDUR_ID"));
        // Such a row gets no line of its own; its turnover shows up only as part of the
        // non-taxable amount of the lines.
        if (admin->IsNull()) continue;
        if (lines.Locate(QStringLiteral("MM_HALDUR_ID"), admin->AsInteger())) {
            lines.Edit();
        } else {
            lines.Append();
            lines.FieldByName(QStringLiteral("MM_HALDUR_ID"))->setAsInteger(admin->AsInteger());
            lines.FieldByName(QStringLiteral("MM_HALDUR_NIMI"))
                ->setAsString(source.FieldByName(QStringLiteral("MM_HALDUR_NIMI"))->AsString());
            lines.FieldByName(QStringLiteral("KAIVE_KOKKU"))->setAsFloat(total);
        }
        const double turnover = source.FieldByName(QStringLiteral("KAIVE"))->AsFloat();
        db::Field *taxable = lines.FieldByName(QStringLiteral("MAKSUST_KAIVE"));
        // Adds to what earlier rows of the administrator left; on a line just appended this counts
        // on the unset amount reading as zero.
        taxable->setAsFloat(taxable->AsFloat() + turnover);
        const db::Field *rate = source.FieldByName(QStringLiteral("MM_MAAR"));
        if (!rate->IsNull()) {
            db::Field *tax = lines.FieldByName(QStringLiteral("MAKSU_SUMMA"));
            // Each tax code's tax is cut to four decimals before it is added, so the line's tax is
            // a sum of finished amounts and may differ slightly from a tax on the summed turnover.
            tax->setAsFloat(tax->AsFloat() + MyygiMaksuSumma(turnover, rate->AsFloat()));
        }
        lines.Post();
    }
    // Only now is the taxable part of each line final. As every line starts from the whole
    // turnover, the non-taxable amounts of several lines overlap and must not be added up.
    for (lines.First(); !lines.Eof(); lines.Next()) {
        lines.Edit();
        lines.FieldByName(QStringLiteral("MITTEMAKSUST_KAIVE"))
            ->setAsFloat(lines.FieldByName(QStringLiteral("KAIVE_KOKKU"))->AsFloat()
                - lines.FieldByName(QStringLiteral("MAKSUST_KAIVE"))->AsFloat());
        lines.Post();
    }
}

// --- the dialog ------------------------------------------------------------------------

TfmMyygiMaksuAruPar::TfmMyygiMaksuAruPar(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmMyygiMaksuAruPar"));
    setWindowTitle(_(QStringLiteral("Müügimaksud")));
    auto *root = new QVBoxLayout(this);
    auto *period = new QHBoxLayout;
    auto *periodLabel = new QLabel(_(QStringLiteral("Periood: ")), this);
    edP_KUUP_ALG = named(new TEditBtn(this), "edP_KUUP_ALG");
    edP_KUUP_LOPP = named(new TEditBtn(this), "edP_KUUP_LOPP");
    periodLabel->setBuddy(edP_KUUP_ALG);
    period->addWidget(periodLabel);
    period->addWidget(edP_KUUP_ALG);
    period->addWidget(new QLabel(QStringLiteral("-"), this));
    period->addWidget(edP_KUUP_LOPP);
    root->addLayout(period);
    for (TEditBtn *edit : { edP_KUUP_ALG, edP_KUUP_LOPP }) {
        // The field pointer is captured by value, because the loop variable is gone by the time
        // the signal comes. Qt does not support exceptions leaving a slot, so the work goes
        // through Guarded.
        connect(edit, &QLineEdit::editingFinished, this, [edit] {
            reportfilters::Guarded([edit] {
                if (!dmMainData || edit->text().trimmed().isEmpty()) return;
                const QString expanded = dmMainData->ExpandDateText(edit->text());
                // Sets the text only when it changed, as setText moves the cursor and clears the
                // field's undo history.
                if (expanded != edit->text()) edit->setText(expanded);
            });
        });
        edit->OnBtnClick = [](QObject *sender) {
            reportfilters::Guarded([&] {
                if (dmMainData) dmMainData->DatePickers->PickDateForControl(qobject_cast<QWidget *>(sender));
            });
        };
    }
    auto *currency = new QHBoxLayout;
    auto *currencyLabel = new QLabel(_(QStringLiteral("Esitusval:")), this);
    cbEsitusValuuta = named(new TDBLookupComboBox(this), "cbEsitusValuuta");
    cbEsitusValuuta->KeyField = QStringLiteral("VAL_KOOD");
    cbEsitusValuuta->ListField = QStringLiteral("VAL_KOOD");
    // A plain pointer to a table owned by dmMainData, which therefore has to outlive the dialog.
    // The list is reloaded only after the key, the list field and the source are set.
    if (dmMainData) cbEsitusValuuta->ListSource = dmMainData->tamEsitusValuutaLU.get();
    cbEsitusValuuta->reloadList();
    currencyLabel->setBuddy(cbEsitusValuuta);
    currency->addWidget(currencyLabel);
    currency->addWidget(cbEsitusValuuta);
    currency->addStretch(1);
    root->addLayout(currency);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOk = named(new QPushButton(_(QStringLiteral("&Ok")), this), "btOk");
    btOk->setDefault(true);
    btCancel = named(new QPushButton(_(QStringLiteral("&Loobu")), this), "btCancel");
    // Without this a focused Cancel would become the default button and Enter would discard the
    // input instead of confirming it.
    btCancel->setAutoDefault(false);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    root->addLayout(buttons);
    connect(btOk, &QPushButton::clicked, this, [this] { reportfilters::Guarded([this] { btOkClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    if (dmMainData) SetEsitusValuuta(dmMainData->GetBaseCurrency(Today()));
    // The previous month, the one a sales-tax declaration is usually made for.
    const QDate monthStart = Today().addDays(1 - Today().day()).addMonths(-1);
    // On 15.03.2024 the start is 01.02.2024 and the end 29.02.2024. Stepping back to the first of
    // the month before changing months avoids the day being clamped, as it would be from the 31st.
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    // Comes after the controls exist, since it keeps pointers to them. The upper-case names are
    // the keys under which values are saved; renaming one loses the users' stored value.
    m_controls = std::make_unique<TSaveCompList>([] { return GetSettingsFile(); }, this);
    m_controls->AddControl(edP_KUUP_ALG, QStringLiteral("ALGUSKUUPAEV"), stShortDate(monthStart), 1, 1);
    m_controls->AddControl(edP_KUUP_LOPP, QStringLiteral("LOPUKUUPAEV"), stShortDate(monthEnd), 1, 2);
    // The default is the base currency on the last day of the proposed period, not today's.
    m_controls->AddControl(cbEsitusValuuta, QStringLiteral("ESITUS_VAL"),
        dmMainData ? dmMainData->GetBaseCurrency(monthEnd) : QString());
    m_controls->RestoreDefaults();
}

// Defined here because the header only declares TSaveCompList, and unique_ptr needs the full type
// to delete it.
TfmMyygiMaksuAruPar::~TfmMyygiMaksuAruPar() = default;

QString TfmMyygiMaksuAruPar::GetSettingsFile()
{
    return GetReportSettingsFile();
}

// With a list the values come from it; without one from the settings file, under AruKey, which the
// caller must have set by then. SaveParams follows the same split.
void TfmMyygiMaksuAruPar::LoadParams(const QStringList *list)
{
    if (list)
        m_controls->LoadFromStrings(*list);
    else
        m_controls->LoadFromIni(AruKey, GetSettingsFile());
}

void TfmMyygiMaksuAruPar::SaveParams(QStringList *list)
{
    if (list)
        m_controls->SaveToStrings(*list, false, false);
    else
        m_controls->SaveToIni(AruKey, GetSettingsFile());
}

QString TfmMyygiMaksuAruPar::GetEsitusValuuta() const
{
    return cbEsitusValuuta->KeyText();
}

void TfmMyygiMaksuAruPar::SetEsitusValuuta(const QString &currency)
{
    cbEsitusValuuta->setKeyText(currency);
}

void TfmMyygiMaksuAruPar::btOkClick()
{
    rtl::TDateTime start = 0, end = 0;
    // Repeats the expansion done on leaving a field, so that a direct call of this method accepts
    // the same short date texts.
    for (TEditBtn *edit : { edP_KUUP_ALG, edP_KUUP_LOPP })
        if (dmMainData && !edit->text().trimmed().isEmpty())
            edit->setText(dmMainData->ExpandDateText(edit->text()));
    // A text that is no date ends the method here, before FAlgKuup and FLoppKuup are touched, and
    // the dialog stays open.
    if (!EditToDate(start, edP_KUUP_ALG, AllowedDateSeparators())) return;
    if (!EditToDate(end, edP_KUUP_LOPP, AllowedDateSeparators())) return;
    const QDate from = rtl::toQDate(start), until = rtl::toQDate(end);
    // A reversed period reads no entries and would give an empty
    // declaration that looks like a month without sales.
    if (until < from) {
        ui::messageBox(ui::mtError, ui::titleError(),
            _(QStringLiteral("Perioodi lõpp on varasem kui selle algus")), ui::mbOK);
        edP_KUUP_LOPP->setFocus();
        return;
    }
    // Both dates have passed the checks, so the pair is set together and never half changed. Equal
    // dates are allowed and mean a period of one day.
    FAlgKuup = from;
    FLoppKuup = until;
    SaveParams();
    // Closes through done, because accept is overridden to call this method and would lead
    // straight back here. An error while saving leaves before this line, so the dialog then stays
    // open.
    QDialog::done(ui::mrOk);
}

void TfmMyygiMaksuAruPar::accept()
{
    reportfilters::Guarded([this] { btOkClick(); });
}

// --- the print data --------------------------------------------------------------------

TfmMyygiMaksuDeklarPrnData::TfmMyygiMaksuDeklarPrnData(QObject *owner)
    : TfmBaasPrinterData(owner)
{
    setObjectName(QStringLiteral("fmMyygiMaksuDeklarPrnData"));
    ARU_PARAM.Name = QStringLiteral("ARU_PARAM");
    ARU_PARAM.addField(QStringLiteral("PER_ALGUS"), db::FieldType::Date);
    ARU_PARAM.addField(QStringLiteral("PER_LOPP"), db::FieldType::Date);
    ARU_PARAM.addField(QStringLiteral("KOOSTAM_AEG"), db::FieldType::DateTime);
    DOKUMENDI_PAIS.Name = QStringLiteral("DOKUMENDI_PAIS");
    DOKUMENDI_PAIS.addField(QStringLiteral("MM_HALDUR_ID"), db::FieldType::Integer);
    DOKUMENDI_PAIS.addField(QStringLiteral("MM_HALDUR_NIMI"), db::FieldType::String, 100);
    for (const char *name : stLineAmounts)
        DOKUMENDI_PAIS.addField(QLatin1String(name), db::FieldType::Float);
    // Sorted by VORM_ID so that the form PrintDeclaration takes, the first row, is the one with
    // the lowest id.
    quTrykiVormKesk = MakeQuery(false, QStringLiteral("quTrykiVormKesk"),
        QStringLiteral("SELECT DOK_KLASS, VORM_ID, VORM_NIMI, VORM_SISU FROM TRYKIVORMID "
                       "WHERE DOK_KLASS = :DOK_KLASS ORDER BY VORM_ID"));
    // The forms know the head and the rows by their sources' names.
    AddDataSet(QStringLiteral("dsDOKUMENDI_PAIS"), &ARU_PARAM);
    // The names cross here: the table DOKUMENDI_PAIS holds the administrator lines and serves as
    // the rows, while ARU_PARAM serves as the head.
    AddDataSet(QStringLiteral("dsDOKUMENDI_READ"), &DOKUMENDI_PAIS);
}

TfmMyygiMaksuDeklarPrnData::~TfmMyygiMaksuDeklarPrnData()
{
    // An exception leaving a destructor would end the program, so an error while closing is
    // swallowed.
    try {
        CloseData();
    } catch (...) {
    }
}

bool TfmMyygiMaksuDeklarPrnData::OpenData(qint64 documentId)
{
    // The transactions are started before the form query is opened. The two tables are created
    // empty here, so this must run before PrepareDeclarationData appends to them.
    StartTransactions();
    TfmBaasPrinterData::OpenData(documentId);
    ARU_PARAM.CreateDataSet();
    DOKUMENDI_PAIS.CreateDataSet();
    quTrykiVormKesk->Close();
    // The class is fixed for this declaration; documentId goes to the base only and does not
    // affect which forms are found.
    quTrykiVormKesk->ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(DokKlass);
    quTrykiVormKesk->Open();
    return true;
}

void TfmMyygiMaksuDeklarPrnData::CloseData()
{
    ARU_PARAM.Close();
    DOKUMENDI_PAIS.Close();
    quTrykiVormKesk->Close();
    TfmBaasPrinterData::CloseData();
}

// --- the window --------------------------------------------------------------------------

int TfmMyygiMaksudAru::TrykiValik = 0;

TfmMyygiMaksudAru::TfmMyygiMaksudAru(QWidget *owner)
    : TfmLihtAruBaas(owner)
{
    setObjectName(QStringLiteral("fmMyygiMaksudAru"));
    setWindowTitle(_(QStringLiteral("Müügimaksud")));
    tamAruanne = MakeMyygiMaksudTable();
    SetReportDataSet(tamAruanne.get());
    // The lines are rebuilt on each opening of the query, whoever opens it; no caller has to start
    // the folding itself.
    quAruanne->AfterOpen = [this](db::DataSet &) { quAruanneAfterOpen(); };
}

TfmMyygiMaksudAru::~TfmMyygiMaksudAru()
{
    // tamAruanne is a member and dies before the base class with its model, so the model has to
    // let go of the table first.
    if (ReportModel()) ReportModel()->setDataSet(nullptr);
}

void TfmMyygiMaksudAru::BuildSql(QStringList &sql)
{
    // Read anew for each statement, so a changed parameter counts from the next build. Without
    // main data the filter is empty and ends in the same error as an unset parameter.
    FKontod = dmMainData
        ? dmMainData->Params->GetYldParam(QStringLiteral("MYYGIMAKSU_KAIBE_KONTOD"), dmMainData->ChartId)
        : QString();
    if (FKontod.trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Parameeter MYYGIMAKSU_KAIBE_KONTOD väärtustamata")));
    sql = QStringList { BuildMyygiMaksudSql(FAlgKuup, FLoppKuup, FEsitusValuuta, FKontod) };
}

void TfmMyygiMaksudAru::SetParams()
{
    // FKontod is filled by BuildSql, so the accounts line shows a filter only after a statement
    // has been built.
    const QString period = stShortDate(FAlgKuup) + QStringLiteral(" - ") + stShortDate(FLoppKuup);
    setWindowTitle(_(QStringLiteral("Müügimaksud ")) + period);
    lbAruParams->clear();
    lbAruParams->addItems({ _(QStringLiteral("Periood: ")) + period, _(QStringLiteral("Kontod: ")) + FKontod,
        _(QStringLiteral("Esitusvaluuta: ")) + FEsitusValuuta });
}

void TfmMyygiMaksudAru::Refresh()
{
    TMyHourGlassSQL wait;
    // Closed first so that Open runs the query again and fires AfterOpen, which is where the lines
    // get refilled.
    quAruanne->Close();
    quAruanne->Open();
}

void TfmMyygiMaksudAru::quAruanneAfterOpen()
{
    FKoostamAeg = QDateTime::currentDateTime();
    // Keeps the grid from following each edit while the lines are rebuilt. Every way out has to
    // enable the controls again, hence the catch below.
    tamAruanne->DisableControls();
    try {
        FillMyygiMaksudLines(*quAruanne, *tamAruanne);
        // The rows are folded into tamAruanne by now, and nothing reads the query afterwards.
        quAruanne->Close();
    } catch (...) {
        tamAruanne->EnableControls();
        throw;
    }
    // The filling leaves the table past its last row, so it goes to the first line before the grid
    // wakes up.
    tamAruanne->First();
    tamAruanne->EnableControls();
}

std::unique_ptr<TfmMyygiMaksuDeklarPrnData> TfmMyygiMaksudAru::PrepareDeclarationData()
{
    auto data = std::make_unique<TfmMyygiMaksuDeklarPrnData>();
    data->OpenData();
    // Tested before the setup dialog, so that the user is not asked for settings that could lead
    // to no printout.
    if (data->quTrykiVormKesk->IsEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Trükivorm kirjeldamata !")));
        return nullptr;
    }
    TfmPaevarPrint setup(this);
    setup.cbSelgitusMitmelReal->hide();
    setup.cbArhiiviRtykk->hide();
    // With a single line the scope makes no difference, so the choice is shown only from two lines
    // on.
    setup.rgTryki->setVisible(tamAruanne->RecordCount() > 1);
    setup.SetTrykiIndex(TrykiValik);
    if (ui::execModal(&setup) != ui::mrOk) return nullptr;
    if (report::Report *source = setup.GetReport()) {
        data->ReportPrinterDialog1->UsePrinterSettings = true;
        data->ReportPrinterDialog1->PrinterSettings = source->PrinterSettings;
    }
    // Stored only after OK; a cancelled dialog leaves the remembered scope as it was. Being
    // static, it is also the preset for other windows of this kind.
    TrykiValik = setup.TrykiIndex();
    data->ARU_PARAM.Append();
    data->ARU_PARAM.FieldByName(QStringLiteral("PER_ALGUS"))->setAsDate(FAlgKuup);
    data->ARU_PARAM.FieldByName(QStringLiteral("PER_LOPP"))->setAsDate(FLoppKuup);
    data->ARU_PARAM.FieldByName(QStringLiteral("KOOSTAM_AEG"))->setValue(FKoostamAeg);
    data->ARU_PARAM.Post();
    // Scope 1 copies just the record the table stands on, which is the user's current line in the
    // grid.
    if (TrykiValik == 1) {
        AppendRecordCopy(*tamAruanne, data->DOKUMENDI_PAIS);
    } else {
        // The loop moves the table's cursor, so the position is remembered and put back while the
        // controls are off; the user's selected line stays where it was.
        const int current = tamAruanne->RecNo();
        tamAruanne->DisableControls();
        for (tamAruanne->First(); !tamAruanne->Eof(); tamAruanne->Next())
            AppendRecordCopy(*tamAruanne, data->DOKUMENDI_PAIS);
        tamAruanne->setRecNo(current);
        tamAruanne->EnableControls();
    }
    data->DOKUMENDI_PAIS.First();
    return data;
}

bool TfmMyygiMaksudAru::PrintDeclaration(int kind, const QString &fileName)
{
    if (!CanPrint()) return false;
    // Both argument checks come before PrepareDeclarationData, so a wrong call fails without first
    // showing the setup dialog.
    if (kind < 1 || kind > 3) throw EAppError(_(QStringLiteral("Ootamatu iPrintOpt")));
    if (kind == 3 && fileName.trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Failinimi väärtustamata !")));
    std::unique_ptr<TfmMyygiMaksuDeklarPrnData> data = PrepareDeclarationData();
    // Null stands for a cancel or a missing form, about which the user already knows, so it is
    // reported as false and not as an error.
    if (!data) return false;
    data->quTrykiVormKesk->First();
    data->ReportPrinterDialog1->LoadFromField(
        *data->quTrykiVormKesk->FieldByName(QStringLiteral("VORM_SISU")));
    switch (kind) {
    case 1:
        data->ReportPrinterDialog1->Print();
        return true;
    case 2:
        data->ReportPrinterDialog1->Preview();
        return true;
    // Only kind 3 gets here, since the check above refuses other values. The export's own result
    // is passed on, while printing and previewing count as done once they return.
    default:
        return data->ReportPrinterDialog1->ExportToPdf(fileName);
    }
}

void TfmMyygiMaksudAru::Print(int)
{
    // The result is dropped, as a cancelled printout needs no further action; ExportPdf returns
    // it, so its caller can tell whether the export was done.
    PrintDeclaration(1, QString());
}

void TfmMyygiMaksudAru::Preview()
{
    PrintDeclaration(2, QString());
}

bool TfmMyygiMaksudAru::ExportPdf(const QString &fileName, bool)
{
    return PrintDeclaration(3, fileName);
}
