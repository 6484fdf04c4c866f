/*
 * Reports assets and liabilities by partner country, with the balances at the start and the end of
 * a period. The dialog collects and checks the conditions, and BuildRiikideAruSql turns them into
 * one grouped statement. Opening quAruanne in the window runs quAruanneAfterOpen, which has
 * FillRiikideAru copy the result into two memory tables, the detail rows and the country totals,
 * and then closes the query. After that the two grids work on the memory tables alone, the current
 * country filtering the rows below it. FTaitmisel is set during the fill and keeps the filter and
 * the scroll handler out of the way.
 */
#include "common/declarations/countriesreport.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/finders/filtertext.h"
#include "common/finders/otsija.h"
#include "common/reportfilters/arumem.h"
#include "common/reportfilters/filterhelpers.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dateinput.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/reportlabels.h"
#include "common/shell/savecomplist.h"
#include "common/shell/txtexport.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using reportfilters::editCell;
using reportfilters::named;
using reportfilters::RadioGroup;
using reportfilters::RadioGroupIndex;

namespace
{

// The lookup kinds of the finder behind the range buttons.
constexpr int rkKindLeping = 6;
constexpr int rkKindProjekt = 7;
constexpr int rkKindObjKlass = 82;

// Used to make the fields, label them and add up the totals. The order must match the labels in
// rkFormatAmounts, which are taken by position; a name added here needs a label there.
const char *const rkAmounts[] = { "VARAD_APA", "VARAD_APL", "KOHUSTUSED_APA", "KOHUSTUSED_APL" };

QString rkBaseCurrencyToday()
{
    // Empty without the main data module, and the currency box then starts with no choice.
    return dmMainData ? dmMainData->GetBaseCurrency(Today()) : QString();
}

QString rkShortDate(const QDate &date)
{
    // Day first whatever the locale is; meant for the window title and the parameter lines, while
    // the statement gets its dates from finance::DateToSQLStr.
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// A whole-number bound of a range: a typed text that is no number is
// refused before it reaches the statement.
QString rkWholeBound(const QString &text)
{
    // Whole bounds go into the statement without quotes, so the text is rebuilt from the parsed
    // number: " 12 " becomes "12", and nothing else of what was typed gets through.
    return QString::number(StrToIntChecked(text.trimmed()));
}

// The range or "without" condition of one column.
QString rkRange(const QString &column, const QString &from, const QString &to, bool onlyNull, bool whole)
{
    // The "without" condition wins over bounds that may still be filled in.
    if (onlyNull) return QStringLiteral(" AND ") + column + QStringLiteral(" IS NULL");
    const auto bound = [whole](const QString &v) { return whole ? rkWholeBound(v) : db::QuoteLiteral(v); };
    QString out;
    // Each bound stands alone: from 5 with an empty end gives " AND X >= 5", from 5 to 9 gives
    // both parts, and two empty bounds give nothing. The leading AND means the text must follow a
    // WHERE that already has a condition.
    if (!from.isEmpty()) out += QStringLiteral(" AND ") + column + QStringLiteral(" >= ") + bound(from);
    if (!to.isEmpty()) out += QStringLiteral(" AND ") + column + QStringLiteral(" <= ") + bound(to);
    return out;
}

void rkAddAmounts(db::MemTable &table)
{
    for (const char *name : rkAmounts)
        table.addField(QLatin1String(name), db::FieldType::Float);
}

void rkFormatAmounts(db::MemTable &table)
{
    const QStringList labels { _(QStringLiteral("Varad algus")), _(QStringLiteral("Varad lõpp")),
        _(QStringLiteral("Kohustused algus")), _(QStringLiteral("Kohustused lõpp")) };
    int i = 0;
    for (const char *name : rkAmounts) {
        db::Field *field = table.FieldByName(QLatin1String(name));
        field->DisplayFormat = QStringLiteral("#,##0.00");
        field->DisplayLabel = labels.at(i++);
    }
}

} // namespace

// --- the statement and the lines ------------------------------------------------------

QString BuildRiikideAruSql(const TRiikideAruParams &p)
{
    // The typed account filter is turned into a condition on KANDE_READ.KONTO_NR; it goes into the
    // WHERE in brackets, so an OR inside it cannot undo the conditions around it.
    const QString accounts = FilterTextToSQL(p.FKontod, QStringLiteral("KANDE_READ.KONTO_NR"), true, fvkText);
    const QString start = finance::DateToSQLStr(p.FPerAlg);
    const QString end = finance::DateToSQLStr(p.FPerLopp);
    const QString currency = db::QuoteLiteral(p.FEsitusValuuta.trimmed());
    // Both balances get the period end as the first argument. The opening differs only in its
    // sums, which pass through IS_TRANS_BEFORE with the start of the period.
    const QString opening = BuildBalanceDiffSql(end, QStringLiteral("KANDE_READ.PVAL_KOOD"), currency,
        QStringLiteral("IS_TRANS_BEFORE(KANDE_READ.D_SUM, KANDE_READ.KANDE_KUUP, ") + start
            + QLatin1Char(')'),
        QStringLiteral("IS_TRANS_BEFORE(KANDE_READ.K_SUM, KANDE_READ.KANDE_KUUP, ") + start
            + QLatin1Char(')'));
    const QString closing = BuildBalanceDiffSql(end, QStringLiteral("KANDE_READ.PVAL_KOOD"), currency,
        QStringLiteral("KANDE_READ.D_SUM"), QStringLiteral("KANDE_READ.K_SUM"));
    // There is no lower limit on KANDE_KUUP, because the opening balance needs the entries from
    // before the period. The joins are inner: an entry drops out when its account is not in AKG_ID
    // 1, or when its ALLKONTO_NR leads to no partner.
    QString sql = QStringLiteral("SELECT PARTNER.RIIGI_KOOD, KANDE_READ.ALLKONTO_NR, PARTNER.FULL_NAME AS "
                                 "PART_NIMI,\n  ")
        + closing + QStringLiteral(" AS SALDO_APL,\n  ") + opening
        + QStringLiteral(" AS SALDO_APA\n"
                         "FROM KANDE_READ\n"
                         "JOIN KONTOPLAAN ON KONTOPLAAN.KONTO_NR = KANDE_READ.KONTO_NR AND "
                         "KONTOPLAAN.AKG_ID = 1\n"
                         "JOIN PART_AK_VAST ON PART_AK_VAST.ALLKONTO_NR = KANDE_READ.ALLKONTO_NR\n"
                         "JOIN PARTNER ON PARTNER.PART_ID = PART_AK_VAST.PART_ID\n"
                         "WHERE KANDE_READ.STATE = 0 AND KANDE_READ.KANDE_KUUP <= ")
        + end + QStringLiteral(" AND (") + accounts + QLatin1Char(')');
    // LEPING_ID and PROJEKT_ID are compared as whole numbers, so a bound that is no number raises
    // an error here; OBJKL_KOOD below is compared as quoted text.
    sql += rkRange(QStringLiteral("KANDE_READ.LEPING_ID"), p.FLepAlg, p.FLepLopp, p.FLepNull, true);
    sql += rkRange(QStringLiteral("KANDE_READ.PROJEKT_ID"), p.FProjAlg, p.FProjLopp, p.FProjNull, true);
    sql += rkRange(QStringLiteral("KANDE_READ.OBJKL_KOOD"), p.FObjAlg, p.FObjLopp, p.FObjNull, false);
    // Repeats the plain columns of the SELECT; a column added there without an aggregate must be
    // added here too.
    sql += QStringLiteral("\nGROUP BY PARTNER.RIIGI_KOOD, KANDE_READ.ALLKONTO_NR, PARTNER.FULL_NAME");
    return sql;
}

// Makes the lines shown beside the report. The period, accounts, currency and rounding are always
// listed; the ignored accounts and the three ranges appear only when they have something to say.
QStringList RiikideAruParamLines(const TRiikideAruParams &p, const QString &ignoredAccounts)
{
    const QString period = rkShortDate(p.FPerAlg) + QStringLiteral(" - ") + rkShortDate(p.FPerLopp);
    QStringList lines;
    lines << _(QStringLiteral("Periood: ")) + period;
    lines << _(QStringLiteral("Kontod: ")) + p.FKontod;
    if (!ignoredAccounts.isEmpty()) lines << _(QStringLiteral("Ignoreeritud kontod: ")) + ignoredAccounts;
    // Follows rkRange: with the "without" box ticked the bounds are not mentioned, as the
    // statement does not use them either. A range that formats to an empty text adds no line.
    const auto range = [&](bool onlyNull, const QString &nullText, const QString &caption,
                           const QString &from, const QString &to) {
        if (onlyNull)
            lines << _(nullText);
        else if (const QString text = FormatRangeTextAlt(_(caption), from, to); !text.isEmpty())
            lines << text;
    };
    range(p.FProjNull, QStringLiteral("Ainult määramata projektiga"), QStringLiteral("Projekt"), p.FProjAlg,
        p.FProjLopp);
    range(p.FLepNull, QStringLiteral("Ainult määramata lepinguga"), QStringLiteral("Leping"), p.FLepAlg,
        p.FLepLopp);
    range(p.FObjNull, QStringLiteral("Ainult määramata Obkl"), QStringLiteral("Obkl"), p.FObjAlg, p.FObjLopp);
    lines << _(QStringLiteral("Esitusvaluuta: ")) + p.FEsitusValuuta;
    static const char *const precisions[] = { "0.01", "1.0", "1000" };
    // The index is clamped to the three texts, so -1 reads "0.01", in line with the two decimals
    // RiikideAruRound uses for it.
    lines << _(QStringLiteral("Ümardustäpsus: ")) + QLatin1String(precisions[qBound(0, p.FYmardTapsus, 2)]);
    return lines;
}

// The index is the position of the choice in rgYmardTapsus: 1 rounds to whole units, 2 to
// thousands, and 0 or any other value to two decimals.
double RiikideAruRound(double value, int roundingIndex)
{
    switch (roundingIndex) {
    case 1:
        return RoundHalfAway(value);
    case 2:
        return RoundToThousand(value);
    default:
        return RoundTo2Dec(value);
    }
}

// The first three fields and their names match columns of the statement, since FillRiikideAru
// copies them by name. The amounts have names of their own, because one balance is split over two
// columns.
std::unique_ptr<db::MemTable> MakeRiikideAruReadTable()
{
    auto table = std::make_unique<db::MemTable>();
    table->Name = QStringLiteral("tamAruRead");
    table->addField(QStringLiteral("RIIGI_KOOD"), db::FieldType::String, 10);
    table->addField(QStringLiteral("ALLKONTO_NR"), db::FieldType::Integer);
    table->addField(QStringLiteral("PART_NIMI"), db::FieldType::String, 163);
    rkAddAmounts(*table);
    table->CreateDataSet();
    db::SetDisplayLabels(*table,
        { { "RIIGI_KOOD", QStringLiteral("RIIK") }, { "ALLKONTO_NR", _(QStringLiteral("Allkonto")) },
            { "PART_NIMI", _(QStringLiteral("Partner")) } });
    rkFormatAmounts(*table);
    return table;
}

std::unique_ptr<db::MemTable> MakeRiikideAruanneTable()
{
    auto table = std::make_unique<db::MemTable>();
    table->Name = QStringLiteral("tamAruanne");
    // As wide as the code in the table of rows, from which it is copied and against which the
    // filter compares it.
    table->addField(QStringLiteral("RIIGI_KOOD"), db::FieldType::String, 10);
    // Named when the line is made: the country register does not change
    // while the report is open.
    table->addField(QStringLiteral("RIIGI_NIMI"), db::FieldType::String, 100);
    rkAddAmounts(*table);
    table->CreateDataSet();
    db::SetDisplayLabels(
        *table, { { "RIIGI_KOOD", QStringLiteral("RIIK") }, { "RIIGI_NIMI", _(QStringLiteral("Nimi")) } });
    rkFormatAmounts(*table);
    return table;
}

// Works in two passes: the first copies and splits the balances into rows, the second reads those
// rows back and adds them up by country. The second pass must see every row, so a filter on the
// rows table has to let them all through meanwhile.
void FillRiikideAru(db::DataSet &source, db::MemTable &rows, db::MemTable &countries, int roundingIndex,
    const std::function<QString(const QString &)> &countryName)
{
    // Both tables start empty, otherwise a refresh would add the new amounts to the old totals.
    rows.EmptyTable();
    countries.EmptyTable();
    // The sign picks the column: 150 is booked as an asset of 150, -40 as a liability of 40, and 0
    // counts as an asset. The other column of the pair is left unset.
    const auto book = [&](double amount, const char *asset, const char *liability) {
        if (amount >= 0)
            rows.FieldByName(QLatin1String(asset))->setAsFloat(amount);
        else
            rows.FieldByName(QLatin1String(liability))->setAsFloat(-amount);
    };
    for (source.First(); !source.Eof(); source.Next()) {
        rows.Append();
        for (const char *name : { "RIIGI_KOOD", "ALLKONTO_NR", "PART_NIMI" })
            rows.FieldByName(QLatin1String(name))->setValue(source.FieldByName(QLatin1String(name))->Value());
        // Rounded before it is stored, so the country totals are the sums of the rows as shown. In
        // whole units three balances of 10.40 give 10 + 10 + 10 = 30, although their exact sum of
        // 31.20 would round to 31.
        book(RiikideAruRound(source.FieldByName(QStringLiteral("SALDO_APA"))->AsFloat(), roundingIndex),
            "VARAD_APA", "KOHUSTUSED_APA");
        book(RiikideAruRound(source.FieldByName(QStringLiteral("SALDO_APL"))->AsFloat(), roundingIndex),
            "VARAD_APL", "KOHUSTUSED_APL");
        rows.Post();
    }
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString code = rows.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString();
        // Looking the country up makes the order of the rows unimportant; the statement has no
        // ORDER BY.
        if (countries.Locate(QStringLiteral("RIIGI_KOOD"), code)) {
            countries.Edit();
        } else {
            countries.Append();
            countries.FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(code);
            // Asked once for each new country line, and left out when the caller passes an empty
            // function.
            if (countryName)
                countries.FieldByName(QStringLiteral("RIIGI_NIMI"))->setAsString(countryName(code));
        }
        for (const char *name : rkAmounts) {
            db::Field *total = countries.FieldByName(QLatin1String(name));
            // Relies on an unset amount reading as 0, both in a new country line and in a row's
            // unused column. Assets and liabilities are not set off against each other: rows of
            // 100 and -30 give 100 and 30, not 70.
            total->setAsFloat(total->AsFloat() + rows.FieldByName(QLatin1String(name))->AsFloat());
        }
        countries.Post();
    }
}

// --- the dialog ------------------------------------------------------------------------

TfmRiikideAruAllkParams::TfmRiikideAruAllkParams(
    QWidget *owner, const QString &reportType, const QString &caption)
    : QDialog(owner)
    , m_reportType(reportType)
{
    // The order matters: RegisterParamControls needs the controls that build makes, and
    // SyncControls comes last because restoring the defaults may have changed the check boxes.
    build();
    if (!caption.isEmpty()) setWindowTitle(caption);
    SetEsitusValuuta(rkBaseCurrencyToday());
    RegisterParamControls();
    SyncControls();
}

TfmRiikideAruAllkParams::~TfmRiikideAruAllkParams() = default;

void TfmRiikideAruAllkParams::build()
{
    setObjectName(QStringLiteral("fmRiikideAruAllkParams"));
    setWindowTitle(_(QStringLiteral("Aruande parameetrid")));
    auto *main = new QGridLayout;
    int row = 0;
    // Makes a new label at each call, since a widget can sit in just one cell of the grid.
    const auto kuni = [this] { return new QLabel(_(QStringLiteral("kuni")), this); };
    const auto finder = [this](const char *name, QLineEdit *edit, int kind) {
        auto *button = named(new QPushButton(QStringLiteral("..."), this), name);
        button->setFixedWidth(24);
        // In a dialog an auto-default button with the focus would take Enter; switched off, Enter
        // stays with btOk.
        button->setAutoDefault(false);
        // The edit and the kind are captured by value, because these parameters are gone by the
        // time the button is clicked.
        connect(button, &QPushButton::clicked, this,
            [this, edit, kind] { reportfilters::Guarded([&] { otsiKood(edit, kind); }); });
        return button;
    };
    // Takes the member pointer by reference and fills it in, then moves on to the next grid row;
    // rangeRow does the same for its four controls.
    const auto boxRow = [&](QCheckBox *&box, const char *name, const QString &caption) {
        box = named(new QCheckBox(caption, this), name);
        main->addWidget(box, row++, 1, 1, 3);
    };
    const auto rangeRow
        = [&](const QString &caption, QLineEdit *&start, const char *startName, QPushButton *&startButton,
              const char *startButtonName, QLineEdit *&end, const char *endName, QPushButton *&endButton,
              const char *endButtonName, int kind) {
              auto *label = new QLabel(caption, this);
              // Must be made before its button, as finder copies the pointer of the edit into the
              // click handler.
              start = named(new QLineEdit(this), startName);
              startButton = finder(startButtonName, start, kind);
              end = named(new QLineEdit(this), endName);
              endButton = finder(endButtonName, end, kind);
              label->setBuddy(start);
              main->addWidget(label, row, 0);
              main->addWidget(editCell(this, start, startButton), row, 1);
              main->addWidget(kuni(), row, 2);
              main->addWidget(editCell(this, end, endButton), row, 3);
              ++row;
          };

    auto *periodLabel = new QLabel(_(QStringLiteral("Ar&uande periood:")), this);
    edPerAlg = named(new TEditBtn(this), "edPerAlg");
    edPerLopp = named(new TEditBtn(this), "edPerLopp");
    periodLabel->setBuddy(edPerAlg);
    for (TEditBtn *edit : { edPerAlg, edPerLopp }) {
        connect(edit, &QLineEdit::editingFinished, this, [edit] {
            const QString filtered = FilterDateText(edit->text(), AllowedDateSeparators());
            // Replaced only when the filter changed something, so leaving an edit with a good date
            // does not touch it.
            if (filtered != edit->text()) edit->setText(filtered);
        });
        edit->OnBtnClick = [](QObject *sender) {
            reportfilters::Guarded([&] {
                if (dmMainData) dmMainData->DatePickers->PickDateForControl(qobject_cast<QWidget *>(sender));
            });
        };
    }
    main->addWidget(periodLabel, row, 0);
    main->addWidget(edPerAlg, row, 1);
    main->addWidget(kuni(), row, 2);
    main->addWidget(edPerLopp, row, 3);
    ++row;
    auto *accountsLabel = new QLabel(_(QStringLiteral("Konto(d):")), this);
    edKontod = named(new QLineEdit(this), "edKontod");
    accountsLabel->setBuddy(edKontod);
    main->addWidget(accountsLabel, row, 0);
    main->addWidget(edKontod, row++, 1, 1, 3);
    rangeRow(_(QStringLiteral("&Leping(ud):")), edLepAlg, "edLepAlg", btOtsiLepAlg, "btOtsiLepAlg", edLepLopp,
        "edLepLopp", btOtsiLepLopp, "btOtsiLepLopp", rkKindLeping);
    boxRow(cb_P_LEP_NULL, "cb_P_LEP_NULL", _(QStringLiteral("Ainult määramata lepinguga")));
    rangeRow(_(QStringLiteral("P&rojekt(id):")), edProjAlg, "edProjAlg", btOtsiProjAlg, "btOtsiProjAlg",
        edProjLopp, "edProjLopp", btOtsiProjLopp, "btOtsiProjLopp", rkKindProjekt);
    boxRow(cb_P_PROJ_NULL, "cb_P_PROJ_NULL", _(QStringLiteral("Ainult määramata projektiga")));
    rangeRow(_(QStringLiteral("Objekt(id):")), edP_OBJKL_KOOD_ALG, "edP_OBJKL_KOOD_ALG", btOtsiObklAlg,
        "btOtsiObklAlg", edP_OBJKL_KOOD_LOPP, "edP_OBJKL_KOOD_LOPP", btOtsiObklLopp, "btOtsiObklLopp",
        rkKindObjKlass);
    boxRow(cbP_OBJKL_KOOD_NULL, "cbP_OBJKL_KOOD_NULL", _(QStringLiteral("Ainult määramata objektiga")));
    // The position of a choice is stored as the rounding index and read by RiikideAruRound and
    // RiikideAruParamLines, so the three choices must keep this order.
    rgYmardTapsus = RadioGroup(this, "rgYmardTapsus", _(QStringLiteral("Ümardamis&täpsus")),
        { QStringLiteral("0,01"), QStringLiteral("1,00"), QStringLiteral("1 000") });
    main->addWidget(rgYmardTapsus, row++, 0, 1, 4);
    main->setColumnStretch(1, 1);
    main->setColumnStretch(3, 1);

    frAruParamsMem1 = named(new TfrAruParamsMem(this), "frAruParamsMem1");

    auto *buttons = new QHBoxLayout;
    btOk = named(new QPushButton(_(QStringLiteral("&OK")), this), "btOk");
    btOk->setDefault(true);
    BitBtn2 = named(new QPushButton(_(QStringLiteral("Loo&bu")), this), "BitBtn2");
    BitBtn2->setAutoDefault(false);
    btPuhasta = named(new QPushButton(_(QStringLiteral("&Puhasta")), this), "btPuhasta");
    btPuhasta->setAutoDefault(false);
    auto *currencyLabel = new QLabel(_(QStringLiteral("Esitusval:")), this);
    cbEsitusValuuta = named(new TDBLookupComboBox(this), "cbEsitusValuuta");
    cbEsitusValuuta->KeyField = QStringLiteral("VAL_KOOD");
    cbEsitusValuuta->ListField = QStringLiteral("VAL_KOOD");
    // The source is set before the list is read. The table stays the property of the main data
    // module; without the module the box has no source.
    if (dmMainData) cbEsitusValuuta->ListSource = dmMainData->tamEsitusValuutaLU.get();
    cbEsitusValuuta->reloadList();
    currencyLabel->setBuddy(cbEsitusValuuta);
    buttons->addWidget(btOk);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(btPuhasta);
    buttons->addStretch(1);
    buttons->addWidget(currencyLabel);
    buttons->addWidget(cbEsitusValuuta);

    auto *root = new QVBoxLayout(this);
    root->addLayout(main);
    root->addWidget(frAruParamsMem1);
    root->addStretch(1);
    root->addLayout(buttons);

    connect(
        btOk, &QPushButton::clicked, this, [this] { reportfilters::Guarded([this] { AcceptParams(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPuhasta, &QPushButton::clicked, this, [this] {
        reportfilters::Guarded([this] {
            // SaveCompList does not exist yet while build runs; it is made by
            // RegisterParamControls and is first used here when the button is clicked.
            SaveCompList->RestoreDefaults();
            // The default registered for the currency was worked out when the dialog was made, so
            // the base currency is asked for again.
            SetEsitusValuuta(rkBaseCurrencyToday());
        });
    });
    // The toggled signal also comes when code changes a box, so loaded or restored conditions
    // update the edits just as a click does.
    for (QCheckBox *box : { cb_P_LEP_NULL, cb_P_PROJ_NULL, cbP_OBJKL_KOOD_NULL })
        connect(box, &QCheckBox::toggled, this, [this] { SyncControls(); });
}

void TfmRiikideAruAllkParams::RegisterParamControls()
{
    // The settings file is passed as a function, not as a name worked out here.
    SaveCompList = std::make_unique<TSaveCompList>([] { return GetReportSettingsFile(); }, this);
    TSaveCompList &list = *SaveCompList;
    list.AddControl(edPerAlg, QStringLiteral("edPerAlg"), QString(), 1, 1, 0);
    list.AddControl(edPerLopp, QStringLiteral("edPerLopp"), QString(), 1, 2, 0);
    list.AddControl(edKontod, QStringLiteral("KONTOD"), QString(), 2);
    list.AddControl(edLepAlg, QStringLiteral("edLepAlg"), QString());
    list.AddControl(edLepLopp, QStringLiteral("edLepLopp"), QString());
    list.AddControl(cb_P_LEP_NULL, QStringLiteral("cb_P_LEP_NULL"), QString());
    list.AddControl(edProjAlg, QStringLiteral("edProjAlg"), QString());
    list.AddControl(edProjLopp, QStringLiteral("edProjLopp"), QString());
    list.AddControl(cb_P_PROJ_NULL, QStringLiteral("cb_P_PROJ_NULL"), QString());
    list.AddControl(edP_OBJKL_KOOD_ALG, QStringLiteral("OBJKL_KOOD_ALG"), QString());
    list.AddControl(edP_OBJKL_KOOD_LOPP, QStringLiteral("OBJKL_KOOD_LOPP"), QString());
    list.AddControl(cbP_OBJKL_KOOD_NULL, QStringLiteral("OBJKL_KOOD_NULL"), QString());
    list.AddControl(cbEsitusValuuta, QStringLiteral("ESITUS_VAL"), rkBaseCurrencyToday());
    list.AddControl(rgYmardTapsus, QStringLiteral("rgYmardTapsus"), QStringLiteral("0"));
    // Called once the controls are registered, so that a new dialog starts from their defaults.
    list.RestoreDefaults();
}

bool TfmRiikideAruAllkParams::SaveConditions()
{
    // False when the preferences form does not exist; the conditions are then neither read from
    // nor written to the settings file.
    return fmEelistused && fmEelistused->cbSalvKujAru->isChecked();
}

// A given list wins and the settings file is then not read; without a list the file is read if the
// user's preferences ask for it. With neither, the controls keep what they have.
void TfmRiikideAruAllkParams::LoadParams(const QStringList *list)
{
    // The frame reports back through UpdateOkButton, which locks OK while the frame is in its edit
    // mode.
    frAruParamsMem1->Setup(m_reportType, SaveCompList.get(), [this](TfrAruParamsMem *) { UpdateOkButton(); });
    if (list)
        SaveCompList->LoadFromStrings(*list);
    else if (SaveConditions())
        SaveCompList->LoadFromIni(m_reportType, GetReportSettingsFile());
    // A box that gets the state it already had sends no signal, so the edits are brought into line
    // here in any case.
    SyncControls();
}

void TfmRiikideAruAllkParams::SaveParams(QStringList *list)
{
    // Mirrors LoadParams, with the same report type as the key in the file, so conditions of
    // different report types stay apart.
    if (list)
        SaveCompList->SaveToStrings(*list, false, false);
    else if (SaveConditions())
        SaveCompList->SaveToIni(m_reportType, GetReportSettingsFile());
}

// Checks the input and keeps the parsed values for Values(). A bad date or a reversed period
// returns false, missing accounts raise an error; in both cases AcceptParams does not reach the
// end of the dialog.
bool TfmRiikideAruAllkParams::CheckParams()
{
    rtl::TDateTime start = 0, end = 0;
    if (!EditToDate(start, edPerAlg, AllowedDateSeparators())) return false;
    if (!EditToDate(end, edPerLopp, AllowedDateSeparators())) return false;
    // Stored before the period is compared, so after a false result these members may hold a
    // refused period. A period of a single day, with equal start and end, passes.
    m_perAlg = rtl::toQDate(start);
    m_perLopp = rtl::toQDate(end);
    // A reversed period would show every balance as of its end and an
    // opening from a later day, which reads as a report but means nothing.
    if (m_perLopp < m_perAlg) {
        ui::messageBox(ui::mtError, ui::titleError(),
            _(QStringLiteral("Aruande perioodi lõpp on varasem kui selle algus")), ui::mbOK);
        edPerLopp->setFocus();
        return false;
    }
    m_kontod = edKontod->text().trimmed();
    if (m_kontod.isEmpty()) throw EAppError(_(QStringLiteral("Kontod määramata")));
    // A negative index, as with no choice made, becomes 0, which means two decimals.
    m_ymardTapsus = qMax(0, RadioGroupIndex(rgYmardTapsus));
    return true;
}

void TfmRiikideAruAllkParams::AcceptParams()
{
    // The button is tested here as well, because accept() comes to this method without a click on
    // btOk and must not get past a locked OK.
    if (!btOk->isEnabled() || !CheckParams()) return;
    // When code accepts the dialog without showing it, the conditions the user saved stay as they
    // were.
    if (isVisible()) SaveParams(nullptr);
    // Ends the dialog through done, not accept: accept is overridden below and would lead straight
    // back here.
    QDialog::done(ui::mrOk);
}

void TfmRiikideAruAllkParams::accept()
{
    // Overrides the dialog's own way of accepting, so that it too goes through the checks and has
    // its errors handled by Guarded.
    reportfilters::Guarded([this] { AcceptParams(); });
}

QString TfmRiikideAruAllkParams::GetEsitusValuuta() const
{
    return cbEsitusValuuta->KeyText();
}

void TfmRiikideAruAllkParams::SetEsitusValuuta(const QString &currency)
{
    cbEsitusValuuta->setKeyText(currency);
}

void TfmRiikideAruAllkParams::UpdateOkButton()
{
    btOk->setEnabled(!frAruParamsMem1->EditMode());
}

void TfmRiikideAruAllkParams::SyncControls()
{
    // A ticked box disables its edits and finder buttons but leaves their texts, so unticking
    // brings the old range back. Values() still passes these texts on, and rkRange ignores them
    // while the box is ticked.
    const auto apply = [](QCheckBox *box, std::initializer_list<QWidget *> widgets) {
        for (QWidget *w : widgets)
            w->setEnabled(!box->isChecked());
    };
    apply(cb_P_LEP_NULL, { edLepAlg, edLepLopp, btOtsiLepAlg, btOtsiLepLopp });
    apply(cb_P_PROJ_NULL, { edProjAlg, edProjLopp, btOtsiProjAlg, btOtsiProjLopp });
    apply(cbP_OBJKL_KOOD_NULL, { edP_OBJKL_KOOD_ALG, edP_OBJKL_KOOD_LOPP, btOtsiObklAlg, btOtsiObklLopp });
}

void TfmRiikideAruAllkParams::otsiKood(QLineEdit *edit, int kind)
{
    if (!edit || !dmOtsija || !dmTolvarMainData) return;
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    // The search starts from the text in the edit. The other results are demanded by the call and
    // not used.
    const QString key = dmOtsija->FindByKind(kind, edit->text(), &dmTolvarMainData->trBaasAndmed, intKey,
        name, true, false, extra1, extra2, extra3, nullptr, QString());
    // An empty key means that nothing was found or picked; the edit then keeps its text.
    if (!key.trimmed().isEmpty()) edit->setText(key.trimmed());
}

TRiikideAruParams TfmRiikideAruAllkParams::Values() const
{
    // The period, accounts and rounding come from the last CheckParams, the ranges, boxes and
    // currency straight from the controls. It should therefore be called after CheckParams has
    // returned true, and before the controls change again.
    TRiikideAruParams p;
    p.FPerAlg = m_perAlg;
    p.FPerLopp = m_perLopp;
    p.FYmardTapsus = m_ymardTapsus;
    p.FEsitusValuuta = GetEsitusValuuta();
    p.FKontod = m_kontod;
    p.FLepAlg = edLepAlg->text().trimmed();
    p.FLepLopp = edLepLopp->text().trimmed();
    p.FLepNull = cb_P_LEP_NULL->isChecked();
    p.FProjAlg = edProjAlg->text().trimmed();
    p.FProjLopp = edProjLopp->text().trimmed();
    p.FProjNull = cb_P_PROJ_NULL->isChecked();
    p.FObjAlg = edP_OBJKL_KOOD_ALG->text().trimmed();
    p.FObjLopp = edP_OBJKL_KOOD_LOPP->text().trimmed();
    p.FObjNull = cbP_OBJKL_KOOD_NULL->isChecked();
    return p;
}

// --- the window --------------------------------------------------------------------------

TfmRiikideAruAllkontoti::TfmRiikideAruAllkontoti(QWidget *owner)
    : TfmLihtAruBaas(owner)
{
    setObjectName(QStringLiteral("fmRiikideAruAllkontoti"));
    setWindowTitle(_(QStringLiteral("Riikide aruanne allkontoti")));
    // Both tables are made before the filter and the scroll handler, which refer to one from the
    // other, are attached.
    tamAruRead = MakeRiikideAruReadTable();
    tamAruanne = MakeRiikideAruanneTable();
    tamAruRead->setFilter([this](db::DataSet &ds) { return tamAruReadFilterRecord(ds); });
    tamAruRead->setFiltered(true);
    tamAruanne->AfterScroll = [this](db::DataSet &) { tamAruanneAfterScroll(); };
    quAruanne->AfterOpen = [this](db::DataSet &) { quAruanneAfterOpen(); };

    // The cast relies on the base class having given Panel1 a vertical box layout.
    auto *panelLayout = static_cast<QVBoxLayout *>(Panel1->layout());
    splGrids = new QSplitter(Qt::Vertical, Panel1);
    splGrids->setObjectName(QStringLiteral("splGrids"));
    // The base class grid is taken out of the panel's layout before it moves into the splitter,
    // which becomes its parent.
    panelLayout->removeWidget(DBGrid1);
    splGrids->addWidget(DBGrid1);
    Panel2 = new QWidget(splGrids);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *rowsLayout = new QVBoxLayout(Panel2);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid2 = new TDataSetGrid(Panel2);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    rowsLayout->addWidget(DBGrid2);
    splGrids->addWidget(Panel2);
    // The sizes act as proportions: in a splitter about 960 pixels high the grids get roughly 360
    // and 600.
    splGrids->setSizes({ 180, 300 });
    panelLayout->addWidget(splGrids, 1);

    m_rowsModel = new db::DataSetModel(nullptr, this);
    DBGrid2->setModel(m_rowsModel);
    m_rowsModel->setDataSet(tamAruRead.get());
    SetReportDataSet(tamAruanne.get());
    // Connected after the report's data set is in place, because a view gets a new selection model
    // with each new model and the connection would stay with the old one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &index) {
            // Rows and record numbers are compared directly, both counted from 0. The test for a
            // difference stops the circle in which moving the record changes the selection, which
            // would move the record again.
            if (tamAruanne->Active() && index.isValid() && index.row() != tamAruanne->RecNo())
                guarded([this, index] { tamAruanne->setRecNo(index.row()); });
        });
}

TfmRiikideAruAllkontoti::~TfmRiikideAruAllkontoti()
{
    // The tables are members and go before the models, which QObject deletes later as children; a
    // model still attached would point at a destroyed table.
    for (db::DataSetModel *model : { ReportModel(), m_rowsModel })
        model->setDataSet(nullptr);
}

void TfmRiikideAruAllkontoti::BuildSql(QStringList &sql)
{
    // The window itself serves as the parameter set, so its period, accounts and ranges must be
    // filled in before this is called.
    sql = QStringList { BuildRiikideAruSql(*this) };
    // The loop below appends, so a second run would otherwise list the accounts twice.
    FIgnoreeritudKontod.clear();
    if (!trAruanne->Active()) trAruanne->StartTransaction();
    // Looks for accounts that the typed filter covers but the join on AKG_ID = 1 in the main
    // statement leaves out, so that the user can see they were ignored.
    db::Query check(quAruanne->database(), trAruanne.get());
    check.Name = QStringLiteral("sqlCheckKontodAKG");
    check.setSQL(QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN WHERE (")
        + FilterTextToSQL(FKontod, QStringLiteral("KONTO_NR"), true, fvkText)
        + QStringLiteral(") AND AKG_ID <> 1 ORDER BY KONTO_NR"));
    // Gives a text such as "1000;1010;", or an empty one when nothing was left out, and
    // RiikideAruParamLines then drops the line.
    for (check.Open(); !check.Eof(); check.Next())
        FIgnoreeritudKontod
            += check.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed() + QLatin1Char(';');
    check.Close();
}

void TfmRiikideAruAllkontoti::SetParams()
{
    setWindowTitle(_(QStringLiteral("Riikide aruanne allkontoti ")) + rkShortDate(FPerAlg)
        + QStringLiteral(" - ") + rkShortDate(FPerLopp));
    lbAruParams->clear();
    // Shows the ignored accounts found by BuildSql, so it has to run after that for the list to
    // fit the parameters.
    lbAruParams->addItems(RiikideAruParamLines(*this, FIgnoreeritudKontod));
}

void TfmRiikideAruAllkontoti::Refresh()
{
    TMyHourGlassSQL wait;
    quAruanne->Close();
    // Opening fires quAruanneAfterOpen, which empties and refills both memory tables. The
    // statement is not rebuilt here.
    quAruanne->Open();
}

bool TfmRiikideAruAllkontoti::PrepareExport(TBaasTxtExport &exporter)
{
    // The memory tables are exported and not quAruanne, which is closed as soon as they are
    // filled.
    exporter.AddDataSet(tamAruRead.get(), QString(), false, true, true);
    exporter.AddDataSet(tamAruanne.get(), QString(), true, true, true);
    return true;
}

void TfmRiikideAruAllkontoti::quAruanneAfterOpen()
{
    // Set before the tables change: the filter then passes every row, and the scroll handler does
    // not refilter at each appended country.
    FTaitmisel = true;
    for (db::MemTable *table : { tamAruRead.get(), tamAruanne.get() })
        table->DisableControls();
    // Shared by the normal and the failing path, so the controls are enabled as often as they were
    // disabled. The flag is cleared first, so that the grids wake up to a working filter.
    const auto finish = [this] {
        FTaitmisel = false;
        for (db::MemTable *table : { tamAruRead.get(), tamAruanne.get() })
            table->EnableControls();
    };
    try {
        FillRiikideAru(*quAruanne, *tamAruRead, *tamAruanne, FYmardTapsus,
            std::function<QString(const QString &)>([](const QString &code) {
                // Without the caches the country name stays empty and the report is still made
                // from the codes.
                return dmTolvarMainData && dmTolvarMainData->Caches
                    ? dmTolvarMainData->Caches->GetCountryName(code, 0)
                    : QString();
            }));
        // Everything needed has been copied, so the query need not stay open behind the grids.
        quAruanne->Close();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    tamAruanne->First();
    // Called directly as well, so the rows are filtered for the first country even if First() had
    // no record to move from.
    tamAruanneAfterScroll();
}

void TfmRiikideAruAllkontoti::tamAruanneAfterScroll()
{
    // During the fill the tables are incomplete; quAruanneAfterOpen calls this again when they are
    // ready.
    if (FTaitmisel) return;
    // Setting the filter again makes the rows test it against the new country.
    tamAruRead->setFilter([this](db::DataSet &ds) { return tamAruReadFilterRecord(ds); });
    // The earlier current row may belong to the previous country and be hidden by now.
    tamAruRead->First();
}

bool TfmRiikideAruAllkontoti::tamAruReadFilterRecord(db::DataSet &ds)
{
    // The second pass of FillRiikideAru walks this very table; filtered by a country list that is
    // still empty, it would find no rows and add up nothing.
    if (FTaitmisel) return true;
    // With no country there is nothing to compare with, so the lower grid stays empty.
    if (!tamAruanne || !tamAruanne->Active() || tamAruanne->IsEmpty()) return false;
    return ds.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString()
        == tamAruanne->FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString();
}
