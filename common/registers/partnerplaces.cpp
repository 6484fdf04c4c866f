/*
 * Lists, searches, edits and deletes the places of the master data module's current partner, and
 * builds the form for one place. The list runs on the module's shared quPartneriKoht as a detail
 * of quPartner: BuildQuery joins the select, the partner condition and the search filter, and
 * SetQueryParams must then supply exactly the parameter that the filter used. The form binds its
 * controls to the set it is given, so list and form stand on the same record. Choice lists, the
 * country lookup and the address parser are reached through registers::Links(). Deleting with a
 * replacement moves the shared set's cursor, so what is needed of the old place is read
 * beforehand.
 */
#include "common/registers/partnerplaces.h"

#include "common/dbcore/financecompanies.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/datasetfun.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTableView>

// --- what the partner's detail lists share --------------------------------------------------

namespace registers
{

// Both labels are made here, handed back through the references and owned by the area, which must
// already have a layout. The name label starts empty and is filled by the list later.
void AddPartnerCaption(QWidget *area, QLabel *&caption, QLabel *&name)
{
    caption = new QLabel(QStringLiteral("Partner:"), area);
    caption->setObjectName(QStringLiteral("lblPartner"));
    name = new QLabel(area);
    name->setObjectName(QStringLiteral("lblPartnerNimi"));
    area->layout()->addWidget(caption);
    area->layout()->addWidget(name);
}

QString PartnerNameOnRow(const db::DataSet *partners)
{
    // Editing() counts as a row too, so a set without records still gives the name while one is
    // being entered. A null or closed set gives an empty string, without touching the field.
    const bool onRow = partners && partners->Active() && (!partners->IsEmpty() || partners->Editing());
    return onRow ? partners->FieldByName(QStringLiteral("NIMI"))->AsString() : QString();
}

} // namespace registers

// --- TfmPartneriKohadList ------------------------------------------------------------------

TfmPartneriKohadList::TfmPartneriKohadList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The parameters stand in another order than in the base class, which takes the transaction first
// and the read-only mode last; keep that in mind when changing either call.
TfmPartneriKohadList::TfmPartneriKohadList(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartneriKohadList::~TfmPartneriKohadList()
{
}

void TfmPartneriKohadList::build()
{
    setObjectName(QStringLiteral("fmPartneriKohadList"));
    setWindowTitle(QStringLiteral("Partneri tegevuskohad"));

    // The caption goes in before the search field because the area's layout takes widgets in the
    // order they are added.
    registers::AddPartnerCaption(SearchArea(), lblPartner, lblPartnerNimi);
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lblNimi, QStringLiteral("Nimi või aadress:"), "lblNimi", "edNimi");

    m_query = &registers::PartnerMasterData().PartnerContacts->quPartneriKoht;
    // The place set is the module's: leave it with the select it had, for
    // the next window that opens it as the partner's detail.
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(
        *m_query, registers::TSharedDataSetBinding::KeepSelect);
    SetDataSet(m_query);
    registers::SetGridColumns(
        *this, QStringList { QStringLiteral("NIMI"), QStringLiteral("AADR"), QStringLiteral("TEL") });
}

// Appends the select and from lines but no condition; the caller adds the where. The loops add
// sixteen address columns, eight parts for each of the two prefixes, from AADR_1 to
// POSTAADR_PARSED_OK.
void TfmPartneriKohadList::AppendPlaceSelect(QStringList &sqlLines)
{
    QStringList columns = db::ColumnList("AADR,E_POST,EPOST,FAX,JUHT_NIMI,JUHT_PERE,KOMMENT,NIMI,PART_ID,"
                                         "PART_KOHT_ID,POSTAADR,RAAMV_NIMI,RAAMV_PERE,TEL,TEL2,AGENT_ID,"
                                         "RIIGI_KOOD,KMREGNR,KMREG_KUUP,KMREG_KUSTUT_KUUP,TOLLITSOONIS");
    for (const char *prefix : { "AADR_", "POSTAADR_" })
        for (const char *part :
            { "1", "2", "COUNTRY_CODE", "COUNTRY", "CITY", "COUNTY", "POSTALCODE", "PARSED_OK" })
            columns << QLatin1String(prefix) + QLatin1String(part);
    // The country's name is filled in by the place set.
    columns << QStringLiteral("cast(null as varchar(100)) as RIIGI_NIMI");
    sqlLines << QStringLiteral("select ") + columns.join(QStringLiteral(", "));
    sqlLines << QStringLiteral("from PARTNER_KOHT");
}

// The search condition begins with "and", so the caller must have added a where before this call.
// The order by closes the statement, so nothing may be appended after it.
void TfmPartneriKohadList::AppendPlaceFilter(QStringList &sqlLines)
{
    const QString text = edNimi->text().trimmed();
    if (!text.isEmpty()) {
        // arg() replaces all three %1 at once, so one parameter serves the three comparisons and
        // is set once by name. A text found in either address or in the name is enough.
        const QString q = SqlTextParam(QStringLiteral("OTSING"), text);
        sqlLines << QStringLiteral("and (AADR CONTAINING %1 OR POSTAADR CONTAINING %1 OR NIMI CONTAINING %1)")
                        .arg(q);
    }
    sqlLines << QStringLiteral("order by NIMI, AADR");
}

void TfmPartneriKohadList::BuildQuery(QStringList &sqlLines)
{
    // The master supplies :PART_ID from the partner set's current row, which is why SetQueryParams
    // does not set it.
    m_query->setMaster(&registers::PartnerMasterData().Partners->quPartner);
    AppendPlaceSelect(sqlLines);
    sqlLines << QStringLiteral("where PART_ID = :PART_ID");
    AppendPlaceFilter(sqlLines);
}

void TfmPartneriKohadList::SetQueryParams(db::Query &query)
{
    const QString text = edNimi->text().trimmed();
    // The test must stay the same as in AppendPlaceFilter, trimming included: for a field holding
    // only blanks the select has no OTSING, and none may be asked for here.
    if (!text.isEmpty()) query.ParamByName(QStringLiteral("OTSING")).setAsString(text);
}

void TfmPartneriKohadList::AfterRunQuery()
{
    showPartnerName();
}

void TfmPartneriKohadList::showEvent(QShowEvent *event)
{
    // The partner set may have moved since the last query, so the name is read again before the
    // window appears.
    showPartnerName();
    TfmListTransBaas::showEvent(event);
}

void TfmPartneriKohadList::showPartnerName()
{
    lblPartnerNimi->setText(registers::PartnerNameOnRow(&registers::PartnerMasterData().Partners->quPartner));
}

void TfmPartneriKohadList::StoreSelection()
{
    ResultCode = m_query->FieldByName(QStringLiteral("PART_KOHT_ID"))->AsString().trimmed();
    ResultName = m_query->FieldByName(QStringLiteral("NIMI"))->AsString().trimmed();
}

void TfmPartneriKohadList::RegisterSortSettings()
{
    lblPartner->setFont(font());
    lblPartnerNimi->setFont(font());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmPartneriKohadList::GetSettingsSection()
{
    return QString();
}

TfmListTransBaas::EditFormClass TfmPartneriKohadList::GetEditFormClass()
{
    // The list is the parent of the new form, which is how the search among its direct children
    // finds it the next time. The old form is deleted at that point, so no pointer to it may be
    // kept beyond the next call.
    return [this]() -> QDialog * {
        // A place form is left to the list when it closes; one is enough.
        for (TfmPartneriKoht *old : findChildren<TfmPartneriKoht *>(Qt::FindDirectChildrenOnly))
            delete old;
        return new TfmPartneriKoht(this, m_query);
    };
}

int TfmPartneriKohadList::EditRecord()
{
    const int saved = TfmListTransBaas::EditRecord();
    // Only a result of 1 is announced, and HasRecords guards the reading of the id. The id is read
    // after the base call, from the row on which the set then stands.
    if (saved == 1 && HasRecords())
        registers::PartnerMasterData().Partners->NotifyPartnerChanged(
            18, m_query->FieldByName(QStringLiteral("PART_KOHT_ID"))->AsString().trimmed());
    return saved;
}

// Deleting a place: with a replacement everything that refers to the place
// moves to the replacing place of the same partner before it goes; without
// one the database refuses a place that is still referred to.
void TfmPartneriKohadList::DeleteRecord()
{
    if (!HasRecords()) return;
    // An id of 0, which an empty field also gives, counts as no place and ends the deletion before
    // any question is asked.
    const int placeId = m_query->FieldByName(QStringLiteral("PART_KOHT_ID"))->AsInteger();
    if (placeId == 0) return;
    // Both ids are taken now, because the choice list below moves this set to another row.
    const int partnerId = m_query->FieldByName(QStringLiteral("PART_ID"))->AsInteger();

    const int answer
        = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Partneri tegevuskoha kustutamine")),
            _(QStringLiteral("Kas soovite valida asendava tegevuskoha?")), ui::mbYesNoCancel);
    // "No" means deletion without a replacement and goes the base class's way; anything other than
    // "Yes" after that, such as Cancel, leaves the place alone.
    if (answer == ui::mrNo) {
        TfmListTransBaas::DeleteRecord();
        return;
    }
    if (answer != ui::mrYes) return;

    // The name comes from the argument but the address from the row current at the call, so the
    // moment of the call matters. Before the choice it describes the place to delete; after it,
    // the chosen one. Name "Ladu" with address "Tartu" gives "Ladu Tartu".
    const auto describe = [this](const QString &name) {
        return name + QLatin1Char(' ') + m_query->FieldByName(QStringLiteral("AADR"))->AsString();
    };
    const QString deleted = describe(m_query->FieldByName(QStringLiteral("NIMI"))->AsString());
    // The choice list browses this list's own rows: choosing moves this list
    // to the chosen place.
    QString code, name;
    // A false result means nothing was chosen, and the method ends with no change to the data. The
    // place's text is filled in after the translation, so a translated sentence has to keep its
    // '%s'.
    if (!registers::Require(registers::Links().LihtValikuList, "Valikuloend")(
            FillPlaces(_(QStringLiteral("Valige asendus tegevuskohale '%s'")), { deleted }), *m_query,
            QStringLiteral("PART_KOHT_ID"), QStringLiteral("NIMI"), QString(), QString(), nullptr, nullptr,
            code, name))
        return;
    ResultCode = code;
    bool isNumber = false;
    int replacementId = code.trimmed().toInt(&isNumber);
    if (!isNumber) replacementId = 0;
    const QString replacement = describe(name);
    // Replacing a place by itself is refused: whatever refers to it would be moved onto the very
    // place that is to go.
    if (replacementId == placeId) {
        ui::ShowMessage(_(QStringLiteral("Tegevuskohta ei saa iseendaga asendada!")));
        return;
    }
    // Nothing has been written up to here, so any answer but "Yes" can simply return.
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            FillPlaces(_(QStringLiteral("Kustutame tegevuskoha '%s' ja asendame kohaga '%s'?")),
                { deleted, replacement }),
            ui::mbYesNo)
        != ui::mrYes)
        return;

    TMyHourGlassSQL wait;
    db::Transaction *transaction = GetTransaction();
    if (!transaction) return;
    transaction->ensureStarted();
    // Work already pending in the transaction is committed first. The rollback below therefore
    // undoes the replacement alone, and that earlier work stays even when the replacement fails.
    transaction->CommitRetaining();
    if (registers::PartnerMasterData().PartnerContacts->ReplaceOrDeletePartnerPlace(
            partnerId, placeId, *transaction, replacementId)) {
        transaction->CommitRetaining();
        // The set still holds the deleted row, so the query is run again once the change is
        // committed.
        RunQuery(false);
    } else {
        transaction->RollbackRetaining();
    }
}

// --- TfmPartneriKoht ---------------------------------------------------------------------------

TfmPartneriKoht::TfmPartneriKoht(QWidget *owner, db::DataSet *places)
    : TfmDataEditForm(owner, places)
{
    setObjectName(QStringLiteral("fmPartneriKoht"));
    setWindowTitle(QStringLiteral("Partneri tegevuskoht"));
    TdmLaduMainData &md = registers::PartnerMasterData();

    auto *grid = new QGridLayout(Panel1);
    // The counter is shared by addRow, the group boxes and the radio group, so the order of the
    // calls below is the order of the rows on the form.
    int row = 0;
    const auto label = [this](const QString &caption, QWidget *buddy) {
        auto *l = new QLabel(caption, Panel1);
        l->setBuddy(buddy);
        return l;
    };
    // Returns the edit it was given so that creating and binding fit in one expression. The type
    // comes back as TDBEdit; the casts to TDBEditBtn below are valid because those objects were
    // created as such.
    const auto bind = [places](TDBEdit *edit, const char *name, const char *field) {
        edit->setObjectName(QLatin1String(name));
        edit->setDataSource(places);
        edit->setDataField(QLatin1String(field));
        return edit;
    };
    // Without an extra widget the control spans columns 1 and 2. With one, as for the country, the
    // code takes column 1 and the name column 2.
    const auto addRow = [&](const QString &caption, QWidget *control, QWidget *extra = nullptr) {
        grid->addWidget(label(caption, control), row, 0);
        grid->addWidget(control, row, 1, 1, extra ? 1 : 2);
        if (extra) grid->addWidget(extra, row, 2);
        ++row;
    };

    dbedNIMI = bind(new TDBEdit(Panel1), "dbedNIMI", "NIMI");
    addRow(QStringLiteral("Nimi:"), dbedNIMI);
    dbedAADR = static_cast<TDBEditBtn *>(bind(new TDBEditBtn(Panel1), "dbedAADR", "AADR"));
    addRow(QStringLiteral("Aadress:"), dbedAADR);
    dbedPOSTAADR = static_cast<TDBEditBtn *>(bind(new TDBEditBtn(Panel1), "dbedPOSTAADR", "POSTAADR"));
    addRow(QStringLiteral("Postiaadr:"), dbedPOSTAADR);
    // Where addresses must be split they are entered only through the parser.
    if (md.Main->FinanceCompanies->IsAddressSplitRequired()) {
        dbedAADR->setReadOnlyLink(true);
        dbedPOSTAADR->setReadOnlyLink(true);
    }
    // The pointer is captured by value, so each button keeps its own edit after the loop variable
    // is gone.
    for (TDBEditBtn *address : { dbedAADR, dbedPOSTAADR })
        address->OnBtnClick = [this, address](QObject *) {
            registers::Guarded([this, address] { AddressBtnClick(address); });
        };

    dbmKOMMENT = new TDBMemo(Panel1);
    dbmKOMMENT->setObjectName(QStringLiteral("dbmKOMMENT"));
    dbmKOMMENT->setDataSource(places, QStringLiteral("KOMMENT"));
    dbmKOMMENT->setMaximumHeight(60);
    addRow(QStringLiteral("Komment:"), dbmKOMMENT);

    dblcAGENT = new TDBLookupComboBox(Panel1);
    dblcAGENT->setObjectName(QStringLiteral("dblcAGENT"));
    // The box lists the agents by NIMI and writes the chosen PART_ID into the place's AGENT_ID.
    dblcAGENT->ListSource = &md.Partners->quAgentLU;
    dblcAGENT->KeyField = QStringLiteral("PART_ID");
    dblcAGENT->ListField = QStringLiteral("NIMI");
    dblcAGENT->DataSource = places;
    dblcAGENT->DataField = QStringLiteral("AGENT_ID");
    dblcAGENT->OnDropDown = &FitLookupDropDownRows;
    dblcAGENT->OnKeyDown = [this](QWidget *control, int key, Qt::KeyboardModifiers shift) {
        ClearDBLookupOnKeyDown(control, key, shift);
    };
    // Loaded only now, when the list source, the key and the shown field are all set.
    dblcAGENT->reloadList();
    addRow(QStringLiteral("Agent:"), dblcAGENT);

    dbedKMREGNR = bind(new TDBEdit(Panel1), "dbedKMREGNR", "KMREGNR");
    addRow(QStringLiteral("KM.reg.nr:"), dbedKMREGNR);
    dbedRIIGI_KOOD = static_cast<TDBEditBtn *>(bind(new TDBEditBtn(Panel1), "dbedRIIGI_KOOD", "RIIGI_KOOD"));
    dbedRIIGI_KOOD->OnBtnClick
        = [this](QObject *) { registers::Guarded([this] { dbedRIIGI_KOODBtnClick(); }); };
    dbedRIIGI_NIMI = bind(new TDBEdit(Panel1), "dbedRIIGI_NIMI", "RIIGI_NIMI");
    // The country's name is not a stored column, since the list's select gives it as null for the
    // place set to fill, so it is shown but cannot be typed.
    dbedRIIGI_NIMI->setReadOnlyLink(true);
    addRow(QStringLiteral("Riik:"), dbedRIIGI_KOOD, dbedRIIGI_NIMI);
    dbedKMREG_KUUP = bind(new TDBEdit(Panel1), "dbedKMREG_KUUP", "KMREG_KUUP");
    addRow(QStringLiteral("KM.reg.kp:"), dbedKMREG_KUUP);
    dbedKMREG_KUSTUT_KUUP = bind(new TDBEdit(Panel1), "dbedKMREG_KUSTUT_KUUP", "KMREG_KUSTUT_KUUP");
    addRow(QStringLiteral("KM.reg.kustut:"), dbedKMREG_KUSTUT_KUUP);

    // Makes a titled box with one labelled edit per entry and stores each new edit through the
    // pointer to its member. The object name comes from the field, so "E_POST" gives "dbedE_POST".
    // The whole box takes one row of the outer grid, across its three columns.
    const auto group = [&](const QString &caption,
                           std::initializer_list<std::tuple<const char *, TDBEdit **, const char *>> edits) {
        auto *box = new QGroupBox(caption, Panel1);
        auto *layout = new QGridLayout(box);
        int line = 0;
        for (const auto &[text, edit, field] : edits) {
            *edit = new TDBEdit(box);
            (*edit)->setObjectName(QStringLiteral("dbed") + QLatin1String(field));
            (*edit)->setDataSource(places);
            (*edit)->setDataField(QLatin1String(field));
            auto *l = new QLabel(QString::fromUtf8(text), box);
            l->setBuddy(*edit);
            layout->addWidget(l, line, 0);
            layout->addWidget(*edit, line++, 1);
        }
        grid->addWidget(box, row++, 0, 1, 3);
    };
    group(QStringLiteral("Sidevahendid"),
        { { "Tel 1:", &dbedTEL, "TEL" }, { "Tel 2:", &dbedTEL2, "TEL2" },
            { "E-post:", &dbedE_POST, "E_POST" }, { "Faks:", &dbedFAX, "FAX" } });
    group(QStringLiteral("Juht"),
        { { "Eesnimi", &dbedJUHT_NIMI, "JUHT_NIMI" }, { "Perenimi", &dbedJUHT_PERE, "JUHT_PERE" } });
    group(QStringLiteral("Kontakt"),
        { { "Eesnimi", &dbedRAAMV_NIMI, "RAAMV_NIMI" }, { "Perenimi", &dbedRAAMV_PERE, "RAAMV_PERE" } });

    rgTOLLITSOONIS = new TDBRadioGroup(QStringLiteral("Asub tollitsoonis"),
        { QStringLiteral("ei"), QStringLiteral("tollilaos"), QStringLiteral("laeval"),
            QStringLiteral("lennukis") },
        {}, Panel1);
    rgTOLLITSOONIS->setObjectName(QStringLiteral("rgTOLLITSOONIS"));
    rgTOLLITSOONIS->setDataSource(places, QStringLiteral("TOLLITSOONIS"));
    grid->addWidget(rgTOLLITSOONIS, row++, 0, 1, 3);

    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmPartneriKoht::dbedRIIGI_KOODBtnClick()
{
    db::Field *country = MainDataSource->FieldByName(QStringLiteral("RIIGI_KOOD"));
    // The form is given a plain DataSet; only a Query has a transaction to pass on, and for any
    // other set the lookup gets null.
    auto *query = dynamic_cast<db::Query *>(MainDataSource);
    registers::Require(registers::Links().LookupField, "Valikuloend")(
        *country, QString(), query ? query->transaction() : nullptr, true);
}

// Serves both addresses: the edit's own data field decides which one is split. The parser receives
// the text now in the edit along with the field, as the two can differ while the user is typing.
void TfmPartneriKoht::AddressBtnClick(TDBEditBtn *edit)
{
    db::Field *address = MainDataSource->FieldByName(edit->DataField());
    const TFinanceCompaniesModule &companies = *registers::PartnerMasterData().Main->FinanceCompanies;
    registers::Require(registers::Links().ParseAddressField, "Aadressi tükeldamine")(
        *address, edit->text(), companies.SplitAddressAtOnceEE(), companies.SplitAddressAtOnce());
}

void TfmPartneriKoht::CancelData()
{
    // The base class cancels first, and only then does the box show its key again. In the other
    // order it would go on showing the agent whose choice was just cancelled.
    TfmDataEditForm::CancelData();
    dblcAGENT->showKey();
}
