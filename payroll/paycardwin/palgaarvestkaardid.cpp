/*
 * Shows the pay cards in a list window with a filter panel, and runs confirming, posting again,
 * printing and PDF export over them. The constructor builds the controls, restores them from the
 * conditions kept in the dataset's filter object, and only then applies the filter. ApplyFilter
 * goes the other way and rebuilds those conditions from the controls as SQL over PALGA_AK_HEAD.
 * Printing all cards hands that SQL on in one run, while confirming and PDF export walk the rows.
 * They all work on the one list dataset of dmTooPalkFirma, so a walk moves its current row.
 */
#include "payroll/paycardwin/palgaarvestkaardid.h"

#include "common/dbcore/country.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/finders/datasetfilter.h"
#include "common/finders/filtertext.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paycardwin/kaardimoodul.h"
#include "payroll/paycardwin/kaarditrykk.h"
#include "payroll/paycardwin/paycardwin.h"
#include "payroll/paydata/paysettings.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

TfmPalgaArvestKaardid *TfmPalgaArvestKaardid::Instance = nullptr;

namespace
{

// The lookup kind of the person filter (the employee list of the finder).
constexpr int kIsikLookup = 48;

// Captions by field name, kept untranslated in UTF-8; titleColumns translates them each time it
// sets them on the fields.
const struct {
    const char *field;
    const char *label;
} kColumns[] = {
    { "PALGA_AK_NR", "Kaardi nr" },
    { "ISIK_KOGUNIMI", "Isik" },
    { "P_PER_ALGUS", "Perioodi algus" },
    { "P_PER_LOPP", "Perioodi lõpp" },
    { "STATE", "Seisund" },
    { "ARVESTATUD_VAL", "Arvestatud" },
    { "VAL_KOOD_MAX", "Valuuta" },
    { "MAKSTA_KUUP", "Eeldatav maksekp." },
    { "LISAKAART", "Lisakaart" },
    { "KORDUB_PERIOODIS", "Kordub" },
    { "P_PER_ALGUS_ERI", "Oma algus" },
    { "P_PER_LOPP_ERI", "Oma lõpp" },
    { "VERSIOON", "Versioon" },
    { "KINNITATUD", "Kinnitatud" },
    { "KINNITAJA", "Kinnitaja" },
    { "MADE", "Koostatud" },
    { "MADE_BY", "Koostaja" },
    { "DELETED", "Kustutatud" },
    { "DELETED_BY", "Kustutaja" },
};

// Keys and counts the user has no use for.
const char *const kHidden[]
    = { "PALGA_AK_HEAD_ID", "P_PER_ID", "I_K_ID", "KANDE_HEAD_ID", "VAL_KOOD_COUNT", "I_K_VERSIOON" };

// Inserts the edit, after its label if it has one, and moves at on by one for each widget. A
// labelled edit starting at 3 takes places 3 and 4 and leaves at on 5. Inserting by index keeps
// these controls ahead of whatever the panel's layout already holds.
template <class T>
T *filterEdit(QWidget *panel, QHBoxLayout *row, int &at, QLabel *label, T *edit, const char *name)
{
    if (label) {
        label->setBuddy(edit);
        row->insertWidget(at++, label);
    }
    edit->setObjectName(QLatin1String(name));
    row->insertWidget(at++, edit);
    Q_UNUSED(panel);
    return edit;
}

} // namespace

TfmPalgaArvestKaardid::TfmPalgaArvestKaardid(QWidget *owner)
    : TfmMDIListBaas(owner)
{
    Instance = this;
    setObjectName(QStringLiteral("fmPalgaArvestKaardid"));
    setWindowTitle(_("Palga arvestuskaardid"));
    Kinnitaja = [](int headId) { return paycardwin::KinnitaKaart(headId); };

    // The cast is unchecked, so the base class must have given panFilter a QHBoxLayout; the same
    // holds for panButtons below.
    auto *filterRow = static_cast<QHBoxLayout *>(panFilter->layout());
    int at = 0;
    m_filterLabel = new QLabel(_("&Filter:"), panFilter);
    filterRow->insertWidget(at++, m_filterLabel);
    cbIsikKlassTyypFilt = new QComboBox(panFilter);
    cbIsikKlassTyypFilt->addItems({ _("Isik:"), _("Isikuklassif:") });
    filterEdit(panFilter, filterRow, at, nullptr, cbIsikKlassTyypFilt, "cbIsikKlassTyypFilt");
    edIsikKlassifFilt
        = filterEdit(panFilter, filterRow, at, nullptr, new TEditBtn(panFilter), "edIsikKlassifFilt");
    m_filterLabel->setBuddy(edIsikKlassifFilt);
    edPalgaPerFilt = filterEdit(panFilter, filterRow, at, new QLabel(_("Periood:"), panFilter),
        new TEditBtn(panFilter), "edPalgaPerFilt");
    edTasuLiikFilt = filterEdit(panFilter, filterRow, at, new QLabel(_("Tasuliik:"), panFilter),
        new TEditBtn(panFilter), "edTasuLiikFilt");
    cbKinnitatudFilt = new QComboBox(panFilter);
    cbKinnitatudFilt->addItems({ QString(), _("Jah"), _("Ei") });
    cbKinnitatudFilt->setToolTip(_("Kaardi kinnitatus"));
    filterEdit(panFilter, filterRow, at, new QLabel(_("Kinnitatud:"), panFilter), cbKinnitatudFilt,
        "cbKinnitatudFilt");
    cbAinultKehtivad = new QCheckBox(_("Ainult kehtivad"), panFilter);
    cbAinultKehtivad->setObjectName(QStringLiteral("cbAinultKehtivad"));
    cbAinultKehtivad->setChecked(true);
    filterRow->insertWidget(at++, cbAinultKehtivad);
    cbPeidaTyhjad = new QCheckBox(_("Peida tühjad"), panFilter);
    cbPeidaTyhjad->setObjectName(QStringLiteral("cbPeidaTyhjad"));
    filterRow->insertWidget(at++, cbPeidaTyhjad);
    for (TEditBtn *edit : { edIsikKlassifFilt, edPalgaPerFilt, edTasuLiikFilt })
        edit->setMinimumWidth(90);

    AttachFinderEdit(edIsikKlassifFilt, kIsikLookup);
    AttachFinderEdit(edPalgaPerFilt, TdmOtsijaPalk::PalgaPeriood);
    AttachFinderEdit(edTasuLiikFilt, TdmOtsijaPalk::TooTasuLiik);
    AttachFilterEdit(cbKinnitatudFilt);
    // What was typed is no longer what the finder chose.
    for (TEditBtn *edit : { edIsikKlassifFilt, edPalgaPerFilt, edTasuLiikFilt })
        connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setToolTip(QString()); });
    connect(cbIsikKlassTyypFilt, &QComboBox::activated, this,
        [this] { guarded([this] { cbIsikKlassTyypFiltChange(); }); });

    btLisa->setVisible(false);
    btLisa->setEnabled(false);
    btKustuta->setVisible(false);
    btKustuta->setEnabled(false);
    btMuuda->setText(_("Ava"));
    btMuuda->setToolTip(_("Ava dokument  F3"));
    msepAvaDokBefore->setVisible(true);
    mnuAvaDokument->setVisible(true);

    auto *buttonRow = static_cast<QHBoxLayout *>(panButtons->layout());
    // The click lambda takes handler by value because it runs long after this helper and its
    // arguments are gone; the new button is handed back through b.
    const auto button = [&](QPushButton *&b, const char *name, const QString &text, const QString &hint,
                            void (TfmPalgaArvestKaardid::*handler)()) {
        b = new QPushButton(text, panButtons);
        b->setObjectName(QLatin1String(name));
        if (!hint.isEmpty()) b->setToolTip(hint);
        buttonRow->addWidget(b);
        connect(b, &QPushButton::clicked, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    button(btKinnita, "btKinnita", _("Kinnita"), _("Kinnitab aktiivse kaardi"),
        &TfmPalgaArvestKaardid::btKinnitaClick);
    button(btKinnitaKoik, "btKinnitaKoik", _("Kinnita kõik"),
        _("Kinnitab kõik nimekirjas nähtavad kinnitamata kaardid"),
        &TfmPalgaArvestKaardid::btKinnitaKoikClick);
    button(btTryki, "btTryki", _("Trüki"), QString(), &TfmPalgaArvestKaardid::btTrykiClick);
    button(btTrykiKoik, "btTrykiKoik", _("Trüki kõik"), QString(), &TfmPalgaArvestKaardid::btTrykiKoikClick);

    SalvestaPDF2 = Dokument1->addMenu(_("Salvesta PDF"));
    SalvestaPDF2->setObjectName(QStringLiteral("SalvestaPDF2"));
    const auto action = [this](QMenu *menu, const char *name, const QString &text,
                            void (TfmPalgaArvestKaardid::*handler)()) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    mnuSalvestaPdfDok1 = action(SalvestaPDF2, "mnuSalvestaPdfDok1", _("Aktiivne dokument"),
        &TfmPalgaArvestKaardid::mnuSalvestaPdfDok1Click);
    mnuSalvestaPdfDokKoik = action(SalvestaPDF2, "mnuSalvestaPdfDokKoik", _("Kõik dokumendid"),
        &TfmPalgaArvestKaardid::mnuSalvestaPdfDokKoikClick);
    Konteeri1 = action(Dokument1, "Konteeri1", _("Konteeri"), &TfmPalgaArvestKaardid::Konteeri1Click);

    db::DataSet &list = dmTooPalkFirma->quPalgaArvestKaardid;
    SetMasterDataSet(&list);
    SetGridReadOnly(true);
    // Held weakly, so the window does not keep the list alive; the destructor asks it whether the
    // dataset still exists before touching it.
    m_listLife = list.lifeToken();
    // Captions and hidden columns are set again each time the dataset reports Titled, not only
    // once at the start.
    m_observer = list.addObserver([this](db::DataEvent event, int) {
        if (event == db::DataEvent::Titled) titleColumns();
    });

    // The list shows the conditions it was left with.
    TMySQLDataSetFilter *filter = GetDataSetFilter(&list);
    QString text, hint;
    // ApplyFilter stores the person text under one of two keys, by class or by person, so the key
    // that is found also tells which mode the combo box must show.
    if (filter->GetCondition(QStringLiteral("I_K_KLASS_ID"), text, hint)) {
        // setCurrentIndex does not emit activated, so cbIsikKlassTyypFiltChange does not run and
        // clear the text; Tag must therefore be set here to match the mode.
        cbIsikKlassTyypFilt->setCurrentIndex(1);
        edIsikKlassifFilt->setProperty("Tag", int(TdmOtsijaPalk::IsikuKaardiKlass));
        edIsikKlassifFilt->setText(text);
        edIsikKlassifFilt->setToolTip(hint);
    } else if (filter->GetCondition(QStringLiteral("I_K_ID"), text, hint)) {
        edIsikKlassifFilt->setText(text);
        edIsikKlassifFilt->setToolTip(hint);
    }
    for (const auto &[key, edit] :
        { std::pair { "P_PER_ID", edPalgaPerFilt }, { "TASULIIK", edTasuLiikFilt } }) {
        text.clear();
        hint.clear();
        if (filter->GetCondition(QLatin1String(key), text, hint)) {
            edit->setText(text);
            edit->setToolTip(hint);
        }
    }
    text.clear();
    if (filter->GetCondition(QStringLiteral("KINNITATUD"), text, hint)) {
        // The stored text is the translated caption, so it is looked up among the items. If it is
        // not found, the box stays on its empty first item, which sets no condition.
        const int index = cbKinnitatudFilt->findText(text);
        if (index >= 0) cbKinnitatudFilt->setCurrentIndex(index);
    }
    text.clear();
    // ApplyFilter stores 1 or 0 whichever way the box stands, so an unchecked box comes back
    // unchecked, while a filter that never had the condition leaves the checked default.
    if (filter->GetCondition(QStringLiteral("AINULT_KEHTIVAD"), text, hint))
        cbAinultKehtivad->setChecked(text == QLatin1String("1"));
    text.clear();
    if (filter->GetCondition(QStringLiteral("PEIDA_TYHJAD"), text, hint))
        cbPeidaTyhjad->setChecked(text == QLatin1String("1"));
    // Must follow the restoring: ApplyFilter drops the stored conditions and rebuilds them from
    // the controls, so a control not yet filled would lose its condition.
    ApplyFilter();
    titleColumns();
}

TfmPalgaArvestKaardid::~TfmPalgaArvestKaardid()
{
    // The payroll module may have gone first, at the program's end.
    if (m_observer >= 0 && !m_listLife.expired()) MasterDataSet()->removeObserver(m_observer);
    // If another window was constructed later and took the pointer over, it stays registered when
    // this one goes.
    if (Instance == this) Instance = nullptr;
}

void TfmPalgaArvestKaardid::titleColumns()
{
    db::DataSet *list = MasterDataSet();
    if (!list || !list->Active()) return;
    // A field the dataset does not have is skipped, so the tables may name more columns than the
    // query delivers.
    for (const auto &c : kColumns)
        if (db::Field *f = list->FindField(QLatin1String(c.field)))
            f->DisplayLabel = _(QString::fromUtf8(c.label));
    for (const char *name : kHidden)
        if (db::Field *f = list->FindField(QLatin1String(name))) f->Visible = false;
    // Comes last, when all labels and visibility flags are set on the fields.
    MasterModel()->syncColumns();
}

QString TfmPalgaArvestKaardid::GetMooduliNimi()
{
    return TdmTooPalkFirma::GetMooduliNimi();
}

// Drops the text because it means something else in the other mode: an id entered for a person
// would otherwise be read as a class id. Tag then switches the finder edit between the two
// lookups.
void TfmPalgaArvestKaardid::cbIsikKlassTyypFiltChange()
{
    const bool byClass = cbIsikKlassTyypFilt->currentIndex() == 1;
    edIsikKlassifFilt->clear();
    edIsikKlassifFilt->setToolTip(QString());
    edIsikKlassifFilt->setProperty("Tag", byClass ? int(TdmOtsijaPalk::IsikuKaardiKlass) : kIsikLookup);
}

// Ids as numbers, anything else a part of the name; the typed text reaches
// the database only as a quoted literal.
QString TfmPalgaArvestKaardid::personCondition(const QString &text, bool byClass) const
{
    const QString collate = GetCollateClause(MasterDataSet());
    // A text taken as numeric is compared with the class id, and any other with the class name by
    // CONTAINING, which ignores case in Firebird. Either way the result is a whole condition on
    // the card's I_K_ID, so a person in several matching classes does not repeat the card.
    if (byClass) {
        if (IsNumericFilterText(text))
            return QStringLiteral("EXISTS (SELECT KK.I_K_ID FROM ISIKU_K_KLASS KK WHERE KK.I_K_ID = "
                                  "PALGA_AK_HEAD.I_K_ID AND (")
                + FilterTextToSQL(text, QStringLiteral("KK.I_K_KLASS_ID"), false, fvkInteger)
                + QStringLiteral("))");
        return QStringLiteral("EXISTS (SELECT KK.I_K_ID FROM ISIKU_K_KLASS KK JOIN I_K_KLASSID KL ON "
                              "KL.I_K_KLASS_ID = KK.I_K_KLASS_ID WHERE KK.I_K_ID = PALGA_AK_HEAD.I_K_ID AND "
                              "KL.I_K_KLASS_NIMI ")
            + collate + QStringLiteral(" CONTAINING ") + db::QuoteLiteral(text) + QLatin1Char(')');
    }
    // The parentheses keep an OR inside the generated SQL from mixing with the other conditions of
    // the filter.
    if (IsNumericFilterText(text))
        return QLatin1Char('(')
            + FilterTextToSQL(text, QStringLiteral("PALGA_AK_HEAD.I_K_ID"), false, fvkInteger)
            + QLatin1Char(')');
    // Through a select of its own, so that the print data's head, which
    // reads the person elsewhere, takes the same condition.
    return QStringLiteral(
               "EXISTS (SELECT N.I_K_ID FROM ISIKUTE_POHI N WHERE N.I_K_ID = PALGA_AK_HEAD.I_K_ID AND "
               "N.ISIK_KOGUNIMI ")
        + collate + QStringLiteral(" CONTAINING ") + db::QuoteLiteral(text) + QLatin1Char(')');
}

bool TfmPalgaArvestKaardid::ApplyFilter()
{
    db::DataSet *list = MasterDataSet();
    if (!list) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(list);
    // Starting from nothing makes the condition of an emptied control disappear; the blocks below
    // set only what the controls still ask for.
    filter->ResetConditions();
    const QString person = edIsikKlassifFilt->text();
    if (!person.trimmed().isEmpty()) {
        const bool byClass = cbIsikKlassTyypFilt->currentIndex() == 1;
        // The text is stored as typed, to be shown again when the window is next opened; only the
        // SQL is made from the trimmed text.
        filter->SetCondition(byClass ? QStringLiteral("I_K_KLASS_ID") : QStringLiteral("I_K_ID"), person,
            edIsikKlassifFilt->toolTip(), personCondition(person.trimmed(), byClass));
    }
    const QString period = edPalgaPerFilt->text();
    if (!period.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("P_PER_ID"), period, edPalgaPerFilt->toolTip(),
            QLatin1Char('(')
                + FilterTextToSQL(period, QStringLiteral("PALGA_AK_HEAD.P_PER_ID"), false, fvkInteger)
                + QLatin1Char(')'));
    // Index 0 is the empty item, so it sets no condition and lists confirmed and unconfirmed cards
    // together.
    const int confirmed = cbKinnitatudFilt->currentIndex();
    if (confirmed == 1 || confirmed == 2)
        filter->SetCondition(QStringLiteral("KINNITATUD"), cbKinnitatudFilt->currentText(),
            cbKinnitatudFilt->toolTip(),
            confirmed == 1 ? QStringLiteral("PALGA_AK_HEAD.KINNITATUD IS NOT NULL")
                           : QStringLiteral("PALGA_AK_HEAD.KINNITATUD IS NULL"));
    // Checked lists STATE 0 and 4; unchecked adds 2 and 5, and any other state stays out in both
    // cases. A listed card is not always one to confirm, as KinnitaKaardid takes STATE 0 only.
    const bool valid = cbAinultKehtivad->isChecked();
    filter->SetCondition(QStringLiteral("AINULT_KEHTIVAD"), valid ? QStringLiteral("1") : QStringLiteral("0"),
        cbAinultKehtivad->toolTip(),
        valid ? QStringLiteral("PALGA_AK_HEAD.STATE IN (0, 4)")
              : QStringLiteral("PALGA_AK_HEAD.STATE IN (0, 2, 4, 5)"));
    // A card counts as empty when it has no row in PALGA_AK_KOOND. The amounts in the rows are not
    // looked at, so a card with a single row of zero stays in the list.
    const bool hideEmpty = cbPeidaTyhjad->isChecked();
    filter->SetCondition(QStringLiteral("PEIDA_TYHJAD"),
        hideEmpty ? QStringLiteral("1") : QStringLiteral("0"), cbPeidaTyhjad->toolTip(),
        hideEmpty ? QStringLiteral("EXISTS (SELECT ARVESTATUD_VAL FROM PALGA_AK_KOOND WHERE "
                                   "PALGA_AK_KOOND.PALGA_AK_HEAD_ID = PALGA_AK_HEAD.PALGA_AK_HEAD_ID)")
                  : QString());
    // One matching row in PALGA_AK_READ is enough to list the card, whatever the pay kinds of its
    // other rows.
    const QString payKind = edTasuLiikFilt->text();
    if (!payKind.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("TASULIIK"), payKind, edTasuLiikFilt->toolTip(),
            QStringLiteral(
                "EXISTS (SELECT PALGA_AK_READ_ID FROM PALGA_AK_READ WHERE PALGA_AK_READ.PALGA_AK_HEAD_ID="
                "PALGA_AK_HEAD.PALGA_AK_HEAD_ID AND (")
                + FilterTextToSQL(payKind, QStringLiteral("PALGA_AK_READ.TOOTASU_LIIGID_KOOD"), true, fvkText)
                + QStringLiteral("))"));
    // When Apply returns false, a closed list stays closed and the caller gets the false.
    const bool applied = filter->Apply();
    if (applied && !list->Active()) list->Open();
    return applied;
}

void TfmPalgaArvestKaardid::UpdateButtons(db::DataSetState state)
{
    TfmMDIListBaas::UpdateButtons(state);
    // Set after the base call, so that its decision on these two buttons is overridden: cards are
    // neither added nor deleted from this list.
    btLisa->setEnabled(false);
    btKustuta->setEnabled(false);
    const bool reader = paycardwin::Lugeja() != 0;
    for (QPushButton *b : { btKinnita, btKinnitaKoik })
        if (b) b->setEnabled(!reader);
    // The pointers are null until the constructor has made the widgets, hence the tests here and
    // in the loop above.
    if (Konteeri1) Konteeri1->setEnabled(!reader);
}

bool TfmPalgaArvestKaardid::OpenDocument(bool)
{
    db::DataSet *list = MasterDataSet();
    // The argument is ignored, as this list opens existing cards only. With no row or no opening
    // service nothing happens, and the result is still true.
    if (list && list->Active() && !list->IsEmpty() && paycardwin::Services().OpenPalgaArvestKaart)
        paycardwin::Services().OpenPalgaArvestKaart(
            db::col::integerIfRow(list, "PALGA_AK_HEAD_ID"), db::col::integerIfRow(list, "VERSIOON"), false);
    return true;
}

paycardwin::TKinnitusTulemus TfmPalgaArvestKaardid::KinnitaKaardid(
    bool onlyCurrent, bool repost, bool confirm)
{
    db::DataSet *list = MasterDataSet();
    if (!list) return {};
    // Runs after each card done, so windows told through the service follow the walk card by card;
    // the service may be unset.
    const auto refresh = [this](int headId) {
        if (paycardwin::Services().RefreshPalgaArvestKaardid)
            paycardwin::Services().RefreshPalgaArvestKaardid(headId, this);
    };
    // The qualified name is needed: unqualified, the member function of the same name would hide
    // the free one.
    paycardwin::TKinnitusTulemus tulemus
        = paycardwin::KinnitaKaardid(*list, onlyCurrent, repost, confirm, Kinnitaja, refresh);
    // Confirming the whole list always says what it did; one card, or
    // posting again, only when something was not as asked.
    const QString teade = tulemus.Teade(!onlyCurrent && confirm);
    // Confirming all five listed cards without trouble shows an information box; posting the same
    // five again shows none. One failed card brings a warning in either case.
    if (!teade.isEmpty())
        ui::messageBox(tulemus.vead.empty() ? ui::mtInformation : ui::mtWarning, Caption(), teade, ui::mbOK);
    return tulemus;
}

void TfmPalgaArvestKaardid::btKinnitaClick()
{
    // The list is read again only when a card was done; a failure alone leaves it as it stands.
    if (KinnitaKaardid(true, false, true).count > 0) MasterDataSet()->Refresh();
}

void TfmPalgaArvestKaardid::btKinnitaKoikClick()
{
    if (KinnitaKaardid(false, false, true).count > 0) RunQuery();
}

void TfmPalgaArvestKaardid::Konteeri1Click()
{
    // Cancel is the default button, so a stray Enter does not start posting the whole list again.
    if (ui::messageBox(ui::mtConfirmation, Caption(),
            _("Konteerime kõik nimekirjas nähtavad kinnitatud palgaarvestuskaardid uuesti?"), ui::mbOKCancel,
            ui::mbCancel)
        != ui::mrOk)
        return;
    // With repost alone, unconfirmed cards in the list are passed over, so this never confirms a
    // card.
    if (KinnitaKaardid(false, true, false).count > 0) RunQuery();
}

int TfmPalgaArvestKaardid::TrykiKaardid(TTrykk kind, bool all)
{
    db::DataSet *list = MasterDataSet();
    if (!list || !list->Active() || list->IsEmpty()) return 0;
    QString tehLiik;
    // The transaction kind is one setting for all cards, so it is checked once, before a folder is
    // asked for or a card is touched.
    dmTolvarMainData->Params->GetParamStr(QLatin1String(paysettings::PalgaAkTehLiik), tehLiik, QString());
    if (tehLiik.trimmed().isEmpty()) {
        ui::ShowMessage(_("VIGA:") + QLatin1Char(' ') + _("Palga arvestuskaardi tehinguliik määramata!"));
        return 0;
    }
    QString error;
    if (kind == TTrykk::Print) {
        // Head id 0 tells TrykiPalgaAk to take the cards from the list's SQL condition, so all of
        // them go out in one run and the list's current row does not move.
        const int headId = all ? 0 : db::col::integerIfRow(list, "PALGA_AK_HEAD_ID");
        const bool printed = paycardwin::TrykiPalgaAk(headId, tehLiik, paycardwin::TTrykiViis::Print, 1,
            QString(), &error, all ? GetDataSetFilter(list)->Condition : QString());
        if (!printed) ui::ShowMessage(error);
        return printed ? (all ? list->RecordCount() : 1) : 0;
    }
    const QString proposed = dmTolvarMainData->GetCompanyDocSubDir(GetMooduliNimi(), false, false, false);
    const std::optional<QString> folder
        = ui::service().chooseFolder(_("PDF failide sihtkataloogi valik"), proposed);
    // Leaving the folder dialog without a choice ends here, before the list is moved or a file
    // written.
    if (!folder || folder->isEmpty()) return 0;
    int written = 0;
    QStringList failed;
    // A run over all cards moves the list, so the key of the current row is kept to return to it
    // at the end; 0 means there is no row to return to.
    const int keep = db::col::integerIfRow(list, "PALGA_AK_HEAD_ID");
    TMyHourGlass wait;
    if (all) list->First();
    while (!list->Eof()) {
        const QString file
            = BuildFilePath(*folder, dmTooPalkFirma->MakePalgaAkFileName(*list) + QStringLiteral(".pdf"));
        // Cleared for each card, so that a failure without a text does not repeat the reason of an
        // earlier one.
        error.clear();
        if (paycardwin::TrykiPalgaAk(db::col::integerIfRow(list, "PALGA_AK_HEAD_ID"), tehLiik,
                paycardwin::TTrykiViis::Pdf, 1, file, &error))
            ++written;
        else
            failed << error;
        // A missing form or kind fails every card alike: once is enough.
        if (!all || written == 0) break;
        // Reached only in a run over all cards with at least one file written. Of three cards, a
        // failure on the first ends the run with 0, while a failure on the second is noted and the
        // third still gets its turn, giving 2.
        list->Next();
    }
    if (all && keep != 0) list->Locate(QStringLiteral("PALGA_AK_HEAD_ID"), keep);
    // The reasons are shown together after the run, so that no box halts it between cards.
    if (!failed.isEmpty()) ui::ShowMessage(failed.join(QStringLiteral("\r\n")));
    return written;
}

TfmPalgaArvestKaardid *paycardwin::ShowPalgaArvestKaardid()
{
    // An open window is only brought forward; its filter is not applied again.
    if (TfmPalgaArvestKaardid *list = TfmPalgaArvestKaardid::Instance) {
        list->BringToFront();
        return list;
    }
    // The constructor registers the window in Instance, so the next call finds it. When ShowChild
    // is unset the window is still returned, but not shown here.
    auto *list = new TfmPalgaArvestKaardid(nullptr);
    if (Services().ShowChild) Services().ShowChild(list);
    return list;
}
