/*
 * Builds the search window over ISIKU_KAARDID and the SQL conditions its filters turn into. A
 * change in the search panel goes through edNimiChange to the base list, and BuildQuery reads the
 * controls back into select, conditions and order. StoreSelection copies the accepted row into
 * Chosen, which the two functions at the end read once the modal window has closed. The query
 * belongs to the card module and is shared: the window makes it read-only while it lives and
 * restores the former setting when destroyed.
 */
#include "common/registers/personcardlist.h"

#include "common/finders/filtertext.h"
#include "common/registers/listparts.h"
#include "common/registers/personcard.h"
#include "common/registers/personcards.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/listhooks.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>

namespace
{

// The looked-up name columns of a card and the code each stands for: a
// name is not a column of the table, so the list sorts by its code.
QString personCardSortKey(const QString &fieldName)
{
    // Compared without regard to case, so "isik_dok_nimi" finds ISIK_DOK_KOOD as well.
    static const std::pair<const char *, const char *> keys[] = {
        { "HARID_TASE_NIMI", "HARID_TASE_KOOD" },
        { "ISIK_DOK_NIMI", "ISIK_DOK_KOOD" },
        { "TL_LOPET_LIIK_NIMI", "TL_LOPET_LIIK_KOOD" },
    };
    for (const auto &[name, key] : keys)
        if (fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return QLatin1String(key);
    // Any other field comes back as it was, a code column included. Mapping twice therefore gives
    // the same result as mapping once, which matters because both SortByField and BuildQuery do
    // it.
    return fieldName;
}

// Accepts the characters 0 to 9 alone, where QChar::isDigit would also take the digits of other
// scripts. A sign, a decimal point or an empty text makes it false: "007" passes, "-5" and "1.5"
// do not.
bool personCardAsciiDigits(const QString &text)
{
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QCheckBox *personCardCheckBox(QWidget *parent, const QString &caption, const char *name, bool checked)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

} // namespace

// --- TfmIsikuKaardidList ------------------------------------------------------------------

TfmIsikuKaardidList::TfmIsikuKaardidList(QWidget *owner)
    : TfmListTransBaas(owner)
    , DataSet(registers::PersonCardsModule().quIsikuKaardid)
    , m_binding(std::make_unique<registers::TSharedDataSetBinding>(DataSet,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect))
{
    // DataSet is declared before m_binding in the class, so the reference is bound by the time the
    // binding is made from it. build() then creates the controls and attaches the dataset.
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Takes over the caller's transaction, register mode and read-only level; the query is the
// module's shared one here too. Both constructors fail with EAppError when there is no card
// module, because PersonCardsModule() is called in the initializer list.
TfmIsikuKaardidList::TfmIsikuKaardidList(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , DataSet(registers::PersonCardsModule().quIsikuKaardid)
    , m_binding(std::make_unique<registers::TSharedDataSetBinding>(DataSet,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect))
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmIsikuKaardidList::~TfmIsikuKaardidList()
{
    // Runs before the members are destroyed, so the binding still holds the query while its old
    // setting is put back.
    DataSet.ReadOnly = m_dataSetWasReadOnly;
}

void TfmIsikuKaardidList::build()
{
    setObjectName(QStringLiteral("fmIsikuKaardidList"));
    setWindowTitle(_(QStringLiteral("Isikukaardid")));
    // Suits opening a card. ChooseIsikuKaart changes the caption to "&OK" after the window is
    // made.
    btOk->setText(_(QStringLiteral("&Ava")));

    // Rows the search panel shows: the edits, then the two check boxes;
    // the third row of the payroll program's filters is hidden here, so
    // the panel ends below "Näita ainult kehtivad".
    auto *panel = new QWidget(SearchArea());
    panel->setObjectName(QStringLiteral("panSearch"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 2);
    SearchArea()->layout()->addWidget(panel);

    lbNimi = new QLabel(_(QStringLiteral("Nimi:")), panel);
    lbNimi->setObjectName(QStringLiteral("lbNimi"));
    edNimi = new QLineEdit(panel);
    edNimi->setObjectName(QStringLiteral("edNimi"));
    lbNimi->setBuddy(edNimi);
    lbNr = new QLabel(_(QStringLiteral("ID:")), panel);
    lbNr->setObjectName(QStringLiteral("lbNr"));
    edNr = new QLineEdit(panel);
    edNr->setObjectName(QStringLiteral("edNr"));
    edNr->setMaximumWidth(120);
    lbNr->setBuddy(edNr);
    grid->addWidget(lbNimi, 0, 0);
    grid->addWidget(edNimi, 0, 1);
    grid->addWidget(lbNr, 0, 2);
    grid->addWidget(edNr, 0, 3);

    cbAinultKehtivad
        = personCardCheckBox(panel, _(QStringLiteral("Näita ainult kehtivad")), "cbAinultKehtivad", true);
    cbAinultKehtivad->setToolTip(_(QStringLiteral("Ainult kehtivad kaardid / Ka kustutatud jms")));
    cbNaitaTooltLahkunud
        = personCardCheckBox(panel, _(QStringLiteral("Näita töölt lahkunuid")), "cbNaitaTooltLahkunud", true);
    grid->addWidget(cbAinultKehtivad, 1, 1);
    grid->addWidget(cbNaitaTooltLahkunud, 1, 3);

    // The payroll controls are created in either program, then hidden where they do not apply:
    // BuildQuery, RegisterSortSettings and ChooseIsikuKaart use these pointers without a null
    // check.
    cbPalgaPakettPuudub
        = personCardCheckBox(panel, _(QStringLiteral("Palgapakett määramata")), "cbPalgaPakettPuudub", false);
    cbTooGraafikPuudub = personCardCheckBox(
        panel, _(QStringLiteral("Töögraafiku liik määramata")), "cbTooGraafikPuudub", false);
    lbIsikuKlassFilt = new QLabel(_(QStringLiteral("Klassif:")), panel);
    lbIsikuKlassFilt->setObjectName(QStringLiteral("lbIsikuKlassFilt"));
    edIsikuKlassFilt = new TEditBtn(panel);
    edIsikuKlassFilt->setObjectName(QStringLiteral("edIsikuKlassFilt"));
    edIsikuKlassFilt->setProperty("Tag", 57);
    // An empty code leaves the text and the tooltip as they were. With the payroll cards, setText
    // raises textChanged, so a choice from the finder starts a search just as typing does.
    edIsikuKlassFilt->OnBtnClick = [this](QObject *) {
        registers::Guarded([this] {
            QString name;
            const QString code = ListChooseByKind(edIsikuKlassFilt->property("Tag").toInt(),
                edIsikuKlassFilt->text(), DataSet.transaction(), name);
            if (code.isEmpty()) return;
            edIsikuKlassFilt->setText(code);
            edIsikuKlassFilt->setToolTip(name);
        });
    };
    lbIsikuKlassFilt->setBuddy(edIsikuKlassFilt);
    grid->addWidget(cbPalgaPakettPuudub, 2, 1);
    grid->addWidget(cbTooGraafikPuudub, 2, 3);
    grid->addWidget(lbIsikuKlassFilt, 3, 0);
    grid->addWidget(edIsikuKlassFilt, 3, 1);
    // Pay packages, work schedules and classifiers belong to the payroll
    // program's cards.
    const bool payroll = registers::PayrollPersonCards();
    // The casts give the braced list one element type; the different widget pointers would not
    // deduce a common one.
    for (QWidget *w :
        { static_cast<QWidget *>(cbPalgaPakettPuudub), static_cast<QWidget *>(cbTooGraafikPuudub),
            static_cast<QWidget *>(lbIsikuKlassFilt), static_cast<QWidget *>(edIsikuKlassFilt) }) {
        w->setVisible(payroll);
        w->setEnabled(payroll);
    }
    // Elsewhere BuildQuery ignores this field, so a change of its text has nothing to search for.
    if (payroll) connect(edIsikuKlassFilt, &QLineEdit::textChanged, this, [this] { edNimiChange(); });

    connect(edNimi, &QLineEdit::textChanged, this, [this] { edNimiChange(); });
    connect(edNr, &QLineEdit::textChanged, this, [this] { edNimiChange(); });
    // The signal is clicked, not toggled: setChecked from code, as in ClearSearch and
    // ChooseIsikuKaart, does not emit it and so starts no search.
    for (QCheckBox *box : { cbAinultKehtivad, cbNaitaTooltLahkunud, cbPalgaPakettPuudub, cbTooGraafikPuudub })
        connect(box, &QCheckBox::clicked, this, [this] { edNimiChange(); });

    registers::StyleGridCells(*this, [this](QStyleOptionViewItem &option, const QModelIndex &index) {
        DBGrid1DrawColumnCell(option, index);
    });
    // The list never changes a card: the grid edits nothing while it shows
    // the rows.
    m_dataSetWasReadOnly = DataSet.ReadOnly;
    // Must follow the line that saves the old value. The other way round, the destructor would put
    // back true and the shared query would stay read-only for everyone.
    DataSet.ReadOnly = true;
    SetDataSet(&DataSet);
    UpdateButtons();
}

// Starts from an empty Chosen so that nothing of an earlier choice survives. The termination kind
// depends on the end date: a card with no TOOSUHTE_LOPP returns before the kind is read, so a code
// left on such a card is not passed on.
void TfmIsikuKaardidList::StoreSelection()
{
    Chosen = TChosenIsikuKaart();
    Chosen.Code = db::col::text(DataSet, "I_K_ID").trimmed();
    Chosen.Version = DataSet.FieldByName(QStringLiteral("VERSIOON"))->AsInteger();
    Chosen.Name = db::col::text(DataSet, "EESNIMI") + QLatin1Char(' ') + db::col::text(DataSet, "PERENIMI");
    Chosen.ObjKlKood = db::col::text(DataSet, "OBJKL_KOOD");
    Chosen.ProjektId = db::col::text(DataSet, "PROJEKT_ID");
    Chosen.LepingId = db::col::text(DataSet, "LEPING_ID");
    Chosen.TooSuheAlates = db::col::date(DataSet, "TOOSUHE_ALATES");
    // Set ahead of the early returns below, so that a person still employed gives a result as
    // well.
    ResultCode = Chosen.Code;
    ResultName = Chosen.Name;
    Chosen.TooSuhteLopp = db::col::date(DataSet, "TOOSUHTE_LOPP");
    if (!Chosen.TooSuhteLopp.isValid()) return;
    const db::Field *kind = DataSet.FieldByName(QStringLiteral("TL_LOPET_LIIK_KOOD"));
    if (kind->IsNull()) return;
    Chosen.LopetLiikKood = kind->AsString().trimmed();
    // The name is looked up beside the code; a list without it keeps the
    // code alone.
    if (const db::Field *name = DataSet.FindField(QStringLiteral("TL_LOPET_LIIK_NIMI")))
        Chosen.LopetLiikNimi = name->AsString();
}

// Assembles the statement from the controls as they stand. With the boxes as build() sets them and
// no text typed, the one condition is (STATE IN (0, 4)) and the order is PERENIMI, EESNIMI,
// VERSIOON. A wrong number in the ID field throws EAppError from here, before the conditions are
// added.
void TfmIsikuKaardidList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select * from ISIKU_KAARDID ");
    QStringList conditions;
    const QString id = edNr->text().trimmed();
    if (!id.isEmpty()) {
        const QString idCondition = registers::PersonCardIdCondition(id, QStringLiteral("I_K_ID"));
        // The brackets keep a filter of several terms together once it stands beside the other
        // conditions.
        if (!idCondition.isEmpty()) conditions << QLatin1Char('(') + idCondition + QLatin1Char(')');
    }
    // Unticking adds states 2 and 5, where 2 is the deleted state that the list strikes out. A
    // card in some other state is left out either way.
    conditions << (cbAinultKehtivad->isChecked() ? QStringLiteral("(STATE IN (0, 4))")
                                                 : QStringLiteral("(STATE IN (0, 2, 4, 5))"));
    // A card with no end date counts as still employed. 'NOW' is evaluated by the database server,
    // so the clock of the user's machine plays no part.
    if (!cbNaitaTooltLahkunud->isChecked())
        conditions << QStringLiteral("(TOOSUHTE_LOPP IS NULL OR TOOSUHTE_LOPP >= 'NOW')");
    if (!edNimi->text().isEmpty()) conditions << registers::PersonCardNameCondition(edNimi->text(), &DataSet);
    // Asked again although the controls are hidden: the settings cover two of the boxes in either
    // program, and a remembered tick must not narrow a list whose user cannot see it.
    if (registers::PayrollPersonCards()) {
        if (cbPalgaPakettPuudub->isChecked()) conditions << registers::PersonCardNoPackageCondition();
        if (cbTooGraafikPuudub->isChecked()) conditions << registers::PersonCardNoScheduleCondition();
        if (!edIsikuKlassFilt->text().trimmed().isEmpty())
            conditions << registers::PersonCardClassifierCondition(edIsikuKlassFilt->text(), &DataSet);
    }
    registers::AppendConditions(sqlLines, conditions);

    QString order;
    if (!SortedField().isEmpty()) {
        // HARID_TASE_NIMI with DESC becomes ORDER BY ISIKU_KAARDID.HARID_TASE_KOOD DESC here,
        // while PERENIMI maps to itself and is left to GetOrderBy.
        const QString key = personCardSortKey(SortedField());
        // A name kept in the settings from before sorts by its code too.
        if (key != SortedField())
            order = QStringLiteral("ORDER BY ISIKU_KAARDID.") + key
                + (SortOrder() == QLatin1String("DESC") ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        else
            order = GetOrderBy(QStringLiteral("ISIKU_KAARDID"));
    }
    // The fallback covers both no sorted field and an empty answer from GetOrderBy. VERSIOON comes
    // last so that cards with the same name follow in version order.
    sqlLines << (order.isEmpty() ? QStringLiteral("ORDER BY PERENIMI, EESNIMI, VERSIOON") : order);
}

// The last arguments agree with the state build() gives the controls; change them together.
// cbAinultKehtivad is not registered here, so this method does not carry its tick over to the next
// window.
void TfmIsikuKaardidList::RegisterSortSettings()
{
    TfmListTransBaas::RegisterSortSettings();
    AddSaveControl(edNr, QStringLiteral("ID"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(cbNaitaTooltLahkunud, QStringLiteral("NAITA_TOOLT_LAHKUNUID"), QStringLiteral("true"));
    AddSaveControl(cbPalgaPakettPuudub, QStringLiteral("PALGA_PAKETITA"), QStringLiteral("false"));
    AddSaveControl(cbTooGraafikPuudub, QStringLiteral("TOOGRAAF_LIIGITA"), QStringLiteral("false"));
}

QString TfmIsikuKaardidList::GetSettingsSection()
{
    return QStringLiteral("ISIKUKAARDI_OTSING");
}

// The leavers box keeps its tick through a clearing: its state is read before the base class
// resets the controls and set again afterwards.
void TfmIsikuKaardidList::ClearSearch()
{
    const bool leavers = cbNaitaTooltLahkunud->isChecked();
    TfmListTransBaas::ClearSearch();
    cbNaitaTooltLahkunud->setChecked(leavers);
}

void TfmIsikuKaardidList::SortByField(const QString &fieldName)
{
    // The base class gets the code column, so a sort by ISIK_DOK_NIMI reaches it as ISIK_DOK_KOOD.
    TfmListTransBaas::SortByField(personCardSortKey(fieldName));
}

bool TfmIsikuKaardidList::ResearchOnSort()
{
    // The order is part of the statement BuildQuery writes, so a new sort takes effect by running
    // the query again.
    return true;
}

// Whatever stands in the name filter goes along as the new card's first name. The list is
// cancelled last, so if opening the card throws, the window and its filters are still there.
void TfmIsikuKaardidList::AddRecord()
{
    const QString firstName = edNimi->text();
    registers::Require(registers::Links().NewPersonCard, "Isikukaardi avamine")(firstName);
    CancelSelection();
}

// Does not call the base version, so the state of these three buttons is decided here alone.
void TfmIsikuKaardidList::UpdateButtons()
{
    ShowEditButton(btLias);
    // Cards are changed and deleted in the card editor only.
    for (QPushButton *button : { btKustuta, btMuuda }) {
        button->setVisible(false);
        button->setEnabled(false);
    }
}

void TfmIsikuKaardidList::edNimiChange()
{
    // sender() names the changed control because the connections in build() have this window as
    // their context object. Called outside a signal it would be null.
    SearchChanged(sender());
}

void TfmIsikuKaardidList::DBGrid1DrawColumnCell(QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Painting can ask for a row while the query is closed or holds fewer records; such a cell is
    // left as it is. The row number is handed on, so drawing does not move the dataset's current
    // record.
    if (!index.isValid() || !DataSet.Active() || index.row() >= DataSet.RecordCount()) return;
    TdmIsikuKaardid::DrawIsikudListColumnCell(option, DataSet, index.row());
}

// --- opening and choosing -----------------------------------------------------------------

namespace registers
{

// The ID filter is the common filter text over whole numbers
// ("1..9;12;<>5", blanks ignored). Its numbers must be plain digits: the
// wrong ones are told together before the text is translated.
QString PersonCardIdCondition(const QString &filterText, const QString &column)
{
    // Folds the two-character range sign into one character so that the loop can split on single
    // characters. The copy serves the check alone; the translation at the end gets the text as
    // typed.
    const QString text = QString(filterText).replace(QStringLiteral(".."), QStringLiteral("^"));
    // Starts with one empty entry, because the loop calls last() at once and that needs a list
    // that is not empty.
    QStringList numbers(QString {});
    for (const QChar c : text) {
        if (c.isSpace()) continue;
        // A run of operators makes a single break, as a new entry is started only after a filled
        // one. "1..9;12;<>5" thus splits into 1, 9, 12 and 5. Blanks are dropped before this test,
        // so "1 2" is read as 12.
        if (QStringView(u";<>=^").contains(c)) {
            if (!numbers.last().isEmpty()) numbers << QString();
        } else {
            numbers.last() += c;
        }
    }
    QStringList errors;
    for (const QString &number : numbers) {
        // An empty entry passes: it comes from an empty text or a closing operator, as in "5;".
        // Digits alone are not enough, since toLongLong also refuses a number above
        // 9223372036854775807.
        bool ok = number.isEmpty();
        if (!ok && personCardAsciiDigits(number)) number.toLongLong(&ok);
        if (!ok)
            errors << FillPlaces(
                _(QStringLiteral("'%s' ei ole sobiv %s")), { number, _(QStringLiteral("täisarvu formaat")) });
    }
    if (!errors.isEmpty()) throw EAppError(errors.join(QLatin1Char('\n')));
    return FilterTextToSQL(filterText, column, false, fvkInteger);
}

QString PersonCardNameCondition(const QString &text, const db::DataSet *dataSet)
{
    // Becomes an SQL literal before it is joined into the statement. Both joined orders are
    // searched so that "Mari Tamm" and "Tamm Mari" find the same card. The single columns are
    // needed besides: in SQL a concatenation with a null part is null, so a card lacking one name
    // would be missed.
    const QString q = db::QuoteLiteral(text.trimmed());
    const auto containing
        = [dataSet, &q](const QString &column) { return ContainingCondition(column, dataSet, q); };
    return QLatin1Char('(') + containing(QStringLiteral("EESNIMI")) + QStringLiteral(" OR ")
        + containing(QStringLiteral("PERENIMI")) + QStringLiteral(" OR ")
        + containing(QStringLiteral("(EESNIMI || ' ' || PERENIMI)")) + QStringLiteral(" OR ")
        + containing(QStringLiteral("(PERENIMI || ' ' || EESNIMI)")) + QLatin1Char(')');
}

// Refers to ISIKU_KAARDID.I_K_ID, so the outer select must use that table without an alias. A
// package that has run out or starts later counts as none; one with no end date stays valid.
QString PersonCardNoPackageCondition()
{
    return QStringLiteral(
        "NOT EXISTS (SELECT PALGA_PAKETID_ID FROM ISIKU_PALGAPAKETT WHERE ISIKU_PALGAPAKETT.I_K_ID="
        "ISIKU_KAARDID.I_K_ID AND ISIKU_PALGAPAKETT.KEHTIB_ALATES<='NOW' AND "
        "(ISIKU_PALGAPAKETT.KEHTIB_KUNI>='NOW' OR ISIKU_PALGAPAKETT.KEHTIB_KUNI IS NULL))");
}

// The same test for work schedules, whose period columns begin with KEHTIV, not KEHTIB.
QString PersonCardNoScheduleCondition()
{
    return QStringLiteral(
        "NOT EXISTS (SELECT TG_KIRJELDUS_ID FROM ISIKU_TOOGRAAFIKUD WHERE ISIKU_TOOGRAAFIKUD.I_K_ID="
        "ISIKU_KAARDID.I_K_ID AND ISIKU_TOOGRAAFIKUD.KEHTIV_ALATES<='NOW' AND "
        "(ISIKU_TOOGRAAFIKUD.KEHTIV_KUNI>='NOW' OR ISIKU_TOOGRAAFIKUD.KEHTIV_KUNI IS NULL))");
}

// A text that passes as a numeric filter is matched against the class ids, with the ranges and
// checks of the ID filter; anything else is sought inside the class name, which needs the join.
// BuildQuery skips a blank text before calling this.
QString PersonCardClassifierCondition(const QString &text, const db::DataSet *dataSet)
{
    if (IsNumericFilterText(text.trimmed()))
        return QStringLiteral("EXISTS (SELECT I_K_KLASS_ID FROM ISIKU_K_KLASS WHERE "
                              "ISIKU_K_KLASS.I_K_ID = ISIKU_KAARDID.I_K_ID AND (")
            + PersonCardIdCondition(text.trimmed(), QStringLiteral("ISIKU_K_KLASS.I_K_KLASS_ID"))
            + QStringLiteral("))");
    // A name is looked for as it was typed, blanks and all.
    return QStringLiteral("EXISTS (SELECT I_K_KLASSID.I_K_KLASS_ID FROM ISIKU_K_KLASS join "
                          "I_K_KLASSID on I_K_KLASSID.I_K_KLASS_ID=ISIKU_K_KLASS.I_K_KLASS_ID "
                          "WHERE ISIKU_K_KLASS.I_K_ID = ISIKU_KAARDID.I_K_ID AND ")
        + ContainingCondition(QStringLiteral("I_K_KLASSID.I_K_KLASS_NIMI"), dataSet, db::QuoteLiteral(text))
        + QLatin1Char(')');
}

void ShowIsikuKaardidList(int readOnly)
{
    TdmIsikuKaardid &cards = PersonCardsModule();
    std::unique_ptr<TfmIsikuKaardidList> list(
        TfmListBaas::NewList<TfmIsikuKaardidList>(nullptr, readOnly, false, &cards.trIsikuKaardid));
    list->RunQuery(false);
    if (ui::execModal(list.get()) != ui::mrOk) return;
    // toInt gives 0 for an empty or non-numeric code, and the next line then ends the matter
    // without opening anything.
    const int cardId = list->Chosen.Code.toInt();
    if (cardId <= 0) return;
    const int version = list->Chosen.Version;
    // The id and the version are copied out first because Chosen goes with the window. Destroying
    // it here lets go of the shared query before the card editor opens.
    list.reset();
    Require(Links().OpenPersonCard, "Isikukaardi avamine")(cardId, version);
}

int ChooseIsikuKaart(const QString &text, db::Transaction *transaction, QString &personName, int readOnly,
    bool byCode, TChosenIsikuKaart *chosen)
{
    std::unique_ptr<TfmIsikuKaardidList> list(
        TfmListBaas::NewList<TfmIsikuKaardidList>(nullptr, readOnly, false, transaction));
    list->btOk->setText(_(QStringLiteral("&OK")));
    const QString typed = text.trimmed();
    // Clears both text filters, which may hold remembered values, but leaves the boxes as they
    // are.
    if (typed.isEmpty()) {
        list->edNr->clear();
        list->edNimi->clear();
        list->RunQuery(false);
    } else {
        // A typed text must find its card even if remembered ticks would hide it, so the boxes go
        // back to their starting state.
        list->cbAinultKehtivad->setChecked(true);
        list->cbNaitaTooltLahkunud->setChecked(true);
        list->cbPalgaPakettPuudub->setChecked(false);
        list->cbTooGraafikPuudub->setChecked(false);
        bool found = false;
        // A text such as "38" is tried as an ID and, if no card has it, searched again as a name.
        if (byCode || personCardAsciiDigits(typed)) {
            list->edNimi->clear();
            list->edNr->setText(typed);
            list->RunQuery(false);
            found = list->HasRecords();
            if (found) list->edNr->setFocus();
        }
        if (!found) {
            // The conditions are combined, so an ID left here would keep the name search empty as
            // well.
            list->edNr->clear();
            list->edNimi->setText(typed);
            list->edNimi->setFocus();
            list->RunQuery(false);
        }
    }
    if (ui::execModal(list.get()) != ui::mrOk) return 0;
    const int cardId = list->Chosen.Code.toInt();
    if (cardId <= 0) return 0;
    // Written after both early returns, which is what keeps the caller's values intact on a
    // cancel.
    personName = list->Chosen.Name;
    if (chosen) *chosen = list->Chosen;
    return cardId;
}

} // namespace registers
