/*
 * Shows the person cards as a filtered, read-only list and checks their funded-pension data
 * against a registry. The window works on the card module's own query: the constructor puts the
 * values kept in that query's filter back into the controls, and ApplyFilter turns the controls
 * into conditions again. Cards are opened and added through registered links, not edited in the
 * grid. The pension check walks the loaded cards, saves and commits each changed one by itself and
 * ends in a single message. IsikuKaardidAken hands out the existing window while there is one.
 */
#include "payroll/isikwin/isikukaardidmdi.h"

#include "common/finders/datasetfilter.h"
#include "common/finders/filtertext.h"
#include "common/registers/personcardlist.h"
#include "common/registers/registerlinks.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>

namespace
{

// The filter keys the list keeps its controls' values under.
const QString kAinultKehtivad = QStringLiteral("AINULT_KEHTIVAD");
const QString kId = QStringLiteral("I_K_ID");
const QString kNimi = QStringLiteral("NIMI");
const QString kLahkunud = QStringLiteral("NAITA_TOOLT_LAHKUNUID");
const QString kPaketita = QStringLiteral("PALGA_PAKETITA");
const QString kGraafikuta = QStringLiteral("TOOGRAAF_LIIGITA");
const QString kKlass = QStringLiteral("I_K_KLASS");

// The columns the list shows, with the captions the list gives the ones
// whose card label is written for a form rather than for a column title.
const std::pair<const char *, const char *> kColumns[] = {
    { "I_K_ID", nullptr },
    { "VERSIOON", "Ver" },
    { "STATE", nullptr },
    { "PERENIMI", nullptr },
    { "EESNIMI", nullptr },
    { "ISIKUKOOD", nullptr },
    { "TOOSUHE_ALATES", "Töötab alates" },
    { "TOOSUHTE_LOPP", "Töösuhe lõpetatud" },
    { "TL_LOPET_LIIK_NIMI", "Lõpetamise alus" },
    { "TEL", nullptr },
    { "E_POST", "E-post" },
    { "AADRESS", nullptr },
    { "KOG_PENS_ALATES", "Kogumispension alates" },
    { "KOG_PENS_KUNI", "Kogumispension kuni" },
    { "KOG_PENS_ERI_1", nullptr },
    { "KOG_PENS_ERI_2", nullptr },
    { "MUUDAT_JOUST_ALATES", "Muudatused jõustuvad" },
};

// Hides each field first and then shows those named in kColumns, so a field added to the query
// stays hidden until it is listed there. A null caption leaves the field's own label. The field
// order is not touched.
void showListColumns(db::DataSet &cards)
{
    for (int i = 0; i < cards.FieldCount(); ++i) {
        db::Field *field = cards.Fields(i);
        field->Visible = false;
        for (const auto &[name, caption] : kColumns) {
            if (field->FieldName() != QLatin1String(name)) continue;
            field->Visible = true;
            if (caption) field->DisplayLabel = _(QString::fromUtf8(caption));
        }
    }
}

// Passes the styling of each cell on to the list window, which knows the dataset behind the grid.
// The list is also the delegate's parent, so the pointer stays good for the delegate's life.
class CardCellStyler : public QStyledItemDelegate
{
public:
    CardCellStyler(TfmIsikuKaardidMdi *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base fills the option from the model first; done afterwards, it would overwrite what
        // the list sets.
        QStyledItemDelegate::initStyleOption(option, index);
        m_list->DBGrid1DrawColumnCell(*option, index);
    }

private:
    TfmIsikuKaardidMdi *m_list;
};

QCheckBox *filterBox(QWidget *parent, const QString &caption, const char *name, bool checked)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

QString nameOf(const db::DataSet &cards)
{
    return cards.FieldByName(QStringLiteral("EESNIMI"))->AsString().trimmed() + QLatin1Char(' ')
        + cards.FieldByName(QStringLiteral("PERENIMI"))->AsString().trimmed();
}

} // namespace

// --- the funded-pension check ------------------------------------------------------------

QString TKogPensKontroll::Teade() const
{
    // Each block appears only when it has lines, and a blank line parts the two. With no changes
    // and no errors the text is empty, which the caller takes as nothing to show.
    QStringList blocks;
    if (!Muutunud.isEmpty())
        blocks << _(QStringLiteral("Kogumispensioni andmed muutusid:")) + QStringLiteral("\r\n")
                + Muutunud.join(QStringLiteral("\r\n"));
    if (!Vead.isEmpty())
        blocks << _(QStringLiteral("TEKKISID VEAD:")) + QStringLiteral("\r\n")
                + Vead.join(QStringLiteral("\r\n"));
    return blocks.join(QStringLiteral("\r\n\r\n"));
}

// Goes through the loaded cards from the first to the last and leaves the cursor at the end, so a
// caller that cares about the current row must put it back. A card the registry gives no valid
// answer for is noted in Vead and the walk goes on, while an exception ends it.
TKogPensKontroll KontrolliKogumisPensionid(db::DataSet &cards,
    const std::function<TIKPInfo(const QString &personCode)> &registry,
    const std::function<void()> &commitRetaining)
{
    TKogPensKontroll result;
    TdmIsikuKaardid &module = registers::PersonCardsModule();
    for (cards.First(); !cards.Eof(); cards.Next()) {
        const QString name = nameOf(cards);
        const TIKPInfo own = module.GetCardPensionInfo(cards);
        const TIKPInfo answer = registry(own.PersonCode);
        if (!answer.Valid) {
            result.Vead << QStringLiteral("* ") + name + QStringLiteral(": ") + answer.Message;
            continue;
        }
        // Equal data is neither written nor committed, so Muutunud names only cards that were
        // really changed.
        if (answer == own) continue;
        try {
            module.ApplyPensionInfo(cards, answer);
            // Posts only if the dataset is still in edit after the new data has been applied.
            if (db::IsEditing(&cards)) cards.Post();
        } catch (...) {
            // Takes the dataset out of edit before the error goes on, so that no half-changed card
            // stays pending in the shared query.
            if (db::IsEditing(&cards)) cards.Cancel();
            throw;
        }
        // Committed card by card: if the fifth card fails, the changes of the first four are
        // already kept. The name is added only after the commit has succeeded.
        commitRetaining();
        result.Muutunud << QStringLiteral("* ") + name;
    }
    return result;
}

// --- the list ----------------------------------------------------------------------------

TfmIsikuKaardidMdi *TfmIsikuKaardidMdi::Instance = nullptr;

TfmIsikuKaardidMdi::TfmIsikuKaardidMdi(QWidget *owner, int readOnly)
    : TfmMDIListBaas(owner)
    , m_cards(registers::PersonCardsModule())
    , m_readOnly(readOnly)
{
    Instance = this;
    setObjectName(QStringLiteral("fmIsikuKaardidMdi"));
    setWindowTitle(_(QStringLiteral("Isikukaardid")));

    // Two rows: the texts, then the boxes; the search button stays at the
    // end of the base's row.
    auto *filters = new QWidget(panFilter);
    filters->setObjectName(QStringLiteral("panFilters"));
    auto *grid = new QGridLayout(filters);
    grid->setContentsMargins(0, 0, 0, 0);
    // Relies on the base having given panFilter a QHBoxLayout. Position 0 puts the filters ahead
    // of what the base has already placed there.
    static_cast<QHBoxLayout *>(panFilter->layout())->insertWidget(0, filters);

    lblFilter = new QLabel(_(QStringLiteral("&Filter:")), filters);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    grid->addWidget(lblFilter, 0, 0);
    // Puts a caption in the given column and its edit in the next one, which is why the calls
    // below use columns 1, 3 and 5; column 0 holds the row's own caption.
    const auto addEdit
        = [&](QLineEdit *edit, const char *name, const QString &caption, int column, int width) {
              edit->setObjectName(QLatin1String(name));
              edit->setMinimumWidth(width);
              auto *label = new QLabel(caption, filters);
              label->setBuddy(edit);
              // The row's caption takes the user to its first condition.
              if (!lblFilter->buddy()) lblFilter->setBuddy(edit);
              grid->addWidget(label, 0, column);
              grid->addWidget(edit, 0, column + 1);
              AttachFilterEdit(edit);
          };
    edNr = new QLineEdit(filters);
    addEdit(edNr, "edNr", _(QStringLiteral("ID:")), 1, 70);
    edNimi = new QLineEdit(filters);
    addEdit(edNimi, "edNimi", _(QStringLiteral("Nimi:")), 3, 160);
    edIsikuKlassFilt = new TEditBtn(filters);
    addEdit(edIsikuKlassFilt, "edIsikuKlassFilt", _(QStringLiteral("Klassif:")), 5, 120);
    AttachFinderEdit(edIsikuKlassFilt, 57);
    // Qt sends textEdited only for the user's own typing, not for setText, so a text set by the
    // program keeps its hint.
    connect(edIsikuKlassFilt, &QLineEdit::textEdited, this, [this] { edIsikuKlassFiltChange(); });

    cbAinultKehtivad
        = filterBox(filters, _(QStringLiteral("Näita ainult kehtivad")), "cbAinultKehtivad", true);
    cbAinultKehtivad->setToolTip(_(QStringLiteral("Ainult kehtivad kaardid / Ka kustutatud jms")));
    cbNaitaTooltLahkunud
        = filterBox(filters, _(QStringLiteral("Näita töölt lahkunuid")), "cbNaitaTooltLahkunud", false);
    cbPalgaPakettPuudub
        = filterBox(filters, _(QStringLiteral("Palgapakett määramata")), "cbPalgaPakettPuudub", false);
    cbTooGraafikPuudub
        = filterBox(filters, _(QStringLiteral("Töögraafiku liik määramata")), "cbTooGraafikPuudub", false);
    auto *boxes = new QHBoxLayout;
    for (QCheckBox *box : { cbAinultKehtivad, cbNaitaTooltLahkunud, cbPalgaPakettPuudub, cbTooGraafikPuudub })
        boxes->addWidget(box);
    boxes->addStretch();
    // Row 1, from column 1 over six columns: the width of the three caption and edit pairs above.
    grid->addLayout(boxes, 1, 1, 1, 6);
    btOtsi->setText(_(QStringLiteral("O&tsi")));

    btMuuda->setText(_(QStringLiteral("Ava")));
    btMuuda->setToolTip(_(QStringLiteral("Ava dokument  F3")));
    btLisa->setVisible(!readOnly);
    for (QPushButton *b : { btSalvesta, btCancel, btKustuta }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    msepAvaDokBefore->setVisible(true);
    mnuAvaDokument->setVisible(true);
    // Both names stand for the same action of the base, so the new text shows on the base's menu
    // item.
    mnuAvaIsikukaart = mnuAvaDokument;
    mnuAvaIsikukaart->setText(_(QStringLiteral("Ava isikukaart")));
    Kontrolliisikutekogumispensioniinfot1
        = Dokument1->addAction(_(QStringLiteral("Kontrolli isikute kogumispensioni infot")));
    Kontrolliisikutekogumispensioniinfot1->setObjectName(
        QStringLiteral("Kontrolliisikutekogumispensioniinfot1"));
    // The check writes the registry's data into the cards.
    Kontrolliisikutekogumispensioniinfot1->setEnabled(!readOnly);
    connect(Kontrolliisikutekogumispensioniinfot1, &QAction::triggered, this,
        [this] { guarded([this] { Kontrolliisikutekogumispensioniinfot1Click(); }); });

    db::Query &cards = m_cards.quIsikuKaardidMdi;
    // The query belongs to the card module and not to this window; the token tells the destructor
    // whether it still exists.
    m_cardsLife = cards.lifeToken();
    // Must come before restoreFilter and ApplyFilter, which both reach the filter through
    // MasterDataSet.
    SetMasterDataSet(&cards);
    SetGridReadOnly(true);
    DBGrid1->setItemDelegate(new CardCellStyler(this));
    const auto columns = [this] {
        if (MasterDataSet() && MasterDataSet()->Active()) {
            showListColumns(*MasterDataSet());
            MasterModel()->syncColumns();
        }
    };
    // A query that is already open gets its columns now; otherwise they are set when the observer
    // hears the Titled event. The observer is added before the query is opened below, so that it
    // can hear that opening too.
    if (cards.Active()) columns();
    m_observer = cards.addObserver([columns](db::DataEvent event, int) {
        if (event == db::DataEvent::Titled) columns();
    });

    // Must run before ApplyFilter, which clears the kept conditions and builds them anew from the
    // controls.
    restoreFilter();
    guarded([this] {
        TMyHourGlass wait;
        ApplyFilter();
        // Opens the query only if applying the filter has left it closed.
        if (!MasterDataSet()->Active()) MasterDataSet()->Open();
    });
    UpdateButtons(GetMasterState());
}

TfmIsikuKaardidMdi::~TfmIsikuKaardidMdi()
{
    // With the query gone there is no observer left to remove, and touching m_cards could reach a
    // destroyed object.
    if (!m_cardsLife.expired()) m_cards.quIsikuKaardidMdi.removeObserver(m_observer);
    if (Instance == this) Instance = nullptr;
}

// Puts the kept filter values back into the controls. A key without a condition leaves its control
// as the constructor set it, so the defaults hold at the first opening.
void TfmIsikuKaardidMdi::restoreFilter()
{
    TMySQLDataSetFilter *filter = GetDataSetFilter(MasterDataSet());
    QString value, hint;
    const auto restore = [&](const QString &key) {
        value.clear();
        hint.clear();
        return filter->GetCondition(key, value, hint);
    };
    if (restore(kId)) edNr->setText(value);
    if (restore(kNimi)) edNimi->setText(value);
    if (restore(kKlass)) {
        edIsikuKlassFilt->setText(value);
        edIsikuKlassFilt->setToolTip(hint);
    }
    const std::pair<const QString &, QCheckBox *> boxes[]
        = { { kAinultKehtivad, cbAinultKehtivad }, { kLahkunud, cbNaitaTooltLahkunud },
              { kPaketita, cbPalgaPakettPuudub }, { kGraafikuta, cbTooGraafikPuudub } };
    // A kept "0" matters for cbAinultKehtivad, which starts ticked: only the stored value can
    // untick it. The two boxes for a missing package and a missing schedule have no condition when
    // unticked, which agrees with their default.
    for (const auto &[key, box] : boxes)
        if (restore(key)) box->setChecked(value == QLatin1String("1"));
}

// Builds the whole set of conditions from the controls and applies it. Gives false when there is
// no dataset, otherwise the result of the filter's Apply.
bool TfmIsikuKaardidMdi::ApplyFilter()
{
    db::DataSet *cards = MasterDataSet();
    if (!cards) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(cards);
    // Without the reset, a condition whose edit has been emptied or whose box has been unticked
    // would stay in force.
    filter->ResetConditions();
    const bool valid = cbAinultKehtivad->isChecked();
    // The key is set in both cases, so that the unticked state is remembered too. Unticking adds
    // states 2 and 5 to 0 and 4; a card in any other state is shown in neither case.
    filter->SetCondition(kAinultKehtivad, valid ? QStringLiteral("1") : QStringLiteral("0"), QString(),
        valid ? QStringLiteral("ISIKU_KAARDID.STATE IN (0, 4)")
              : QStringLiteral("ISIKU_KAARDID.STATE IN (0, 2, 4, 5)"));
    const QString id = edNr->text().trimmed();
    // The text is kept as typed for the edit, while the condition is made from the trimmed one.
    // The brackets hold the condition together when it is joined with others.
    if (!id.isEmpty())
        filter->SetCondition(kId, edNr->text(), QString(),
            QLatin1Char('(') + registers::PersonCardIdCondition(id, QStringLiteral("ISIKU_KAARDID.I_K_ID"))
                + QLatin1Char(')'));
    if (!edNimi->text().trimmed().isEmpty())
        filter->SetCondition(
            kNimi, edNimi->text(), QString(), registers::PersonCardNameCondition(edNimi->text(), cards));
    const bool leavers = cbNaitaTooltLahkunud->isChecked();
    // With leavers shown the condition's SQL is empty and only the value "1" is kept, for
    // restoreFilter. Otherwise a card passes with no end of employment or with one not earlier
    // than 'NOW'.
    filter->SetCondition(kLahkunud, leavers ? QStringLiteral("1") : QStringLiteral("0"), QString(),
        leavers ? QString() : QStringLiteral("(TOOSUHTE_LOPP IS NULL OR TOOSUHTE_LOPP >= 'NOW')"));
    if (cbPalgaPakettPuudub->isChecked())
        filter->SetCondition(
            kPaketita, QStringLiteral("1"), QString(), registers::PersonCardNoPackageCondition());
    if (cbTooGraafikPuudub->isChecked())
        filter->SetCondition(
            kGraafikuta, QStringLiteral("1"), QString(), registers::PersonCardNoScheduleCondition());
    // The hint is kept beside the text so that restoreFilter can show it again; the condition
    // itself is made from the text alone.
    if (!edIsikuKlassFilt->text().trimmed().isEmpty())
        filter->SetCondition(kKlass, edIsikuKlassFilt->text(), edIsikuKlassFilt->toolTip(),
            registers::PersonCardClassifierCondition(edIsikuKlassFilt->text(), cards));
    return filter->Apply();
}

// Gives true in every case, also when nothing is opened: a new card in a read-only list, or no
// current row. A new card gets the text of the name filter, so a name just searched for need not
// be typed again.
bool TfmIsikuKaardidMdi::OpenDocument(bool isNew)
{
    if (isNew) {
        if (m_readOnly) return true;
        registers::Require(registers::Links().NewPersonCard, "Isikukaardi avamine")(edNimi->text());
        return true;
    }
    db::DataSet *cards = MasterDataSet();
    if (!cards || !cards->Active() || cards->IsEmpty()) return true;
    // A card is opened by its number and version together, both read from the current row.
    const int id = cards->FieldByName(QStringLiteral("I_K_ID"))->AsInteger();
    const int version = cards->FieldByName(QStringLiteral("VERSIOON"))->AsInteger();
    registers::Require(registers::Links().OpenPersonCard, "Isikukaardi avamine")(id, version);
    return true;
}

void TfmIsikuKaardidMdi::UpdateButtons(db::DataSetState state)
{
    // The base goes first, as it sets the buttons by the dataset's state; the lines below then
    // override it at each change of state.
    TfmMDIListBaas::UpdateButtons(state);
    // Cards are changed and deleted in their own windows.
    btKustuta->setEnabled(false);
    btSalvesta->setEnabled(false);
    btCancel->setEnabled(false);
}

void TfmIsikuKaardidMdi::edIsikuKlassFiltChange()
{
    // The hint names the classifier the finder chose, no longer the text.
    edIsikuKlassFilt->setToolTip(QString());
}

void TfmIsikuKaardidMdi::Kontrolliisikutekogumispensioniinfot1Click()
{
    db::DataSet *cards = MasterDataSet();
    if (!cards || !cards->Active() || m_readOnly) return;
    TKogPensKontroll result;
    {
        // The inner block ends the hourglass before the message is shown.
        TMyHourGlassSQL wait;
        // The check moves the cursor through all the rows, so the current one is remembered here
        // and put back below if that row number still exists.
        const int row = cards->RecNo();
        db::Transaction &transaction = m_cards.trIsikuKaardid;
        result = KontrolliKogumisPensionid(*cards,
            registers::Require(m_cards.QueryPensionRegistry, "Kogumispensioni päring"),
            [&transaction] { transaction.CommitRetaining(); });
        if (row >= 0 && row < cards->RecordCount()) cards->setRecNo(row);
    }
    const QString text = result.Teade();
    if (!text.isEmpty()) ui::ShowMessage(text);
}

// Called by CardCellStyler for each cell it styles. The row of the index is used as the record's
// number in the dataset, so the current record need not move for painting. A row beyond the loaded
// records keeps the plain look.
void TfmIsikuKaardidMdi::DBGrid1DrawColumnCell(QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const db::DataSet *cards = MasterDataSet();
    if (!index.isValid() || !cards || !cards->Active() || index.row() >= cards->RecordCount()) return;
    TdmIsikuKaardid::DrawIsikudListColumnCell(option, *cards, index.row());
}

// The readOnly value counts only when a window is made; an existing one is returned as it is. The
// new window has no owner, and showing it is left to the caller.
TfmIsikuKaardidMdi *IsikuKaardidAken(int readOnly)
{
    if (TfmIsikuKaardidMdi::Instance) return TfmIsikuKaardidMdi::Instance;
    return new TfmIsikuKaardidMdi(nullptr, readOnly);
}
