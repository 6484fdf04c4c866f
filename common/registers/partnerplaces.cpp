#include "common/registers/partnerplaces.h"

#include "common/dbcore/financecompanies.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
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

#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>
#include <functional>

namespace
{

// A handler of a control: its error is shown and the form goes on.
void placeFormGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        ui::showCurrentException();
    }
}

// The message with its "%s" places filled in order.
QString placeMessage(QString text, const QStringList &values)
{
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

const char *const ShownFieldsProperty = "registersShownFields";

void applyGridFields(QTableView *grid)
{
    auto *model = qobject_cast<db::DataSetModel *>(grid->model());
    if (!model) return;
    const QStringList fields = grid->property(ShownFieldsProperty).toStringList();
    QHeaderView *header = grid->horizontalHeader();
    int placed = 0;
    for (const QString &name : fields) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const db::Field *field = model->fieldOfColumn(column);
            if (!field || field->FieldName().compare(name, Qt::CaseInsensitive) != 0) continue;
            header->moveSection(header->visualIndex(column), placed++);
            break;
        }
    }
    for (int column = 0; column < model->columnCount(); ++column) {
        const db::Field *field = model->fieldOfColumn(column);
        grid->setColumnHidden(column, !field || !fields.contains(field->FieldName(), Qt::CaseInsensitive));
    }
}

} // namespace

// --- data-aware controls -------------------------------------------------------------------

TDBFlagBox::TDBFlagBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnEditingChange = [this] { setEnabled(m_link.CanModify()); };
    connect(this, &QCheckBox::clicked, this, [this](bool checked) { userToggled(checked); });
}

TDBFlagBox::~TDBFlagBox()
{
    m_link.OnDataChange = nullptr;
    m_link.OnEditingChange = nullptr;
}

void TDBFlagBox::setDataSource(db::DataSet *dataSet, const QString &field)
{
    m_link.DataField = field;
    m_link.setDataSource(dataSet);
    dataChange();
    setEnabled(m_link.CanModify());
}

void TDBFlagBox::setReadOnlyLink(bool on)
{
    m_link.ReadOnly = on;
    setEnabled(m_link.CanModify());
}

void TDBFlagBox::dataChange()
{
    const db::Field *f = m_link.Field();
    m_showing = true;
    setChecked(f && !f->IsNull() && f->AsInteger() != 0);
    m_showing = false;
}

void TDBFlagBox::userToggled(bool checked)
{
    if (m_showing) return;
    if (!m_link.Edit()) {
        dataChange();
        return;
    }
    placeFormGuarded([&] { m_link.Field()->setAsInteger(checked ? 1 : 0); });
    dataChange();
}

TDBMemoEdit::TDBMemoEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnEditingChange = [this] { setReadOnly(!m_link.CanModify()); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] { userTyped(); });
    setTabChangesFocus(true);
}

TDBMemoEdit::~TDBMemoEdit()
{
    m_link.OnDataChange = nullptr;
    m_link.OnEditingChange = nullptr;
}

void TDBMemoEdit::setDataSource(db::DataSet *dataSet, const QString &field)
{
    m_link.DataField = field;
    m_link.setDataSource(dataSet);
    dataChange();
    setReadOnly(!m_link.CanModify());
}

void TDBMemoEdit::dataChange()
{
    const db::Field *f = m_link.Field();
    if (f && f->DataType() == db::FieldType::String && f->Size() > 0) MaxLength = f->Size();
    const QString text = f ? f->Text(false) : QString();
    if (toPlainText() == text) return;
    m_showing = true;
    setPlainText(text);
    m_showing = false;
}

void TDBMemoEdit::userTyped()
{
    if (m_showing) return;
    QString text = toPlainText();
    if (MaxLength > 0 && text.size() > MaxLength) {
        text.truncate(MaxLength);
        m_showing = true;
        setPlainText(text);
        moveCursor(QTextCursor::End);
        m_showing = false;
    }
    if (!m_link.Edit()) {
        dataChange();
        return;
    }
    placeFormGuarded([&] {
        db::Field *f = m_link.Field();
        if (text.isEmpty())
            f->Clear();
        else
            f->setAsString(text);
    });
}

TDBRadioGroup::TDBRadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent)
{
    auto *layout = new QVBoxLayout(this);
    m_buttons = new QButtonGroup(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        layout->addWidget(button);
        m_buttons->addButton(button, i);
    }
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnEditingChange = [this] { setEnabled(m_link.CanModify()); };
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int id) { ChooseItem(id); });
}

TDBRadioGroup::~TDBRadioGroup()
{
    m_link.OnDataChange = nullptr;
    m_link.OnEditingChange = nullptr;
}

void TDBRadioGroup::setDataSource(db::DataSet *dataSet, const QString &field)
{
    m_link.DataField = field;
    m_link.setDataSource(dataSet);
    dataChange();
    setEnabled(m_link.CanModify());
}

int TDBRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void TDBRadioGroup::ChooseItem(int index)
{
    if (m_showing) return;
    if (index >= 0 && index < m_buttons->buttons().size() && m_link.Edit())
        placeFormGuarded([&] { m_link.Field()->setAsInteger(index); });
    dataChange();
}

void TDBRadioGroup::dataChange()
{
    const db::Field *f = m_link.Field();
    const int value = f && !f->IsNull() ? f->AsInteger() : -1;
    m_showing = true;
    if (QAbstractButton *button = m_buttons->button(value)) {
        button->setChecked(true);
    } else {
        m_buttons->setExclusive(false);
        for (QAbstractButton *b : m_buttons->buttons())
            b->setChecked(false);
        m_buttons->setExclusive(true);
    }
    m_showing = false;
}

TDBWordBox::TDBWordBox(const QStringList &words, QWidget *parent)
    : QComboBox(parent)
{
    addItems(words);
    setCurrentIndex(-1);
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnEditingChange = [this] { setEnabled(m_link.CanModify()); };
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { chosen(index); });
}

TDBWordBox::~TDBWordBox()
{
    m_link.OnDataChange = nullptr;
    m_link.OnEditingChange = nullptr;
}

void TDBWordBox::setDataSource(db::DataSet *dataSet, const QString &field)
{
    m_link.DataField = field;
    m_link.setDataSource(dataSet);
    dataChange();
    setEnabled(m_link.CanModify());
}

void TDBWordBox::setReadOnlyLink(bool on)
{
    m_link.ReadOnly = on;
    setEnabled(m_link.CanModify());
}

void TDBWordBox::ChooseWord(const QString &word)
{
    const int index = findText(word, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return;
    setCurrentIndex(index);
    chosen(index);
}

void TDBWordBox::dataChange()
{
    const db::Field *f = m_link.Field();
    m_showing = true;
    setCurrentIndex(f ? findText(f->Text(true), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
    m_showing = false;
}

void TDBWordBox::chosen(int index)
{
    if (m_showing || index < 0) return;
    if (m_link.Edit()) placeFormGuarded([&] { m_link.Field()->setText(itemText(index)); });
    dataChange();
}

namespace registers
{

void ShowGridFields(QTableView *grid, const QStringList &fields)
{
    const bool first = !grid->property(ShownFieldsProperty).isValid();
    grid->setProperty(ShownFieldsProperty, fields);
    if (first)
        if (QAbstractItemModel *model = grid->model())
            QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid] { applyGridFields(grid); });
    applyGridFields(grid);
}

TdmLaduMainData &PartnerMasterData()
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Põhiandmete moodul ei ole loodud")));
    return *dmLaduMainData;
}

} // namespace registers

// --- TfmPartneriKohadList ------------------------------------------------------------------

TfmPartneriKohadList::TfmPartneriKohadList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartneriKohadList::TfmPartneriKohadList(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartneriKohadList::~TfmPartneriKohadList()
{
    // The place set is the module's: leave it with the select it had, for
    // the next window that opens it as the partner's detail.
    if (!m_queryLife.expired() && !DesignSQL.isEmpty() && m_query->sqlText() != DesignSQL)
        m_query->setSQL(DesignSQL);
}

void TfmPartneriKohadList::build()
{
    setObjectName(QStringLiteral("fmPartneriKohadList"));
    setWindowTitle(QStringLiteral("Partneri tegevuskohad"));

    lblPartner = new QLabel(QStringLiteral("Partner:"), SearchArea());
    lblPartner->setObjectName(QStringLiteral("lblPartner"));
    lblPartnerNimi = new QLabel(SearchArea());
    lblPartnerNimi->setObjectName(QStringLiteral("lblPartnerNimi"));
    lblNimi = new QLabel(QStringLiteral("Nimi või aadress:"), SearchArea());
    lblNimi->setObjectName(QStringLiteral("lblNimi"));
    edNimi = new QLineEdit(SearchArea());
    edNimi->setObjectName(QStringLiteral("edNimi"));
    lblNimi->setBuddy(edNimi);
    for (QWidget *w : std::initializer_list<QWidget *> { lblPartner, lblPartnerNimi, lblNimi, edNimi })
        SearchArea()->layout()->addWidget(w);
    connect(edNimi, &QLineEdit::textChanged, this, [this] { SearchChanged(edNimi); });

    m_query = &registers::PartnerMasterData().PartnerContacts->quPartneriKoht;
    m_queryLife = m_query->lifeToken();
    SetDataSet(m_query);
    registers::ShowGridFields(
        DBGrid1, { QStringLiteral("NIMI"), QStringLiteral("AADR"), QStringLiteral("TEL") });
}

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

void TfmPartneriKohadList::AppendPlaceFilter(QStringList &sqlLines)
{
    const QString text = edNimi->text().trimmed();
    if (!text.isEmpty()) {
        const QString q = SqlTextParam(QStringLiteral("OTSING"), text);
        sqlLines << QStringLiteral("and (AADR CONTAINING %1 OR POSTAADR CONTAINING %1 OR NIMI CONTAINING %1)")
                        .arg(q);
    }
    sqlLines << QStringLiteral("order by NIMI, AADR");
}

void TfmPartneriKohadList::BuildQuery(QStringList &sqlLines)
{
    m_query->setMaster(&registers::PartnerMasterData().Partners->quPartner);
    AppendPlaceSelect(sqlLines);
    sqlLines << QStringLiteral("where PART_ID = :PART_ID");
    AppendPlaceFilter(sqlLines);
}

void TfmPartneriKohadList::SetQueryParams(db::Query &query)
{
    const QString text = edNimi->text().trimmed();
    if (!text.isEmpty()) query.ParamByName(QStringLiteral("OTSING")).setAsString(text);
}

void TfmPartneriKohadList::AfterRunQuery()
{
    showPartnerName();
}

void TfmPartneriKohadList::showEvent(QShowEvent *event)
{
    showPartnerName();
    TfmListTransBaas::showEvent(event);
}

void TfmPartneriKohadList::showPartnerName()
{
    const db::Query &partners = registers::PartnerMasterData().Partners->quPartner;
    const bool onRow = partners.Active() && (!partners.IsEmpty() || partners.Editing());
    lblPartnerNimi->setText(onRow ? partners.FieldByName(QStringLiteral("NIMI"))->AsString() : QString());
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
    const int placeId = m_query->FieldByName(QStringLiteral("PART_KOHT_ID"))->AsInteger();
    if (placeId == 0) return;
    const int partnerId = m_query->FieldByName(QStringLiteral("PART_ID"))->AsInteger();

    const int answer
        = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Partneri tegevuskoha kustutamine")),
            _(QStringLiteral("Kas soovite valida asendava tegevuskoha?")), ui::mbYesNoCancel);
    if (answer == ui::mrNo) {
        TfmListTransBaas::DeleteRecord();
        return;
    }
    if (answer != ui::mrYes) return;

    const auto describe = [this](const QString &name) {
        return name + QLatin1Char(' ') + m_query->FieldByName(QStringLiteral("AADR"))->AsString();
    };
    const QString deleted = describe(m_query->FieldByName(QStringLiteral("NIMI"))->AsString());
    // The choice list browses this list's own rows: choosing moves this list
    // to the chosen place.
    QString code, name;
    if (!registers::Require(registers::Links().LihtValikuList, "Valikuloend")(
            placeMessage(_(QStringLiteral("Valige asendus tegevuskohale '%s'")), { deleted }), *m_query,
            QStringLiteral("PART_KOHT_ID"), QStringLiteral("NIMI"), QString(), QString(), nullptr, nullptr,
            code, name))
        return;
    ResultCode = code;
    bool isNumber = false;
    int replacementId = code.trimmed().toInt(&isNumber);
    if (!isNumber) replacementId = 0;
    const QString replacement = describe(name);
    if (replacementId == placeId) {
        ui::ShowMessage(_(QStringLiteral("Tegevuskohta ei saa iseendaga asendada!")));
        return;
    }
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            placeMessage(_(QStringLiteral("Kustutame tegevuskoha '%s' ja asendame kohaga '%s'?")),
                { deleted, replacement }),
            ui::mbYesNo)
        != ui::mrYes)
        return;

    TMyHourGlassSQL wait;
    db::Transaction *transaction = GetTransaction();
    if (!transaction) return;
    transaction->ensureStarted();
    transaction->CommitRetaining();
    if (registers::PartnerMasterData().PartnerContacts->ReplaceOrDeletePartnerPlace(
            partnerId, placeId, *transaction, replacementId)) {
        transaction->CommitRetaining();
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
    int row = 0;
    const auto label = [this](const QString &caption, QWidget *buddy) {
        auto *l = new QLabel(caption, Panel1);
        l->setBuddy(buddy);
        return l;
    };
    const auto bind = [places](TDBEdit *edit, const char *name, const char *field) {
        edit->setObjectName(QLatin1String(name));
        edit->setDataSource(places);
        edit->setDataField(QLatin1String(field));
        return edit;
    };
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
    for (TDBEditBtn *address : { dbedAADR, dbedPOSTAADR })
        address->OnBtnClick
            = [this, address](QObject *) { placeFormGuarded([this, address] { AddressBtnClick(address); }); };

    dbmKOMMENT = new TDBMemoEdit(Panel1);
    dbmKOMMENT->setObjectName(QStringLiteral("dbmKOMMENT"));
    dbmKOMMENT->setDataSource(places, QStringLiteral("KOMMENT"));
    dbmKOMMENT->setMaximumHeight(60);
    addRow(QStringLiteral("Komment:"), dbmKOMMENT);

    dblcAGENT = new TDBLookupComboBox(Panel1);
    dblcAGENT->setObjectName(QStringLiteral("dblcAGENT"));
    dblcAGENT->ListSource = &md.Partners->quAgentLU;
    dblcAGENT->KeyField = QStringLiteral("PART_ID");
    dblcAGENT->ListField = QStringLiteral("NIMI");
    dblcAGENT->DataSource = places;
    dblcAGENT->DataField = QStringLiteral("AGENT_ID");
    dblcAGENT->OnDropDown = &FitLookupDropDownRows;
    dblcAGENT->OnKeyDown = [this](QWidget *control, int key, Qt::KeyboardModifiers shift) {
        ClearDBLookupOnKeyDown(control, key, shift);
    };
    dblcAGENT->reloadList();
    addRow(QStringLiteral("Agent:"), dblcAGENT);

    dbedKMREGNR = bind(new TDBEdit(Panel1), "dbedKMREGNR", "KMREGNR");
    addRow(QStringLiteral("KM.reg.nr:"), dbedKMREGNR);
    dbedRIIGI_KOOD = static_cast<TDBEditBtn *>(bind(new TDBEditBtn(Panel1), "dbedRIIGI_KOOD", "RIIGI_KOOD"));
    dbedRIIGI_KOOD->OnBtnClick
        = [this](QObject *) { placeFormGuarded([this] { dbedRIIGI_KOODBtnClick(); }); };
    dbedRIIGI_NIMI = bind(new TDBEdit(Panel1), "dbedRIIGI_NIMI", "RIIGI_NIMI");
    dbedRIIGI_NIMI->setReadOnlyLink(true);
    addRow(QStringLiteral("Riik:"), dbedRIIGI_KOOD, dbedRIIGI_NIMI);
    dbedKMREG_KUUP = bind(new TDBEdit(Panel1), "dbedKMREG_KUUP", "KMREG_KUUP");
    addRow(QStringLiteral("KM.reg.kp:"), dbedKMREG_KUUP);
    dbedKMREG_KUSTUT_KUUP = bind(new TDBEdit(Panel1), "dbedKMREG_KUSTUT_KUUP", "KMREG_KUSTUT_KUUP");
    addRow(QStringLiteral("KM.reg.kustut:"), dbedKMREG_KUSTUT_KUUP);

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
        Panel1);
    rgTOLLITSOONIS->setObjectName(QStringLiteral("rgTOLLITSOONIS"));
    rgTOLLITSOONIS->setDataSource(places, QStringLiteral("TOLLITSOONIS"));
    grid->addWidget(rgTOLLITSOONIS, row++, 0, 1, 3);

    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmPartneriKoht::dbedRIIGI_KOODBtnClick()
{
    db::Field *country = MainDataSource->FieldByName(QStringLiteral("RIIGI_KOOD"));
    auto *query = dynamic_cast<db::Query *>(MainDataSource);
    registers::Require(registers::Links().LookupField, "Valikuloend")(
        *country, QString(), query ? query->transaction() : nullptr, true);
}

void TfmPartneriKoht::AddressBtnClick(TDBEditBtn *edit)
{
    db::Field *address = MainDataSource->FieldByName(edit->DataField());
    const TFinanceCompaniesModule &companies = *registers::PartnerMasterData().Main->FinanceCompanies;
    registers::Require(registers::Links().ParseAddressField, "Aadressi tükeldamine")(
        *address, companies.SplitAddressAtOnceEE(), companies.SplitAddressAtOnce());
}

void TfmPartneriKoht::CancelData()
{
    TfmDataEditForm::CancelData();
    dblcAGENT->showKey();
}
