/*
 * Implements the two editors of designed reports, one for stock and one for cash, on top of the
 * shared base window. Each owns one description and hands its levels to the base by position,
 * while the dre_ templates carry the work that is the same for both description types. Saving
 * takes the controls into the description, checks every level that has a basis by building its
 * query, and writes last. Whenever a description is replaced, ForgetGroup comes first, because the
 * base's current level and sum are mere positions in the old one.
 */
#include "warehouse/reports/designed/editors/laoarukir.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/reports/designed/aruannestream.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

namespace
{

// The pointer stays owned by the description. It survives a swap of levels, which exchanges the
// owning pointers and not the levels, but dies when the description is replaced.
template <class A> AruGrupp *dre_group(A &aruanne, int position)
{
    if (position < 0 || position >= int(aruanne.Groups.size()))
        throw EAppError(QStringLiteral("Out of bounds"));
    return aruanne.Groups[size_t(position)].get();
}

// Has no range check of its own: moveGroup has already made sure that both positions lie inside
// the level list.
template <class A> void dre_swap(A &aruanne, int a, int b)
{
    std::swap(aruanne.Groups[size_t(a)], aruanne.Groups[size_t(b)]);
}

// Read aside first: a stream that does not read leaves the editor's
// description as it was.
template <class A> std::unique_ptr<A> dre_read(QIODevice &stream)
{
    auto fresh = std::make_unique<A>();
    fresh->LoadFromStream(stream);
    return fresh;
}

// Each level's query built as a run builds it, so that a sort text or an
// extra column the query builder refuses is refused before anything is
// written. The columns the description may name come from the company
// database's catalogue, read once for the description.
template <class A> void dre_check(A &aruanne)
{
    // Without an open company database KnownColumns stays unset, and the levels are checked
    // without the catalogue.
    if (!aruanne.KnownColumns && dmTolvarMainData && dmTolvarMainData->dbFirma.Connected()) {
        db::Transaction tr(&dmTolvarMainData->dbFirma);
        tr.Params = db::ReadCommittedWait();
        aruanne.KnownColumns = AruColumnCatalog::Read(tr);
        tr.Commit();
    }
    QStringList sql;
    int storeLevel = -1;
    for (int i = 0; i < int(aruanne.Groups.size()); ++i) {
        if (aruanne.Groups[size_t(i)]->Basis == 0) continue;
        // storeLevel is the first level with a store basis at or above level i, or -1 while none
        // has been met. With a store basis on levels 1 and 2, levels 0, 1 and 2 are built with -1,
        // 1 and 1. A level with basis 0 is passed over and gets no query.
        if (storeLevel < 0 && aruanne.Groups[size_t(i)]->IsStoreBasis()) storeLevel = i;
        aruanne.RunAruQuery(i, sql, QString(), QString(), nullptr, storeLevel);
    }
}

template <class A> std::unique_ptr<A> dre_new(int levels, int sums)
{
    // A negative number stands for the default of four, so (-1, 2) gives four levels and two sums.
    // Zero is not negative and goes through as it is.
    return std::make_unique<A>(levels < 0 ? 4 : levels, sums < 0 ? 4 : sums);
}

} // namespace

// --- stock ---------------------------------------------------------------------

TfmLaoAruKir::TfmLaoAruKir(QWidget *parent)
    : TfmLaruDescBaas(parent)
    , m_aruanne(std::make_unique<LaoAruanne>())
{
    setObjectName(QStringLiteral("fmLaoAruKir"));
    QGridLayout *box = ConditionsLayout();
    QWidget *owner = gbYldtingimused;
    cbMuudabLadu = new QCheckBox(QStringLiteral("Muudab ladu"), owner);
    cbMuudabLadu->setObjectName(QStringLiteral("cbMuudabLadu"));
    bMuudabBronni = new QCheckBox(QStringLiteral("Muudab bronni"), owner);
    bMuudabBronni->setObjectName(QStringLiteral("bMuudabBronni"));
    cbTahabTasumist = new QCheckBox(QStringLiteral("Tahab tasumist"), owner);
    cbTahabTasumist->setObjectName(QStringLiteral("cbTahabTasumist"));
    cbTahabLaekumist = new QCheckBox(QStringLiteral("Tahab laekumist"), owner);
    cbTahabLaekumist->setObjectName(QStringLiteral("cbTahabLaekumist"));
    // The base has filled rows 0 and 1 and the first cell of row 2 of this layout, so the editor's
    // own conditions begin at row 2, column 1.
    box->addWidget(cbMuudabLadu, 2, 1);
    box->addWidget(bMuudabBronni, 2, 2);
    box->addWidget(cbTahabTasumist, 3, 1);
    box->addWidget(cbTahabLaekumist, 3, 2);
    rgArtiklid = new QGroupBox(QStringLiteral("Artiklid"), owner);
    rgArtiklid->setObjectName(QStringLiteral("rgArtiklid"));
    grArtiklid = new QButtonGroup(rgArtiklid);
    auto *row = new QHBoxLayout(rgArtiklid);
    row->setContentsMargins(4, 0, 4, 0);
    const char *captions[] = { "Kõik", "Mitte ladustatud", "Ladustatud" };
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(captions[i]), rgArtiklid);
        // The button id is the value kept in the level's Articles, so the order of the captions is
        // part of the stored description: 2 is "Ladustatud". A new caption belongs at the end, or
        // old descriptions change their meaning.
        grArtiklid->addButton(b, i);
        row->addWidget(b);
    }
    box->addWidget(rgArtiklid, 4, 0, 1, 3);
    for (QCheckBox *c : { cbMuudabLadu, bMuudabBronni, cbTahabTasumist, cbTahabLaekumist })
        Mark(c);

    // The base builds this button hidden and unconnected; here it is shown and given its action.
    btNewGrupp->setVisible(true);
    connect(btNewGrupp, &QToolButton::clicked, this, [this] { Run([this] { btNewGruppClick(); }); });
    UpdateCaption();
}

TfmLaoAruKir::~TfmLaoAruKir() = default;

AruGrupp *TfmLaoAruKir::GetGroup(int position)
{
    return dre_group(*m_aruanne, position);
}

int TfmLaoAruKir::GroupCount() const
{
    return int(m_aruanne->Groups.size());
}

void TfmLaoAruKir::SwapGroups(int a, int b)
{
    dre_swap(*m_aruanne, a, b);
}

// The order matters: the controls go into the description first, so that the check sees what the
// user typed, and a refusal there throws before a byte reaches the stream.
void TfmLaoAruKir::SaveToStream(QIODevice &stream)
{
    SaveDescription();
    CheckDescription();
    m_aruanne->SaveToStream(stream);
    FModified = false;
}

void TfmLaoAruKir::LoadFromStream(QIODevice &stream)
{
    // Reading comes before anything is given up. If it throws, the old description, the current
    // level and FModified are all untouched.
    auto fresh = dre_read<LaoAruanne>(stream);
    ForgetGroup();
    m_aruanne = std::move(fresh);
    ShowDescription();
    FModified = false;
}

void TfmLaoAruKir::NewDescription(int levels, int sums)
{
    ForgetGroup();
    m_aruanne = dre_new<LaoAruanne>(levels, sums);
    ShowDescription();
}

// Leaves the controls as they are. With no current level afterwards, SaveDescription takes only
// the header and the comment until a level is shown again.
void TfmLaoAruKir::ClearDescription()
{
    ForgetGroup();
    m_aruanne = std::make_unique<LaoAruanne>();
}

void TfmLaoAruKir::CheckDescription()
{
    dre_check(*m_aruanne);
}

// The base passes levels by their common type; the cast reaches the stock conditions, and a level
// of another type is left alone.
void TfmLaoAruKir::ShowConditions(AruGrupp &group)
{
    auto *level = dynamic_cast<AruLaoGrupp *>(&group);
    if (!level) return;
    cbMuudabLadu->setChecked(level->ChangesStock);
    bMuudabBronni->setChecked(level->ChangesReservation);
    cbTahabTasumist->setChecked(level->WantsPayment);
    cbTahabLaekumist->setChecked(level->WantsReceipt);
    if (QAbstractButton *b = grArtiklid->button(level->Articles)) b->setChecked(true);
}

void TfmLaoAruKir::SaveConditions(AruGrupp &group)
{
    auto *level = dynamic_cast<AruLaoGrupp *>(&group);
    if (!level) return;
    level->ChangesStock = cbMuudabLadu->isChecked();
    level->ChangesReservation = bMuudabBronni->isChecked();
    level->WantsPayment = cbTahabTasumist->isChecked();
    level->WantsReceipt = cbTahabLaekumist->isChecked();
    // checkedId is -1 when no button is checked; the level then keeps the value it had.
    if (grArtiklid->checkedId() >= 0) level->Articles = grArtiklid->checkedId();
}

void TfmLaoAruKir::EnableConditions(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *> {
             cbMuudabLadu, bMuudabBronni, cbTahabTasumist, cbTahabLaekumist, rgArtiklid })
        w->setEnabled(enabled);
}

void TfmLaoAruKir::btNewGruppClick()
{
    // n is the count before the new level and so also its position: with three levels present the
    // new one becomes GRUPP3 in row 3.
    const int n = GroupCount();
    if (n >= kAruMaxLevels) {
        // A run has ten levels to open and the stream holds no more.
        ui::messageBox(ui::mtError, ui::titleError(),
            _(QStringLiteral("Aruandes saab olla kuni %1 gruppi")).arg(kAruMaxLevels), ui::mbOK);
        return;
    }
    auto level = std::make_unique<AruLaoGrupp>(4);
    level->Name = QStringLiteral("GRUPP") + QString::number(n);
    m_aruanne->Groups.push_back(std::move(level));
    ForgetGroup();
    FModified = true;
    FillGroupList();
    // selectRow keeps the list's signal from acting, so the click handler is called by hand to
    // show the new level.
    selectRow(lbAruGrupid, n);
    lbAruGrupidClick();
    UpdateControls();
}

// --- cash ----------------------------------------------------------------------

TfmKassaAruKir::TfmKassaAruKir(QWidget *parent)
    : TfmLaruDescBaas(parent)
    , m_aruanne(std::make_unique<KassaAruanne>())
{
    setObjectName(QStringLiteral("fmKassaAruKir"));
    QGridLayout *box = ConditionsLayout();
    cbSularahaDok = new QCheckBox(QStringLiteral("Sularaha dok."), gbYldtingimused);
    cbSularahaDok->setObjectName(QStringLiteral("cbSularahaDok"));
    cbYlekanderahaDok = new QCheckBox(QStringLiteral("Ülekanderaha dok."), gbYldtingimused);
    cbYlekanderahaDok->setObjectName(QStringLiteral("cbYlekanderahaDok"));
    box->addWidget(cbSularahaDok, 2, 1);
    box->addWidget(cbYlekanderahaDok, 2, 2);
    UpdateCaption();
}

TfmKassaAruKir::~TfmKassaAruKir() = default;

AruGrupp *TfmKassaAruKir::GetGroup(int position)
{
    return dre_group(*m_aruanne, position);
}

int TfmKassaAruKir::GroupCount() const
{
    return int(m_aruanne->Groups.size());
}

void TfmKassaAruKir::SwapGroups(int a, int b)
{
    dre_swap(*m_aruanne, a, b);
}

void TfmKassaAruKir::SaveToStream(QIODevice &stream)
{
    // Same order as in the stock editor: take the controls, check, then write.
    SaveDescription();
    CheckDescription();
    m_aruanne->SaveToStream(stream);
    FModified = false;
}

void TfmKassaAruKir::LoadFromStream(QIODevice &stream)
{
    auto fresh = dre_read<KassaAruanne>(stream);
    // The positions are dropped only once the new description has been read in full, and before
    // the old levels are destroyed.
    ForgetGroup();
    m_aruanne = std::move(fresh);
    ShowDescription();
    FModified = false;
}

void TfmKassaAruKir::NewDescription(int levels, int sums)
{
    ForgetGroup();
    m_aruanne = dre_new<KassaAruanne>(levels, sums);
    ShowDescription();
}

void TfmKassaAruKir::ClearDescription()
{
    ForgetGroup();
    m_aruanne = std::make_unique<KassaAruanne>();
}

void TfmKassaAruKir::CheckDescription()
{
    dre_check(*m_aruanne);
}

void TfmKassaAruKir::ShowConditions(AruGrupp &group)
{
    auto *level = dynamic_cast<AruKassaGrupp *>(&group);
    if (!level) return;
    cbSularahaDok->setChecked(level->CashDocs);
    cbYlekanderahaDok->setChecked(level->TransferDocs);
}

void TfmKassaAruKir::SaveConditions(AruGrupp &group)
{
    auto *level = dynamic_cast<AruKassaGrupp *>(&group);
    if (!level) return;
    level->CashDocs = cbSularahaDok->isChecked();
    level->TransferDocs = cbYlekanderahaDok->isChecked();
}

void TfmKassaAruKir::EnableConditions(bool enabled)
{
    cbSularahaDok->setEnabled(enabled);
    cbYlekanderahaDok->setEnabled(enabled);
}
