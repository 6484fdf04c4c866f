/*
 * Searches journal entries by many optional fields and opens the entry version picked. The window
 * gathers its controls into a plain filter, BuildEntrySearchQuery turns that into SQL lines and a
 * separate parameter list, and the window binds those parameters when the query is prepared.
 * Accepting a row stores its head id and passes it to a program-wide opener callback, which has to
 * be set beforehand. The second window class reuses all of this as an independent window that
 * stays open after a choice and is deleted when closed.
 */
#include "common/desktop/entrysearch.h"

#include "common/dbcore/codetexts.h"
#include "common/dbcore/country.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/finders/filtertext.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace
{

// Held in a function-local static, so it is constructed on first use, whichever code asks for it
// first.
desktop::TEntryOpener &entryOpener()
{
    static desktop::TEntryOpener opener;
    return opener;
}

} // namespace

namespace desktop
{

// Works in a fixed order: row conditions come first, because they decide which table leads the
// query; the head conditions then take their columns from that table; the select list, join, state
// condition and sort order come last. Values go to the parameter list, and each condition has its
// own name prefix so that parameters do not collide.
TEntrySearchQuery BuildEntrySearchQuery(const TEntrySearchFilter &f)
{
    TEntrySearchQuery result;
    QStringList conditions;
    // The first condition added takes WHERE and each later one AND. The state condition near the
    // end uses the same variable, so it is correct even when no other condition was added.
    QString connector = QStringLiteral("WHERE ");
    // rowMark means some condition reads the entry rows, which calls for the join and DISTINCT.
    // explanationMark means the head's explanation is searched too, which makes the head table
    // lead.
    bool rowMark = false;
    bool explanationMark = false;

    const auto addLine = [&](const QString &line) {
        conditions << connector + line;
        connector = QStringLiteral("AND ");
    };
    // The values index the kinds array below, so both must keep the same order.
    enum Literal { Text, Whole, Amount, Date };
    const auto condition = [&](const QString &text, const QString &column, Literal literal, bool keepBlanks,
                               const QString &prefix) {
        static const int kinds[] = { fvkText, fvkInteger, fvkReal, fvkDate };
        return FilterTextToParamSQL(text, column, literal == Text || literal == Date, kinds[literal],
            keepBlanks, prefix, result.params);
    };
    const auto rowLine = [&](const QString &text, const char *column, Literal literal, bool keepBlanks,
                             const char *prefix) {
        // A blank field adds nothing. The same holds for text that gives an empty condition;
        // rowMark then stays unset, so no needless join is made.
        if (text.trimmed().isEmpty()) return;
        const QString c = condition(text, QLatin1String(column), literal, keepBlanks, QLatin1String(prefix));
        if (c.isEmpty()) return;
        addLine(QLatin1Char('(') + c + QLatin1Char(')'));
        rowMark = true;
    };

    rowLine(f.konto, "KANDE_READ.KONTO_NR", Text, false, "KONTO");
    rowLine(f.allkonto, "KANDE_READ.ALLKONTO_NR", Whole, false, "ALLKONTO");
    // The text may be in the row's explanation or in the head's, so the two tests are joined by OR
    // inside one pair of brackets; without them the OR would break the AND chain of the other
    // conditions. Only the blank test trims: the search text itself is used as typed. Each side
    // has its own parameter, SELGITUS_R and SELGITUS_H, with the same value.
    if (!f.selgitus.trimmed().isEmpty()) {
        const QString collate = f.collateClause.isEmpty() ? QString() : f.collateClause + QLatin1Char(' ');
        addLine(QStringLiteral("( "));
        conditions << QStringLiteral("KANDE_READ.REA_SELGITUS ") + collate + QStringLiteral("CONTAINING ")
                + SqlTextParam(QStringLiteral("SELGITUS_R"), f.selgitus);
        conditions << QStringLiteral("OR");
        conditions << QStringLiteral("KANDE_HEAD.KANDE_SELGITUS ") + collate + QStringLiteral("CONTAINING ")
                + SqlTextParam(QStringLiteral("SELGITUS_H"), f.selgitus);
        conditions << QStringLiteral(")");
        result.params.append({ QStringLiteral("SELGITUS_R"), f.selgitus });
        result.params.append({ QStringLiteral("SELGITUS_H"), f.selgitus });
        rowMark = explanationMark = true;
    }
    rowLine(f.deebet, "D_SUM", Amount, false, "DEEBET");
    rowLine(f.kreedit, "K_SUM", Amount, false, "KREEDIT");
    rowLine(f.deebetVal, "D_SUM_VAL", Amount, false, "DEEBET_VAL");
    rowLine(f.kreeditVal, "K_SUM_VAL", Amount, false, "KREEDIT_VAL");
    rowLine(f.viide, "KANDE_READ.ARVE_ID", Whole, false, "VIIDE");
    // One amount filter is tried against debit and credit, in both the base and the currency
    // columns. The counter keeps the parameter names apart: MONI_SUMMA1 for D_SUM up to
    // MONI_SUMMA4 for K_SUM_VAL.
    if (!f.moniSumma.trimmed().isEmpty()) {
        QStringList alternatives;
        int n = 0;
        for (const char *column : { "D_SUM", "K_SUM", "D_SUM_VAL", "K_SUM_VAL" })
            alternatives << condition(f.moniSumma, QLatin1String(column), Amount, false,
                QStringLiteral("MONI_SUMMA") + QString::number(++n));
        // The four alternatives differ only in column and prefix, so the first one tells whether
        // the text gave any condition.
        if (!alternatives.first().isEmpty()) {
            addLine(QStringLiteral("("));
            conditions << QLatin1Char('(') + alternatives.at(0) + QLatin1Char(')');
            for (int i = 1; i < alternatives.size(); ++i)
                conditions << QStringLiteral("OR(") + alternatives.at(i) + QLatin1Char(')');
            conditions << QStringLiteral(")");
            rowMark = true;
        }
    }
    rowLine(f.valuuta, "KANDE_READ.VAL_KOOD", Text, false, "VALUUTA");
    rowLine(f.kmKood, "KANDE_READ.KM_KOOD", Text, true, "KM_KOOD");
    rowLine(f.riigiKood, "KANDE_READ.RIIGI_KOOD", Text, false, "RIIGI_KOOD");
    // The flags matter even though the window disables or hides these fields: their text is still
    // read into the filter, and a leftover value must not narrow the search.
    if (f.assetClasses) rowLine(f.pvkKood, "KANDE_READ.PVK_KOOD", Text, false, "PVK_KOOD");
    if (f.stateAccounting) {
        rowLine(f.rAllikas, "KANDE_READ.R_ALLIKAS_KOOD", Text, false, "R_ALLIKAS");
        rowLine(f.rTegevusala, "KANDE_READ.R_TEGEVUSALA_KOOD", Text, false, "R_TEGEVUSALA");
        rowLine(f.rTehPartner, "KANDE_READ.R_TEH_PART_KOOD", Text, false, "R_TEH_PART");
        rowLine(f.rRahavoog, "KANDE_READ.R_RAHAVOO_KOOD", Text, false, "R_RAHAVOO");
    }

    // An account filter alone makes KANDE_READ lead, with KANDE_HEAD joined. Adding an explanation
    // filter makes KANDE_HEAD lead and KANDE_READ the joined table. With only head conditions,
    // KANDE_HEAD stands alone without a join. KANDE_HEAD is therefore present in every case, which
    // the select list relies on.
    const bool fromRows = rowMark && !explanationMark;
    const QString main = fromRows ? QStringLiteral("KANDE_READ") : QStringLiteral("KANDE_HEAD");
    const QString joined = fromRows ? QStringLiteral("KANDE_HEAD") : QStringLiteral("KANDE_READ");

    // Unlike rowLine, this leaves rowMark alone: the leading table is already settled and its name
    // is part of the columns passed in.
    const auto headLine = [&](const QString &text, const QString &column, Literal literal, bool keepBlanks,
                              const char *prefix) {
        if (text.trimmed().isEmpty()) return;
        const QString c = condition(text, column, literal, keepBlanks, QLatin1String(prefix));
        if (!c.isEmpty()) addLine(QLatin1Char('(') + c + QLatin1Char(')'));
    };
    // One date filter matches any of the three dates of the entry, with parameter prefixes
    // KUUPAEV1 to KUUPAEV3. As with the amounts, the first alternative decides for the whole
    // group.
    if (!f.kuupaev.trimmed().isEmpty()) {
        QStringList alternatives;
        int n = 0;
        for (const char *column : { ".KANDE_KUUP", ".DOK_KUUP", ".MAKSE_KUUP" })
            alternatives << condition(f.kuupaev, main + QLatin1String(column), Date, false,
                QStringLiteral("KUUPAEV") + QString::number(++n));
        if (!alternatives.first().isEmpty()) {
            addLine(QStringLiteral("( "));
            conditions << QLatin1Char('(') + alternatives.at(0) + QLatin1Char(')');
            for (int i = 1; i < alternatives.size(); ++i)
                conditions << QStringLiteral("OR(") + alternatives.at(i) + QLatin1Char(')');
            conditions << QStringLiteral(")");
        }
    }
    headLine(f.kandeNr, main + QStringLiteral(".KANDE_NR"), Whole, false, "KANDE_NR");
    headLine(f.dokNr, main + QStringLiteral(".DOK_NR"), Whole, false, "DOK_NR");
    headLine(f.dokTyyp, main + QStringLiteral(".DOK_TYYP"), Text, false, "DOK_TYYP");
    // The rows carry no copy of the import session or the document's own
    // number: those are read from the head whichever table leads.
    headLine(f.impSess, QStringLiteral("KANDE_HEAD.IMP_SESS_ID"), Whole, false, "IMP_SESS");
    headLine(f.dokTegNr, QStringLiteral("KANDE_HEAD.DOK_TEG_NR"), Text, true, "DOK_TEG_NR");

    // The join yields one line per matching row, so an entry with three rows on the searched
    // account would be listed three times without DISTINCT. The columns used for sorting are all
    // selected as well, as standard SQL expects of a DISTINCT query.
    result.lines << QStringLiteral("SELECT ") + (rowMark ? QStringLiteral("DISTINCT ") : QString()) + main
            + QStringLiteral(".HEAD_ID, ") + main + QStringLiteral(".VERSIOON, ") + main
            + QStringLiteral(".STATE, ") + main + QStringLiteral(".KANDE_NR,");
    result.lines << main + QStringLiteral(".KANDE_KUUP, ") + main + QStringLiteral(".MAKSE_KUUP, ") + main
            + QStringLiteral(".DOK_TYYP, ") + main
            + QStringLiteral(".DOK_NR, KANDE_HEAD.DOK_TEG_NR, KANDE_HEAD.KANDE_SELGITUS");
    result.lines << QStringLiteral("FROM ") + main;
    if (rowMark)
        result.lines << QStringLiteral("JOIN ") + joined
                + QStringLiteral(" ON KANDE_READ.HEAD_ID = KANDE_HEAD.HEAD_ID");
    result.lines << conditions;
    // State 0 is the valid version. If no field was filled in, this becomes the WHERE line itself.
    if (f.ainultKehtivad) result.lines << connector + main + QStringLiteral(".STATE = 0");

    // Indexed by the ids of the sort buttons in the window, so the order here must match the
    // captions there. Each choice sorts by the other column second, in the same direction.
    static const char *const orders[4][2] = {
        { ".KANDE_NR DESC, ", ".KANDE_KUUP DESC" },
        { ".KANDE_KUUP DESC, ", ".KANDE_NR DESC" },
        { ".KANDE_NR ASC, ", ".KANDE_KUUP ASC" },
        { ".KANDE_KUUP ASC, ", ".KANDE_NR ASC" },
    };
    // Any value outside 0 to 3 falls back to the first order, entry number descending. A sort of 1
    // with the head leading gives ORDER BY KANDE_HEAD.KANDE_KUUP DESC, KANDE_HEAD.KANDE_NR DESC.
    const int sort = f.sort >= 0 && f.sort < 4 ? f.sort : 0;
    QString order = QStringLiteral("ORDER BY ") + main + QLatin1String(orders[sort][0]) + main
        + QLatin1String(orders[sort][1]);
    // Several versions of an entry can appear only when invalid ones are listed, and then the
    // version number puts them in ascending order.
    if (!f.ainultKehtivad) order += QStringLiteral(", ") + main + QStringLiteral(".VERSIOON");
    result.lines << order;
    return result;
}

void SetEntryOpener(TEntryOpener opener)
{
    entryOpener() = std::move(opener);
}

bool HasEntryOpener()
{
    return static_cast<bool>(entryOpener());
}

void OpenEntryVersion(int headId)
{
    // Without an opener the user gets a message through the exception, rather than a call on an
    // empty std::function.
    if (!entryOpener()) throw EAppError(_(QStringLiteral("Kandeaken ei ole saadaval")));
    entryOpener()(headId);
}

} // namespace desktop

// --- TfmOtsiKanneList ----------------------------------------------------------------

TfmOtsiKanneList::TfmOtsiKanneList(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmListTransBaas(owner, transaction, false, readOnly)
    , m_binding(registers::MainDataModule().CodeTexts->quAvaKanne,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    build();
}

TfmOtsiKanneList::~TfmOtsiKanneList() = default;

// Creates the search controls, then attaches the shared data set and its columns. The object names
// are set explicitly on the fields, so they should stay stable when captions change.
void TfmOtsiKanneList::build()
{
    setObjectName(QStringLiteral("fmOtsiKanneList"));
    setWindowTitle(_(QStringLiteral("Otsi kanne")));
    btOk->setText(_(QStringLiteral("&Ava")));

    auto *fields = new QWidget(SearchArea());
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    SearchArea()->layout()->addWidget(fields);
    int row = 0, column = 0;
    // Row and column come in by reference, so the same code fills both the general grid and the
    // state accounting grid, each with its own position.
    const auto add = [&](QWidget *parent, QGridLayout *layout, int &r, int &c, const QString &caption,
                         const char *name, bool upper) {
        auto *label = new QLabel(caption, parent);
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QLatin1String(name));
        label->setBuddy(edit);
        layout->addWidget(label, r, c);
        layout->addWidget(edit, r, c + 1);
        if (upper) registers::TypeInUpperCase(edit);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { SearchChanged(edit); });
        // Eight fields go below one another, then the next pair of label and edit columns begins.
        // The ninth field, edSelgitus, therefore lands in row 0 with its label in column 2 and its
        // edit in column 3.
        if (++r == 8) {
            r = 0;
            c += 2;
        }
        return edit;
    };
    const auto field = [&](const QString &caption, const char *name, bool upper = false) {
        return add(fields, grid, row, column, caption, name, upper);
    };
    edKuupaev = field(_(QStringLiteral("K&uupäev:")), "edKuupaev");
    edKandeNr = field(_(QStringLiteral("Kande nr:")), "edKandeNr");
    edDokNr = field(_(QStringLiteral("Dok.süs.nr:")), "edDokNr");
    edDokTyyp = field(_(QStringLiteral("Dok. tüüp:")), "edDokTyyp", true);
    edDokTegNr = field(_(QStringLiteral("Dok.teg.nr:")), "edDokTegNr");
    edImpSess = field(_(QStringLiteral("Imp. sessioon:")), "edImpSess");
    edKonto = field(_(QStringLiteral("Konto:")), "edKonto");
    edAllKOnto = field(_(QStringLiteral("Allkonto:")), "edAllKOnto");
    edSelgitus = field(_(QStringLiteral("Selg&itus:")), "edSelgitus");
    edMoniSumma = field(_(QStringLiteral("Mõni summa:")), "edMoniSumma");
    edDeb = field(_(QStringLiteral("Deebetsumma:")), "edDeb");
    edKred = field(_(QStringLiteral("Kreeditsumma:")), "edKred");
    edDebVal = field(_(QStringLiteral("Deebet val.:")), "edDebVal");
    edKredVal = field(_(QStringLiteral("Kreedit val.:")), "edKredVal");
    edValuuta = field(_(QStringLiteral("Valuuta:")), "edValuuta", true);
    edViide = field(_(QStringLiteral("Viide:")), "edViide");
    edKM_KOOD = field(_(QStringLiteral("KM määr:")), "edKM_KOOD");
    edRIIGI_KOOD = field(_(QStringLiteral("Riik:")), "edRIIGI_KOOD");
    edPVK_KOOD = field(_(QStringLiteral("Põhivara kl:")), "edPVK_KOOD");

    pnRiigiArvestus = new QWidget(SearchArea());
    pnRiigiArvestus->setObjectName(QStringLiteral("pnRiigiArvestus"));
    auto *stateGrid = new QGridLayout(pnRiigiArvestus);
    stateGrid->setContentsMargins(0, 0, 0, 0);
    SearchArea()->layout()->addWidget(pnRiigiArvestus);
    int stateRow = 0, stateColumn = 0;
    const auto stateField = [&](const QString &caption, const char *name) {
        return add(pnRiigiArvestus, stateGrid, stateRow, stateColumn, caption, name, false);
    };
    edR_ALLIKAS_KOOD = stateField(_(QStringLiteral("Allikas:")), "edR_ALLIKAS_KOOD");
    edR_TEGEVUSALA_KOOD = stateField(_(QStringLiteral("Tegevusala:")), "edR_TEGEVUSALA_KOOD");
    edR_TEH_PART_KOOD = stateField(_(QStringLiteral("Teh.partner:")), "edR_TEH_PART_KOOD");
    edR_RAHAVOO_KOOD = stateField(_(QStringLiteral("Rahavoo kood:")), "edR_RAHAVOO_KOOD");

    auto *options = new QWidget(SearchArea());
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    SearchArea()->layout()->addWidget(options);
    cbAinultKehtivad = new QCheckBox(_(QStringLiteral("Ainult kehtivad kanded")), options);
    cbAinultKehtivad->setObjectName(QStringLiteral("cbAinultKehtivad"));
    // Checked before the signal is connected, so building the window does not report a changed
    // search.
    cbAinultKehtivad->setChecked(true);
    connect(cbAinultKehtivad, &QCheckBox::toggled, this, [this] { SearchChanged(cbAinultKehtivad); });
    optionsLayout->addWidget(cbAinultKehtivad);

    auto *sortBox = new QWidget(options);
    auto *sortGrid = new QGridLayout(sortBox);
    sortGrid->setContentsMargins(0, 0, 0, 0);
    sortGrid->addWidget(new QLabel(_(QStringLiteral("Sorteeri")), sortBox), 0, 0, 1, 2);
    rgSorteeri = new QButtonGroup(this);
    rgSorteeri->setObjectName(QStringLiteral("rgSorteeri"));
    const QString captions[]
        = { _(QStringLiteral("Kande number kahanevalt")), _(QStringLiteral("Kande kuupäev kahanevalt")),
              _(QStringLiteral("- kasvavalt")), _(QStringLiteral("- kasvavalt")) };
    for (int i = 0; i < 4; ++i) {
        auto *button = new QRadioButton(captions[i], sortBox);
        // The button id is the sort number that the query builder uses as its index, so the
        // captions and the orders table must be changed together.
        rgSorteeri->addButton(button, i);
        // Two columns: the descending orders first, the ascending beside them.
        sortGrid->addWidget(button, 1 + i % 2, i / 2);
    }
    // Chosen after the group is filled, so that one order is selected from the start.
    rgSorteeri->button(0)->setChecked(true);
    optionsLayout->addWidget(sortBox);

    mmAbi = new QPlainTextEdit(options);
    mmAbi->setObjectName(QStringLiteral("mmAbi"));
    mmAbi->setReadOnly(true);
    mmAbi->setPlainText(QStringList { _(QStringLiteral(".. või ^ vahemik   ;  loetelu ")),
        _(QStringLiteral("<, <= väiksem, -võrdne")), _(QStringLiteral(">, >= suurem, -võrdne ")),
        _(QStringLiteral("<> mittevõrdne")) }
                            .join(QLatin1Char('\n')));
    optionsLayout->addWidget(mmAbi);

    // Cleans the date text when the user leaves the field or presses Enter, not at every key, so
    // half-typed dates are left alone. The text is replaced only when cleaning changed it, and the
    // replacement reports a changed search through textChanged. Without loaded preferences the
    // separators are empty.
    connect(edKuupaev, &QLineEdit::editingFinished, this, [this] {
        const QString separators = ProgramPreferences() ? ProgramPreferences()->DateSeparators : QString();
        const QString cleaned = FilterDateText(edKuupaev->text(), separators);
        if (cleaned != edKuupaev->text()) edKuupaev->setText(cleaned);
    });

    TdmTolvarMainData &dm = registers::MainDataModule();
    SetDataSet(&dm.CodeTexts->quAvaKanne);
    if (ReadOnlyMode != 0) DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No state column at first, which agrees with the valid-only box being checked above.
    setColumns(false);
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Remembers whether the state column is shown, so that BuildQuery can tell when the columns have
// to be replaced.
void TfmOtsiKanneList::setColumns(bool withState)
{
    QList<registers::TGridColumn> columns = {
        { QStringLiteral("KANDE_KUUP"), _(QStringLiteral("Kande kuup.")) },
        { QStringLiteral("KANDE_NR"), _(QStringLiteral("-nr")) },
        { QStringLiteral("DOK_TYYP"), _(QStringLiteral("Dok. tüüp")) },
        { QStringLiteral("DOK_TEG_NR"), _(QStringLiteral("-nr")) },
        { QStringLiteral("KANDE_SELGITUS"), _(QStringLiteral("Selgitus")) },
    };
    if (withState) columns.append({ QStringLiteral("STATE"), _(QStringLiteral("Seisund")) });
    registers::SetGridColumns(*this, columns);
    m_stateShown = withState;
}

// Gives the explanation column the width left over by the other visible columns, but at least 284.
// In a grid 900 wide whose other columns take 400, it gets 900 - 16 - 400 = 484; in one 600 wide
// the remainder is 184, so 284 is used.
void TfmOtsiKanneList::fitExplanationColumn()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || !DBGrid1->model()) return;
    int explanation = -1;
    int others = 0;
    for (int i = 0; i < DBGrid1->model()->columnCount(); ++i) {
        if (DBGrid1->isColumnHidden(i)) continue;
        // The column is found by its translated caption, so this text must stay the same as the
        // one in setColumns; otherwise no column is resized.
        if (DBGrid1->model()->headerData(i, Qt::Horizontal).toString() == _(QStringLiteral("Selgitus")))
            explanation = i;
        else
            others += DBGrid1->columnWidth(i) + 1;
    }
    if (explanation >= 0) DBGrid1->setColumnWidth(explanation, std::max(284, DBGrid1->width() - 16 - others));
}

// Copies the text of each field as it stands, including hidden or disabled ones. The two flags
// from the main data module let the query builder ignore the fields that do not apply.
desktop::TEntrySearchFilter TfmOtsiKanneList::CurrentFilter() const
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    desktop::TEntrySearchFilter f;
    f.konto = edKonto->text();
    f.allkonto = edAllKOnto->text();
    f.selgitus = edSelgitus->text();
    f.deebet = edDeb->text();
    f.kreedit = edKred->text();
    f.deebetVal = edDebVal->text();
    f.kreeditVal = edKredVal->text();
    f.viide = edViide->text();
    f.moniSumma = edMoniSumma->text();
    f.valuuta = edValuuta->text();
    f.kmKood = edKM_KOOD->text();
    f.riigiKood = edRIIGI_KOOD->text();
    f.pvkKood = edPVK_KOOD->text();
    f.rAllikas = edR_ALLIKAS_KOOD->text();
    f.rTegevusala = edR_TEGEVUSALA_KOOD->text();
    f.rTehPartner = edR_TEH_PART_KOOD->text();
    f.rRahavoog = edR_RAHAVOO_KOOD->text();
    f.kuupaev = edKuupaev->text();
    f.kandeNr = edKandeNr->text();
    f.dokNr = edDokNr->text();
    f.dokTyyp = edDokTyyp->text();
    f.impSess = edImpSess->text();
    f.dokTegNr = edDokTegNr->text();
    f.ainultKehtivad = cbAinultKehtivad->isChecked();
    f.sort = SortItem();
    f.assetClasses = dm.UsesAssetClasses;
    f.stateAccounting = dm.StateAccounting;
    f.collateClause = GetCollateClause(GetDataSet());
    return f;
}

int TfmOtsiKanneList::SortItem() const
{
    const int id = rgSorteeri->checkedId();
    // QButtonGroup gives -1 when nothing is checked; that counts as the first order.
    return id < 0 ? 0 : id;
}

void TfmOtsiKanneList::SetSortItem(int item)
{
    // A number without a button leaves the current choice unchanged.
    if (QAbstractButton *button = rgSorteeri->button(item)) button->setChecked(true);
}

void TfmOtsiKanneList::BuildQuery(QStringList &sqlLines)
{
    // The parameters belong to the lines built here, so both are replaced together; SetQueryParams
    // later binds exactly this list.
    m_params.clear();
    desktop::TEntrySearchQuery query = desktop::BuildEntrySearchQuery(CurrentFilter());
    sqlLines << query.lines;
    m_params = std::move(query.params);
    const bool withState = !cbAinultKehtivad->isChecked();
    // Columns are replaced only when the state column has to appear or disappear, so repeated
    // searches with the same setting leave the grid's columns alone.
    if (withState != m_stateShown) setColumns(withState);
}

void TfmOtsiKanneList::SetQueryParams(db::Query &query)
{
    for (const desktop::TFilterParam &param : std::as_const(m_params))
        query.ParamByName(param.name).setValue(param.value);
}

void TfmOtsiKanneList::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    // Without a current row the previous HeadId and ResultCode from this method remain.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    HeadId = ds->FieldByName(QStringLiteral("HEAD_ID"))->AsInteger();
    ResultCode = QString::number(HeadId);
}

bool TfmOtsiKanneList::StaysOpenAfterChoice() const
{
    // A window the user keeps on top of the others is meant to remain for further choices.
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// On an empty or closed list nothing happens and the window stays. The id is stored first, because
// the opener receives it from HeadId. If opening throws, the hide below is skipped and the list
// remains visible.
void TfmOtsiKanneList::AcceptSelection()
{
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    StoreSelection();
    desktop::OpenEntryVersion(HeadId);
    if (!StaysOpenAfterChoice()) hide();
}

void TfmOtsiKanneList::CancelSelection()
{
    // Only a modal list needs the base's dialog result. Otherwise the window is just hidden, so
    // its fields and rows are still there when it is shown again.
    if (isModal())
        TfmListTransBaas::CancelSelection();
    else
        hide();
}

// Ties each search control to the key its value is saved under; renaming a key would lose the
// values already saved under the old one. The asset class and state accounting fields are
// registered only when the company uses them.
void TfmOtsiKanneList::RegisterSortSettings()
{
    const std::pair<QObject *, const char *> fields[] = { { edKuupaev, "KUUPAEV" }, { edKandeNr, "KANDE_NR" },
        { edDokNr, "DOK_NR" }, { edDokTyyp, "DOK_TYYP" }, { edKonto, "KONTO" }, { edAllKOnto, "ALLKONTO" },
        { edSelgitus, "SELGITUS" } };
    for (const auto &[control, key] : fields)
        AddSaveControl(control, QLatin1String(key), QString());
    // Valid-only is on by default when no saved value exists, in line with the initial state of
    // the box.
    AddSaveControl(cbAinultKehtivad, QStringLiteral("AINULT_KEHTIVAD"), QStringLiteral("true"));
    const std::pair<QObject *, const char *> more[] = { { edMoniSumma, "MONI_SUMMA" }, { edDeb, "DEEBET" },
        { edKred, "KREEDIT" }, { edDebVal, "DEEBET_VAL" }, { edKredVal, "KREEDIT_VAL" },
        { edValuuta, "VALUUTA" }, { edViide, "VIIDE" }, { edImpSess, "IMP_SESS" },
        { edDokTegNr, "DOK_TEG_NR" }, { edKM_KOOD, "KM_KOOD" }, { edRIIGI_KOOD, "RIIGI_KOOD" } };
    for (const auto &[control, key] : more)
        AddSaveControl(control, QLatin1String(key), QString());
    AddSaveControl(rgSorteeri, QStringLiteral("SORT"), QString());
    TdmTolvarMainData &dm = registers::MainDataModule();
    if (dm.UsesAssetClasses) AddSaveControl(edPVK_KOOD, QStringLiteral("PVK_KOOD"), QString());
    if (dm.StateAccounting) {
        const std::pair<QObject *, const char *> state[]
            = { { edR_ALLIKAS_KOOD, "R_ALLIKAS_KOOD" }, { edR_TEGEVUSALA_KOOD, "R_TEGEVUSALA_KOOD" },
                  { edR_TEH_PART_KOOD, "R_TEH_PART_KOOD" }, { edR_RAHAVOO_KOOD, "R_RAHAVOO_KOOD" } };
        for (const auto &[control, key] : state)
            AddSaveControl(control, QLatin1String(key), QString());
    }
}

QString TfmOtsiKanneList::GetSettingsSection()
{
    // Gives no section name when the preference for saving this search is switched off. If the
    // preferences form does not exist yet, the normal section is used.
    if (fmEelistused && !fmEelistused->cbSalvestaKanne->isChecked()) return QString();
    return QStringLiteral("KANDE_OTSING");
}

void TfmOtsiKanneList::ClearSearch()
{
    // The valid-only box and the sort order are preferences rather than search terms, so they are
    // read before the base clears the controls and put back afterwards.
    const bool validOnly = cbAinultKehtivad->isChecked();
    const int sort = SortItem();
    TfmListTransBaas::ClearSearch();
    cbAinultKehtivad->setChecked(validOnly);
    SetSortItem(sort);
}

int TfmOtsiKanneList::ShowEditForm()
{
    // Entries are opened through AcceptSelection, not through an edit form, so this request counts
    // as cancelled.
    return ui::mrCancel;
}

// Keeps the three buttons out of use at every refresh, since this list only finds entries.
void TfmOtsiKanneList::UpdateButtons()
{
    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
}

void TfmOtsiKanneList::showEvent(QShowEvent *event)
{
    // Read at each showing rather than once in build, because the window can be hidden and shown
    // again after these settings have changed. This is done before the base handles the event, so
    // the panel already has its final visibility.
    const bool stateAccounting = registers::MainDataModule().StateAccounting;
    pnRiigiArvestus->setVisible(stateAccounting);
    pnRiigiArvestus->setEnabled(stateAccounting);
    edPVK_KOOD->setEnabled(registers::MainDataModule().UsesAssetClasses);
    TfmListTransBaas::showEvent(event);
}

void TfmOtsiKanneList::resizeEvent(QResizeEvent *event)
{
    TfmListTransBaas::resizeEvent(event);
    // Comes after the base has handled the resize, since the calculation uses the grid's current
    // width.
    fitExplanationColumn();
}

// --- TfmOtsiKanneListMDI -------------------------------------------------------------

TfmOtsiKanneListMDI::TfmOtsiKanneListMDI(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmOtsiKanneList(owner, transaction, readOnly)
{
    // Replaces the name that the base constructor set, so the two kinds of window can be told
    // apart.
    setObjectName(QStringLiteral("fmOtsiKanneListMDI"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing deletes the window, whereas hiding it does not. Code that keeps a pointer to it must
    // not use that pointer after a close.
    setAttribute(Qt::WA_DeleteOnClose);
}

bool TfmOtsiKanneListMDI::StaysOpenAfterChoice() const
{
    // Holds without the on-top flag that the base checks, so several entries can be opened from
    // one search.
    return true;
}

// Unlike the base, which only hides a non-modal list, this ends the window: the close also
// triggers its deletion, so no code that needs the object should follow it.
void TfmOtsiKanneListMDI::CancelSelection()
{
    // Closing the frame asks the dialog to cancel, and a close inside that
    // close is refused: hidden first, the outer close goes through.
    hide();
    close();
}
