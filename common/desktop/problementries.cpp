/*
 * Fills and drives two list windows over journal data, with the openers that start them. A search
 * has two halves that must agree: BuildQuery writes the select and collects values in m_params,
 * and SetQueryParams then puts them into the query by name. The erroneous-entries list depends on
 * a kind number, so SetKind has to precede its first search, which stops to ask for a date range.
 * Both windows show datasets of the main data module. A chosen entry number leads to a choice of
 * version, and a version's head id to the entry window.
 */
#include "common/desktop/problementries.h"

#include "common/dbcore/codetexts.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/desktop/entryhistory.h"
#include "common/desktop/entrysearch.h"
#include "common/finders/filtertext.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <memory>

namespace
{

// Shared by KindInfo, KindSql and BuildQuery. Being noreturn, it can end a switch's default branch
// in a function that has to return a value.
[[noreturn]] void raiseUnknownKind()
{
    throw EAppError(_(QStringLiteral("Ootamatu ülesanne haigete kannete otsingul")));
}

// A date of the range as a parameter: none for an open end.
QVariant rangeDate(rtl::TDateTime date)
{
    // The null for an open end still carries the date type, so the bound value is a typed null and
    // not an invalid QVariant.
    return rtl::dateOf(date) > 0 ? QVariant(rtl::toQDate(date)) : QVariant(QMetaType(QMetaType::QDate));
}

// " and " + the range on the column, with the dates bound; empty when the
// range is open at both ends.
QString rangeCondition(
    const QString &column, rtl::TDateTime start, rtl::TDateTime end, QList<QPair<QString, QVariant>> &params)
{
    // The test looks at the day part alone: a value of 0.5, a time without a day, counts as an
    // open end.
    const bool hasStart = rtl::dateOf(start) > 0, hasEnd = rtl::dateOf(end) > 0;
    QString condition;
    // Equal days become one comparison: 5 March to 5 March gives "= :ALGUS", and :LOPP does not
    // occur in the text at all.
    if (hasStart && hasEnd && rtl::dateOf(start) == rtl::dateOf(end))
        condition = column + QStringLiteral(" = :ALGUS");
    else if (hasStart && hasEnd)
        condition = column + QStringLiteral(" BETWEEN :ALGUS AND :LOPP");
    else if (hasStart)
        condition = column + QStringLiteral(" >= :ALGUS");
    else if (hasEnd)
        condition = column + QStringLiteral(" <= :LOPP");
    else
        return QString();
    // Binds just the names the chosen condition contains. SetQueryParams looks up each collected
    // name in the query, so a LOPP collected for the one-day form would have no place to go.
    if (condition.contains(QLatin1String(":ALGUS")))
        params.append({ QStringLiteral("ALGUS"), rangeDate(start) });
    if (condition.contains(QLatin1String(":LOPP"))) params.append({ QStringLiteral("LOPP"), rangeDate(end) });
    // The leading "and" means the caller must already have a WHERE condition in front; an open
    // range then adds nothing to it.
    return QStringLiteral(" and ") + condition;
}

// Called once from the constructor of the erroneous-entries list. The buttons are disabled as well
// as hidden, and nothing in that class turns them on again.
void hideEditButtons(TfmListTransBaas &list)
{
    for (QPushButton *b : { list.btLias, list.btKustuta, list.btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
}

// Takes a pointer to member, so the box is looked up at the moment of the call. Without a
// preferences window the result is null, the same value a kind with no saving preference has.
QCheckBox *preference(QCheckBox *TfmEelistused::*box)
{
    return fmEelistused ? fmEelistused->*box : nullptr;
}

} // namespace

// --- TfmHaigedKanded -----------------------------------------------------------------------------

TfmHaigedKanded::TfmHaigedKanded(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmListTransBaas(owner, transaction, false, readOnly)
    , m_binding(registers::MainDataModule().CodeTexts->quHaigedKanded,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    setObjectName(QStringLiteral("fmHaigedKanded"));
    setWindowTitle(_(QStringLiteral("Haiged kanded")));
    Panel1->setVisible(false);
    SetDataSet(&registers::MainDataModule().CodeTexts->quHaigedKanded);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hideEditButtons(*this);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmHaigedKanded::~TfmHaigedKanded() = default;

// A pure lookup that changes no window, so it can be asked without one. Kinds that name no
// preference keep the null saveBox, and those that name no start keep the blank defaultStart. The
// preference boxes are read afresh at each call because the preferences window may come into being
// later.
TfmHaigedKanded::TKindInfo TfmHaigedKanded::KindInfo(int kind)
{
    // Kept as text because the range dialog takes its default start as text; the two cash-flow
    // checks are the ones that use it.
    const QString since2005 = QStringLiteral("1.1.2005");
    switch (kind) {
    case hkPooleliolevad:
        return { _(QStringLiteral("Pooleliolevad kanded")), QStringLiteral("PUUDUB_KEHTIV_KANNE") };
    case hkTasakaalustValjas:
        return { _(QStringLiteral("Tasakaalust väljas kanded")), QStringLiteral("TASAKAALUST_VALJAS_KANNE"),
            preference(&TfmEelistused::cbKandeTasakaal) };
    case hkDokMitmekordselt:
        return { _(QStringLiteral("Dokumendid mitmekordselt")), QStringLiteral("DOKUMENDIL_MITU_KANNET") };
    case hkLaoDokTopelt:
        return { _(QStringLiteral("Laodokumendi korduvad konteerimised (topeltkanded)")),
            QStringLiteral("LAO_DOKUMENDIL_MITU_KANNET") };
    case hkRahavoogTasakaalustValjas:
        return { _(QStringLiteral("Rahavoog ei ole tasakaalus")),
            QStringLiteral("TASAKAALUST_VALJAS_RAHAVOOG"), preference(&TfmEelistused::cbRVTasakaal),
            since2005 };
    case hkRahavooValeKasutus:
        return { _(QStringLiteral("Rahavoo vale kasutus")), QStringLiteral("RAHAVOO_VALE_KASUTUS"),
            preference(&TfmEelistused::cbRVKassifikaatoriteKasutus), since2005 };
    // The parameter is a plain int, so a number outside the enum can reach this switch.
    default:
        raiseUnknownKind();
    }
}

void TfmHaigedKanded::SetKind(int kind)
{
    // Looked up before any member changes: an unknown kind throws here and leaves the previous
    // kind, title and range settings whole.
    const TKindInfo info = KindInfo(kind);
    FKind = kind;
    setWindowTitle(info.title);
    FRangeEntry = info.rangeEntry;
    FSaveBox = info.saveBox;
    FDefaultStart = info.defaultStart;
}

// Returns the select as lines and appends its parameters to params without clearing what is there.
// The kinds treat the range in three ways: the unfinished-entries check ignores it, the procedure
// checks bind both dates even when they are null, and the two document checks add a condition just
// for the ends that are given.
QStringList TfmHaigedKanded::KindSql(
    int kind, rtl::TDateTime start, rtl::TDateTime end, QList<QPair<QString, QVariant>> &params)
{
    // The procedure takes both dates as arguments, so neither can be left out for an open end. The
    // casts fix the parameters' type even when a null is bound. For a range from 1.1.2005 with no
    // end and check 5, ALGUS gets that day, LOPP a null, and the last argument is 5.
    const auto procedure = [&](int check) {
        params.append({ QStringLiteral("ALGUS"), rangeDate(start) });
        params.append({ QStringLiteral("LOPP"), rangeDate(end) });
        return QStringList { QStringLiteral(
            "SELECT dok_teg_nr,dok_teg_nimi, kande_nr, dok_tyyp, teh_liik FROM "
            "TASAKAALUST_VALJAS(CAST(:ALGUS AS DATE), CAST(:LOPP AS DATE), %1)")
                                 .arg(check) };
    };
    switch (kind) {
    // Versions of an entry share KANDE_NR. Versions in states 1 and 1 are listed, since neither is
    // 0 or 2; states 0 and 1 are not; states 0 and 0 are listed by the second condition, as the
    // count is 2. DISTINCT folds versions that agree in the selected columns into one row.
    case hkPooleliolevad:
        // The range is asked but says nothing about unfinished entries.
        return { QStringLiteral(
                     "SELECT DISTINCT kh1.dok_teg_nr,kh1.dok_teg_nimi, kh1.kande_nr, kh1.dok_tyyp, "
                     "kh1.teh_liik FROM KANDE_HEAD KH1"),
            QStringLiteral("WHERE NOT EXISTS(SELECT KH2.KANDE_NR FROM KANDE_HEAD KH2 WHERE KH2.KANDE_NR = "
                           "KH1.KANDE_NR AND (KH2.STATE = 0 OR KH2.STATE = 2))"),
            QStringLiteral("OR 1 < (SELECT COUNT(KH3.KANDE_NR) FROM KANDE_HEAD KH3 WHERE KH3.KANDE_NR = "
                           "KH1.KANDE_NR AND KH3.STATE = 0)") };
    case hkTasakaalustValjas:
        // The literal is the procedure's own check number. It equals the enum value here, as 5 and
        // 6 do below, but is written out separately, so renumbering the enum would leave the
        // procedure call unchanged.
        return procedure(2);
    case hkRahavoogTasakaalustValjas:
        return procedure(5);
    case hkRahavooValeKasutus:
        return procedure(6);
    // Finds a valid entry for which another valid entry has the same document type, operation and
    // DOK_TEG_NR. Requiring different entry numbers keeps versions of one entry from counting as
    // duplicates of each other. The range limits kh1 alone: if entries 7 and 9 match and just 7
    // lies in the range, 7 is listed and 9 is not, though 9 is still what makes it a duplicate.
    case hkDokMitmekordselt:
        // The ORDER BY at the end goes by position in this list: DOK_TEG_NR, DOK_TYYP, TEH_LIIK,
        // then DOK_TEG_NIMI, which brings the duplicates of one group together. Moving or
        // inserting a column here changes the sort.
        return { QStringLiteral("select kh1.dok_teg_nr,kh1.dok_teg_nimi, kh1.kande_nr, kh1.dok_kuup, "
                                "kh1.dok_tyyp, kh1.teh_liik"),
            QStringLiteral("from kande_head kh1"), QStringLiteral("where kh1.dok_tyyp is not null"),
            QStringLiteral("and kh1.teh_liik is not null"), QStringLiteral("and kh1.dok_teg_nr is not null"),
            QStringLiteral("and kh1.state = 0")
                + rangeCondition(QStringLiteral("kh1.dok_kuup"), start, end, params),
            QStringLiteral("and exists"), QStringLiteral("("),
            QStringLiteral("   select kh2.kande_nr, kh1.dok_tyyp, kh1.teh_liik, kh1.dok_teg_nr"),
            QStringLiteral("    from kande_head kh2"), QStringLiteral("    where kh2.state = 0"),
            QStringLiteral("    and kh2.dok_tyyp = kh1.dok_tyyp"),
            QStringLiteral("    and kh2.teh_liik = kh1.teh_liik"),
            QStringLiteral("    and kh2.dok_teg_nr = kh1.dok_teg_nr"),
            QStringLiteral("    and kh2.kande_nr <> kh1.kande_nr"), QStringLiteral(")"),
            QStringLiteral("order by 1, 5, 6, 2") };
    // Joins the stock document heads to themselves on number and type, and keeps pairs whose valid
    // entries have different numbers. With three entries for one document each would match the two
    // others and come out twice; DISTINCT leaves one row for each. As above, the range is applied
    // to the listed entry and not to its counterpart.
    case hkLaoDokTopelt:
        return {
            QStringLiteral(
                "SELECT DISTINCT LH1.DOK_TYYP_KOOD AS DOK_TYYP, LH1.TEH_LIIK_KOOD AS TEH_LIIK, LH1.DOK_NR,"),
            QStringLiteral("LH1.STATE, KH1.KANDE_NR, KH1.DOK_KUUP, KH1.HEAD_ID,"),
            QStringLiteral("KH1.DOK_TEG_NR, KH1.DOK_TEG_NIMI"),
            QStringLiteral("FROM KANDE_HEAD KH1, L_DOK_HEAD LH1, L_DOK_HEAD LH2, KANDE_HEAD KH2"),
            QStringLiteral("WHERE KH1.STATE=0 AND LH1.KANDE_HEAD_ID=KH1.HEAD_ID")
                + rangeCondition(QStringLiteral("kh1.dok_kuup"), start, end, params),
            QStringLiteral("AND LH2.DOK_NR=LH1.DOK_NR AND LH2.DOK_TYYP_KOOD=LH1.DOK_TYYP_KOOD"),
            QStringLiteral("AND KH2.HEAD_ID=LH2.KANDE_HEAD_ID"),
            QStringLiteral("and KH2.STATE=0 AND KH1.KANDE_NR<>KH2.KANDE_NR")
        };
    default:
        raiseUnknownKind();
    }
}

void TfmHaigedKanded::BuildQuery(QStringList &sqlLines)
{
    // FKind is 0 until SetKind is called, so a search without a kind fails here, before the range
    // dialog appears.
    if (FKind < hkPooleliolevad || FKind > hkRahavooValeKasutus) raiseUnknownKind();
    // A repeated search must start from an empty list; otherwise ALGUS and LOPP would pile up, and
    // names from an earlier range could stay that the new select lacks.
    m_params.clear();
    // The range is asked at every search; OK or Cancel, the search runs with
    // the dates the dialog shows.
    TfmBaasKuupVahe range(this, QVariant(), 0, FSaveBox, FRangeEntry, FDefaultStart);
    range.setWindowTitle(windowTitle());
    ui::execModal(&range);
    QStringList messages;
    // A range that fails its checks ends the search by exception before a line of SQL is added;
    // the dialog's messages become one text, a line each.
    if (!range.CheckParams(messages)) throw EAppError(messages.join(QLatin1Char('\n')));
    sqlLines << KindSql(FKind, range.GetStartDate(), range.GetEndDate(), m_params);
    showColumns();
}

void TfmHaigedKanded::showColumns()
{
    QList<registers::TGridColumn> columns = { { QStringLiteral("KANDE_NR") },
        { QStringLiteral("DOK_TEG_NR") }, { QStringLiteral("DOK_TEG_NIMI") } };
    // The grid must ask just for columns the kind's select returns. The date is selected by the
    // two document checks and by no other kind, while the three columns above are in each of the
    // six selects.
    if (FKind == hkDokMitmekordselt || FKind == hkLaoDokTopelt)
        columns.append({ QStringLiteral("DOK_KUUP") });
    columns.append({ QStringLiteral("DOK_TYYP") });
    columns.append({ QStringLiteral("TEH_LIIK") });
    // This STATE comes from the stock document head LH1, not from the journal entry, whose state
    // is fixed at 0 by the select.
    if (FKind == hkLaoDokTopelt) columns.append({ QStringLiteral("STATE"), QStringLiteral("DOK_SEISUND") });
    registers::SetGridColumns(*this, columns);
}

// Relies on KindSql having collected exactly the names its select contains; the values were fixed
// when the range dialog closed.
void TfmHaigedKanded::SetQueryParams(db::Query &query)
{
    for (const auto &[name, value] : std::as_const(m_params))
        query.ParamByName(name).setValue(value);
}

// The base runs first, then the entry number is added to its result. With no open dataset or no
// rows KandeNr stays -1, which ChooseHaigedKanded passes on as nothing chosen.
void TfmHaigedKanded::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    KandeNr = ds->FieldByName(QStringLiteral("KANDE_NR"))->AsInteger();
    ResultCode = QString::number(KandeNr);
}

// There is no edit form behind a row; OpenProblemEntry opens the entry after this list has closed.
int TfmHaigedKanded::ShowEditForm()
{
    return 0;
}

// Replaces the base's version with nothing, so the edit buttons keep the state the constructor
// gave them.
void TfmHaigedKanded::UpdateButtons()
{
}

void TfmHaigedKanded::AddRecord()
{
}

QString TfmHaigedKanded::GetSettingsSection()
{
    return QString();
}

// --- TfmKonteerProblems --------------------------------------------------------------------------

TfmKonteerProblems::TfmKonteerProblems(QWidget *owner)
    : TfmListTransBaas(owner)
    , m_binding(registers::MainDataModule().CodeTexts->quKonteerProblems,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    build();
}

TfmKonteerProblems::TfmKonteerProblems(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , m_binding(registers::MainDataModule().CodeTexts->quKonteerProblems,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    build();
}

TfmKonteerProblems::~TfmKonteerProblems() = default;

// The common part of both constructors. Controls come first, then the dataset and its columns, and
// last the steps that need the finished controls.
void TfmKonteerProblems::build()
{
    setObjectName(QStringLiteral("fmKonteerProblems"));
    setWindowTitle(_(QStringLiteral("Konteerimise probleemid")));

    // A button's id is its index in items, and BuildQuery reads these ids: in the first group 0, 1
    // and 2 are the open, settled and all choices. Reordering the captions would change what is
    // searched. The list must not be empty, because button 0 is checked below.
    const auto radios = [this](const QString &caption, const char *name, const QStringList &items) {
        auto *box = new QWidget(SearchArea());
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(caption, box));
        auto *group = new QButtonGroup(this);
        group->setObjectName(QLatin1String(name));
        for (int i = 0; i < items.size(); ++i) {
            auto *button = new QRadioButton(items.at(i), box);
            group->addButton(button, i);
            layout->addWidget(button);
        }
        // Checked before the signal is connected, so building the window does not report a changed
        // search.
        group->button(0)->setChecked(true);
        // Switching from one button to another sends two signals, one for the button going off and
        // one for that going on; the test lets one change through.
        connect(group, &QButtonGroup::idToggled, this, [this, group](int, bool on) {
            if (on) SearchChanged(group);
        });
        SearchArea()->layout()->addWidget(box);
        return group;
    };
    rgrNaitaOk = radios(_(QStringLiteral("Näita")), "rgrNaitaOk",
        { _(QStringLiteral("Probleemsed")), _(QStringLiteral("Korras")), _(QStringLiteral("Kõik")) });
    QLabel *label = nullptr;
    edKuupaev = registers::AddSearchEdit(
        *this, SearchArea(), label, _(QStringLiteral("Kuupäev:")), "lbKuupaev", "edKuupaev");
    edUser = registers::AddSearchEdit(
        *this, SearchArea(), label, _(QStringLiteral("Kasutaja: ")), "lbUser", "edUser");
    rgrSorteeri = radios(_(QStringLiteral("Sorteeri")), "rgrSorteeri",
        { _(QStringLiteral("Kuupäev")), _(QStringLiteral("Dokument")) });
    connect(edKuupaev, &QLineEdit::editingFinished, this, [this] { edKuupaevExit(); });

    btKorras = new QPushButton(_(QStringLiteral("Märgi \"Korras\"")), Panel2);
    btKorras->setObjectName(QStringLiteral("btKorras"));
    btAvaKanne = new QPushButton(_(QStringLiteral("Ava kanne")), Panel2);
    btAvaKanne->setObjectName(QStringLiteral("btAvaKanne"));
    Panel2->layout()->addWidget(btKorras);
    Panel2->layout()->addWidget(btAvaKanne);
    connect(btKorras, &QPushButton::clicked, this, [this] { Guarded([this] { btKorrasClick(); }); });
    connect(btAvaKanne, &QPushButton::clicked, this, [this] { Guarded([this] { btAvaKanneClick(); }); });

    SetDataSet(&registers::MainDataModule().CodeTexts->quKonteerProblems);
    registers::SetGridColumns(*this,
        QStringList { QStringLiteral("DOK_KLASS"), QStringLiteral("ERR_DESC"), QStringLiteral("IS_OK"),
            QStringLiteral("DOK_NR"), QStringLiteral("DOK_ID"), QStringLiteral("KANNE_ID"),
            QStringLiteral("DOK_TYYP_KOOD"), QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("MADE"),
            QStringLiteral("MADE_BY"), QStringLiteral("OK_MADE"), QStringLiteral("OK_MADE_BY") });
    // Has to follow the creation of btKorras, whose visibility it sets.
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Writes the text back only when the filter changed it, because setText moves the cursor and
// clears the undo history.
void TfmKonteerProblems::edKuupaevExit()
{
    const QString separators = ProgramPreferences() ? ProgramPreferences()->DateSeparators : QString();
    const QString cleaned = FilterDateText(edKuupaev->text(), separators);
    if (cleaned != edKuupaev->text()) edKuupaev->setText(cleaned);
}

// Gathers conditions first and the sort last. With the open choice, no date, user MARI and sorting
// by time, the result is IS_OK=0 and a MADE_BY comparison with MARI as its parameter, followed by
// ORDER BY MADE.
void TfmKonteerProblems::BuildQuery(QStringList &sqlLines)
{
    m_params.clear();
    QStringList conditions;
    sqlLines << QStringLiteral(
        "select KP_ID, DOK_KLASS, DOK_NR, DOK_ID, KANNE_ID, DOK_TYYP_KOOD, TEH_LIIK_KOOD, "
        "ERR_DESC,MADE, MADE_BY, IS_OK, OK_MADE, OK_MADE_BY from KONTER_PROB");
    // The ids of the first two buttons double as IS_OK values; the third, 2, adds no condition and
    // so shows both sorts of rows.
    const int naita = rgrNaitaOk->checkedId();
    if (naita == 0 || naita == 1) conditions << QStringLiteral("IS_OK=") + QString::number(naita);
    if (!edKuupaev->text().trimmed().isEmpty()) {
        const QString separators = ProgramPreferences() ? ProgramPreferences()->DateSeparators : QString();
        QList<TFilterParam> bound;
        // The text is filtered again here, so the search does not depend on the field having been
        // left first. The cast compares by day, leaving out the time of day in MADE.
        conditions << FilterTextToParamSQL(FilterDateText(edKuupaev->text(), separators),
            QStringLiteral("CAST(MADE AS DATE)"), true, fvkDate, false, QStringLiteral("MADE"), bound);
        // The date filter may yield several parameters; they join the same list as the user name,
        // so SetQueryParams has one place to read.
        for (const TFilterParam &p : std::as_const(bound))
            m_params.append({ p.name, p.value });
    }
    if (!edUser->text().isEmpty()) {
        // The placeholder and the value added below must carry the same name, as the value is
        // later matched by name.
        conditions << QStringLiteral("MADE_BY = ") + SqlTextParam(QStringLiteral("MADE_BY"), edUser->text());
        m_params.append({ QStringLiteral("MADE_BY"), edUser->text() });
    }
    // Must come before the ORDER BY line, since a condition after the sort would not be valid SQL.
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << (rgrSorteeri->checkedId() == 1
            ? QStringLiteral("ORDER BY DOK_KLASS, DOK_TYYP_KOOD, DOK_NR, MADE")
            : QStringLiteral("ORDER BY MADE"));
}

void TfmKonteerProblems::SetQueryParams(db::Query &query)
{
    for (const auto &[name, value] : std::as_const(m_params))
        query.ParamByName(name).setValue(value);
}

// Adding and editing are off in this log whatever the mode. Deleting and settling need a writable
// list, while btAvaKanne is left alone because it changes no row here.
void TfmKonteerProblems::UpdateButtons()
{
    btLias->setVisible(false);
    btLias->setEnabled(false);
    btMuuda->setVisible(false);
    btMuuda->setEnabled(false);
    const bool writable = ReadOnlyMode == 0;
    for (QPushButton *b : { btKustuta, btKorras }) {
        b->setVisible(writable);
        b->setEnabled(writable);
    }
}

void TfmKonteerProblems::RegisterSortSettings()
{
    // These names tie the controls to their saved values, so renaming one leaves the value saved
    // under the old name unread.
    AddSaveControl(rgrNaitaOk, QStringLiteral("IS_OK"), QString());
    AddSaveControl(edKuupaev, QStringLiteral("MADE"), QString());
    AddSaveControl(edUser, QStringLiteral("MADE_BY"), QString());
    AddSaveControl(rgrSorteeri, QStringLiteral("SORT"), QString());
}

QString TfmKonteerProblems::GetSettingsSection()
{
    return QStringLiteral("KONTEERIM_VEAD");
}

void TfmKonteerProblems::btKorrasClick()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    db::Field *ok = ds->FieldByName(QStringLiteral("IS_OK"));
    // A row already settled is left as it is, so a second click neither edits nor commits.
    if (ok->AsInteger() != 0) return;
    ds->Edit();
    ok->setAsInteger(1);
    ds->Post();
    // Makes the mark permanent while the transaction stays open, so the list on screen can go on
    // using it.
    if (db::Transaction *t = GetTransaction(); t && t->Active()) t->CommitRetaining();
}

void TfmKonteerProblems::btAvaKanneClick()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // KANNE_ID is the head id of one version, not an entry number, so the entry window can be
    // opened without asking for a version. Zero or less leads to the message instead.
    const int headId = ds->FieldByName(QStringLiteral("KANNE_ID"))->AsInteger();
    if (headId > 0)
        desktop::OpenEntryVersion(headId);
    else
        ui::messageBox(
            ui::mtInformation, _(QStringLiteral("Teade")), _(QStringLiteral("Kanne pole teada")), ui::mbOK);
}

// --- the openers ---------------------------------------------------------------------------------

namespace desktop
{

// The order matters: the kind decides the query, and RunQuery shows the range dialog before the
// list itself appears. The window is owned here, so it is destroyed on return or on an exception,
// and KandeNr is read while it still exists.
int ChooseHaigedKanded(QWidget *owner, int kind, db::Transaction *transaction)
{
    std::unique_ptr<TfmHaigedKanded> list(TfmListBaas::NewList<TfmHaigedKanded>(owner, transaction, 1));
    list->SetKind(kind);
    list->RunQuery(false);
    if (ui::execModal(list.get()) != ui::mrOk) return -1;
    return list->KandeNr;
}

void OpenProblemEntry(QWidget *owner, int kind)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    // An entry number can cover several versions, so it is not enough to open the entry; the
    // second list turns it into a head id. Leaving either list without a choice ends the command.
    const int kandeNr = ChooseHaigedKanded(owner, kind, &dm.trBaasAndmed);
    if (kandeNr < 0) return;
    const int headId = ChooseEntryVersion(owner, false, kandeNr, &dm.trBaasAndmed);
    if (headId > 0) OpenEntryVersion(headId);
}

void ShowPostingProblems(QWidget *owner)
{
    (void)owner;
    ShowListForm<TfmKonteerProblems>(&registers::MainDataModule().trBaasAndmed, true, 0, true, true);
}

} // namespace desktop
