#include "common/registers/personcardwindows.h"

#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/personcards.h"
#include "common/registers/registerdata.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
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
    btLoobu->setAutoDefault(false);
    buttons->addWidget(btOk);
    buttons->addWidget(btLoobu);
    root->addLayout(buttons);

    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btLoobu, &QPushButton::clicked, this, [this] { reject(); });

    munLanguage1 = new TmunLanguage(this);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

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
    if (m_reason) *m_reason = index + 1;
    QDialog::accept();
}

void TfmIsikuKaardiMuutmPohjus::accept()
{
    btOkClick();
}

bool AskIsikuKaardiMuutmPohjus(QWidget *owner, int &reason)
{
    int chosen = reason;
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
    cbAinultOiged->setChecked(true);
    SearchArea()->layout()->addWidget(cbAinultOiged);
    connect(cbAinultOiged, &QCheckBox::clicked, this, [this] { Guarded([this] { cbAinultOigedClick(); }); });
    btOtsi->setVisible(false);
    btPuhasta->setVisible(false);

    btAva = new QPushButton(_(QStringLiteral("&Ava")), Panel2);
    btAva->setObjectName(QStringLiteral("btAva"));
    btAva->setAutoDefault(false);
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
    if (cbAinultOiged->isChecked())
        sqlLines << QStringLiteral("AND (MUUDAT_POHJUS<>2 OR MUUDAT_POHJUS IS NULL)");
    sqlLines << QStringLiteral(" ORDER BY VERSIOON DESC");
}

void TfmIsikuKaardiAjalugu::SetQueryParams(db::Query &query)
{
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
    if (!code.isEmpty()) conditions << QStringLiteral("ISIK_DOK_KOOD=") + db::QuoteLiteral(code);
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(
            QStringLiteral("ISIK_DOK_NIMI"), m_query.get(), db::QuoteLiteral(edNimi->text().trimmed()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by ISIK_DOK_KOOD");
}

void TfmIsikuDokLiigid::edKoodChange()
{
    SearchChanged(sender());
}
