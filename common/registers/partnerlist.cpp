/*
 * Shows the register of partners as a searchable grid and lets the user choose, add, change or
 * delete a partner. The search controls pass through BuildQuery, which writes the SQL and keeps
 * what it read in m_search, and then through SetQueryParams, which fills the parameters from
 * m_search, so the two must run in that order. Observers on the partner and direct-debit datasets
 * keep the grid's columns and the buttons in step with the data. Adding or changing a partner also
 * looks after its sub-account and payment reference, as one TPartnerWork unit on the transaction
 * that the list shares with the forms it opens.
 */
#include "common/registers/partnerlist.h"
#include "common/registers/partnerwork.h"
#include "common/shell/dateinput.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/country.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/finders/partnerlinks.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partnerbanking.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/registers/accountchoosers.h"
#include "common/registers/partnerbankaccounts.h"
#include "common/registers/partnercontactlist.h"
#include "common/registers/partneredit.h"
#include "common/registers/partnerplaces.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

namespace
{

// The partners' sub-account group, and the lookup kind under which the
// journal-entry modules cache partners.
constexpr int PartnerGroup = 1;
constexpr int PartnerLookupKind = 14;

// Shows the list's edit form over the record; anything but OK (an error
// too) cancels the record and frees the form.
bool partnerFormConfirmed(TfmListTransBaas &list)
{
    int shown = ui::mrCancel;
    try {
        shown = list.ShowEditForm();
    } catch (...) {
        // The callers do no cleaning up of their own around this call, so the record and the form
        // are released here before the error travels on. Otherwise the dataset would stay in its
        // insert or edit state.
        list.CancelEdit();
        list.FreeEditForm();
        throw;
    }
    // On OK the record is still being edited and the form still exists. The caller has to post the
    // record and call FreeEditForm itself, on its error paths too.
    if (shown == ui::mrOk) return true;
    list.CancelEdit();
    list.FreeEditForm();
    return false;
}

// A typed partner or person id: the whole text a number that fits the key
// column, else -1. Nothing else of a typed id reaches the statement.
int typedPartnerId(const QString &text)
{
    if (text.isEmpty() || !IsDigitsOnly(text)) return -1;
    // The digit test accepts a text of any length, so toInt decides about the range: 2147483647
    // comes back as it is, while 2147483648 sets ok to false and gives -1.
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? id : -1;
}

// What LISA_ALLKONTO answers when it did not add the sub-account.
QString subAccountError(int result)
{
    // The value -1 also comes from giveSubAccount itself, when there is no partners' account to
    // work on. Any result without a case of its own gets the general text.
    switch (result) {
    case -1:
        return _(QStringLiteral("Tundmatu konto"));
    case 2:
        return _(QStringLiteral("Korduv allkonto väärtus"));
    default:
        return _(QStringLiteral("Tundmatu viga allkonto lisamisel"));
    }
}

// Shows the error unless it stands for one the user has been shown already.
void showPartnerError(const std::exception_ptr &error)
{
    // A stored exception can be told apart by type only by throwing it again. db::Abort is the
    // silent one: it unwinds the work without a second message.
    try {
        std::rethrow_exception(error);
    } catch (const db::Abort &) {
    } catch (...) {
        ui::showCurrentException();
    }
}

// The grid's columns, in this order, with their titles (none: the field's).
struct PartnerColumn {
    const char *field;
    const char *title;
};
// applyGridColumns hides each field that is not listed here and takes the visual order from the
// order of the rows. The names are compared case-sensitively, so they have to be spelled as the
// dataset spells them.
const PartnerColumn PartnerColumns[] = {
    { "PART_ID", "ID" },
    { "KOOD", "Kood" },
    { "FULL_NAME", "Nimi" },
    { "REGNR", nullptr },
    { "TEL", "Tel" },
    { "E_POST", "E-post" },
    { "AADR", "Aadress" },
    { "EXT_PART_ID", nullptr },
};

} // namespace

// --- construction --------------------------------------------------------------------------

TfmPartneridList::TfmPartneridList(QWidget *owner)
    : TfmListTransBaas(owner)
    , dsPartner(registers::PartnerMasterData().Partners->quPartner)
    , dsPartnOtseKorr(registers::PartnerMasterData().PartnerBanking->quPartOtseKorr)
    , m_binding(dsPartner)
{
    build();
}

// The base takes the same values in another order. Since int and bool convert into each other
// silently, a swapped readOnly and registerMode could still compile.
TfmPartneridList::TfmPartneridList(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , dsPartner(registers::PartnerMasterData().Partners->quPartner)
    , dsPartnOtseKorr(registers::PartnerMasterData().PartnerBanking->quPartOtseKorr)
    , m_binding(dsPartner)
{
    build();
}

TfmPartneridList::~TfmPartneridList()
{
    // Both callbacks capture this, while the datasets come from the partner master data and can go
    // on sending events. Left registered, they would run on a destroyed form.
    dsPartner.removeObserver(m_partnerObserver);
    dsPartnOtseKorr.removeObserver(m_debitsObserver);
}

void TfmPartneridList::build()
{
    setObjectName(QStringLiteral("fmPartneridList"));
    setWindowTitle(_(QStringLiteral("Partnerid")));
    TdmLaduMainData &md = registers::PartnerMasterData();

    // --- the search
    auto *search = new QWidget(SearchArea());
    auto *grid = new QGridLayout(search);
    grid->setContentsMargins(0, 0, 0, 0);
    SearchArea()->layout()->addWidget(search);
    // Makes one label and field pair and puts it in two neighbouring grid cells. The object names
    // are put together from the given name, so "Kood" gives lbKood and edKood, and a null hint
    // means no tooltip.
    const auto edit = [&](QLabel *&label, QLineEdit *&field, const char *name, const char *caption,
                          const char *hint, int row, int column) {
        label = new QLabel(_(QString::fromUtf8(caption)), search);
        label->setObjectName(QStringLiteral("lb") + QLatin1String(name));
        field = new QLineEdit(search);
        field->setObjectName(QStringLiteral("ed") + QLatin1String(name));
        if (hint) field->setToolTip(_(QString::fromUtf8(hint)));
        label->setBuddy(field);
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
        // The field parameter is a reference to the member, but the capture copies the pointer it
        // holds at this moment. The connection therefore has to come after the member has been
        // given its new QLineEdit.
        connect(field, &QLineEdit::textChanged, this, [this, field] { SearchChanged(field); });
    };
    edit(lbKood, edKood, "Kood", "Kood:", "ID või Kood", 0, 0);
    edit(lbNimi, edNimi, "Nimi", "Nimi:", nullptr, 0, 2);
    edit(lbAadress, edAadress, "Aadress", "Aadress:", "Aadress või e-post", 1, 0);
    edit(lbIsikuNimi, edIsikuNimi, "IsikuNimi", "Isik:", "Firmajuhi, raamatupidaja või kontaktisiku nimi", 1,
        2);
    edit(lbRegKmRegNr, edRegKmRegNr, "RegKmRegNr", "Reg.nr:", "Reg.nr / KM.reg.nr / Isikukood", 2, 0);
    {
        // The lambda has already put the field into row 2, column 1. It is taken out again so that
        // a row layout holding both the field and the button can have that cell.
        grid->removeWidget(edRegKmRegNr);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        // The column is as wide as the fields above; the card reader's button
        // takes its room from this field rather than widening the column.
        edRegKmRegNr->setSizePolicy(QSizePolicy::Ignored, edRegKmRegNr->sizePolicy().verticalPolicy());
        // Never narrower than a registry code, a VAT number or a personal code.
        FitEditTo(edRegKmRegNr, QStringLiteral("EE000000000"));
        row->addWidget(edRegKmRegNr, 1);
        btID = new QPushButton(QStringLiteral("iD"), search);
        btID->setObjectName(QStringLiteral("btID"));
        btID->setAutoDefault(false);
        // Hidden until AdjustControls has found out whether there is a card terminal.
        btID->setVisible(false);
        row->addWidget(btID);
        grid->addLayout(row, 2, 1);
        connect(btID, &QPushButton::clicked, this, [this] { Guarded([this] { btIDClick(); }); });
    }

    lbAgent = new QLabel(_(QStringLiteral("Agent:")), search);
    lbAgent->setObjectName(QStringLiteral("lbAgent"));
    dblcbAgent = new TDBLookupComboBox(search);
    dblcbAgent->setObjectName(QStringLiteral("dblcbAgent"));
    // The key of the chosen row, PART_ID, is what BuildQuery reads through KeyValue() and compares
    // with AGENT_ID. NIMI is only what the user sees.
    dblcbAgent->ListSource = &md.Partners->quAgentLU;
    dblcbAgent->KeyField = QStringLiteral("PART_ID");
    dblcbAgent->ListField = QStringLiteral("NIMI");
    dblcbAgent->OnDropDown = &FitLookupDropDownRows;
    dblcbAgent->OnKeyDown = &ClearLookupOnDeleteKey;
    lbAgent->setBuddy(dblcbAgent);
    grid->addWidget(lbAgent, 2, 2);
    grid->addWidget(dblcbAgent, 2, 3);
    connect(dblcbAgent, &QComboBox::currentIndexChanged, this, [this] { SearchChanged(dblcbAgent); });

    cbKlient = new QCheckBox(_(QStringLiteral("Klient")), search);
    cbKlient->setObjectName(QStringLiteral("cbKlient"));
    cbHankija = new QCheckBox(_(QStringLiteral("Hankija")), search);
    cbHankija->setObjectName(QStringLiteral("cbHankija"));
    grid->addWidget(cbKlient, 0, 4);
    grid->addWidget(cbHankija, 1, 4);
    for (QCheckBox *box : { cbKlient, cbHankija })
        connect(box, &QCheckBox::toggled, this, [this, box] { SearchChanged(box); });

    // --- the partner's other registers, right of the grid
    auto *root = static_cast<QVBoxLayout *>(layout());
    // The grid's place has to be asked before the grid is removed, as it cannot be found
    // afterwards. The new horizontal layout goes in at the same index, so whatever the base put
    // above and below the grid stays there. The cast above is not checked, so the base must keep
    // using a QVBoxLayout.
    const int gridAt = root->indexOf(DBGrid1);
    root->removeWidget(DBGrid1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    auto *side = new QVBoxLayout;
    middle->addLayout(side);
    root->insertLayout(gridAt, middle, 1);
    // Makes one side button and ties it to a member function, run through Guarded like the other
    // button handlers. The buttons stand below each other in the order of the calls.
    const auto button = [&](const char *name, const char *caption, void (TfmPartneridList::*handler)()) {
        auto *b = new QPushButton(_(QString::fromUtf8(caption)), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        side->addWidget(b);
        connect(b, &QPushButton::clicked, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    btTegevuskohad = button("btTegevuskohad", "&Tegevuskohad", &TfmPartneridList::btTegevuskohadClick);
    btPartneriKontaktid
        = button("btPartneriKontaktid", "Kontakt&isikud", &TfmPartneridList::btPartneriKontaktidClick);
    btPangaKontod = button("btPangaKontod", "&Pangakontod", &TfmPartneridList::btPangaKontodClick);
    btMarkused = button("btMarkused", "Mä&rkused", &TfmPartneridList::btMarkusedClick);
    btAllkonto = button("btAllkonto", "Allkonto", &TfmPartneridList::btAllkontoClick);
    btOseKorr = button("btOseKorr", "Otsekorrald.", &TfmPartneridList::btOseKorrClick);
    btOseKorr->setToolTip(_(QStringLiteral("Otsekorraldused")));
    btEriHinnad = button("btEriHinnad", "Erihinnad", &TfmPartneridList::btEriHinnadClick);
    // AdjustControls shows it again for the payroll forms or where a handler for special prices
    // has been registered.
    btEriHinnad->setVisible(false);
    side->addStretch(1);

    btSeotudPartnerid = new QPushButton(_(QStringLiteral("Seotud partnerid")), Panel2);
    btSeotudPartnerid->setObjectName(QStringLiteral("btSeotudPartnerid"));
    btSeotudPartnerid->setAutoDefault(false);
    static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(0, btSeotudPartnerid);
    connect(btSeotudPartnerid, &QPushButton::clicked, this,
        [this] { Guarded([this] { btSeotudPartneridClick(); }); });

    // The grid gets its dataset before the observers are added, because applyGridColumns reads the
    // columns of the grid's model and needs them laid out already.
    SetDataSet(&dsPartner);
    m_partnerObserver = dsPartner.addObserver([this](db::DataEvent e, int) {
        // After the grid's model, which is told first, has laid out its
        // columns anew.
        if (e == db::DataEvent::Opened || e == db::DataEvent::Reset) applyGridColumns();
        // The events other than these two may leave another record current, and the button's
        // visibility depends on the current record.
        if (e != db::DataEvent::RowsAppended && e != db::DataEvent::StateChanged) updateRelatedButton();
    });
    m_debitsObserver = dsPartnOtseKorr.addObserver([this](db::DataEvent e, int) {
        if (e != db::DataEvent::RowsAppended && e != db::DataEvent::StateChanged) updateDirectDebitButton();
    });

    // The observers hear only of later events, so the starting state is set by hand. The
    // direct-debit dataset may be open already, and its button has to show that from the start.
    btSeotudPartnerid->setVisible(false);
    updateDirectDebitButton();

    // The agents are there to choose before the first search.
    db::Query &agents = md.Partners->quAgentLU;
    md.Partners->OpenAgentLookup();
    // The combo box is filled from the rows the query holds, so all of them are fetched before
    // reloadList; an agent fetched later would be missing from the choice.
    agents.FetchAll();
    dblcbAgent->reloadList();

    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TdmTolvarMainData &TfmPartneridList::mainData() const
{
    return *registers::PartnerMasterData().Main;
}

// --- the record ----------------------------------------------------------------------------

int TfmPartneridList::currentPartnerId() const
{
    // The answer 0 stands for no current partner, whether the dataset is closed or empty.
    // btAllkontoClick relies on this to do nothing.
    return dsPartner.Active() && !dsPartner.IsEmpty()
        ? dsPartner.FieldByName(QStringLiteral("PART_ID"))->AsInteger()
        : 0;
}

QString TfmPartneridList::currentText(const char *field) const
{
    // Uses FieldByName with no test, so it is meant for columns that the partner query is sure to
    // select and for a dataset that stands on a record. Where a column may be missing, the code
    // asks FindField and tests for null instead.
    return dsPartner.FieldByName(QLatin1String(field))->AsString();
}

void TfmPartneridList::StoreSelection()
{
    // ResultCode takes the key PART_ID as text, not the KOOD column that the user sees as the
    // partner's code.
    ResultCode = currentText("PART_ID").trimmed();
    ResultName = currentText("FULL_NAME");
    ChosenPersonType = currentText("ISIKU_TYYP");
}

// --- search --------------------------------------------------------------------------------

void TfmPartneridList::RegisterSortSettings()
{
    // The search controls alone: the sort is not kept.
    const std::pair<QObject *, const char *> controls[] = { { edKood, "KOOD" }, { edNimi, "NIMI" },
        { edIsikuNimi, "ISIKU_NIMI" }, { edAadress, "AADRESS" }, { dblcbAgent, "AGENT" },
        { cbKlient, "ON_KLIENT" }, { cbHankija, "ON_HANKIJA" }, { edRegKmRegNr, "REG_KM_REG_NR" } };
    for (const auto &[control, key] : controls)
        AddSaveControl(control, QLatin1String(key), QString());
}

QString TfmPartneridList::GetSettingsSection()
{
    return QString();
}

void TfmPartneridList::SortByField(const QString &fieldName)
{
    // The grid's name is built by the database from the name and its legal
    // form; partners are sorted by their name.
    TfmListTransBaas::SortByField(fieldName.compare(QLatin1String("FULL_NAME"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("NIMI")
            : fieldName);
}

bool TfmPartneridList::ResearchOnSort()
{
    // The order is part of the SQL that BuildQuery writes, so another sort column takes effect
    // only when the query is run again.
    return true;
}

bool TfmPartneridList::FillExport(TBaasTxtExport &exporter)
{
    exporter.AddDataSet(GetDataSet(), windowTitle());
    return true;
}

// Each filled control adds one condition joined by AND, so an empty search lists all partners that
// pass the fixed TYYP_KOOD test. Typed text goes in as a parameter, apart from the code, which
// becomes a quoted literal. A parameter named here needs a matching set() call in SetQueryParams,
// or it stays without its value.
void TfmPartneridList::BuildQuery(QStringList &sqlLines)
{
    TdmLaduMainData &md = registers::PartnerMasterData();
    const bool contacts = mainData().ContactsArePartners;
    const QString collate = GetCollateClause(&dsPartner);
    // The collation, if there is one, has to stand between the column and the operator: column,
    // collate clause, CONTAINING, parameter. With none, the blank in front is left out too.
    const QString containing
        = (collate.isEmpty() ? QString() : collate + QLatin1Char(' ')) + QStringLiteral("CONTAINING ");

    // Starting from a fresh Search drops the ids of the search before. personId and codeId are set
    // below only on some paths, and AfterRunQuery would otherwise act on an old codeId.
    m_search = Search();
    m_search.name = edNimi->text().trimmed();
    m_search.address = edAadress->text().trimmed();
    m_search.person = edIsikuNimi->text().trimmed();
    m_search.code = edKood->text().trimmed();
    m_search.regNr = edRegKmRegNr->text().trimmed();
    // The agent stays a QVariant so that null can mean "no agent chosen", which is tested below.
    m_search.agent = dblcbAgent->KeyValue();

    sqlLines << md.Partners->PartnerSelectText();
    sqlLines << QStringLiteral("WHERE P1.TYYP_KOOD = 1");

    if (!m_search.name.isEmpty())
        sqlLines << QStringLiteral("AND FIRNIMICONTAINS(P1.FULL_NAME, %1)=1")
                        .arg(SqlTextParam(QStringLiteral("NIMI_TEXT"), m_search.name));

    if (!m_search.address.isEmpty()) {
        const QString c = containing + SqlTextParam(QStringLiteral("AADR_TEXT"), m_search.address);
        // A match in one of the five columns is enough. The brackets around the joined conditions
        // matter because AND binds tighter than OR in SQL: without them a hit in E_POST alone
        // would bypass the other conditions.
        QStringList any;
        for (const char *column : { "AADR", "POSTAADR", "ARVE_POSTAADR", "E_POST", "ARVE_EPOST" })
            any << QStringLiteral("P1.") + QLatin1String(column) + QLatin1Char(' ') + c;
        sqlLines << QStringLiteral("AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }

    if (!m_search.person.isEmpty()) {
        // Only where contact persons are partners themselves does a number mean an id here.
        // Elsewhere it is looked for in the names like other text.
        if (contacts && IsDigitsOnly(m_search.person)) {
            // A person's id: the partner itself, and the partners it is a
            // contact person of. An id too large for the key finds nobody.
            m_search.personId = typedPartnerId(m_search.person);
            sqlLines << (m_search.personId < 0
                    ? QStringLiteral("AND 1 = 0")
                    : QStringLiteral(
                        "AND (P1.PART_ID = :ISIK_ID OR EXISTS (select PART_KONT.ISIK_ID from PART_KONT "
                        "where PART_KONT.PART_ID = P1.PART_ID and PART_KONT.ISIK_ID = :ISIK_ID))"));
        } else {
            // One parameter serves all the conditions of this branch, so SetQueryParams has a
            // single value to set however many columns are compared.
            const QString q = SqlTextParam(QStringLiteral("ISIK_TEXT"), m_search.person);
            const QString c = containing + q;
            QStringList any;
            for (const char *column :
                { "PERENIMI", "EESNIMI", "JUHT_PERE", "JUHT_NIMI", "RAAMV_PERE", "RAAMV_NIMI" })
                any << QStringLiteral("P1.") + QLatin1String(column) + QLatin1Char(' ') + c;
            // A text that spans first and last name is in neither column alone: with EESNIMI "AA"
            // and PERENIMI "BB", "AA BB" can be found only in the joined value. If either part is
            // null, the joined value is null in SQL, and the single columns above have to find the
            // partner.
            for (const char *pair : { "P1.EESNIMI || ' ' || P1.PERENIMI",
                     "P1.JUHT_NIMI || ' ' || P1.JUHT_PERE", "P1.RAAMV_NIMI || ' ' || P1.RAAMV_PERE" })
                any << QStringLiteral("FIRNIMICONTAINS(%1, %2)=1").arg(QLatin1String(pair), q);
            // The contact persons are searched with EXISTS rather than a join, so a partner with
            // several matching contacts still gives one row.
            any << QStringLiteral(
                "EXISTS (select ISIKUD_VIEW.ISIK_ID from PART_KONT left join ISIKUD_VIEW on "
                "ISIKUD_VIEW.ISIK_ID = PART_KONT.ISIK_ID where PART_KONT.PART_ID = P1.PART_ID and "
                "FIRNIMICONTAINS(ISIKUD_VIEW.KOGUNIMI, %1)=1)")
                       .arg(q);
            sqlLines << QStringLiteral("AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        }
    }

    // A partner is found by its own agent or by the agent of one of its places in PARTNER_KOHT.
    // EXISTS keeps it to one row even when several places have that agent.
    if (!m_search.agent.isNull())
        sqlLines << QStringLiteral(
            "AND (P1.AGENT_ID=:AGENT_ID OR EXISTS (SELECT PART_ID FROM PARTNER_KOHT WHERE "
            "PARTNER_KOHT.PART_ID=P1.PART_ID AND PARTNER_KOHT.AGENT_ID=:AGENT_ID))");

    if (!m_search.code.isEmpty()) {
        // A number finds the partner with that id as well as the partners
        // with that code.
        m_search.codeId = typedPartnerId(m_search.code);
        // The two texts are handed to arg() in one call, which replaces the markers in a single
        // pass, so a typed code that contains "%1" stays as it was typed. A code of 12 gives both
        // the id test and the code test; A12 gives codeId -1 and only the code test.
        const QString quoted = db::QuoteLiteral(m_search.code);
        sqlLines << QStringLiteral("AND (")
                + (m_search.codeId >= 0 ? QStringLiteral("P1.PART_ID = :KOOD_ID OR ") : QString())
                + QStringLiteral("UPPER(P1.KOOD) %1 = UPPER(%2) %1 )").arg(collate, quoted);
    }

    if (!m_search.regNr.isEmpty()) {
        // Numbers have to match in full here, unlike names and addresses. The typed text goes in
        // as two parameters because SetQueryParams gives them different values: "ee123" is
        // compared with KMREGNR as "EE123", but with REGNR and ISIKUKOOD as typed.
        const QString q = SqlTextParam(QStringLiteral("REG_TEXT"), m_search.regNr);
        sqlLines << QStringLiteral(
            "AND (P1.KMREGNR=%1 OR P1.REGNR=%2 OR P1.ISIKUKOOD=%2 OR EXISTS (select "
            "ISIKUD_VIEW.ISIK_ID from PART_KONT left join ISIKUD_VIEW on ISIKUD_VIEW.ISIK_ID "
            "= PART_KONT.ISIK_ID where PART_KONT.PART_ID = P1.PART_ID and "
            "ISIKUD_VIEW.ISIKUKOOD=%2))")
                        .arg(SqlTextParam(QStringLiteral("KMREG_TEXT"), m_search.regNr), q);
    }

    // A box left empty sets no condition, so it does not shut out customers or suppliers. With
    // both ticked, only partners that are both remain.
    if (cbKlient->isChecked()) sqlLines << QStringLiteral("AND P1.KLIENT=1");
    if (cbHankija->isChecked()) sqlLines << QStringLiteral("AND P1.HANKIJA=1");

    // Without a sort field, or when GetOrderBy answers nothing, the list is sorted by P1.NIMI, the
    // column that SortByField also puts in place of FULL_NAME.
    const QString order = SortedField().trimmed().isEmpty() ? QString() : GetOrderBy(QStringLiteral("P1"));
    sqlLines << (order.isEmpty() ? QStringLiteral("ORDER BY P1.NIMI") : order);
}

// Offers every value the search can hold and lets FindParam decide: a parameter that the statement
// does not have is passed over. The conditions of BuildQuery therefore need not be repeated here.
void TfmPartneridList::SetQueryParams(db::Query &query)
{
    db::Params &params = query.params();
    const auto set = [&params](const char *name, const QVariant &value) {
        if (db::Param *p = params.FindParam(QLatin1String(name))) p->setValue(value);
    };
    set("NIMI_TEXT", m_search.name);
    set("AADR_TEXT", m_search.address);
    set("ISIK_TEXT", m_search.person);
    set("ISIK_ID", m_search.personId);
    set("AGENT_ID", m_search.agent);
    set("KOOD_ID", m_search.codeId);
    set("REG_TEXT", m_search.regNr);
    // Only the VAT number is compared upper-cased.
    set("KMREG_TEXT", m_search.regNr.toUpper());
}

// Judges by m_search, the search that was run, and not by the controls, which may have been
// changed since. With the code 12, a partner whose KOOD is 12 can be sorted ahead of the one whose
// PART_ID is 12; Locate then moves to the latter. With fewer than two rows there is nothing to
// choose between.
void TfmPartneridList::AfterRunQuery()
{
    // An id typed into the code field wins over partners with that code.
    if (dsPartner.Active() && dsPartner.RecordCount() >= 2 && !m_search.code.isEmpty() && m_search.codeId >= 0
        && currentText("PART_ID").trimmed() != m_search.code)
        dsPartner.Locate(QStringLiteral("PART_ID"), QVariantList { m_search.codeId }, true);
    dblcbAgent->reloadList();
    updateRelatedButton();
    updateDirectDebitButton();
}

// Has to run after each opening or reset, because the model then lays out its columns anew and the
// titles, the hiding and the order would be lost.
void TfmPartneridList::applyGridColumns()
{
    QHeaderView *header = DBGrid1->horizontalHeader();
    QStringList shown;
    for (const PartnerColumn &c : PartnerColumns) {
        shown << QLatin1String(c.field);
        if (!c.title) continue;
        if (db::Field *f = dsPartner.FindField(QLatin1String(c.field)))
            f->DisplayLabel = _(QLatin1String(c.title));
    }
    DBGrid1Model->syncColumns(); // the captioned key is a column from now on
    for (int column = 0; column < DBGrid1Model->columnCount(); ++column) {
        const db::Field *f = DBGrid1Model->fieldOfColumn(column);
        // A column without a field is hidden as well. Fields such as ISIKU_TYYP stay in the
        // dataset for the code to read without being shown.
        DBGrid1->setColumnHidden(column, !f || !shown.contains(f->FieldName()));
    }
    int place = 0;
    for (const QString &name : shown)
        for (int column = 0; column < DBGrid1Model->columnCount(); ++column) {
            const db::Field *f = DBGrid1Model->fieldOfColumn(column);
            if (!f || f->FieldName() != name) continue;
            // Each move shifts the other sections, so the present visual index is asked anew every
            // time. The place goes up only when a column was found, so a missing field leaves no
            // gap: without KOOD, FULL_NAME would get place 1, right after PART_ID.
            header->moveSection(header->visualIndex(column), place++);
            break;
        }
    // Our own arrangement, not the user's: the next title click sorts.
    ColumnMoved = false;
}

// --- buttons -------------------------------------------------------------------------------

void TfmPartneridList::UpdateButtons()
{
    TfmListTransBaas::UpdateButtons();
    // The test for null lets this method run while the button has not been made yet;
    // AdjustControls guards itself in the same way.
    if (btAllkonto) btAllkonto->setEnabled(ReadOnlyMode == 0);
    AdjustControls();
}

void TfmPartneridList::AdjustControls()
{
    if (!btOseKorr || !btEriHinnad || !btID) return;
    // The links are functions that other modules may or may not have registered.
    // KaardiTerminalOlemas is therefore tested before it is called, and a missing one counts as no
    // terminal.
    const registers::TRegisterLinks &links = registers::Links();
    const bool payroll = registers::PayrollPartnerForms();
    btOseKorr->setVisible(mainData().DirectDebitAllowed);
    // Without "iD" the registry-code field takes its room.
    btID->setVisible(!payroll && links.KaardiTerminalOlemas && links.KaardiTerminalOlemas());
    btEriHinnad->setVisible(payroll || bool(links.PartneriEriHinnad));
}

void TfmPartneridList::btEriHinnadClick()
{
    registers::Require(registers::Links().PartneriEriHinnad, "Erihinnad")(GetTransaction(), ReadOnlyMode);
}

void TfmPartneridList::btIDClick()
{
    QString code;
    QString name;
    const auto &read = registers::Require(registers::Links().ReadIDCard, "ID-kaardi lugemine");
    // A failed reading or a blank code leaves the field as it was. Otherwise setText sets off
    // textChanged, so the code from the card goes through SearchChanged just as a typed one does.
    if (read(code, name) && !code.trimmed().isEmpty()) edRegKmRegNr->setText(code.trimmed());
}

void TfmPartneridList::updateDirectDebitButton()
{
    // Depends on the rows of the direct-debit dataset, not on the partner record, which is why
    // that dataset has an observer of its own.
    if (btOseKorr) btOseKorr->setEnabled(dsPartnOtseKorr.Active() && !dsPartnOtseKorr.IsEmpty());
}

void TfmPartneridList::updateRelatedButton()
{
    if (!btSeotudPartnerid || !dmLaduMainData) return;
    // Stays false for a closed or empty list, a missing SEOTUD_PART_ARV column and a count of 0,
    // so the button shows only when related partners are known to exist.
    bool related = false;
    if (mainData().ContactsArePartners && dsPartner.Active() && !dsPartner.IsEmpty())
        if (const db::Field *f = dsPartner.FindField(QStringLiteral("SEOTUD_PART_ARV")))
            related = f->AsInteger() > 0;
    btSeotudPartnerid->setVisible(related);
}

void TfmPartneridList::rerunWithCode(const QString &code)
{
    // The other search fields are emptied first because their conditions are joined by AND: a name
    // left over from the last search could hide the very partner that is wanted.
    ClearSearch();
    edKood->setText(code);
    RunQuery(false);
}

void TfmPartneridList::btTegevuskohadClick()
{
    ShowListForm(
        [] { return new TfmPartneriKohadList(); }, GetTransaction(), true, ReadOnlyMode, true, true, this);
}

void TfmPartneridList::btPartneriKontaktidClick()
{
    const bool openAsPartner = mainData().ContactsArePartners;
    // Ties the contacts to the current partner of this list. It has to be done before RunQuery
    // below, which would otherwise read them without the right master.
    registers::PartnerMasterData().PartnerContacts->quPartKont.setMaster(GetDataSet());
    // The pointer frees the list on every way out, including an exception. It also has to outlive
    // the dialog, because ResultCode is read after the dialog has closed.
    std::unique_ptr<TfmPartneriKontaktidList> list(TfmListBaas::NewList<TfmPartneriKontaktidList>());
    list->ParentList = this;
    list->SetTransaction(GetTransaction());
    list->RegisterMode = true;
    list->SetReadOnly(ReadOnlyMode);
    list->btAvaIsikPartnerina->setVisible(openAsPartner);
    list->RunQuery(false);
    // "Ava" closes the contacts with Yes: the person is shown as a partner.
    if (ui::execModal(list.get()) != ui::mrYes || !openAsPartner) return;
    bool isNumber = false;
    // A result that is empty or not a number leaves the present search alone.
    const int personId = list->ResultCode.toInt(&isNumber);
    if (isNumber) rerunWithCode(QString::number(personId));
}

void TfmPartneridList::btPangaKontodClick()
{
    // The bank accounts dataset must follow this list's current partner before the form that shows
    // it is opened.
    registers::PartnerMasterData().PartnerBanking->quPartnPangaKontod.setMaster(GetDataSet());
    ShowListForm(
        [] { return new TfmPartneriPangaKontod(); }, GetTransaction(), true, ReadOnlyMode, true, true);
}

void TfmPartneridList::btMarkusedClick()
{
    registers::Require(registers::Links().PartnerNotesList, "Partneri märkused")(
        GetTransaction(), ReadOnlyMode);
}

void TfmPartneridList::btOseKorrClick()
{
    QString code, name;
    registers::Require(registers::Links().LihtValikuList, "Valikute nimekiri")(
        _(QStringLiteral("Partneri otsekorralduslepingud")), dsPartnOtseKorr, QStringLiteral("VIITENUMBER"),
        QStringLiteral("LEPING_NIMI"), QStringLiteral("PARTN_OK_LEPINGUD"), QString(), nullptr, nullptr, code,
        name);
}

void TfmPartneridList::btSeotudPartneridClick()
{
    int partnerId = 0;
    bool openAll = false;
    if (!registers::PartnerMasterData().Partners->ShowPersonRelatedPartners(dsPartner, &partnerId, &openAll))
        return;
    // The button is shown only with ContactsArePartners on, and the same setting makes BuildQuery
    // read a number in edIsikuNimi as a person's id. The choice of field below relies on that; in
    // edKood the number finds the partner itself.
    ClearSearch();
    // All: the person and every partner it is a contact person of.
    (openAll ? edIsikuNimi : edKood)->setText(QString::number(partnerId));
    RunQuery(false);
}

void TfmPartneridList::btAllkontoClick()
{
    const int partnerId = currentPartnerId();
    if (partnerId == 0) return;
    db::Transaction &t = *GetTransaction();
    TdmTolvarMainData &dm = mainData();
    const QString account = dm.GeneralChart->FindAccountBySubAccountGroup(PartnerGroup, &t);

    const int current = finders::FindPartneriAllkonto(partnerId, t);
    // A negative answer means that the partner has no sub-account yet, and the warning is skipped.
    // With one, anything but Yes leaves the link as it is.
    if (current >= 0) {
        const QString currentName = dm.Accounts->GetSubAccountName(account, QString::number(current), &t);
        const QString question = _(QStringLiteral("HOIATUS:")) + QLatin1Char(' ')
            + _(QStringLiteral("kui Sa ei ole endas päris kindel, siis ära edasi tee!"))
            + QStringLiteral("\n\n")
            + _(QStringLiteral("Valitud partner on seotud allkontoga %s"))
                  .replace(QLatin1String("%s"), QString::number(current))
            + QStringLiteral(" : ") + currentName + QStringLiteral("\n\n")
            + _(QStringLiteral("Kas soovid seda muuta?"));
        if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")), question, ui::mbYesNo)
            != ui::mrYes)
            return;
    }

    const QString name = currentText("FULL_NAME").trimmed();
    QString chosenName;
    const QString chosen
        = registers::ChooseAllkonto(name, &t, account, true, &chosenName, name, false, ReadOnlyMode);
    // An empty answer means that nothing was chosen, so the old link stays and nothing is
    // committed.
    if (chosen.isEmpty()) return;
    const int number = StrToIntChecked(chosen);
    finders::SetPartAkSeos(partnerId, PartnerGroup, t, number);
    // Makes the link permanent but keeps the transaction open, as the list and its datasets go on
    // using it. Whatever else was pending in this shared transaction is committed along with it.
    t.CommitRetaining();
}

// --- adding and changing -------------------------------------------------------------------

int TfmPartneridList::ShowEditForm()
{
    // The values taken over from the search have to be in the record before the card opens, so
    // that the user sees them there. PrepareEditForm does not use its argument, hence the null.
    PrepareEditForm(nullptr);
    const auto &edit = registers::Require(registers::Links().PartnerEdit, "Partneri kaart");
    return edit(this, dsPartner, ReadOnlyMode) ? ui::mrOk : ui::mrCancel;
}

void TfmPartneridList::PrepareEditForm(QDialog *)
{
    // Only a new record is filled in; an existing one must not be overwritten with search text.
    // The name comes first: if both fields are filled, only NIMI is set, and a registry number is
    // used only without a name and only when it is all digits.
    if (dsPartner.State() != db::DataSetState::Insert) return;
    const QString name = edNimi->text().trimmed();
    const QString regNr = edRegKmRegNr->text().trimmed();
    if (!name.isEmpty())
        dsPartner.FieldByName(QStringLiteral("NIMI"))->setAsString(name);
    else if (!regNr.isEmpty() && IsDigitsOnly(regNr))
        dsPartner.FieldByName(QStringLiteral("REGNR"))->setAsString(regNr);
}

QString TfmPartneridList::partnerAccount(db::Transaction &transaction) const
{
    // An account number set on the form goes before the one found through the partners'
    // sub-account group. The result may still be empty, which giveSubAccount answers with an
    // error.
    const QString given = PartnerAccountNr.trimmed();
    if (!given.isEmpty()) return given;
    return mainData().GeneralChart->FindAccountBySubAccountGroup(PartnerGroup, &transaction);
}

bool TfmPartneridList::interactiveSubAccount() const
{
    // The preferences form may not exist; then only the list's own flag counts.
    return InteractiveSubAccount || (fmEelistused && fmEelistused->cbInteraktPartAK->isChecked());
}

// Links a sub-account to the partner and returns its number. It commits nothing itself: failures
// leave as exceptions, so that the caller's TPartnerWork can undo the partner's other changes
// together with this one.
int TfmPartneridList::giveSubAccount(
    int partnerId, const QString &name, const QString &account, db::Transaction &transaction)
{
    // Without the partners' account there is nothing to make the
    // sub-account on (the user has been told why).
    if (account.isEmpty()) throw EAppError(subAccountError(-1));
    if (interactiveSubAccount()) {
        // Offered again until the user chooses one.
        for (;;) {
            QString chosenName;
            const QString chosen = registers::ChooseAllkonto(
                name, &transaction, account, true, &chosenName, name, false, ReadOnlyMode);
            // typedPartnerId serves here as a plain number parser. An empty choice, other
            // characters and a number too large all give -1 and, like 0, lead back to the chooser,
            // so the number returned is at least 1.
            const int number = typedPartnerId(chosen.trimmed());
            if (number <= 0) continue;
            finders::SetPartAkSeos(partnerId, PartnerGroup, transaction, number);
            return number;
        }
    }
    int number = 0;
    // Here 0 means success, and the new number comes back through the first argument. The other
    // results are turned into texts by subAccountError.
    const int result = mainData().Accounts->GetNextSubAccountNumber(number, account, name, &transaction);
    if (result != 0) throw EAppError(subAccountError(result));
    // The sub-account comes first and the partner second, the other way round than in
    // SetPartAkSeos. Both are plain ints, so the compiler would not notice a swap.
    finders::AddPartAkSeos(number, partnerId, transaction, account);
    return number;
}

bool TfmPartneridList::makeReference(
    const QString &reference, int subAccount, int partnerId, db::Transaction &transaction) const
{
    // Answers 0 only when the database refused, which it has shown.
    return mainData().Finance->FindOrCreateReferenceByCustomerRef(
               reference, subAccount, partnerId, QString(), transaction, QString(), true)
        != 0;
}

void TfmPartneridList::AddRecord()
{
    if (!InsertRecord()) return;
    if (!partnerFormConfirmed(*this)) return;

    // The partner, its sub-account, the link and the reference are committed
    // together or not at all.
    db::Transaction &t = *GetTransaction();
    // Tells a failed Post from a later failure. Before the Post has succeeded there is no partner
    // row to remove, and cancelling the edit is enough.
    bool posted = false;
    int partnerId = 0;
    // Begun before the Post, so that undoing the work also covers the new partner row.
    registers::TPartnerWork work(t, QStringLiteral("PARTNER_LIST_WORK"));
    try {
        if (db::IsEditing(&dsPartner)) dsPartner.Post();
        posted = true;
        // The id and the name are read from the record after the Post, not before it, because
        // FULL_NAME is put together by the database.
        partnerId = currentPartnerId();
        const QString name = currentText("FULL_NAME").trimmed();
        const int subAccount = giveSubAccount(partnerId, name, partnerAccount(t), t);
        const QString reference = currentText("VIITENUMBER").trimmed();
        // A refusal has already been shown to the user, so db::Abort is thrown: it sends the work
        // to the undo below, and showPartnerError then stays quiet.
        if (!reference.isEmpty() && subAccount >= 1 && !makeReference(reference, subAccount, partnerId, t))
            throw db::Abort();
        work.commit();
    } catch (...) {
        // The error is kept and shown only at the end, once the work is undone and the form freed.
        // No message box then waits for the user while the partner is half removed.
        const std::exception_ptr error = std::current_exception();
        const bool undone = work.undo();
        CancelEdit();
        if (posted) {
            // Committed on the way (see TPartnerWork::undo): the partner goes
            // again, so that no partner without its sub-account is left.
            if (!undone) {
                try {
                    // The rows of PART_AK_VAST refer to the partner, so they are deleted first;
                    // with a foreign key between the tables, the other order would be refused.
                    for (const char *sql : { "delete from PART_AK_VAST where PART_ID = :PART_ID",
                             "delete from PARTNER where PART_ID = :PART_ID" }) {
                        db::SqlStatement statement(&t);
                        statement.setSQL(QLatin1String(sql));
                        statement.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
                        statement.ExecQuery();
                    }
                    // The partner was committed earlier, so its removal needs a commit of its own
                    // to last.
                    t.CommitRetaining();
                } catch (...) {
                    // A failure of the removal is shown on its own and does not replace the first
                    // error, which is still shown below.
                    ui::showCurrentException();
                }
            }
            // The grid drops the row that is no more; read again without
            // the commit of a new search, which would take along whatever
            // else the shared transaction holds.
            if (dsPartner.Active()) dsPartner.Refresh();
        }
        FreeEditForm();
        showPartnerError(error);
        return;
    }
    FreeEditForm();
}

// Returns 1 once the changed partner has been saved, even if the sub-account or the reference then
// failed, and 0 when there was no record or the user gave up. A failed save leaves as an
// exception.
int TfmPartneridList::EditRecord()
{
    if (!HasRecords()) return 0;
    // Has to be read before the form opens, as the form changes this same record and the old value
    // is needed for comparison afterwards.
    const QString oldReference = currentText("VIITENUMBER").trimmed();
    if (!partnerFormConfirmed(*this)) return 0;

    TMyHourGlassSQL wait;
    try {
        // The partner is committed by itself here. An error after this point can no longer take
        // back the user's changes, only the work on the sub-account and the reference.
        PostAndCommit();
    } catch (...) {
        CancelEdit();
        FreeEditForm();
        throw;
    }
    FreeEditForm();

    // The changed partner is saved; its sub-account follows it as one unit.
    db::Transaction &t = *GetTransaction();
    const int partnerId = currentPartnerId();
    const QString name = currentText("FULL_NAME").trimmed();
    const QString reference = currentText("VIITENUMBER").trimmed();
    {
        registers::TPartnerWork work(t, QStringLiteral("PARTNER_LIST_WORK"));
        try {
            const QString account = partnerAccount(t);
            int subAccount = finders::FindPartneriAllkonto(partnerId, t);
            // A partner without a sub-account gets one now; otherwise the existing one keeps its
            // number and takes over the partner's present name.
            if (subAccount < 0)
                subAccount = giveSubAccount(partnerId, name, account, t);
            else
                mainData().Accounts->ChangeSubAccount(account, subAccount, name, &t);
            // The reference is handled only when it is filled and really changed: 123 left as 123
            // does nothing, 123 changed to 456 calls makeReference, and an emptied field does
            // nothing.
            if (!reference.isEmpty() && reference != oldReference && subAccount > 0
                && !makeReference(reference, subAccount, partnerId, t))
                throw db::Abort();
            work.commit();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            // The answer of undo is not needed here as it is in AddRecord: the partner existed
            // before and stays, so there is no row to remove.
            work.undo();
            showPartnerError(error);
        }
    }
    // Sent even when the sub-account step has failed, because the partner's own data is committed
    // by then and cached copies would be out of date.
    registers::PartnerMasterData().Partners->NotifyPartnerChanged(
        PartnerLookupKind, QString::number(partnerId));
    return 1;
}

void TfmPartneridList::DeleteRecord()
{
    // While a record is being added or changed, deleting only drops that edit; no stored partner
    // is touched.
    if (db::IsEditing(&dsPartner)) {
        dsPartner.Cancel();
        return;
    }
    if (!HasRecords()) return;
    int replacingId = 0;
    const int deletedId = registers::PartnerMasterData().Partners->ReplaceOrDeletePartner(
        dsPartner, *GetTransaction(), false, replacingId);
    // If the search was for the deleted id, the field follows the replacement: with 12 replaced by
    // 34, a search for 12 becomes one for 34, and the query below shows the partner that took
    // over. Another search text is left alone.
    if (deletedId != 0 && replacingId != 0 && edKood->text().trimmed() == QString::number(deletedId))
        edKood->setText(QString::number(replacingId));
    RunQuery(false);
}
