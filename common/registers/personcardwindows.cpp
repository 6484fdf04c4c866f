/*
 * Builds the windows and the printed report around a person card: a question about why its data
 * changes, the list of its versions, two lookup lists and the card printout. The list windows
 * supply hooks to TfmListTransBaas: BuildQuery turns the search controls into SQL, and
 * StoreSelection copies the current row into the result members. Printing starts in
 * PrintIsikuKaart, where the check boxes of the setup dialog become Print flags on the report, and
 * the bands read those flags only when they print. The history list and the report work on
 * datasets that belong to the person cards module and to the card, while the two lookup lists own
 * their queries and borrow just the database and transaction.
 */
#include "common/registers/personcardwindows.h"

#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/personcard.h"
#include "common/registers/personcards.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/uiservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

// --- TfmIsikuKaardiMuutmPohjus ----------------------------------------------------------------

TfmIsikuKaardiMuutmPohjus::TfmIsikuKaardiMuutmPohjus(QWidget *owner, int *reason)
    : QDialog(owner)
    , m_reason(reason)
{
    setObjectName(QStringLiteral("fmIsikuKaardiMuutmPohjus"));
    setWindowTitle(_(QStringLiteral("Isikukaart")));
    auto *root = new QVBoxLayout(this);

    rgPohjus = new QGroupBox(_(QStringLiteral("Andmete muutmise vajaduse põhjendus")), this);
    rgPohjus->setObjectName(QStringLiteral("rgPohjus"));
    auto *items = new QVBoxLayout(rgPohjus);
    rbMuutumine = new QRadioButton(_(QStringLiteral("Andmete &muutumine / täiendamine")), rgPohjus);
    rbMuutumine->setObjectName(QStringLiteral("rbMuutumine"));
    rbVeaparandus = new QRadioButton(_(QStringLiteral("&Veaparandus")), rgPohjus);
    rbVeaparandus->setObjectName(QStringLiteral("rbVeaparandus"));
    // Exclusive through the group, and none chosen at start.
    auto *group = new QButtonGroup(rgPohjus);
    // The ids repeat the values ItemIndex returns. ItemIndex asks the buttons themselves and not
    // the group, so a changed or added choice has to be entered in both places.
    group->addButton(rbMuutumine, 0);
    group->addButton(rbVeaparandus, 1);
    items->addWidget(rbMuutumine);
    items->addWidget(rbVeaparandus);
    root->addWidget(rgPohjus);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOk = new QPushButton(_(QStringLiteral("&Ok")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btLoobu = new QPushButton(_(QStringLiteral("&Loobu")), this);
    btLoobu->setObjectName(QStringLiteral("btLoobu"));
    // A button without auto default does not become the default when it gets the focus, so Enter
    // still goes to btOk.
    btLoobu->setAutoDefault(false);
    buttons->addWidget(btOk);
    buttons->addWidget(btLoobu);
    root->addLayout(buttons);

    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btLoobu, &QPushButton::clicked, this, [this] { reject(); });

    munLanguage1 = new TmunLanguage(this);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Gives 0 or 1 for the chosen button and -1 while none is chosen, which is the state the dialog
// opens in. btOkClick relies on the -1 to keep the dialog open.
int TfmIsikuKaardiMuutmPohjus::ItemIndex() const
{
    if (rbMuutumine->isChecked()) return 0;
    if (rbVeaparandus->isChecked()) return 1;
    return -1;
}

void TfmIsikuKaardiMuutmPohjus::btOkClick()
{
    const int index = ItemIndex();
    if (index < 0) return;
    // The caller gets the choice counted from one: 1 for rbMuutumine, 2 for rbVeaparandus. It is
    // written before the dialog closes, and a null m_reason just means nobody wants the value.
    if (m_reason) *m_reason = index + 1;
    // The qualified call goes to the base class on purpose. A plain accept() would land in the
    // override below, which calls this method again, without end.
    QDialog::accept();
}

// QDialog::accept is virtual, so any acceptance that does not come from the button click is also
// led through the check for a chosen reason. Without this override the dialog could close as
// accepted with nothing written to m_reason.
void TfmIsikuKaardiMuutmPohjus::accept()
{
    btOkClick();
}

bool AskIsikuKaardiMuutmPohjus(QWidget *owner, int &reason)
{
    // The dialog writes to a local copy, so the caller's reason stays as it was unless the dialog
    // ends with OK. The incoming value does not preselect a button.
    int chosen = reason;
    // The owner may be destroyed while the modal loop runs, and it would take the dialog with it.
    // The QPointer is then null and the delete below does nothing, where a raw pointer would be
    // deleted twice.
    QPointer<TfmIsikuKaardiMuutmPohjus> dialog = new TfmIsikuKaardiMuutmPohjus(owner, &chosen);
    const int result = ui::execModal(dialog.data());
    delete dialog.data();
    if (result != ui::mrOk) return false;
    reason = chosen;
    return true;
}

// --- TfmIsikuKaardiAjalugu ----------------------------------------------------------------------

TfmIsikuKaardiAjalugu::TfmIsikuKaardiAjalugu(QWidget *owner)
    : TfmListTransBaas(owner)
    , DataSet(registers::PersonCardsModule().quIsikuKaardiAjalugu)
    , m_binding(std::make_unique<registers::TSharedDataSetBinding>(DataSet,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect))
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Opens the history of one card: cardId ends up as the only parameter of the query. m_binding is
// constructed from DataSet, so DataSet must stay declared before it in the class, since members
// are initialised in the order of declaration whatever this list says.
TfmIsikuKaardiAjalugu::TfmIsikuKaardiAjalugu(
    QWidget *owner, int cardId, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , IsikuKaartId(cardId)
    , DataSet(registers::PersonCardsModule().quIsikuKaardiAjalugu)
    , m_binding(std::make_unique<registers::TSharedDataSetBinding>(DataSet,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect))
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmIsikuKaardiAjalugu::~TfmIsikuKaardiAjalugu() = default;

void TfmIsikuKaardiAjalugu::build()
{
    setObjectName(QStringLiteral("fmIsikuKaardiAjalugu"));
    setWindowTitle(_(QStringLiteral("Isikukaardi ajalugu")));
    cbAinultOiged = new QCheckBox(_(QStringLiteral("Näita ainult õiged versioonid")), SearchArea());
    cbAinultOiged->setObjectName(QStringLiteral("cbAinultOiged"));
    // The filter starts switched on. setChecked does not emit clicked, so neither this line nor a
    // later change from code runs the query; only a click by the user does.
    cbAinultOiged->setChecked(true);
    SearchArea()->layout()->addWidget(cbAinultOiged);
    connect(cbAinultOiged, &QCheckBox::clicked, this, [this] { Guarded([this] { cbAinultOigedClick(); }); });
    // The check box reruns the query by itself at each click, so the search and clear buttons of
    // the base window have no work here.
    btOtsi->setVisible(false);
    btPuhasta->setVisible(false);

    btAva = new QPushButton(_(QStringLiteral("&Ava")), Panel2);
    btAva->setObjectName(QStringLiteral("btAva"));
    btAva->setAutoDefault(false);
    // Puts btAva directly before btOk. If btOk is not in this layout, indexOf gives -1 and
    // insertWidget appends the button at the end; if the panel has another kind of layout, the
    // button stays a child of the panel but is not laid out.
    if (auto *row = qobject_cast<QHBoxLayout *>(Panel2->layout()))
        row->insertWidget(row->indexOf(btOk), btAva);
    connect(btAva, &QPushButton::clicked, this, [this] { Guarded([this] { AcceptSelection(); }); });

    SetDataSet(&DataSet);
    registers::SetGridColumns(*this,
        QStringList { QStringLiteral("I_K_ID"), QStringLiteral("VERSIOON"), QStringLiteral("STATE"),
            QStringLiteral("MUUDAT_JOUST_ALATES"), QStringLiteral("MUUDAT_KIRJELDUS"),
            QStringLiteral("MUUDAT_POHJUS"), QStringLiteral("MADE_BY"), QStringLiteral("MADE"),
            QStringLiteral("DELETED_BY"), QStringLiteral("DELETED") });
}

// Every row of this list has the same I_K_ID, because the query selects by it. The choice is
// therefore told apart by ChosenVersion, and a caller that reads ResultCode alone knows the card
// but not which version was picked.
void TfmIsikuKaardiAjalugu::StoreSelection()
{
    ResultCode = DataSet.FieldByName(QStringLiteral("I_K_ID"))->AsString().trimmed();
    ChosenVersion = DataSet.FieldByName(QStringLiteral("VERSIOON"))->AsInteger();
}

void TfmIsikuKaardiAjalugu::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("SELECT I_K_ID, VERSIOON, STATE, MADE, MADE_BY, MUUDAT_JOUST_ALATES, "
                               "MUUDAT_KIRJELDUS, MUUDAT_POHJUS, DELETED, DELETED_BY FROM ISIKU_KAARDID "
                               "WHERE I_K_ID = :I_K_ID");
    // Leaves out the versions whose MUUDAT_POHJUS is 2. The test for null is needed because in SQL
    // a comparison with null is not true, so versions without a reason would otherwise vanish from
    // the list as well.
    if (cbAinultOiged->isChecked())
        sqlLines << QStringLiteral("AND (MUUDAT_POHJUS<>2 OR MUUDAT_POHJUS IS NULL)");
    // The newest version comes first. The leading space does no harm, and the line has to stay
    // last, after the optional condition.
    sqlLines << QStringLiteral(" ORDER BY VERSIOON DESC");
}

void TfmIsikuKaardiAjalugu::SetQueryParams(db::Query &query)
{
    // The name must match the :I_K_ID placeholder that BuildQuery writes; renaming one means
    // renaming the other.
    query.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(IsikuKaartId);
}

void TfmIsikuKaardiAjalugu::cbAinultOigedClick()
{
    RunQuery(false);
}

// --- TfmIsikuDokLiigid ------------------------------------------------------------------------

namespace
{

// The query of the document kinds list: on the database and the designed
// transaction of the card's document-kind list.
std::unique_ptr<db::Query> documentKindsQuery()
{
    db::Query &lookup = registers::PersonCardsModule().quIsikuDokLiigidL;
    auto query = std::make_unique<db::Query>(lookup.database(), lookup.transaction());
    query->Name = QStringLiteral("quIsikuDokLiigid");
    query->ReadOnly = true;
    query->setSQL(QStringLiteral("select * from ISIK_DOK_LIIGID order by ISIK_DOK_KOOD"));
    // The captions are set each time the query opens, so they also hold after BuildQuery has
    // supplied a new SQL text. That text must keep returning both columns named here.
    query->AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "ISIK_DOK_KOOD", _(QStringLiteral("Kood")) },
                { "ISIK_DOK_NIMI", _(QStringLiteral("Nimi")) } });
    };
    return query;
}

} // namespace

TfmIsikuDokLiigid::TfmIsikuDokLiigid(QWidget *owner)
    : TfmListTransBaas(owner)
    , m_query(documentKindsQuery())
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmIsikuDokLiigid::TfmIsikuDokLiigid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmListTransBaas(owner, transaction, readOnly)
    , m_query(documentKindsQuery())
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmIsikuDokLiigid::~TfmIsikuDokLiigid()
{
    // The grid lets go of the query before the query goes.
    SetDataSet(nullptr);
}

void TfmIsikuDokLiigid::build()
{
    setObjectName(QStringLiteral("fmIsikuDokLiigid"));
    setWindowTitle(_(QStringLiteral("Isikute dokumentide liigid")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    SetDataSet(m_query.get());
}

void TfmIsikuDokLiigid::StoreSelection()
{
    ResultCode = m_query->FieldByName(QStringLiteral("ISIK_DOK_KOOD"))->AsString();
    ResultName = m_query->FieldByName(QStringLiteral("ISIK_DOK_NIMI"))->AsString();
}

void TfmIsikuDokLiigid::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

void TfmIsikuDokLiigid::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select * from ISIK_DOK_LIIGID");
    QStringList conditions;
    const QString code = edKood->text().trimmed();
    // The code has to match exactly, so A1 does not find A10, while the name below is searched by
    // content. Typed text goes straight into the SQL, which is why it passes through QuoteLiteral
    // first; a quote mark in it would otherwise end the literal early.
    if (!code.isEmpty()) conditions << QStringLiteral("ISIK_DOK_KOOD=") + db::QuoteLiteral(code);
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(
            QStringLiteral("ISIK_DOK_NIMI"), m_query.get(), db::QuoteLiteral(edNimi->text().trimmed()));
    registers::AppendConditions(sqlLines, conditions);
    // The ordering is added after the conditions, since SQL does not accept a where clause behind
    // order by.
    sqlLines << QStringLiteral("order by ISIK_DOK_KOOD");
}

void TfmIsikuDokLiigid::edKoodChange()
{
    SearchChanged(sender());
}

// --- TfmIsikuKaartPrintSetup ------------------------------------------------------------------

TfmIsikuKaartPrintSetup::TfmIsikuKaartPrintSetup(QWidget *owner)
    : TfmBaasPrintSetup(owner)
{
    setObjectName(QStringLiteral("fmIsikuKaartPrintSetup"));
    setWindowTitle(_(QStringLiteral("Isikukaardi väljatrükk")));
    // These two options come from the base setup dialog and are not offered for the card; they are
    // hidden, not removed, so base code can still reach them.
    cbArhiiviRtykk->setVisible(false);
    cbSelgitusMitmelReal->setVisible(false);

    gbAndmed = new QGroupBox(_(QStringLiteral("Trükitavate andmete valik")), this);
    gbAndmed->setObjectName(QStringLiteral("gbAndmed"));
    auto *boxes = new QVBoxLayout(gbAndmed);
    // Makes one check box and stores it through the reference into the member passed in, which is
    // how PrintIsikuKaart can read it later. The caption is UTF-8 because of the Estonian letters,
    // while the object name must stay within Latin-1.
    const auto check = [&](QCheckBox *&box, const char *name, const char *caption, bool on) {
        box = new QCheckBox(_(QString::fromUtf8(caption)), gbAndmed);
        box->setObjectName(QLatin1String(name));
        box->setChecked(on);
        boxes->addWidget(box);
    };
    // The order here is only that of the dialog; the report prints its lists in the order its
    // constructor adds them, with cbMvTuluArvest's list first. Contracts, entrusted property and
    // paid fees start switched off and have to be asked for.
    check(cbPohiAndmed, "cbPohiAndmed", "Põhiandmed", true);
    check(cbAmetid, "cbAmetid", "Ametid", true);
    check(cbYlalPeetavad, "cbYlalPeetavad", "Ülalpeetavad", true);
    check(cbHaridusTee, "cbHaridusTee", "Haridustee", true);
    check(cbTLPeatamised, "cbTLPeatamised", "Töölepingu peatamised", true);
    check(cbLepingud, "cbLepingud", "Sõlmitud lepingud", false);
    check(cbVarad, "cbVarad", "Mat.vastutusse antud varad", false);
    check(cbMakstudTasud, "cbMakstudTasud", "Makstud tasud", false);
    check(cbMvTuluArvest, "cbMvTuluArvest", "Maksuvaba tulu arvestamine", true);
    OptionsLayout->addWidget(gbAndmed);
}

// --- TfmIsikuKaartReport ----------------------------------------------------------------------

namespace
{

// Height of one printed line. The row bands, the heads and the steps between lines of basic data
// are all derived from it, so a larger font needs a change here and not in each band.
constexpr int kCardPrintLine = 15;

report::Label *cardPrintLabel(
    report::Band *band, int left, int top, const QString &caption, bool bold = false)
{
    auto *label = band->Add<report::Label>();
    label->Left = left;
    label->Top = top;
    label->Caption = caption;
    if (bold) {
        // This is a copy of the band's font, so making it bold leaves the band and its other items
        // as they were.
        QFont font = band->Font;
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

report::DBText *cardPrintText(report::Band *band, db::DataSet *dataSet, const char *field, int left, int top,
    int width, bool money = false)
{
    auto *text = band->Add<report::DBText>(QString::fromLatin1(field));
    text->DataSet = dataSet;
    text->DataField = QString::fromLatin1(field);
    text->Left = left;
    text->Top = top;
    // The width can come out negative when a caption fills its share. With a share of 100 and a
    // caption 95 wide, cardPrintPairs asks for 100 - 99 - 6 = -5, and the text gets 10 instead.
    text->Width = std::max(width, 10);
    text->AutoSize = false;
    text->WordWrap = false;
    if (money) {
        text->Alignment = Qt::AlignRight;
        // Amounts print in the money format whatever the field's own display.
        text->OnPrint = [text](report::TextItem &, QString &value) {
            const db::Field *f = text->DataSet ? text->DataSet->FindField(text->DataField) : nullptr;
            value = f && !f->IsNull() ? db::formatFloat(QStringLiteral("#,##0.00"), f->AsFloat()) : QString();
        };
    }
    return text;
}

struct CardPrintPair {
    const char *caption;
    const char *field;
};

// One line of labelled values, the band's width shared out evenly; each
// value follows its label.
void cardPrintPairs(
    report::Band *band, db::DataSet *dataSet, int top, std::initializer_list<CardPrintPair> pairs)
{
    // Integer division: on a band 700 wide three pairs get 233 each and start at 0, 233 and 466,
    // with one unit left over at the right. The list must hold at least one pair, or this divides
    // by zero.
    const int share = band->Width() / int(pairs.size());
    int left = 0;
    for (const CardPrintPair &pair : pairs) {
        const QString caption = _(QString::fromUtf8(pair.caption));
        cardPrintLabel(band, left, top, caption);
        // The caption is measured after translation, so a longer word in another language pushes
        // its value to the right and narrows it, without moving the next pair. A gap of 4 follows
        // the caption and 6 are kept free before the next share.
        const int valueLeft = left + int(report::TextWidth(band->Font, caption)) + 4;
        cardPrintText(band, dataSet, pair.field, valueLeft, top, left + share - valueLeft - 6);
        left += share;
    }
}

struct CardPrintColumn {
    const char *caption;
    const char *field;
    // Share of the band's width relative to the sum of all weights in the same list, not a measure
    // of its own.
    int weight;
    bool money = false;
};

// A list of the card: its title and column heads on a header band over the
// band of its rows, the columns sharing the width by their weights.
report::Band *cardPrintSection(TfmBaasQReport &owner, const char *name, const char *title,
    db::DataSet *dataSet, std::initializer_list<CardPrintColumn> columns,
    QList<report::DBText *> *texts = nullptr)
{
    report::Report *rep = owner.QuickRep1;
    report::Band *head
        = rep->AddBand(report::BandType::GroupHeader, QLatin1String(name) + QStringLiteral("Head"));
    report::Band *rows = rep->AddBand(report::BandType::SubDetail, QLatin1String(name));
    rows->DataSet = dataSet;
    // Besides tying the heads to their rows, this link is what the report constructor follows to
    // give both bands the same print handler.
    rows->HeaderBand = head;
    rows->PrintIfEmpty = true;
    rows->Height = kCardPrintLine;
    // Room for two lines: the title at 6 and the column heads at 23, which end at 38 of the 40
    // units.
    head->Height = 8 + 2 * kCardPrintLine + 2;
    cardPrintLabel(head, 0, 6, _(QString::fromUtf8(title)), true);
    int total = 0;
    for (const CardPrintColumn &c : columns)
        total += c.weight;
    const int width = head->Width();
    int left = 0;
    for (const CardPrintColumn &c : columns) {
        // Weights 1, 1 and 4 on a band 600 wide give 100, 100 and 400. Rounding goes down, so a
        // few units may stay unused at the right edge. The weights must add up to more than zero.
        const int w = width * c.weight / total;
        // A column without a field only keeps the others narrow.
        if (!*c.field) {
            left += w;
            continue;
        }
        report::Label *label
            = cardPrintLabel(head, left, 6 + kCardPrintLine + 2, _(QString::fromUtf8(c.caption)));
        if (c.money) {
            // The head gets the same fixed width and right alignment as the amounts below it, so
            // both end at the same edge; an auto-sized label would sit at the left of the column.
            label->AutoSize = false;
            label->Width = w - 6;
            label->Alignment = Qt::AlignRight;
        }
        report::DBText *text = cardPrintText(rows, dataSet, c.field, left, 0, w - 6, c.money);
        // Collected in column order and without the fieldless columns, so a caller can pick a text
        // by its position among the printed columns.
        if (texts) *texts << text;
        left += w;
    }
    return rows;
}

// A list prints when its switch is on; its rows only when it has some.
void cardPrintSectionSwitch(bool on, report::Band &band, bool &print)
{
    // Serves both bands of a list. A header band follows the switch alone, so a chosen list
    // without rows still shows its title and column heads. The row band also needs an open dataset
    // with at least one row, which overrules its PrintIfEmpty setting.
    print = on;
    if (on && band.Type() == report::BandType::SubDetail)
        print = band.DataSet && band.DataSet->Active() && !band.DataSet->IsEmpty();
}

// The first name that printed, then the surname of the same row.
void cardPrintFullName(report::DBText *text, QString &value)
{
    // Without a PERENIMI field in the dataset the value stays as the first name alone.
    const db::Field *surname = text->DataSet ? text->DataSet->FindField(QStringLiteral("PERENIMI")) : nullptr;
    if (surname) value = value + QLatin1Char(' ') + surname->AsString();
}

} // namespace

TfmIsikuKaartReport::TfmIsikuKaartReport(QObject *owner, TdmIsikuKaart &card)
    : TfmBaasQReport(owner)
    , m_card(card)
{
    setObjectName(QStringLiteral("fmIsikuKaartReport"));
    QuickRep1->ReportTitle = _(QStringLiteral("Isikukaart"));
    QuickRep1->PaperSize = QPageSize::A4;
    QuickRep1->Orientation = QPageLayout::Portrait;
    QuickRep1->LeftMargin = QuickRep1->RightMargin = QuickRep1->TopMargin = QuickRep1->BottomMargin = 10;
    QuickRep1->Options.FirstPageHeader = true;
    db::DataSet *head = &card.quIsikuKaart;
    QuickRep1->DataSet = head;

    // The person on every page.
    const int top = QRBand1->Height;
    cardPrintLabel(QRBand1, 0, top, _(QStringLiteral("Kood:")));
    cardPrintText(QRBand1, head, "I_K_ID", 40, top, 70);
    cardPrintLabel(QRBand1, 120, top, _(QStringLiteral("Nimi:")));
    qrdbNimi = cardPrintText(QRBand1, head, "EESNIMI", 160, top, 300);
    qrdbNimi->OnPrint = [this](report::TextItem &s, QString &v) { qrdbNimiPrint(s, v); };
    const QString validFrom = _(QStringLiteral("Andmed jõust.alates:"));
    cardPrintLabel(QRBand1, 480, top, validFrom);
    cardPrintText(QRBand1, head, "MUUDAT_JOUST_ALATES",
        480 + int(report::TextWidth(QRBand1->Font, validFrom)) + 4, top, 100);
    QRBand1->Height = top + kCardPrintLine + 8;
    QRBand1->Frame.DrawBottom = true;

    // The basic data.
    int line = 6;
    // Hands out the current line and moves on to the next: 6, 21, 36 and so on. After the seven
    // calls below, line is 111 and the band becomes 115 high, so an added line of pairs enlarges
    // the band by itself.
    const auto next = [&line] { return std::exchange(line, line + kCardPrintLine); };
    cardPrintPairs(QRBand2, head, next(),
        { { "Isikukood:", "ISIKUKOOD" }, { "Sünniaeg:", "SYNNIAEG" },
            { "Haridustase:", "HARID_TASE_NIMI" } });
    cardPrintPairs(QRBand2, head, next(), { { "Aadress:", "AADRESS" }, { "Postiindeks:", "POSTIINDEX" } });
    cardPrintPairs(QRBand2, head, next(),
        { { "Telefon:", "TEL" }, { "Telefon2:", "TEL2" }, { "Faks:", "FAX" }, { "E-post:", "E_POST" } });
    cardPrintPairs(QRBand2, head, next(),
        { { "Dokument:", "ISIK_DOK_NIMI" }, { "-nr:", "ISIK_DOK_NR" },
            { "Väljastatud:", "ISIK_DOK_VALJASTATUD" }, { "Kehtiv kuni:", "ISIK_DOK_KEHTIV_KUNI" } });
    cardPrintPairs(QRBand2, head, next(),
        { { "Väljastaja:", "ISIK_DOK_VALJASTAJA" }, { "Riik:", "ISIK_DOK_VALJAST_RIIK" } });
    cardPrintPairs(QRBand2, head, next(),
        { { "Elamisluba kuni:", "ELAMISLUBA_KUNI" }, { "Tööluba kuni:", "TOOLUBA_KUNI" } });
    cardPrintPairs(QRBand2, head, next(),
        { { "Töötab alates:", "TOOSUHE_ALATES" }, { "Töösuhe lõpetatud:", "TOOSUHTE_LOPP" },
            { "Lõpetamise põhjus:", "TL_LOPET_LIIK_NIMI" } });
    QRBand2->Height = line + 4;
    QRBand2->BeforePrint = [this](report::Band &b, bool &p) { QRBand2BeforePrint(b, p); };

    // The lists, in the order they print.
    qrbMvTuluArvest
        = cardPrintSection(*this, "qrbMvTuluArvest", "Arvestame maksuvaba tulu:", &card.quMvTuluArvest,
            { { "Alates", "ALATES_KUUP", 1 }, { "Kuni", "KUNI_KUUP", 1 }, { "", "", 4 } });
    qrbAmetid = cardPrintSection(*this, "qrbAmetid", "Ametid:", &card.quAmetid,
        { { "AmetiKood", "AMET_KOOD", 2 }, { "AmetiNimetus", "AMET_NIMI", 4 },
            { "Selgitus", "AMET_KIRJELDUS", 6 } });
    QList<report::DBText *> dependants;
    qrbYlalPeetavad = cardPrintSection(*this, "qrbYlalPeetavad", "Ülalpeetavad:", &card.quYlalPeetavad,
        { { "Ülalpeetava nimi", "EESNIMI", 5 }, { "Isikukood", "ISIKUKOOD", 3 },
            { "Sünniaeg", "SYNNIAEG", 2 }, { "", "", 2 } },
        &dependants);
    // Relies on the name being the first column with a field in the list above. If another column
    // is put before it, the surname would be appended to that one instead.
    report::DBText *dependant = dependants.first();
    dependant->OnPrint = [dependant](report::TextItem &, QString &v) { cardPrintFullName(dependant, v); };
    qrbHaridusTee = cardPrintSection(*this, "qrbHaridusTee", "Haridustee:", &card.quHaridusTee,
        { { "Haridusasutus", "HARIDUSASUTUS", 5 }, { "Eriala nimetus", "ERIALA_NIMETUS", 4 },
            { "Alates aasta", "ALATES_A", 2 }, { "Kuni aasta", "KUNI_A", 2 },
            { "Lõpetatud aastal", "LOPETATUD_A", 2 } });
    qrbTLPeatamised
        = cardPrintSection(*this, "qrbTLPeatamised", "Töölepingu peatamised:", &card.quTLPeatamised,
            { { "Peatamise põhjus", "TL_PEAT_LIIK_NIMI", 6 }, { "Alates kuup", "PEAT_ALATES", 2 },
                { "Kuni kuup", "PEAT_KUNI", 2 }, { "", "", 2 } });
    qrbMakstudTasud = cardPrintSection(*this, "qrbMakstudTasud", "Makstud tasud:", &card.quMakstudTasud,
        { { "Tasuliik", "T_TASU_LIIK_NIMI", 5 }, { "Perioodi algus", "PER_ALGUS", 2 },
            { "Perioodi lõpp", "PER_LOPP", 2 }, { "Summa", "TASUSUMMA", 2, true }, { "", "", 1 } });
    qrbLepingud = cardPrintSection(*this, "qrbLepingud", "Sõlmitud lepingud:", &card.quLepingud,
        { { "Lepingu nimetus", "I_LEPING_NIMI", 4 }, { "Lepingu nr", "I_LEPING_NR", 2 },
            { "Jõustumise kuup", "JOUSTUM_KUUP", 2 }, { "Lõpetatud kuup", "LOPET_KUUP", 2 },
            { "Selgitus", "SELGITUS", 4 } });
    qrbVarad = cardPrintSection(*this, "qrbVarad", "Materiaalsesse vastutusse antud varad:", &card.quVarad,
        { { "Vara nimetus", "I_VARA_NIMI", 4 }, { "Väärtus", "I_VARA_VAARTUS", 2, true },
            { "Valuuta", "I_VARA_VALUUTA", 1 }, { "Antud kuup", "ANTUD_KUUP", 2 },
            { "Tagastam tähtaeg", "TAGASTAM_TAHTAEG", 2 }, { "Tagastatud kuup", "TAGASTATUD_KUUP", 2 } });

    // Pairs each list with the method that reads its flag. A new list needs an entry here too,
    // otherwise neither its head nor its rows would follow a check box.
    const std::pair<report::Band *, void (TfmIsikuKaartReport::*)(report::Band &, bool &)> handlers[] = {
        { qrbMvTuluArvest, &TfmIsikuKaartReport::qrbMvTuluArvestBeforePrint },
        { qrbAmetid, &TfmIsikuKaartReport::qrbAmetidBeforePrint },
        { qrbYlalPeetavad, &TfmIsikuKaartReport::qrbYlalPeetavadBeforePrint },
        { qrbHaridusTee, &TfmIsikuKaartReport::qrbHaridusTeeBeforePrint },
        { qrbTLPeatamised, &TfmIsikuKaartReport::qrbTLPeatamisedBeforePrint },
        { qrbMakstudTasud, &TfmIsikuKaartReport::qrbMakstudTasudBeforePrint },
        { qrbLepingud, &TfmIsikuKaartReport::qrbLepingudBeforePrint },
        { qrbVarad, &TfmIsikuKaartReport::qrbVaradBeforePrint },
    };
    for (const auto &[band, handler] : handlers) {
        const auto call = [this, handler](report::Band &b, bool &p) { (this->*handler)(b, p); };
        band->BeforePrint = call;
        // The same call is given to the head and to the rows; cardPrintSectionSwitch tells them
        // apart by the type of the band it receives. The link must be set by then, which
        // cardPrintSection does.
        band->HeaderBand->BeforePrint = call;
    }
}

void TfmIsikuKaartReport::qrdbNimiPrint(report::TextItem &, QString &value)
{
    cardPrintFullName(qrdbNimi, value);
}

void TfmIsikuKaartReport::QRBand2BeforePrint(report::Band &, bool &print)
{
    // This band follows the switch alone, with no look at the data.
    print = PrintPohiAndmed;
}

void TfmIsikuKaartReport::qrbAmetidBeforePrint(report::Band &band, bool &print)
{
    cardPrintSectionSwitch(PrintAmetid, band, print);
}

void TfmIsikuKaartReport::qrbYlalPeetavadBeforePrint(report::Band &band, bool &print)
{
    cardPrintSectionSwitch(PrintYlalPeetavad, band, print);
}

void TfmIsikuKaartReport::qrbHaridusTeeBeforePrint(report::Band &band, bool &print)
{
    cardPrintSectionSwitch(PrintHaridusTee, band, print);
}

void TfmIsikuKaartReport::qrbTLPeatamisedBeforePrint(report::Band &band, bool &print)
{
    cardPrintSectionSwitch(PrintTLPeatamised, band, print);
}

void TfmIsikuKaartReport::qrbLepingudBeforePrint(report::Band &band, bool &print)
{
    cardPrintSectionSwitch(PrintLepingud, band, print);
}

void TfmIsikuKaartReport::qrbVaradBeforePrint(report::Band &band, bool &print)
{
    cardPrintSectionSwitch(PrintVarad, band, print);
}

void TfmIsikuKaartReport::qrbMakstudTasudBeforePrint(report::Band &band, bool &print)
{
    cardPrintSectionSwitch(PrintMakstudTasud, band, print);
}

void TfmIsikuKaartReport::qrbMvTuluArvestBeforePrint(report::Band &band, bool &print)
{
    cardPrintSectionSwitch(PrintMvTuluArvest, band, print);
}

// Returns a report ready to run, or null when the setup dialog is cancelled. The caller owns the
// report, but its bands hold pointers to the card's datasets, so the card has to outlive it.
std::unique_ptr<TfmBaasQReport> PrintIsikuKaart(QWidget *owner, TdmIsikuKaart &card)
{
    // Built without an owner because the unique_ptr deletes it; a parent object would delete it as
    // well.
    auto report = std::make_unique<TfmIsikuKaartReport>(nullptr, card);
    // Declared after the report, so it is destroyed first and its raw Report pointer stays valid
    // for its whole life, on the cancelled path too.
    TfmIsikuKaartPrintSetup setup(owner);
    setup.Report = report.get();
    if (ui::execModal(&setup) != ui::mrOk) return nullptr;
    // The flags are copied only now, after OK, and before the report goes to the caller. The bands
    // look at them while printing, so they need not be known when the layout is built.
    report->PrintPohiAndmed = setup.cbPohiAndmed->isChecked();
    report->PrintMvTuluArvest = setup.cbMvTuluArvest->isChecked();
    report->PrintAmetid = setup.cbAmetid->isChecked();
    report->PrintYlalPeetavad = setup.cbYlalPeetavad->isChecked();
    report->PrintHaridusTee = setup.cbHaridusTee->isChecked();
    report->PrintTLPeatamised = setup.cbTLPeatamised->isChecked();
    report->PrintLepingud = setup.cbLepingud->isChecked();
    report->PrintVarad = setup.cbVarad->isChecked();
    report->PrintMakstudTasud = setup.cbMakstudTasud->isChecked();
    return report;
}

namespace registers
{
void InstallPersonCardWindows()
{
    // Callers reach the printout through this link and do not depend on these windows, so this has
    // to run once before the link is used.
    Links().IsikuKaartReport = PrintIsikuKaart;
}
} // namespace registers

// --- TfmTLLopetamLiigid -----------------------------------------------------------------------

namespace
{

std::unique_ptr<db::Query> terminationGroundsQuery()
{
    db::Query &lookup = registers::PersonCardsModule().quTLLopetamLiigidL;
    auto query = std::make_unique<db::Query>(lookup.database(), lookup.transaction());
    query->Name = QStringLiteral("quTLLopetamLiigid");
    query->ReadOnly = true;
    query->setSQL(QStringLiteral("select * from TL_LOPETAM_LIIGID order by TL_LOPET_LIIK_KOOD"));
    query->AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "TL_LOPET_LIIK_KOOD", _(QStringLiteral("Kood")) },
                { "TL_LOPET_LIIK_NIMI", _(QStringLiteral("Nimi")) },
                { "TOR_TL_LOPET_KOOD", _(QStringLiteral("TÖR kood")) },
                { "RIIGI_KOOD", _(QStringLiteral("Riik")) } });
    };
    return query;
}

} // namespace

// Read only whatever the caller asks, on the lookup list's own transaction.
TfmTLLopetamLiigid::TfmTLLopetamLiigid(QWidget *owner)
    : TfmListTransBaas(owner, nullptr, 1)
    , m_query(terminationGroundsQuery())
{
    setObjectName(QStringLiteral("fmTLLopetamLiigid"));
    setWindowTitle(_(QStringLiteral("Töölepingu lõpetamise liigid")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    SetDataSet(m_query.get());
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmTLLopetamLiigid::~TfmTLLopetamLiigid()
{
    // Members are destroyed after this body and before the base class, so m_query is gone by the
    // time the base window and its grid are taken down. The grid therefore has to be detached
    // here.
    SetDataSet(nullptr);
}

void TfmTLLopetamLiigid::StoreSelection()
{
    // The code is trimmed, as it is in AfterRunQuery, so the caller gets it without padding; the
    // name is passed on as stored.
    ResultCode = m_query->FieldByName(QStringLiteral("TL_LOPET_LIIK_KOOD"))->AsString().trimmed();
    ResultName = m_query->FieldByName(QStringLiteral("TL_LOPET_LIIK_NIMI"))->AsString();
}

void TfmTLLopetamLiigid::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

void TfmTLLopetamLiigid::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select * from TL_LOPETAM_LIIGID");
    QStringList conditions;
    const QString code = edKood->text().trimmed();
    // The code is searched by its beginning and without regard to case: ts1 becomes TS1 and finds
    // both TS1 and TS10. Both sides must be raised to upper case, because starting with compares
    // letters exactly.
    if (!code.isEmpty())
        conditions << QStringLiteral("upper(TL_LOPET_LIIK_KOOD) starting with ")
                + db::QuoteLiteral(code.toUpper());
    if (!edNimi->text().trimmed().isEmpty())
        conditions << registers::ContainingCondition(
            QStringLiteral("TL_LOPET_LIIK_NIMI"), m_query.get(), db::QuoteLiteral(edNimi->text().trimmed()));
    // This condition does not depend on the search fields, so even an empty search shows only the
    // rows for the company's registration country.
    conditions << QStringLiteral("RIIGI_KOOD = ")
            + db::QuoteLiteral(registers::MainDataModule().GetCompanyRegCountry());
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by TL_LOPET_LIIK_KOOD");
}

// A typed code that names a row exactly stands on it among the others it
// starts.
void TfmTLLopetamLiigid::AfterRunQuery()
{
    // The base step comes first, so that the position chosen below is the one that remains.
    TfmListTransBaas::AfterRunQuery();
    const QString code = edKood->text().trimmed();
    // With no code typed, or with fewer than two rows, there is nothing to choose between, and the
    // position is left as the base class set it.
    if (code.isEmpty() || m_query->RecordCount() < 2) return;
    // Leaving the loop by return keeps the cursor on the matching row. With ab typed and rows AB
    // and ABC it stops on AB, since both sides are trimmed and compared without case, in line with
    // the search itself.
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        if (m_query->FieldByName(QStringLiteral("TL_LOPET_LIIK_KOOD"))
                ->AsString()
                .trimmed()
                .compare(code, Qt::CaseInsensitive)
            == 0)
            return;
    // Without an exact match the loop has run past the last row, so the cursor is taken back: 5
    // typed with rows 51 and 52 ends on 51.
    m_query->First();
}
