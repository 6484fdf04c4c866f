/*
 * Shows imported bank-statement lines in a searchable list, marks which of them need posting, and
 * starts both the import and the making of entries. TfmPvvImportBaas holds the filters, the select
 * and the marking; TfmPvvImpordiVahe adds two radio groups and the entry buttons, and steers the
 * select by overriding filter getters that return 0 in the base. BuildQuery collects conditions
 * and bound values, SetQueryParams sets those values by name, and AfterRunQuery brings the buttons
 * up to date. The windows share the import module's query, through which marks are written too.
 * TfmPvvSetVajaKont hands its answers back through references to its caller's variables.
 */
#include "common/payments/pvvtable.h"

#include "common/dbcore/country.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/desktop/entryhistory.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/filtertext.h"
#include "common/finders/otsija.h"
#include "common/payments/pvvposting.h"
#include "common/registers/choosers.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/shell/dateinput.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

using payments::PvvColumn;
using payments::pvvColumnLabel;
using payments::pvvModuleHook;
using payments::pvvShownColumns;

namespace
{

// The index follows the order in which pvvRadioGroup created the buttons, so it equals the
// position in the item list given there. It is -1 while no button is checked.
int pvvCheckedIndex(const QGroupBox *group)
{
    const QList<QRadioButton *> buttons = group->findChildren<QRadioButton *>();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

// The buttons are children of the group box, which makes them exclusive among themselves and
// independent of another group in the same window. None is checked at first; the caller picks the
// starting choice.
QGroupBox *pvvRadioGroup(QWidget *parent, const QString &caption, const char *name, const QStringList &items)
{
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(group);
    for (const QString &item : items)
        layout->addWidget(new QRadioButton(item, group));
    return group;
}

// For KANDE_NR and RES_OPT a missing column, an empty one and a stored 0 all mean the same to the
// callers: no entry, or no subledger operation. Tests on the result are therefore written as above
// zero or not.
int pvvIntValue(const db::Field *field)
{
    return !field || field->IsNull() ? 0 : field->AsInteger();
}

} // namespace

// --- TfmPvvSetVajaKont -------------------------------------------------------------------------

TfmPvvSetVajaKont::TfmPvvSetVajaKont(QWidget *owner, const QString &subject, int &mark, int &scope)
    : QDialog(owner)
    , m_mark(mark)
    , m_scope(scope)
{
    setObjectName(QStringLiteral("fmPvvSetVajaKont"));
    // With a subject the texts are put together around it: "reskonteerimise" gives the title
    // "Märgi reskonteerimise vajadus". An empty subject selects the fixed wording for posting.
    const bool own = !subject.isEmpty();
    setWindowTitle(own ? _(QStringLiteral("Märgi")) + QLatin1Char(' ') + subject + QLatin1Char(' ')
                + _(QStringLiteral("vajadus"))
                       : _(QStringLiteral("Märgi konteerimise vajadus")));
    auto *layout = new QVBoxLayout(this);
    rgKirjed = pvvRadioGroup(this, _(QStringLiteral("&Kirjed")), "rgKirjed",
        { _(QStringLiteral("Aktiivne kirje")), _(QStringLiteral("Kõik nähtavad")) });
    rgVajadus = pvvRadioGroup(this,
        own ? _(QStringLiteral("Märgi")) + QLatin1Char(' ') + subject + QLatin1Char(' ')
                + _(QStringLiteral("&vajadus"))
            : _(QStringLiteral("&Märgi konteerimise &vajadus")),
        "rgVajadus", { _(QStringLiteral("On vaja")), _(QStringLiteral("Ei ole vaja")) });
    const QList<QRadioButton *> kirjed = rgKirjed->findChildren<QRadioButton *>();
    const QList<QRadioButton *> vajadus = rgVajadus->findChildren<QRadioButton *>();
    rbAktiivne = kirjed[0];
    rbKoik = kirjed[1];
    rbOnVaja = vajadus[0];
    rbEiOleVaja = vajadus[1];
    // Mark and scope count from 1, and 0 stands for no choice yet. A scope of 2 checks kirjed[1],
    // all visible lines, while 0 leaves the group unchecked, so the user has to answer before OK
    // works.
    if (scope > 0 && scope <= 2) kirjed[scope - 1]->setChecked(true);
    if (mark > 0 && mark <= 2) vajadus[mark - 1]->setChecked(true);
    layout->addWidget(rgKirjed);
    layout->addWidget(rgVajadus);
    auto *buttons = new QHBoxLayout;
    btOk = new QPushButton(_(QStringLiteral("&Ok")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btLoobu = new QPushButton(_(QStringLiteral("&Loobu")), this);
    btLoobu->setObjectName(QStringLiteral("btLoobu"));
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btLoobu);
    layout->addLayout(buttons);
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btLoobu, &QPushButton::clicked, this, [this] { reject(); });
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// With either group unanswered the dialog stays open and nothing is written. Otherwise both
// answers are stored before accept(), counted from 1, so the first button gives 1 and the second
// 2. Cancelling leaves the caller's values from the last time.
void TfmPvvSetVajaKont::btOkClick()
{
    const int scope = pvvCheckedIndex(rgKirjed);
    const int mark = pvvCheckedIndex(rgVajadus);
    if (scope < 0 || mark < 0) return;
    m_scope = scope + 1;
    m_mark = mark + 1;
    accept();
}

// --- TfmPvvImportBaas ----------------------------------------------------------------------------

TfmPvvImportBaas::TfmPvvImportBaas(QWidget *owner)
    : TfmPvvImportBaas(owner, nullptr, false, 0)
{
}

TfmPvvImportBaas::TfmPvvImportBaas(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPvvImportBaas::~TfmPvvImportBaas() = default;

// Lays the filters out four to a row, each taking a label column and an edit column. The sixth
// filter, with m_filterCount at 5, goes to row 1 with its label in column 2 and its edit in column
// 3. A ready-made edit can be passed in when a plain QLineEdit will not do.
QLineEdit *TfmPvvImportBaas::AddFilter(const QString &caption, const char *name, QLineEdit *edit)
{
    auto *grid = static_cast<QGridLayout *>(FilterArea->layout());
    auto *label = new QLabel(caption, FilterArea);
    if (!edit) edit = new QLineEdit(FilterArea);
    edit->setObjectName(QLatin1String(name));
    label->setBuddy(edit);
    const int row = m_filterCount / 4, column = (m_filterCount % 4) * 2;
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
    ++m_filterCount;
    // Connected for each filter, so text set by the program, as by cleanDate or the currency
    // button, reports a changed search just as typing does.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { SearchChanged(edit); });
    return edit;
}

void TfmPvvImportBaas::build()
{
    setObjectName(QStringLiteral("fmPvvImportBaas"));
    setWindowTitle(_(QStringLiteral("Pangaväljavõtete impordi vahetabel")));
    TdmPvvImport &module = payments::PvvImportModule();

    FilterArea = new QWidget(SearchArea());
    FilterArea->setObjectName(QStringLiteral("FilterArea"));
    auto *grid = new QGridLayout(FilterArea);
    grid->setContentsMargins(0, 0, 0, 0);
    SearchArea()->layout()->addWidget(FilterArea);

    edTehinguKuup = AddFilter(_(QStringLiteral("Tehingu kp:")), "edTehinguKuup");
    edPvvKuup = AddFilter(_(QStringLiteral("Väljavõtte kp:")), "edPvvKuup");
    edImporditudKuup = AddFilter(_(QStringLiteral("Imporditud kp:")), "edImporditudKuup");
    edOmaPangakonto = AddFilter(_(QStringLiteral("Oma pangakonto:")), "edOmaPangakonto");
    edPartner = AddFilter(_(QStringLiteral("Partneri nimi:")), "edPartner");
    edDokNr = AddFilter(_(QStringLiteral("Dokumendi nr:")), "edDokNr");
    edPartnPank = AddFilter(_(QStringLiteral("Partn.pangakonto:")), "edPartnPank");
    edViitenumber = AddFilter(_(QStringLiteral("Viitenumber:")), "edViitenumber");
    edSelgitus = AddFilter(_(QStringLiteral("Selgitus:")), "edSelgitus");
    // Created here and not in AddFilter, because this field needs a button of its own that opens
    // the currency search.
    edValuuta = new TEditBtn(FilterArea);
    AddFilter(_(QStringLiteral("Valuuta:")), "edValuuta", edValuuta);
    edValuuta->OnBtnClick = [this](QObject *) { Guarded([this] { edValuutaBtnClick(); }); };
    edOperatsioon = AddFilter(_(QStringLiteral("Operatsioon:")), "edOperatsioon");
    edDebKre = AddFilter(_(QStringLiteral("DebKre:")), "edDebKre");
    edSumma = AddFilter(_(QStringLiteral("Summa:")), "edSumma");
    edBtcDomain = AddFilter(_(QStringLiteral("BTC valdkond:")), "edBtcDomain");
    edBtcFamily = AddFilter(_(QStringLiteral("BTC perekond:")), "edBtcFamily");
    edBtcSubfamily = AddFilter(_(QStringLiteral("BTC alamperekond:")), "edBtcSubfamily");
    // Dates are tidied when the field is left and not at each key, so a half-typed date is not
    // rewritten under the cursor. BuildQuery filters the text again, since a search can run before
    // that.
    for (QLineEdit *date : { edTehinguKuup, edPvvKuup, edImporditudKuup })
        connect(date, &QLineEdit::editingFinished, this, [this, date] { cleanDate(date); });

    auto *sortLabel = new QLabel(_(QStringLiteral("Sorteeri:")), FilterArea);
    cbSorteeri = new QComboBox(FilterArea);
    cbSorteeri->setObjectName(QStringLiteral("cbSorteeri"));
    sortLabel->setBuddy(cbSorteeri);
    // Rounds up to the first free row: 16 filters fill rows 0 to 3 and give 4, and a seventeenth
    // would push the sort box to row 5.
    const int row = (m_filterCount + 3) / 4;
    grid->addWidget(sortLabel, row, 0);
    grid->addWidget(cbSorteeri, row, 1, 1, 3);
    connect(cbSorteeri, &QComboBox::currentIndexChanged, this, [this] { SearchChanged(cbSorteeri); });

    btImpordi = new QPushButton(_(QStringLiteral("&Impordi")), Panel2);
    btImpordi->setObjectName(QStringLiteral("btImpordi"));
    btMargi = new QPushButton(_(QStringLiteral("&Märgi...")), Panel2);
    btMargi->setObjectName(QStringLiteral("btMargi"));
    // Each button goes in at the front, so btMargi ends up before btImpordi. Without autoDefault
    // off, Enter in a search field of the dialog could press one of them.
    for (QPushButton *b : { btImpordi, btMargi }) {
        b->setAutoDefault(false);
        static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(0, b);
    }
    connect(btImpordi, &QPushButton::clicked, this, [this] { Guarded([this] { btImpordiClick(); }); });
    connect(btMargi, &QPushButton::clicked, this, [this] { Guarded([this] { btMargiClick(); }); });

    // Lines come only from imports and go only with their session.
    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }

    SetDataSet(&module.quPvvImport);
    // The cells cannot be typed in; the marks are changed through SetMarks, which also commits
    // them.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The same pvvShownColumns() list feeds the grid, the sort box and the ORDER BY. The last two
    // match by position, so they have to go on using one list in one order.
    QList<registers::TGridColumn> columns;
    for (const PvvColumn *c : pvvShownColumns())
        columns.append({ QLatin1String(c->field), pvvColumnLabel(*c) });
    registers::SetGridColumns(*this, columns);
    StyleKandeNr();
}

void TfmPvvImportBaas::StyleKandeNr()
{
    // An entry number whose entry is gone, or deleted, is struck out.
    registers::StyleGridCells(*this, [this](QStyleOptionViewItem &option, const QModelIndex &index) {
        // Fetched for each painted cell and not captured, so a closed or changed data set is
        // noticed. When either column is absent from the select, the cell keeps its normal look.
        const db::DataSet *ds = GetDataSet();
        if (!ds || !ds->Active() || !index.isValid()) return;
        const db::Field *nr = ds->FindField(QStringLiteral("KANDE_NR"));
        const db::Field *state = ds->FindField(QStringLiteral("KANDE_STATE"));
        if (!nr || !state) return;
        const db::Field *column = DBGrid1Model ? DBGrid1Model->fieldOfColumn(index.column()) : nullptr;
        if (column != nr) return;
        // Read by the index of the row being painted, which need not be the current row of the
        // data set. A line without an entry number has nothing to strike out.
        const QVariant number = ds->valueAt(index.row(), nr->Index());
        if (!number.isValid() || number.isNull()) return;
        const QVariant st = ds->valueAt(index.row(), state->Index());
        if (!st.isValid() || st.isNull() || st.toInt() == 2) option.font.setStrikeOut(true);
    });
}

void TfmPvvImportBaas::cleanDate(QLineEdit *edit)
{
    const QString separators = ProgramPreferences() ? ProgramPreferences()->DateSeparators : QString();
    const QString cleaned = FilterDateText(edit->text(), separators);
    // Setting the text fires textChanged and with it a new search, so a date that is already in
    // order is left alone.
    if (cleaned != edit->text()) edit->setText(cleaned);
}

// Turns each filled field into one condition and gathers the values in bound, which is copied to
// m_params at the end for SetQueryParams. Empty fields add nothing. Parameter names must differ
// across all the filters, hence a prefix for each kind of field.
void TfmPvvImportBaas::BuildQuery(QStringList &sqlLines)
{
    m_params.clear();
    QList<TFilterParam> bound;
    QStringList conditions;
    const db::DataSet *ds = GetDataSet();
    const QString separators = ProgramPreferences() ? ProgramPreferences()->DateSeparators : QString();
    sqlLines << TdmPvvImport::ListSelect();

    // The session start is cast to a date so that a typed day is compared without the time of day.
    const std::pair<QLineEdit *, const char *> dates[] = { { edTehinguKuup, "R.TEHINGU_KUUP" },
        { edPvvKuup, "P.PVV_KUUP" }, { edImporditudKuup, "cast(S.STARTED as date)" } };
    int n = 0;
    for (const auto &[edit, column] : dates) {
        // Counted before the empty test, so a prefix belongs to a field and not to its turn: the
        // import date uses KP3 even when the two dates before it are empty.
        ++n;
        if (edit->text().trimmed().isEmpty()) continue;
        conditions << QLatin1Char('(')
                + FilterTextToParamSQL(FilterDateText(edit->text(), separators), QLatin1String(column), true,
                    fvkDate, false, QStringLiteral("KP%1").arg(n), bound)
                + QLatin1Char(')');
    }

    const std::pair<QLineEdit *, const char *> texts[] = { { edOmaPangakonto, "R.OMA_PANGAKONTO" },
        { edPartner, "R.PARTNER" }, { edDokNr, "R.DOK_NR" }, { edPartnPank, "R.PARTNER_PANK" },
        { edViitenumber, "R.KLIENDI_VIIDE" }, { edSelgitus, "R.SELGITUS" } };
    n = 0;
    for (const auto &[edit, column] : texts) {
        ++n;
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) continue;
        // The numbering is again tied to the field, so the partner's name is always TXT2. The name
        // stands both in the condition and in bound, and the two have to agree.
        const QString param = QStringLiteral("TXT%1").arg(n);
        conditions << registers::ContainingCondition(QLatin1String(column), ds, SqlTextParam(param, text));
        bound.append({ param, text });
    }

    // Currency is compared whole and in capitals: "eur" finds lines with EUR, while "eu" finds
    // none of them.
    if (const QString valuuta = edValuuta->text().trimmed().toUpper(); !valuuta.isEmpty()) {
        conditions << QStringLiteral("R.VALUUTA = ") + SqlTextParam(QStringLiteral("VALUUTA"), valuuta);
        bound.append({ QStringLiteral("VALUUTA"), valuuta });
    }
    const QString collate = GetCollateClause(ds);
    const std::pair<QLineEdit *, const char *> codes[]
        = { { edOperatsioon, "OPERATSIOON" }, { edDebKre, "DEB_KRE" } };
    for (const auto &[edit, column] : codes) {
        const QString text = edit->text().trimmed().toUpper();
        if (text.isEmpty()) continue;
        const QString param = QLatin1String(column);
        // Both sides are in capitals, the typed text here and the column in the SQL, so "c" also
        // finds "C". A collation, where there is one, goes inside UPPER, straight after the column
        // name.
        conditions << QStringLiteral("UPPER(R.%1%2) = %3")
                          .arg(QLatin1String(column),
                              collate.isEmpty() ? QString() : QLatin1Char(' ') + collate,
                              SqlTextParam(param, text));
        bound.append({ param, text });
    }

    // One typed amount is looked for in two columns, and a line matching either is shown. The SUM
    // and ISUM prefixes keep the parameters of the two calls apart, and the brackets hold the OR
    // together among the other conditions.
    if (const QString summa = edSumma->text().trimmed(); !summa.isEmpty())
        conditions << QStringLiteral("(%1 OR %2)")
                          .arg(FilterTextToParamSQL(summa, QStringLiteral("R.SUMMA"), false, fvkReal, false,
                                   QStringLiteral("SUM"), bound),
                              FilterTextToParamSQL(summa, QStringLiteral("R.INSTR_SUMMA"), false, fvkReal,
                                  false, QStringLiteral("ISUM"), bound));

    switch (GetPostedFilter()) {
    case 1:
        // A line counts as not posted also when its number leads nowhere: with KANDE_NR 57 and no
        // KANDE_HEAD row of that number it is listed here and not under case 2.
        conditions << QStringLiteral("(R.KANDE_NR IS NULL OR NOT EXISTS (SELECT 1 FROM KANDE_HEAD H1 WHERE "
                                     "H1.KANDE_NR = R.KANDE_NR))");
        break;
    case 2:
        conditions << QStringLiteral("EXISTS (SELECT 1 FROM KANDE_HEAD H1 WHERE H1.KANDE_NR = R.KANDE_NR)");
        break;
    default:
        break;
    }

    const std::pair<QLineEdit *, const char *> btc[] = { { edBtcDomain, "R.BTC_DOMAIN" },
        { edBtcFamily, "R.BTC_FAMILY" }, { edBtcSubfamily, "R.BTC_SUBFAMILY" } };
    n = 0;
    for (const auto &[edit, column] : btc) {
        ++n;
        const QString text = edit->text().trimmed().toUpper();
        if (text.isEmpty()) continue;
        conditions << QLatin1Char('(')
                + FilterTextToParamSQL(
                    text, QLatin1String(column), true, fvkText, false, QStringLiteral("BTC%1").arg(n), bound)
                + QLatin1Char(')');
    }

    // The mark has three states in the table: 1, 0 and null for a line nobody has marked. The case
    // numbers follow the order of the buttons in rgVajaKonteerida, where 0 shows everything.
    switch (GetNeedPostingFilter()) {
    case 1:
        conditions << QStringLiteral("R.VAJA_KONTEERIDA = 1");
        break;
    case 2:
        conditions << QStringLiteral("R.VAJA_KONTEERIDA = 0");
        break;
    case 3:
        conditions << QStringLiteral("R.VAJA_KONTEERIDA IS NULL");
        break;
    default:
        break;
    }
    switch (GetSubledgerLinkFilter()) {
    case 1:
        conditions << QStringLiteral("R.RES_LAEK_ID IS NULL AND R.RES_V_ID IS NULL");
        break;
    case 2:
        conditions << QStringLiteral("(R.RES_LAEK_ID > 0 OR R.RES_V_ID > 0)");
        break;
    default:
        break;
    }
    switch (GetSubledgerNeedFilter()) {
    case 1:
        conditions << QStringLiteral("R.VAJA_RESKONTRASSE_KANDA = 1");
        break;
    case 2:
        conditions << QStringLiteral("R.VAJA_RESKONTRASSE_KANDA = 0");
        break;
    default:
        break;
    }
    if (SubledgerRowsOnly()) conditions << QStringLiteral("R.RES_OPT > 0");
    registers::AppendConditions(sqlLines, conditions);

    const QList<const PvvColumn *> shown = pvvShownColumns();
    // Item 0 of the box is the empty one, so item 3 means shown[2]. Item 0, or no item at all,
    // falls through to the order by import session. PVV_REA_ID comes last in both orders, so lines
    // with equal values keep a steady sequence.
    const int sort = cbSorteeri->currentIndex() - 1;
    if (sort >= 0 && sort < shown.size())
        sqlLines << QStringLiteral("ORDER BY ") + QLatin1String(shown[sort]->expression)
                + QStringLiteral(", R.PVV_REA_ID");
    else
        sqlLines << QStringLiteral("ORDER BY S.STARTED, S.MADE_BY, R.PVV_REA_ID");
    for (const TFilterParam &p : std::as_const(bound))
        m_params.append({ p.name, p.value });
}

void TfmPvvImportBaas::SetQueryParams(db::Query &query)
{
    for (const auto &[name, value] : std::as_const(m_params))
        query.ParamByName(name).setValue(value);
}

void TfmPvvImportBaas::RegisterSortSettings()
{
    // The sort list holds the labels of the shown columns, behind an empty
    // first item for the list's own order.
    cbSorteeri->blockSignals(true);
    // Signals are off while the box is refilled, because clearing it and adding the first item
    // change the current index and would each report a changed search.
    cbSorteeri->clear();
    cbSorteeri->addItem(QString());
    for (const PvvColumn *c : pvvShownColumns())
        cbSorteeri->addItem(payments::pvvColumnCaption(*c));
    cbSorteeri->blockSignals(false);

    // The sort box is filled above before it is registered, since a saved choice can be restored
    // only among items that exist. The keys name the stored values, so a renamed key no longer
    // finds what the user had saved under the old one.
    const std::pair<QObject *, const char *> saved[] = { { edTehinguKuup, "TEHINGU_KUUP" },
        { edPvvKuup, "PVV_KUUP" }, { edOmaPangakonto, "OMA_PANGAKONTO" }, { edPartner, "PARTNER" },
        { edDokNr, "DOK_NR" }, { edSumma, "SUMMA" }, { edPartnPank, "PARTNER_PANK" },
        { edViitenumber, "KLIENDI_VIIDE" }, { edSelgitus, "SELGITUS" }, { edValuuta, "VALUUTA" },
        { edOperatsioon, "OPERATSIOON" }, { edImporditudKuup, "IMPORDI_KUUP" }, { edDebKre, "DEB_KRE" },
        { edBtcDomain, "BTC_DOMAIN" }, { edBtcFamily, "BTC_FAMILY" }, { edBtcSubfamily, "BTC_SUBFAMILY" },
        { cbSorteeri, "_ORDER_BY" } };
    for (const auto &[control, key] : saved)
        AddSaveControl(control, QLatin1String(key), QString());
}

QString TfmPvvImportBaas::GetSettingsSection()
{
    return QStringLiteral("PVV_IMPORDI_VAHETABEL");
}

void TfmPvvImportBaas::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("PVV_REA_ID"))->AsString();
}

// Overrides the base with nothing, so accepting a line in this list has no effect of its own.
void TfmPvvImportBaas::AcceptSelection()
{
}

// An empty class means there is no edit form, in keeping with the add, delete and edit buttons
// that build() hides.
TfmListTransBaas::EditFormClass TfmPvvImportBaas::GetEditFormClass()
{
    return {};
}

void TfmPvvImportBaas::UpdateButtons()
{
    const bool writable = ReadOnlyMode == 0;
    // An import needs only a writable list, as it may well start from an empty one. Marking needs
    // lines too.
    if (btImpordi) btImpordi->setEnabled(writable);
    if (btMargi) btMargi->setEnabled(writable && HasRecords());
}

void TfmPvvImportBaas::AfterRunQuery()
{
    UpdateButtons();
}

// This getter and the ones below return the case numbers used by the switches in BuildQuery. 0
// matches no case and adds no condition, so a derived window overrides just the filters it offers.
int TfmPvvImportBaas::GetPostedFilter()
{
    return 0;
}

int TfmPvvImportBaas::GetNeedPostingFilter()
{
    return 0;
}

int TfmPvvImportBaas::GetSubledgerLinkFilter()
{
    return 0;
}

int TfmPvvImportBaas::GetSubledgerNeedFilter()
{
    return 0;
}

bool TfmPvvImportBaas::SubledgerRowsOnly()
{
    return false;
}

bool TfmPvvImportBaas::ImportBlocked(bool showReason)
{
    return payments::StatementWorkRunning(showReason);
}

void TfmPvvImportBaas::edValuutaBtnClick()
{
    if (!dmOtsija) return;
    const QString code = dmOtsija->FindValuuta(edValuuta->text(), GetTransaction());
    // An empty code leaves the typed text as it was. A new one goes in through setText and so
    // counts as a change of the search.
    if (!code.isEmpty()) edValuuta->setText(code.trimmed());
}

void TfmPvvImportBaas::btImpordiClick()
{
    if (ImportBlocked(true)) return;
    TdmPvvImport &module = payments::PvvImportModule();
    const int impDefId = registers::ChooseImpDef(true, module.LastImpDef);
    if (impDefId <= 0) return;
    // Remembered before the import runs, so the same definition is offered next time even if this
    // run fails.
    module.LastImpDef = QString::number(impDefId);
    // The pointer turns null should the desktop be destroyed during the import; the delete in the
    // handler then does nothing instead of freeing it twice.
    QPointer<TdmKanneDesktop> desk = new TdmKanneDesktop(module.Main);
    if (pvvModuleHook()) pvvModuleHook()(desk, false);
    {
        // The hourglass lasts for the inner block only and is gone before the list is read again
        // with the new lines.
        TMyHourGlass wait;
        try {
            desk->RunImport(impDefId);
        } catch (...) {
            delete desk.data();
            throw;
        }
    }
    RunQuery(false);
}

void TfmPvvImportBaas::btMargiClick()
{
    // The two members keep the last answers, so the dialog opens with them next time.
    TfmPvvSetVajaKont dialog(this, QString(), VajaKontMark, VajaKontScope);
    if (ui::execModal(&dialog) != ui::mrOk) return;
    // The dialog's answers become plain values here: mark 1 writes 1, mark 2 writes 0, and scope 2
    // takes all the lines shown instead of the current one.
    SetMarks(QStringLiteral("VAJA_KONTEERIDA"), VajaKontMark == 1 ? 1 : 0, VajaKontScope == 2, false);
}

void TfmPvvImportBaas::MarkSubledgerNeed()
{
    // Keeps its answers in members of its own, apart from those for posting. The last argument of
    // SetMarks limits the writing to lines with a subledger operation.
    TfmPvvSetVajaKont dialog(this, _(QStringLiteral("reskonteerimise")), VajaReskMark, VajaReskScope);
    if (ui::execModal(&dialog) != ui::mrOk) return;
    SetMarks(QStringLiteral("VAJA_RESKONTRASSE_KANDA"), VajaReskMark == 1 ? 1 : 0, VajaReskScope == 2, true);
}

void TfmPvvImportBaas::SetMarks(const QString &field, int value, bool allShown, bool onlySubledger)
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // For a single line the refusal is told at once and nothing is written. Over all lines the
    // unsuitable ones are passed over instead, and the user hears of it once, after the loop.
    if (onlySubledger && !allShown && pvvIntValue(ds->FieldByName(QStringLiteral("RES_OPT"))) <= 0) {
        ui::messageBox(ui::mtInformation, windowTitle(), _(QStringLiteral("Ei ole reskontra tehing !")));
        return;
    }
    bool skipped = false;
    {
        TMyHourGlass wait;
        auto mark = [&] {
            if (onlySubledger && pvvIntValue(ds->FieldByName(QStringLiteral("RES_OPT"))) <= 0) {
                skipped = true;
                return;
            }
            db::Field *f = ds->FieldByName(field);
            if (pvvIntValue(f) == value) return;
            ds->Edit();
            f->setAsInteger(value);
            ds->Post();
        };
        if (allShown) {
            for (ds->First(); !ds->Eof(); ds->Next())
                mark();
        } else {
            mark();
        }
    }
    if (skipped)
        ui::messageBox(ui::mtInformation, windowTitle(),
            _(QStringLiteral("Osadel ridadel ei ole reskontra tehing, jäetakse vahele !")));
    // The marks of the whole loop are committed together. If a line fails, the exception leaves
    // before this point and nothing is committed here. Retaining keeps the transaction going for
    // the new search that follows.
    if (db::Transaction *t = GetTransaction(); t && t->InTransaction()) t->CommitRetaining();
    RunQuery(false);
}

// --- TfmPvvImpordiVahe -------------------------------------------------------------------------

TfmPvvImpordiVahe::TfmPvvImpordiVahe(QWidget *owner)
    : TfmPvvImpordiVahe(owner, nullptr, false, 0)
{
}

TfmPvvImpordiVahe::TfmPvvImpordiVahe(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmPvvImportBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPvvImpordiVahe::~TfmPvvImpordiVahe() = default;

void TfmPvvImpordiVahe::build()
{
    setObjectName(QStringLiteral("fmPvvImpordiVahe"));
    rgKonteeritus = pvvRadioGroup(SearchArea(), _(QStringLiteral("Näita")), "rgKonteeritus",
        { _(QStringLiteral("Kõik")), _(QStringLiteral("Ainult konteerimata")),
            _(QStringLiteral("Ainult konteeritud")) });
    rgVajaKonteerida = pvvRadioGroup(SearchArea(), _(QStringLiteral("Vaja konteerida")), "rgVajaKonteerida",
        { _(QStringLiteral("Näita kõik")), _(QStringLiteral("On vaja")), _(QStringLiteral("Ei ole vaja")),
            _(QStringLiteral("Vajadus märkimata")) });
    // The window starts with unposted lines only and any need for posting. The buttons are checked
    // before their signals are connected, so this starts no search.
    rgKonteeritus->findChildren<QRadioButton *>()[1]->setChecked(true);
    rgVajaKonteerida->findChildren<QRadioButton *>()[0]->setChecked(true);
    for (QGroupBox *group : { rgKonteeritus, rgVajaKonteerida }) {
        SearchArea()->layout()->addWidget(group);
        for (QRadioButton *b : group->findChildren<QRadioButton *>())
            connect(b, &QRadioButton::toggled, this, [this, group](bool on) {
                // A change of choice toggles two buttons, one off and one on; acting on the second
                // alone gives one search instead of two.
                if (on) SearchChanged(group);
            });
    }

    btNaitaKannet = new QPushButton(_(QStringLiteral("&Näita kannet")), Panel2);
    btNaitaKannet->setObjectName(QStringLiteral("btNaitaKannet"));
    btTeeKanne = new QPushButton(_(QStringLiteral("T&ee kanne")), Panel2);
    btTeeKanne->setObjectName(QStringLiteral("btTeeKanne"));
    btTeeKanded = new QPushButton(_(QStringLiteral("Tee &kanded")), Panel2);
    btTeeKanded->setObjectName(QStringLiteral("btTeeKanded"));
    // Counting up from the place after btMargi keeps the three buttons in the order of the loop,
    // ahead of btImpordi.
    int at = Panel2->layout()->indexOf(btMargi) + 1;
    for (QPushButton *b : { btNaitaKannet, btTeeKanne, btTeeKanded }) {
        b->setAutoDefault(false);
        static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(at++, b);
    }
    connect(
        btNaitaKannet, &QPushButton::clicked, this, [this] { Guarded([this] { btNaitaKannetClick(); }); });
    connect(btTeeKanne, &QPushButton::clicked, this, [this] { Guarded([this] { PostLines(false); }); });
    connect(btTeeKanded, &QPushButton::clicked, this, [this] { Guarded([this] { PostLines(true); }); });
    // While the base constructor runs, virtual calls do not reach this class and its buttons do
    // not exist yet, so their state has to be set here.
    UpdateButtons();
}

int TfmPvvImpordiVahe::GetPostedFilter()
{
    // The button's position is the case number in BuildQuery: 0 all, 1 unposted, 2 posted.
    // Reordering the items in build() would change what they filter. With nothing checked, -1
    // becomes 0 and all lines are shown.
    return std::max(0, pvvCheckedIndex(rgKonteeritus));
}

int TfmPvvImpordiVahe::GetNeedPostingFilter()
{
    return std::max(0, pvvCheckedIndex(rgVajaKonteerida));
}

void TfmPvvImpordiVahe::RegisterSortSettings()
{
    TfmPvvImportBaas::RegisterSortSettings();
    // The defaults name the same buttons that build() checks, so a user without saved settings
    // gets the same start.
    AddSaveControl(rgKonteeritus, QStringLiteral("KONTEERITUS"), QStringLiteral("1"));
    AddSaveControl(rgVajaKonteerida, QStringLiteral("VAJA_KONTEERIDA"), QStringLiteral("0"));
}

void TfmPvvImpordiVahe::UpdateButtons()
{
    TfmPvvImportBaas::UpdateButtons();
    const bool lines = HasRecords();
    const bool writable = ReadOnlyMode == 0;
    if (btNaitaKannet) btNaitaKannet->setEnabled(lines);
    if (btTeeKanne) btTeeKanne->setEnabled(lines && writable);
    if (btTeeKanded) btTeeKanded->setEnabled(lines && writable);
}

void TfmPvvImpordiVahe::btNaitaKannetClick()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const int kandeNr = pvvIntValue(ds->FieldByName(QStringLiteral("KANDE_NR")));
    if (kandeNr > 0) {
        // The latest version of the entry is tried first. When none is found the user picks one,
        // and giving that up leaves this window open. Once an entry is opened, the window closes.
        int headId = dmOtsija ? dmOtsija->FindLastKandeVersion(kandeNr, true) : 0;
        if (headId <= 0) headId = desktop::ChooseEntryVersion(this, true, kandeNr, GetTransaction());
        if (headId <= 0) return;
        desktop::OpenEntryVersion(headId);
        SetModalResult(ui::mrCancel);
        return;
    }
    // A line without an entry number has nothing to show, so the user is offered to make the entry
    // for this one line.
    if (ui::messageBox(ui::mtConfirmation, windowTitle(),
            _(QStringLiteral("Valitud reale ei ole kannet moodustatud !\r\nKas teeme kande ?")), ui::mbYesNo)
        == ui::mrYes)
        PostLines(false);
}

void TfmPvvImpordiVahe::PostLines(bool allLines)
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const QString title = _(QStringLiteral("Pvv konteerimine"));
    const int show = ui::messageBox(
        ui::mtConfirmation, title, _(QStringLiteral("Näitame kandeid ?")), ui::mbYesNoCancel);
    // Just a clear yes or no goes on. Cancelling, here or at the next question, leaves before the
    // module is created or the window hidden.
    if (show != ui::mrYes && show != ui::mrNo) return;
    bool repost = false;
    // Asked for a run over all lines, or when the current line already has an entry number. A
    // single line without one cannot be posted twice, so it goes on with repost false.
    if (allLines || pvvIntValue(ds->FieldByName(QStringLiteral("KANDE_NR"))) > 0) {
        const int again = ui::messageBox(ui::mtConfirmation, title,
            _(QStringLiteral("Konteerime juba konteeritud liikumised uuesti ?")), ui::mbYesNoCancel);
        if (again != ui::mrYes && again != ui::mrNo) return;
        repost = again == ui::mrYes;
    }

    // Held weakly because the module may be gone by the time an exception arrives; the handler
    // tests for that before asking for its deletion.
    QPointer<TdmKannePvvKont> module = new TdmKannePvvKont(payments::PvvImportModule().Main);
    if (pvvModuleHook()) pvvModuleHook()(module, true);
    // The window goes before the entries come, so that the list is read
    // again when it is opened next.
    hide();
    // This only asks the modal loop to end. The loop cannot return before this handler does, so a
    // window opened by ShowPvvImpordiVahe is still alive while the posting runs.
    SetModalResult(ui::mrCancel);
    // Lets the hiding take effect on the screen before the posting keeps the program busy.
    QCoreApplication::processEvents();
    module->ShowEntryWindow = show == ui::mrYes;
    module->RepostPosted = repost;
    module->Paritolu = 21;
    TMyHourGlass wait;
    try {
        // The run works on the list's own data set, and TdmKannePvvKont::LinkEntry writes each
        // entry number back to its line there.
        module->PostDocuments(ds, allLines, !allLines);
    } catch (...) {
        if (module) module->deleteLater();
        throw;
    }
}

namespace payments
{

void ShowPvvImpordiVahe(QWidget *owner)
{
    // Becomes null by itself when the window is destroyed, so a second call raises the open window
    // and a call after closing makes a new one.
    static QPointer<TfmPvvImpordiVahe> instance;
    if (StatementWorkRunning(true)) return;
    if (instance) {
        instance->raise();
        return;
    }
    TdmPvvImport &module = PvvImportModule();
    // The local pointer owns the window and frees it when the modal loop ends, which also clears
    // instance.
    std::unique_ptr<TfmPvvImpordiVahe> window(TfmListBaas::NewList<TfmPvvImpordiVahe>(
        owner, &module.trPvvImport, true, registers::CompanyReadOnly()));
    instance = window.get();
    ui::execModal(window.get());
}

} // namespace payments
