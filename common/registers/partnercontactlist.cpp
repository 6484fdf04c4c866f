/*
 * Lists a partner's contact persons, with a search by name or post, and edits one contact in a
 * form. The contact set belongs to the shared partner module, so the list changes its select and
 * master only for its own lifetime, watches it through an observer and lets go of it in the
 * destructor. BuildQuery() fixes the columns, the master link and the select; SetQueryParams()
 * must then supply the search text under the same condition. The form is bound to the same set
 * from its constructor on, and its person and place are filled through lookups.
 */
#include "common/registers/partnercontactlist.h"

#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partnerbanking.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/partnerbankaccounts.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

// --- TfmPartneriKontaktidList ---------------------------------------------------------------

TfmPartneriKontaktidList::TfmPartneriKontaktidList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartneriKontaktidList::TfmPartneriKontaktidList(
    QWidget *owner, int fixedPartnerId, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , FixedPartnerId(fixedPartnerId)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartneriKontaktidList::~TfmPartneriKontaktidList()
{
    // An expired token means that the contact set was destroyed before this window; m_query then
    // points to nothing and must not be touched.
    if (m_queryLife.expired()) return;
    // The observer's lambda holds this window. The set normally outlives it, and its next event
    // would otherwise call into a destroyed object.
    m_query->removeObserver(m_observer);
    // The contact set is the module's: the next window finds it as this one did.
    m_binding.reset();
    // Only a master that BuildQuery() took away is put back; otherwise the set keeps the one it
    // has.
    if (m_masterChanged) m_query->setMaster(m_foundMaster);
}

void TfmPartneriKontaktidList::build()
{
    setObjectName(QStringLiteral("fmPartneriKontaktidList"));
    setWindowTitle(QStringLiteral("Partneri kontaktisikud"));

    registers::AddPartnerCaption(SearchArea(), lblPartner, lblPartnerNimi);
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lblNimi, QStringLiteral("Nimi või amet:"), "lblNimi", "edNimi");

    btAvaIsikPartnerina = new QPushButton(QStringLiteral("Ava"), Panel2);
    btAvaIsikPartnerina->setObjectName(QStringLiteral("btAvaIsikPartnerina"));
    btAvaIsikPartnerina->setToolTip(QStringLiteral("Näita isikut partnerite listis"));
    btAvaIsikPartnerina->setAutoDefault(false);
    // Starts hidden; while it stays so, updateOpenButton() leaves it alone.
    btAvaIsikPartnerina->setVisible(false);
    auto *bottom = static_cast<QHBoxLayout *>(Panel2->layout());
    // Placed directly after btMuuda: if that stands at index 2, this button goes in at 3. The cast
    // above relies on the panel having a horizontal box layout.
    bottom->insertWidget(bottom->indexOf(btMuuda) + 1, btAvaIsikPartnerina);
    connect(btAvaIsikPartnerina, &QPushButton::clicked, this,
        [this] { Guarded([this] { btAvaIsikPartnerinaClick(); }); });

    m_query = &registers::PartnerMasterData().PartnerContacts->quPartKont;
    // Taken together with the pointer: it is the destructor's only means of telling whether the
    // set still exists.
    m_queryLife = m_query->lifeToken();
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(
        *m_query, registers::TSharedDataSetBinding::KeepSelect);
    // Noted before any query is built, because BuildQuery() may detach the master.
    m_foundMaster = m_query->master();
    SetDataSet(m_query);
    // Any event of the set, whatever its kind, checks the button again, so it follows rows being
    // added, deleted or reloaded.
    m_observer = m_query->addObserver([this](db::DataEvent, int) { updateOpenButton(); });
}

void TfmPartneriKontaktidList::updateOpenButton()
{
    // isHidden() is true only for a button that was itself hidden. isVisible() would also be false
    // while the window is not yet shown, and the state would then be missed.
    if (!btAvaIsikPartnerina || btAvaIsikPartnerina->isHidden()) return;
    // Where contacts are not partners, the enabled state is not decided here.
    if (!registers::PartnerMasterData().Main->ContactsArePartners) return;
    btAvaIsikPartnerina->setEnabled(HasRecords());
}

void TfmPartneriKontaktidList::BuildQuery(QStringList &sqlLines)
{
    TdmLaduMainData &md = registers::PartnerMasterData();
    // Companies with leasing contracts take purchase orders otherwise.
    QStringList columns = { QStringLiteral("ISIK_NIMI"), QStringLiteral("AMET"),
        QStringLiteral("PART_KOHT_NIMI"), QStringLiteral("ON_ESINDUSOIGUS"), QStringLiteral("ON_TELL_OIGUS"),
        QStringLiteral("E_POST"), QStringLiteral("TEL") };
    // Only the grid column goes. The select still reads the field, because the form's checkbox
    // stays bound to it even when hidden.
    if (md.Main->HasContracts) columns.removeAll(QStringLiteral("ON_TELL_OIGUS"));
    // Safe to repeat at every build, since a new layout replaces the earlier one. Fields that the
    // select reads but this list does not name, such as ISIK_ID and PK_ID, stay hidden.
    registers::SetGridColumns(*this, columns);

    const QString key = FixedPartnerId != 0 ? QString::number(FixedPartnerId) : QStringLiteral(":PART_ID");
    // Applies only while the list shows the module's own set. A fixed partner's number stands in
    // the select, so the master is detached and no longer steers the rows. With 0 the select needs
    // :PART_ID, so a set without a master gets the partner set.
    if (GetDataSet() == m_query) {
        db::DataSet *partners = &md.Partners->quPartner;
        if (FixedPartnerId != 0) {
            if (m_query->master()) {
                m_query->setMaster(nullptr);
                // Stays true through later builds: they find no master and skip this branch, and
                // the destructor still knows that it has to restore one.
                m_masterChanged = true;
            }
        } else if (!m_query->master()) {
            m_query->setMaster(partners);
        }
    }
    // The person's own phones and mail get names ending in _ISIK, so that they do not clash with
    // those kept for this partner. The left joins keep contacts whose person or place is missing.
    sqlLines << QStringLiteral(
        "select PART_KONT.AMET, PART_KONT.ISIK_ID, PART_KONT.KOMMENT, PART_KONT.PART_ID, PART_KONT.PK_ID,"
        "PART_KONT.ON_ESINDUSOIGUS, PART_KONT.ON_TELL_OIGUS, PART_KONT.TEL, PART_KONT.TEL2, PART_KONT.E_POST,"
        "ISIKUD_VIEW.TEL as TEL_ISIK, ISIKUD_VIEW.TEL2 as TEL2_ISIK, ISIKUD_VIEW.E_POST as E_POST_ISIK,"
        "ISIKUD_VIEW.KOGUNIMI as ISIK_NIMI, PART_KONT.PART_KOHT_ID, PARTNER_KOHT.NIMI AS PART_KOHT_NIMI")
             << QStringLiteral("from PART_KONT")
             << QStringLiteral("left join ISIKUD_VIEW on ISIKUD_VIEW.ISIK_ID = PART_KONT.ISIK_ID")
             << QStringLiteral("left join PARTNER_KOHT on PARTNER_KOHT.PART_KOHT_ID = PART_KONT.PART_KOHT_ID")
             << QStringLiteral("where PART_KONT.PART_ID = ") + key;
    const QString text = edNimi->text().trimmed();
    if (!text.isEmpty()) {
        // One parameter serves both tests, as arg() replaces each %1. A contact is found if the
        // text is part of the post or if the name function accepts the person's name.
        const QString q = SqlTextParam(QStringLiteral("OTSING"), text);
        sqlLines << QStringLiteral(
            "and (PART_KONT.AMET CONTAINING %1 OR FIRNIMICONTAINS(ISIKUD_VIEW.KOGUNIMI, %1)=1)")
                        .arg(q);
    }
    sqlLines << QStringLiteral("order by ISIKUD_VIEW.KOGUNIMI");
}

void TfmPartneriKontaktidList::SetQueryParams(db::Query &query)
{
    // The same trimmed text and the same test as in BuildQuery(): the parameter exists only when
    // the condition was added. Three blanks trim to nothing, so neither is made.
    const QString text = edNimi->text().trimmed();
    if (!text.isEmpty()) query.ParamByName(QStringLiteral("OTSING")).setAsString(text);
}

void TfmPartneriKontaktidList::StoreSelection()
{
    // Returns the person's id, not the key of the contact row, so one person listed for two places
    // gives the same code twice.
    ResultCode = m_query->FieldByName(QStringLiteral("ISIK_ID"))->AsString().trimmed();
    ResultName = m_query->FieldByName(QStringLiteral("ISIK_NIMI"))->AsString();
}

void TfmPartneriKontaktidList::RegisterSortSettings()
{
    lblPartner->setFont(font());
    lblPartnerNimi->setFont(font());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmPartneriKontaktidList::GetSettingsSection()
{
    return QString();
}

void TfmPartneriKontaktidList::AddRecord()
{
    // A fixed partner has no master to supply the key, so PART_ID is set on the new row before its
    // form opens.
    if (FixedPartnerId == 0)
        TfmListTransBaas::AddRecord();
    else
        registers::AddKeyedRecord(*this, *m_query, QStringLiteral("PART_ID"), FixedPartnerId);
}

TfmListTransBaas::EditFormClass TfmPartneriKontaktidList::GetEditFormClass()
{
    // Runs each time a form is wanted. Forms are direct children of the list, and findChildren()
    // returns a separate list, so deleting them in the loop does not disturb it.
    return [this]() -> QDialog * {
        // A contact form is left to the list when it closes; one is enough.
        for (TfmPartneriKontaktisik *old : findChildren<TfmPartneriKontaktisik *>(Qt::FindDirectChildrenOnly))
            delete old;
        return new TfmPartneriKontaktisik(this, m_query);
    };
}

void TfmPartneriKontaktidList::btAvaIsikPartnerinaClick()
{
    // Closes the window with the person as its result. The order matters: a pending edit is posted
    // first, the result is read while the set is still open, and the commit comes after both.
    if (!HasRecords()) return;
    if (m_query->Editing()) m_query->Post();
    StoreSelection();
    if (RegisterMode) m_query->Close();
    // A transaction of the list's own is ended. One lent by the caller is committed but kept
    // active, so that the caller can go on using it.
    if (db::Transaction *t = GetTransaction(); t && t->Active()) {
        if (OwnTransaction)
            t->Commit();
        else
            t->CommitRetaining();
    }
    // Differs from mrOk, so the caller can tell opening the person from an ordinary choice.
    SetModalResult(ui::mrYes);
}

void TfmPartneriKontaktidList::ShowPartnerName()
{
    QString name;
    if (FixedPartnerId != 0) {
        // Without a transaction the name cannot be read, and the label is then emptied instead of
        // keeping an earlier name.
        if (db::Transaction *t = GetTransaction())
            name = registers::Require(registers::Links().GetPartnerName, "Partneri andmete lugemine")(
                FixedPartnerId, t);
    } else {
        name = registers::PartnerNameOnRow(m_query->master());
    }
    lblPartnerNimi->setText(name);
}

void TfmPartneriKontaktidList::showEvent(QShowEvent *event)
{
    // The name is set before the base handles the event, so the label is already filled when the
    // list appears.
    registers::Guarded([this] { ShowPartnerName(); });
    TfmListTransBaas::showEvent(event);
}

// --- TfmPartneriKontaktisik ---------------------------------------------------------------------

TfmPartneriKontaktisik::TfmPartneriKontaktisik(QWidget *owner, db::DataSet *contacts)
    : TfmDataEditForm(owner, contacts)
{
    setObjectName(QStringLiteral("fmPartneriKontaktisik"));
    setWindowTitle(QStringLiteral("Partneri kontaktisik"));

    auto *grid = new QGridLayout(Panel1);
    int row = 0;
    // Names the edit after its field, so "AMET" gives "dbedAMET", and binds it at once. Button
    // edits come back as the base type and are cast by the caller.
    const auto bind = [contacts](TDBEdit *edit, const char *field) {
        edit->setObjectName(QStringLiteral("dbed") + QLatin1String(field));
        edit->setDataSource(contacts);
        edit->setDataField(QLatin1String(field));
        return edit;
    };
    const auto addRow = [&](const QString &caption, QWidget *control) {
        auto *label = new QLabel(caption, Panel1);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    };

    // The person and the place are chosen through the finder, not typed.
    dbedISIK_NIMI = static_cast<TDBEditBtn *>(bind(new TDBEditBtn(Panel1), "ISIK_NIMI"));
    // The select takes the name from a joined view, while the contact row itself keeps ISIK_ID;
    // typing a name would not choose a person.
    dbedISIK_NIMI->setReadOnlyLink(true);
    dbedISIK_NIMI->OnBtnClick
        = [this](QObject *) { registers::Guarded([this] { LookupBtnClick(QStringLiteral("ISIK_NIMI")); }); };
    addRow(QStringLiteral("Isik:"), dbedISIK_NIMI);
    dbedAMET = bind(new TDBEdit(Panel1), "AMET");
    addRow(QStringLiteral("Amet:"), dbedAMET);
    dbmKOMMENT = new TDBMemo(Panel1);
    dbmKOMMENT->setObjectName(QStringLiteral("dbmKOMMENT"));
    dbmKOMMENT->setDataSource(contacts, QStringLiteral("KOMMENT"));
    dbmKOMMENT->setMaximumHeight(60);
    addRow(QStringLiteral("Komment:"), dbmKOMMENT);
    dbedPART_KOHT_NIMI = static_cast<TDBEditBtn *>(bind(new TDBEditBtn(Panel1), "PART_KOHT_NIMI"));
    dbedPART_KOHT_NIMI->setReadOnlyLink(true);
    dbedPART_KOHT_NIMI->OnBtnClick = [this](QObject *) {
        registers::Guarded([this] { LookupBtnClick(QStringLiteral("PART_KOHT_NIMI")); });
    };
    addRow(QStringLiteral("Partneri tegevuskoht:"), dbedPART_KOHT_NIMI);

    cbON_ESINDUSOIGUS = new TDBCheckBox(QStringLiteral("On esindusõigus"), Panel1);
    cbON_ESINDUSOIGUS->setObjectName(QStringLiteral("cbON_ESINDUSOIGUS"));
    cbON_ESINDUSOIGUS->setDataSource(contacts, QStringLiteral("ON_ESINDUSOIGUS"));
    grid->addWidget(cbON_ESINDUSOIGUS, row++, 1);
    cbON_TELL_OIGUS = new TDBCheckBox(QStringLiteral("Võib ostutellimusi teha"), Panel1);
    cbON_TELL_OIGUS->setObjectName(QStringLiteral("cbON_TELL_OIGUS"));
    cbON_TELL_OIGUS->setDataSource(contacts, QStringLiteral("ON_TELL_OIGUS"));
    grid->addWidget(cbON_TELL_OIGUS, row++, 1);
    // Companies with leasing contracts take purchase orders otherwise.
    if (registers::PartnerMasterData().Main->HasContracts) cbON_TELL_OIGUS->setVisible(false);

    // Builds one box of three edits and stores each through the pointer to its member. The last
    // argument marks the person's own details: they come from the joined ISIKUD_VIEW and not from
    // the contact row, so they are only shown.
    const auto group = [&](const QString &caption,
                           std::initializer_list<std::pair<const char *, TDBEdit **>> edits, bool own) {
        auto *box = new QGroupBox(caption, Panel1);
        auto *layout = new QGridLayout(box);
        int line = 0;
        // Captions go by position, so each group must list phone, second phone and mail in this
        // order and have no more than three entries.
        static const char *const Captions[] = { "Tel:", "Tel2:", "E-post:" };
        for (const auto &[field, edit] : edits) {
            *edit = bind(new TDBEdit(box), field);
            if (own) (*edit)->setReadOnlyLink(true);
            auto *label = new QLabel(QString::fromUtf8(Captions[line]), box);
            label->setBuddy(*edit);
            layout->addWidget(label, line, 0);
            layout->addWidget(*edit, line++, 1);
        }
        // The box spans both columns and takes one row of the form's grid; its own rows are
        // counted separately by line.
        grid->addWidget(box, row++, 0, 1, 2);
    };
    group(QStringLiteral("Sidevahendid (partneriga seotud)"),
        { { "TEL", &dbedTEL }, { "TEL2", &dbedTEL2 }, { "E_POST", &dbedE_POST } }, false);
    group(QStringLiteral("Sidevahendid (isiklikud)"),
        { { "TEL_ISIK", &dbedTEL_ISIK }, { "TEL2_ISIK", &dbedTEL2_ISIK },
            { "E_POST_ISIK", &dbedE_POST_ISIK } },
        true);

    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmPartneriKontaktisik::LookupBtnClick(const QString &fieldName)
{
    // Shared by the person and place buttons; the field name tells the finder which of them to
    // look up. The lookup gets the contact query's transaction, so it reads in the same one as the
    // row being edited.
    auto *query = dynamic_cast<db::Query *>(MainDataSource);
    registers::Require(registers::Links().LookupField, "Valikuloend")(
        *MainDataSource->FieldByName(fieldName), QString(), query ? query->transaction() : nullptr, true);
}
