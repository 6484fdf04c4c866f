/*
 * Builds the price list windows of the warehouse on shared datasets of one module: the heads, the
 * variant with the settings commands, the calculation rules of one head, its price rows, and small
 * edit dialogs. A list form writes its SQL in BuildQuery, which keeps the trimmed search texts in
 * members; SetQueryParams then fills the parameters those texts added, and AfterRunQuery picks the
 * visible columns. As the datasets belong to the module and not to the windows, the current record
 * of quHKPais is what ties them together: the rules and price windows work for the head the list
 * stands on. Constructors call build, so a derived form adds to controls its base has already
 * made.
 */
#include "warehouse/articles/pricelistwin.h"

#include "common/dbcore/country.h"
#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/masterdata/pricelists.h"
#include "common/registers/listparts.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dateinput.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/smalldialogs.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/artgroups.h"
#include "warehouse/articles/pricelistprint.h"
#include "warehouse/finder/otsijaladu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Narrow literals are read as UTF-8, so captions with letters such as õ or ü come out right in any
// locale and can sit in tables of const char pointers.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// All the forms below share these datasets, so moving or editing a record in one window does the
// same for the others. The module must exist before a form is constructed: the pointer is
// dereferenced without a test.
TPriceListsModule &priceLists()
{
    return *ArticleMasterData().PriceLists;
}

// Shows only the fields named, in this order, with their captions (an
// empty caption keeps the dataset's own).
struct ShownField {
    const char *field;
    const char *label;
};
void showOnly(db::DataSet &ds, std::initializer_list<ShownField> shown)
{
    // Everything starts hidden, so a key or helper column added to a select stays out of the grid
    // until it is named in the list.
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i)->Visible = false;
    for (const ShownField &s : shown) {
        db::Field *f = ds.FindField(QLatin1String(s.field));
        // A name the query does not return is skipped, not treated as an error.
        if (!f) continue;
        f->Visible = true;
        if (*s.label) f->DisplayLabel = _(u8(s.label));
    }
}

// Makes an edit owned by the parent and ties it to one field. The object name is "ed" plus the
// field name as given, so ART_ID yields edART_ID and not the member's name edArtId; code that
// finds controls by name has to use that form.
template <class Edit> Edit *bound(QWidget *parent, db::DataSet *ds, const char *field)
{
    auto *edit = new Edit(parent);
    edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
    edit->setDataSource(ds);
    edit->setDataField(QLatin1String(field));
    return edit;
}

// Separate from bound because this control takes its caption in the constructor and the dataset
// and field in one call. FIX_HIND gives the object name cbFIX_HIND.
TDBCheckBox *boundBox(QWidget *parent, db::DataSet *ds, const char *field, const char *caption)
{
    auto *box = new TDBCheckBox(_(u8(caption)), parent);
    box->setObjectName(QStringLiteral("cb") + QLatin1String(field));
    box->setDataSource(ds, QLatin1String(field));
    return box;
}

// Runs from the callbacks of the date edits, outside Guarded, so an exception is shown here and
// does not pass into the event code. A null dataset or an absent field makes the click do nothing.
void pickDate(db::DataSet *ds, const char *field)
{
    try {
        if (db::Field *f = ds ? ds->FindField(QLatin1String(field)) : nullptr)
            ArticleMasterData().Main->DatePickers->PickDateForField(f);
    } catch (...) {
        ui::showCurrentException();
    }
}

// Adds a button to a panel's button row. With the default place each new button goes in front of
// those added the same way before it, so the last one added stands first.
QPushButton *addButton(QWidget *panel, const QString &caption, const char *name, int at = 2)
{
    auto *button = new QPushButton(caption, panel);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default by default; left so, Enter pressed in a search
    // edit could click one of them.
    button->setAutoDefault(false);
    if (auto *row = qobject_cast<QBoxLayout *>(panel->layout()))
        row->insertWidget(at, button);
    else
        panel->layout()->addWidget(button);
    return button;
}

// The second HK_PAIS supplies the name of the replacement list. It is a left join so that lists
// without a replacement stay in the result with an empty name, and since both sides have the same
// columns, each condition added later needs its HK1 prefix. There is no where clause here.
const char *const PriceListSelect
    = "select HK1.NIMI, HK1.VAL_KOOD, HK1.ARVUTATUD, HK1.KASUTA_VAIKIMISI, HK1.VAIKIMISI_SOODUS, "
      "HK1.HK_KASUTUSEL_KUNI, HK1.HK_KASUTUSEL_ALATES, HK2.NIMI as ASENDUS_HK_NIMI, HK1.ASENDUS_HK_ALATES, "
      "HK1.FIX_HIND, HK1.YMARDA, HK1.HK_ID, HK1.ASENDUS_HK_ID, HK1.ART_AVALIK_FILT, HK1.BAASHIND_ALLIKAS\n"
      "from HK_PAIS HK1\n"
      "left join HK_PAIS HK2 on HK2.HK_ID = HK1.ASENDUS_HK_ID";

// Ends in a where clause, so further conditions are added with a leading "and ", unlike those of
// PriceListSelect.
const char *const RuleSelect
    = "select TUNNUS_SONA, ART_KOOD_FILT, GRUP_FILT, ALAMG_FILT, KOEF, VALEM, HANKJA_FILTER, HINNA_FILTER, "
      "YHIKU_FILTER, BAAS_ART_FILT, HK_KIR_ID, HK_ID, JARJEKORD\n"
      "from HK_KIR\n"
      "where HK_ID = :HK_ID";

// HIND_KM is worked out in the select: a price of 10.00 at a rate of 20 gives 12.00, no rate
// counts as 0, and an empty price stays empty. The test for the main supplier stands in the join
// and not in a where clause, as otherwise articles without one would vanish from the list. A
// second supplier marked as main would repeat the article's row.
const char *const PriceRowSelect
    = "select HR.ART_ID, A.NIMI, A.YHIK, HR.HIND,\n"
      "cast(HR.HIND * (1 + coalesce(KM.KM_MAAR, 0) / 100) as numeric(18,2)) as HIND_KM,\n"
      "HR.KASITSI_KIRJUTATUD, A.JOON_KOOD, G.NIMI as ART_G_NIMI, AG.NIMI as ART_SUB_NIMI,\n"
      "P.FULL_NAME as PART_NIMI, HR.HKR_ID, HR.HK_ID, HR.HK_KIR_ID,\n"
      "cast(coalesce(KM.KM_MAAR, 0) as numeric(18,2)) as KM_MAAR, A.ON_AKTIIVNE, HR.MADE, HR.MADE_BY\n"
      "from HK_RIDA HR\n"
      "join ARTIKKEL A on A.ART_ID = HR.ART_ID\n"
      "left join GET_ART_KM_MAAR(HR.ART_ID, :VAIKIMISI_RIIK, CURRENT_DATE) KM on 1=1\n"
      "left join ART_HANKIJAD AH on AH.ART_ID = HR.ART_ID and AH.POHIHANKIJA = 1\n"
      "left join PARTNER P on P.PART_ID = AH.PART_ID\n"
      "left join ART_GRUPP G on G.ART_G_ID = A.ART_G_ID\n"
      "left join ART_ALAMGRUPP AG on AG.ART_SUB_ID = A.ART_SUB_ID";

} // namespace

// --- TfmHinnakirjadBaasList ---------------------------------------------------------------

TfmHinnakirjadBaasList::TfmHinnakirjadBaasList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    // During construction this runs the build of this class, so a TfmHinnakirjaKujunduseList goes
    // through two builds: this one first, then its own.
    build();
}

TfmHinnakirjadBaasList::TfmHinnakirjadBaasList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

TPriceListsModule &TfmHinnakirjadBaasList::lists() const
{
    return priceLists();
}

void TfmHinnakirjadBaasList::build()
{
    setObjectName(QStringLiteral("fmHinnakirjadBaasList"));
    setWindowTitle(_(QStringLiteral("Hinnakirjad")));
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    edVal = registers::AddSearchEdit(
        *this, SearchArea(), lbVal, _(QStringLiteral("Valuuta:")), "lbVal", "edVal");
    // The currency is compared for equality with a three-letter code, so the length and case are
    // settled while typing. BuildQuery upper-cases the text again and does not depend on it.
    edVal->setMaxLength(3);
    registers::TypeInUpperCase(edVal);
    btRead = addButton(Panel2, QStringLiteral("&Read"), "btRead");
    connect(btRead, &QPushButton::clicked, this, [this] { Guarded([this] { btReadClick(); }); });
    // A double click opens the contents, also in a chooser.
    disconnect(DBGrid1, &QTableView::doubleClicked, this, nullptr);
    // The disconnect removes what the base class had tied to this signal, so one double click runs
    // one handler.
    connect(
        DBGrid1, &QTableView::doubleClicked, this, [this] { Guarded([this] { DBGrid1DblClickList(); }); });
    // "Trüki" prints the current list through its stored print forms.
    disconnect(btPrint, nullptr, this, nullptr);
    connect(btPrint, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // A closed dataset or an empty HK_ID leaves the button without effect.
            const db::Field *id
                = lists().quHKPais.Active() ? lists().quHKPais.FindField(QStringLiteral("HK_ID")) : nullptr;
            // The 0 is poAsk: the user is asked whether to preview when there is a single form.
            if (id && !id->IsNull()) warehouse::PrintPriceList(id->AsInteger(), 0, this);
        });
    });
    // The search edits are made before this point because BuildQuery reads them without a null
    // test.
    SetDataSet(&lists().quHKPais);
    UpdateButtons();
    // Comes last, when the controls of this level exist. A derived form calls it once more with
    // its own staticMetaObject after adding its controls.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Puts the search together from the two edits. The texts are kept in m_name and m_currency because
// SetQueryParams has to decide by the same values that shaped the SQL; reading the edits a second
// time could give a different answer.
void TfmHinnakirjadBaasList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QLatin1String(PriceListSelect);
    m_name = edNimi->text().trimmed();
    m_currency = edVal->text().trimmed().toUpper();
    QStringList conditions;
    if (!m_name.isEmpty())
        conditions << QStringLiteral("HK1.NIMI CONTAINING ") + SqlTextParam(QStringLiteral("NIMI"), m_name);
    if (!m_currency.isEmpty())
        conditions << QStringLiteral("HK1.VAL_KOOD = ") + SqlTextParam(QStringLiteral("VAL"), m_currency);
    registers::AppendConditions(sqlLines, conditions);
    // A list without an end date counts as ending today. If today is 10 May, a list valid until 31
    // December comes first, then the open-ended ones, then one that ended in April; equal dates
    // are ordered by name.
    sqlLines << QStringLiteral("order by COALESCE(HK1.HK_KASUTUSEL_KUNI, CURRENT_DATE) DESC, HK1.NIMI");
}

// Repeats the tests of BuildQuery: a parameter exists in the SQL just when its text is not empty,
// so a search field added there needs its line here as well.
void TfmHinnakirjadBaasList::SetQueryParams(db::Query &query)
{
    if (!m_name.isEmpty()) query.ParamByName(QStringLiteral("NIMI")).setAsString(m_name);
    if (!m_currency.isEmpty()) query.ParamByName(QStringLiteral("VAL")).setAsString(m_currency);
}

void TfmHinnakirjadBaasList::AfterRunQuery()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    // HK_ID, ASENDUS_HK_ID, ART_AVALIK_FILT and BAASHIND_ALLIKAS are fetched but not listed, so
    // they stay hidden; the commands and the edit windows read them from the current record.
    showOnly(*ds,
        { { "NIMI", "Nimi" }, { "VAL_KOOD", "" }, { "ARVUTATUD", "Arvutatud" },
            { "KASUTA_VAIKIMISI", "Vaikimisi" }, { "VAIKIMISI_SOODUS", "" }, { "HK_KASUTUSEL_KUNI", "" },
            { "HK_KASUTUSEL_ALATES", "" }, { "ASENDUS_HK_NIMI", "Asendus" },
            { "ASENDUS_HK_ALATES", "-alates" }, { "FIX_HIND", "" }, { "YMARDA", "" } });
}

void TfmHinnakirjadBaasList::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    // With no record to take from, the result stays as the base class left it.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("HK_ID"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("NIMI"))->AsString();
}

void TfmHinnakirjadBaasList::RegisterSortSettings()
{
    TfmListTransBaas::RegisterSortSettings();
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(edVal, QStringLiteral("VALUUTA"), QString());
}

void TfmHinnakirjadBaasList::UpdateButtons()
{
    // No record edit window: the heads are only shown here.
    for (QPushButton *b : { btLias, btKustuta, btMuuda })
        if (b) b->setVisible(false);
}

void TfmHinnakirjadBaasList::DBGrid1DblClickList()
{
    btReadClick();
}

// Opens the price rows of the list the grid stands on, hence nothing for an empty grid. This
// form's ReadOnlyMode is handed on, and the form itself goes along as the last argument;
// TfmHinnakiriSisu::canEdit later decides by the class of its parent list.
void TfmHinnakirjadBaasList::btReadClick()
{
    if (!HasRecords()) return;
    ShowListForm<TfmHinnakiriSisu>(GetTransaction(), true, ReadOnlyMode, true, true, this);
}

// --- TfmHinnakirjaKujunduseList ----------------------------------------------------------------

TfmHinnakirjaKujunduseList::TfmHinnakirjaKujunduseList(QWidget *owner)
    : TfmHinnakirjadBaasList(owner)
{
    build();
}

TfmHinnakirjaKujunduseList::TfmHinnakirjaKujunduseList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmHinnakirjadBaasList(owner, transaction, registerMode, readOnly)
{
    build();
}

void TfmHinnakirjaKujunduseList::build()
{
    setObjectName(QStringLiteral("fmHinnakirjaKujunduseList"));
    setWindowTitle(_(QStringLiteral("Hinnakirjade seaded")));
    // All three go in at place 2, in front of the &Read button the base put there, so from that
    // place the row reads Asenda, Koopia, Arvuta, &Read.
    btArvuta = addButton(Panel2, _(QStringLiteral("&Arvuta")), "btArvuta");
    btKoopia = addButton(Panel2, _(QStringLiteral("Koopia")), "btKoopia");
    btKoopia->setToolTip(_(u8("Lisa uus kirjeldus koopiana valitust")));
    btMaaraAsendusHk = addButton(Panel2, _(QStringLiteral("Asenda")), "btMaaraAsendusHk");
    btMaaraAsendusHk->setToolTip(_(u8("Asendushinnakirja määramine")));
    connect(btArvuta, &QPushButton::clicked, this, [this] { Guarded([this] { btArvutaClick(); }); });
    connect(btKoopia, &QPushButton::clicked, this, [this] { Guarded([this] { btKoopiaClick(); }); });
    connect(btMaaraAsendusHk, &QPushButton::clicked, this,
        [this] { Guarded([this] { btMaaraAsendusHkClick(); }); });
    // Kept as a replaceable function so that the command can run with another way of asking. The
    // dialog deletes itself when closed, so its answer comes back through the modal result and the
    // bool, which the caller must keep alive until execModal returns.
    ShowReplacementDialog = [](QWidget *owner, bool *replaceAtPartners) {
        auto *dialog = new TfdlgHkAsendamine(owner, replaceAtPartners);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return ui::execModal(dialog);
    };
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmHinnakirjaKujunduseList::UpdateButtons()
{
    // Goes to the grandparent and not to the direct base, whose version would hide the add, delete
    // and edit buttons.
    TfmListTransBaas::UpdateButtons();
    for (QPushButton *b : { btArvuta, btKoopia })
        if (b) b->setEnabled(ReadOnlyMode == 0);
}

// The edit form of a head is itself a list form: the head's fields in a panel above the grid of
// its rules. The returned function captures this form and must not outlive it.
TfmListTransBaas::EditFormClass TfmHinnakirjaKujunduseList::GetEditFormClass()
{
    return [this] { return new TfmHKKujundusList(this); };
}

void TfmHinnakirjaKujunduseList::btArvutaClick()
{
    if (!HasRecords()) return;
    TMyHourGlassSQL wait;
    // Takes no argument, so the list to be calculated is the one the module stands on; that is why
    // an empty grid returns before this.
    lists().GeneratePriceList();
}

// Copies the description of the current list. All questions come before the copying, so leaving at
// any of them changes nothing. Without manual prices no question is asked and the copy runs with
// copyManual false and a coefficient of 1.
void TfmHinnakirjaKujunduseList::btKoopiaClick()
{
    if (!HasRecords()) return;
    db::DataSet &heads = *GetDataSet();
    // Brings a pending edit of the head to an end before its key and name are read.
    heads.CheckBrowseMode();
    const int hkId = heads.FieldByName(QStringLiteral("HK_ID"))->AsInteger();
    const QString caption = heads.FieldByName(QStringLiteral("NIMI"))->AsString() + QStringLiteral(" koopia");
    const int manual = lists().CountManualPrices(hkId);
    bool copyManual = false;
    double coefficient = 1;
    if (manual > 0) {
        QString count = _(QStringLiteral("Kokku on hinnakirjas %d sellist artiklit."));
        // The number is put in after translation, so a translated text has to keep the %d mark or
        // the count is not shown.
        count.replace(QLatin1String("%d"), QString::number(manual));
        const int answer = ui::messageBox(ui::mtConfirmation, caption,
            _(u8("Kas kopeerime käsitsi määratud hinnad?")) + QStringLiteral("\r\n") + count,
            ui::mbYesNoCancel, ui::mbCancel);
        // Cancel, or closing the box, gives up the whole copy; No goes on and copies without the
        // manual prices.
        if (answer != ui::mrYes && answer != ui::mrNo) return;
        copyManual = answer == ui::mrYes;
        if (copyManual) {
            QString text = QStringLiteral("1");
            // Asks until the coefficient is above zero: 0 or -1 brings the question back with the
            // text just typed, 1.2 passes. Written as !(x > 0), the test also repeats for a value
            // that is not a number. Cancelling the input gives up the copy.
            do {
                if (!MyInputQuery(caption, _(u8("Käsitsi määratud hinnad korrutada koefitsiendiga")), text))
                    return;
                coefficient = StrToFloatChecked(TdmLaduMainData::NormalizeDecimalText(text.trimmed()));
            } while (!(coefficient > 0));
        }
    }
    // Starts after the questions, so the wait cursor does not show while the user is still
    // answering.
    TMyHourGlassSQL wait;
    QString checkLine;
    // The reminder to check the manual prices makes sense just when they were multiplied; a
    // coefficient of 1 copies them as they are.
    if (copyManual && coefficient != 1)
        checkLine = QStringLiteral("\r\n") + _(u8("Kontrollige kas käsitsi kirjututatud hinnad said õiged!"));
    // The wording follows the choice: with manual prices copied, it says that the calculated rows
    // were left out, otherwise that no rows were copied. A false result shows no message.
    if (lists().CopyPriceList(copyManual, coefficient))
        ui::messageBox(ui::mtInformation, windowTitle(),
            _(QStringLiteral("Hinnakirja kirjeldus on kopeeritud.")) + QStringLiteral("\r\n")
                + (copyManual ? _(QStringLiteral("Arvutuslikke ridu")) : _(QStringLiteral("Ridu")))
                + _(QStringLiteral(" ei kopeeritud, need tuleb lasta arvutada.")) + checkLine,
            ui::mbOK);
}

// Sets the list that takes over from the current one. Discount lists are kept out on both sides:
// the list being replaced is tested before the dialog opens, the chosen one after it closes but
// before anything is posted.
void TfmHinnakirjaKujunduseList::btMaaraAsendusHkClick()
{
    if (!HasRecords()) return;
    db::DataSet &heads = *GetDataSet();
    db::Transaction *t = GetTransaction();
    // Stores earlier changes first, so that the cancel and rollback further down undo the
    // replacement and nothing the user did before it.
    PostAndCommit();
    if (heads.FieldByName(QStringLiteral("VAIKIMISI_SOODUS"))->AsInteger() > 0)
        throw EAppError(_(QStringLiteral("Soodustuste hinnakirjale ei saa asendust määrata")));
    try {
        // The box in the dialog starts out ticked, as this value is also its initial state.
        bool replaceAtPartners = true;
        if (ShowReplacementDialog(this, &replaceAtPartners) == ui::mrOk) {
            db::Query &lookup = ArticleMasterData().Partners->quHinnakiriLU;
            // The dialog made above opens this lookup itself; another function put into
            // ShowReplacementDialog need not, so it is opened here when closed.
            if (!lookup.Active()) lookup.Open();
            const QVariant chosen = heads.FieldByName(QStringLiteral("ASENDUS_HK_ID"))->Value();
            if (lookup.Locate(QStringLiteral("HK_ID"), chosen)
                && lookup.FieldByName(QStringLiteral("VAIKIMISI_SOODUS"))->AsInteger() > 0)
                throw EAppError(_(QStringLiteral("Hinnakirja ei saa soodustuste hinnakirjaga asendada")));
            // The dialog's OK leaves the head in edit state, and the post happens here after the
            // check. It has to precede both branches, as a commit would not store values that are
            // still in the edit buffer.
            heads.Post();
            if (replaceAtPartners)
                lists().ApplyReplacementPriceList();
            else if (t && t->Active())
                t->CommitRetaining();
        } else {
            // The dialog's controls write straight into the head record, so cancelling has to drop
            // those values again.
            CancelEdit();
        }
    } catch (...) {
        // The order counts: the edit is dropped, then the transaction is rolled back, then the
        // head is read again so the grid shows what the database holds. The exception goes on to
        // Guarded, which wraps the click.
        CancelEdit();
        if (t && t->Active()) t->RollbackRetaining();
        heads.Refresh();
        throw;
    }
}

// --- TfdlgHkAsendamine -----------------------------------------------------------------------

TfdlgHkAsendamine::TfdlgHkAsendamine(QWidget *owner, bool *replaceAtPartners)
    : TfmSimpleEditBaas(owner, &priceLists().quHKPais)
    , m_replaceAtPartners(replaceAtPartners)
{
    setObjectName(QStringLiteral("fdlgHkAsendamine"));
    setWindowTitle(_(u8("Asendushinnakirja määramine")));
    db::Query &lookup = ArticleMasterData().Partners->quHinnakiriLU;
    // Closed and opened again so that the choices include lists added or renamed since the lookup
    // was last read.
    if (lookup.Active()) lookup.Close();
    lookup.Open();

    auto *form = new QFormLayout(Panel1);
    edAsendatav = bound<TDBEdit>(Panel1, MainDataSource, "NIMI");
    edAsendatav->setReadOnly(true);
    edAsendatav->setReadOnlyLink(true);
    // Shown for information: the edit neither accepts typing nor takes the focus, and the cursor
    // starts in a field that can be changed.
    edAsendatav->setFocusPolicy(Qt::NoFocus);
    form->addRow(_(QStringLiteral("Asendatav hinnakiri:")), edAsendatav);
    cbAsendav = new TDBLookupComboBox(Panel1);
    cbAsendav->setObjectName(QStringLiteral("cbAsendav"));
    cbAsendav->ListSource = &lookup;
    cbAsendav->KeyField = QStringLiteral("HK_ID");
    cbAsendav->ListField = QStringLiteral("NIMI");
    cbAsendav->DataSource = MainDataSource;
    cbAsendav->DataField = QStringLiteral("ASENDUS_HK_ID");
    cbAsendav->OnDropDown = &FitLookupDropDownRows;
    cbAsendav->setMinimumWidth(320);
    // Fetches every row before the combo box fills itself, as rows not yet read would otherwise be
    // absent from the choices.
    lookup.FetchAll();
    cbAsendav->reloadList();
    form->addRow(_(QStringLiteral("Asendav hinnakiri")), cbAsendav);
    edAlates = bound<TDBEditBtn>(Panel1, MainDataSource, "ASENDUS_HK_ALATES");
    edAlates->OnBtnClick = [this](QObject *) { pickDate(MainDataSource, "ASENDUS_HK_ALATES"); };
    form->addRow(_(QStringLiteral("Asendab alates")), edAlates);
    cbPartnerid = new QCheckBox(_(QStringLiteral("Asenda partnerite ja lepingute juures")), Panel1);
    cbPartnerid->setObjectName(QStringLiteral("cbPartnerid"));
    // A caller that passes a null pointer is not interested in partners and contracts, so the
    // question is not shown to the user.
    cbPartnerid->setVisible(replaceAtPartners != nullptr);
    if (replaceAtPartners) cbPartnerid->setChecked(*replaceAtPartners);
    form->addRow(cbPartnerid);

    // The base's handler for OK is removed because btOkClicked has to check the values before the
    // dialog may close.
    disconnect(btOk, &QPushButton::clicked, this, nullptr);
    connect(btOk, &QPushButton::clicked, this, &TfdlgHkAsendamine::btOkClicked);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Moves the typed values into the record, checks them and closes. A value that cannot be taken
// over is reported and the dialog stays open.
void TfdlgHkAsendamine::btOkClicked()
{
    try {
        UpdateDataControls(this);
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    db::DataSet *ds = MainDataSource;
    // Both the date and the replacing list are required; while either is empty the click has no
    // effect and the dialog stays.
    if (!ds || ds->FieldByName(QStringLiteral("ASENDUS_HK_ALATES"))->IsNull()
        || ds->FieldByName(QStringLiteral("ASENDUS_HK_ID"))->IsNull())
        return;
    if (m_replaceAtPartners) *m_replaceAtPartners = cbPartnerid->isChecked();
    // Named with its class, so an override of done in the base form is passed by. The record stays
    // in edit state and the caller posts or cancels it.
    QDialog::done(ui::mrOk);
}

// --- TfmHKKujundusList ----------------------------------------------------------------------

TfmHKKujundusList::TfmHKKujundusList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

// Two datasets meet in this window: the panel on top edits the head in quHKPais, the same record
// the list behind it shows, while the grid and its commands work on the rules in quHKKIrRid.
void TfmHKKujundusList::build()
{
    setObjectName(QStringLiteral("fmHKKujundusList"));
    setWindowTitle(_(QStringLiteral("Hinnakirja kujundus")));
    TPriceListsModule &pl = priceLists();
    db::DataSet *head = &pl.quHKPais;

    // The head of the list above the search and the rules.
    auto *headPanel = new QWidget(this);
    headPanel->setObjectName(QStringLiteral("panHead"));
    auto *grid = new QGridLayout(headPanel);
    grid->setContentsMargins(4, 4, 4, 4);
    // Places a caption and its edit side by side, the edit one column further right. The pairs
    // therefore start at columns 0, 2 and 4, and the row of check boxes below spans all 6.
    const auto label = [&](const char *caption, QWidget *edit, int row, int column) {
        auto *l = new QLabel(_(u8(caption)), headPanel);
        l->setBuddy(edit);
        grid->addWidget(l, row, column);
        grid->addWidget(edit, row, column + 1);
    };
    edNimi = bound<TDBEdit>(headPanel, head, "NIMI");
    edNimi->setMinimumWidth(300);
    label("Hinnakirja nimi:", edNimi, 0, 0);
    edValKood = bound<TDBEditBtn>(headPanel, head, "VAL_KOOD");
    registers::TypeInUpperCase(edValKood);
    edValKood->OnBtnClick = [this, head](QObject *) {
        try {
            // Without a finder the button does nothing. Errors are shown here because the callback
            // does not run inside Guarded.
            if (dmOtsija)
                dmOtsija->LookupField(*head->FieldByName(QStringLiteral("VAL_KOOD")), edValKood->text(), true,
                    GetTransaction());
        } catch (...) {
            ui::showCurrentException();
        }
    };
    label("Valuuta:", edValKood, 0, 2);
    edArvutatud = bound<TDBEdit>(headPanel, head, "ARVUTATUD");
    edArvutatud->setReadOnly(true);
    edArvutatud->setReadOnlyLink(true);
    edArvutatud->setFocusPolicy(Qt::NoFocus);
    FitDateEdit(edArvutatud, true);
    label("Arvutatud:", edArvutatud, 0, 4);

    auto *boxes = new QHBoxLayout;
    cbKasutaVaikimisi = boundBox(headPanel, head, "KASUTA_VAIKIMISI", "Kasuta vaikimisi");
    cbAvalikud = boundBox(headPanel, head, "ART_AVALIK_FILT", "Ainult avalikud artiklid");
    cbSoodus = boundBox(headPanel, head, "VAIKIMISI_SOODUS", "Soodushinnakiri");
    cbFixHind = boundBox(headPanel, head, "FIX_HIND", "Fikseeritud hinnad");
    cbFixHind->setToolTip(_(u8("Fikseeritud kokkuleppehinnad: üldhinnakirjast/soodushinnakirjast soodsama "
                               "hinna otsimine ei ole lubatud")));
    cbYmarda = boundBox(headPanel, head, "YMARDA", "Ümarda");
    cbYmarda->setToolTip(_(u8("Hinnakirja hind km-ta ümardatakse täpsuseni 0.01")));
    for (QWidget *w : { static_cast<QWidget *>(cbKasutaVaikimisi), static_cast<QWidget *>(cbAvalikud),
             static_cast<QWidget *>(cbSoodus), static_cast<QWidget *>(cbFixHind),
             static_cast<QWidget *>(cbYmarda) })
        boxes->addWidget(w);
    boxes->addStretch();
    grid->addLayout(boxes, 1, 0, 1, 6);
    // The clicked signal comes from the user and not from a value loaded out of the record, which
    // is why showEvent calls followDiscount as well.
    connect(cbSoodus, &QCheckBox::clicked, this, [this] { followDiscount(); });

    // The captions and the stored values go by position: the first choice writes "0" into
    // BAASHIND_ALLIKAS, the second "1". Reordering one list without the other would change the
    // meaning of stored heads.
    rgBaashind = new TDBRadioGroup(_(QStringLiteral("Baashind")),
        { _(QStringLiteral("Artikli juurest")), _(QStringLiteral("Vaikimisi hinnakirjast")) },
        { QStringLiteral("0"), QStringLiteral("1") }, headPanel);
    rgBaashind->setObjectName(QStringLiteral("rgBaashind"));
    rgBaashind->setDataSource(head, QStringLiteral("BAASHIND_ALLIKAS"));
    grid->addWidget(rgBaashind, 2, 0, 2, 2);
    edAlates = bound<TDBEditBtn>(headPanel, head, "HK_KASUTUSEL_ALATES");
    edAlates->OnBtnClick = [head](QObject *) { pickDate(head, "HK_KASUTUSEL_ALATES"); };
    label("Kasutusel alates:", edAlates, 2, 2);
    edKuni = bound<TDBEditBtn>(headPanel, head, "HK_KASUTUSEL_KUNI");
    edKuni->OnBtnClick = [head](QObject *) { pickDate(head, "HK_KASUTUSEL_KUNI"); };
    label("Kasutusel kuni:", edKuni, 3, 2);
    edAsendusNimi = bound<TDBEdit>(headPanel, head, "ASENDUS_HK_NIMI");
    edAsendusAlates = bound<TDBEdit>(headPanel, head, "ASENDUS_HK_ALATES");
    // The replacement is only displayed here; it is set through TfdlgHkAsendamine. The name comes
    // from the joined second HK_PAIS and is not a column of the head itself.
    for (TDBEdit *e : { edAsendusNimi, edAsendusAlates }) {
        e->setReadOnly(true);
        e->setReadOnlyLink(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    label("Asendav hinnakiri:", edAsendusNimi, 2, 4);
    label("Asendab alates:", edAsendusAlates, 3, 4);
    if (auto *column = qobject_cast<QBoxLayout *>(layout())) column->insertWidget(0, headPanel);

    edTunnusSona = registers::AddSearchEdit(
        *this, SearchArea(), lbTunnusSona, _(u8("Otsi tunnussõna:")), "lbTunnusSona", "edTunnusSona");

    btYlesse = addButton(Panel2, _(u8("Ülesse")), "btYlesse");
    btAlla = addButton(Panel2, _(QStringLiteral("Alla")), "btAlla");
    connect(btYlesse, &QPushButton::clicked, this, [this] { Guarded([this] { Move(-1); }); });
    connect(btAlla, &QPushButton::clicked, this, [this] { Guarded([this] { Move(1); }); });

    SetDataSet(&pl.quHKKIrRid);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The fixed-price box is offered only for lists that are not discount lists. Hiding it does not
// touch the value of FIX_HIND in the record.
void TfmHKKujundusList::followDiscount()
{
    cbFixHind->setVisible(!cbSoodus->isChecked());
}

void TfmHKKujundusList::showEvent(QShowEvent *event)
{
    TfmListTransBaas::showEvent(event);
    db::DataSet &head = priceLists().quHKPais;
    // A new head needs its name first, so the cursor goes there; for an existing one it goes to
    // the search over the rules.
    const bool fresh = head.State() == db::DataSetState::Insert;
    (fresh ? static_cast<QWidget *>(edNimi) : static_cast<QWidget *>(edTunnusSona))->setFocus();
    const db::Field *replacement = head.Active() ? head.FindField(QStringLiteral("ASENDUS_HK_ID")) : nullptr;
    // Once a replacement list is set, the end date can no longer be edited in this window.
    edKuni->setEnabled(!replacement || replacement->IsNull());
    followDiscount();
}

void TfmHKKujundusList::BuildQuery(QStringList &sqlLines)
{
    TPriceListsModule &pl = priceLists();
    // Whatever the window found, the list's orders stay apart and leave room
    // between neighbours before a rule is placed or moved.
    if (pl.quHKPais.Active() && !pl.quHKPais.IsEmpty() && pl.quHKPais.State() != db::DataSetState::Insert)
        pl.RenumberRulesIfCrowded(pl.quHKPais.FieldByName(QStringLiteral("HK_ID"))->AsInteger());
    sqlLines << QLatin1String(RuleSelect);
    m_keyword = edTunnusSona->text().trimmed();
    if (!m_keyword.isEmpty())
        sqlLines << QStringLiteral("and ") + CollatedColumn(QStringLiteral("TUNNUS_SONA"), GetDataSet())
                + QStringLiteral(" CONTAINING ") + SqlTextParam(QStringLiteral("TUNNUS_SONA"), m_keyword);
    // The order is fixed and does not follow a grid column, because Move shifts a rule among its
    // neighbours and the grid has to show that sequence.
    sqlLines << QStringLiteral("order by JARJEKORD");
}

void TfmHKKujundusList::SetQueryParams(db::Query &query)
{
    if (!m_keyword.isEmpty()) query.ParamByName(QStringLiteral("TUNNUS_SONA")).setAsString(m_keyword);
}

void TfmHKKujundusList::AfterRunQuery()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    showOnly(*ds,
        { { "TUNNUS_SONA", "Tunnussõna" }, { "ART_KOOD_FILT", "Artikli filter" },
            { "GRUP_FILT", "Grupi filter" }, { "ALAMG_FILT", "Alamgrupi filter" }, { "KOEF", "Koefitsent" },
            { "VALEM", "" }, { "HANKJA_FILTER", "Hankija filter" }, { "HINNA_FILTER", "Hinna filter" },
            { "YHIKU_FILTER", "Ühiku filter" }, { "BAAS_ART_FILT", "" } });
}

void TfmHKKujundusList::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("HK_KIR_ID"))->AsString().trimmed();
}

void TfmHKKujundusList::RegisterSortSettings()
{
    TfmListTransBaas::RegisterSortSettings();
    AddSaveControl(edTunnusSona, QStringLiteral("TUNNUSSONA"), QString());
}

TfmListTransBaas::EditFormClass TfmHKKujundusList::GetEditFormClass()
{
    // GetDataSet is called when the edit form is made, not when this function is returned, so the
    // form gets the dataset in use at that moment.
    return [this] { return new TfmHKKirRid(this, GetDataSet()); };
}

// A rule belongs to a stored head, so a head that is being entered or changed is posted first and
// the rules are queried again for it. Just then does the base class add the record.
void TfmHKKujundusList::AddRecord()
{
    db::DataSet &head = priceLists().quHKPais;
    if (db::IsEditing(&head)) {
        // Brings in what is still sitting in a focused edit; without it the head would be posted
        // without the last typed value.
        UpdateDataControls(this);
        head.Post();
        RunQuery(true); // the rules of the stored head
    }
    // Tested after the post, so that a head just entered counts as present.
    if (!head.Active() || head.IsEmpty()) throw EAppError(_(QStringLiteral("Hinnakiri määramata")));
    TfmListTransBaas::AddRecord();
}

// Finishes the window in a fixed order: typed values into the records, post the rule, close the
// rules in register mode, commit, and end with OK. A commit before the post would leave the last
// change out.
void TfmHKKujundusList::AcceptSelection()
{
    UpdateDataControls(this);
    db::DataSet *rules = GetDataSet();
    if (db::IsEditing(rules)) rules->Post();
    if (rules && RegisterMode) rules->Close();
    if (db::Transaction *t = GetTransaction(); t && t->Active()) {
        // The window's own transaction is ended. A borrowed one is committed but kept open, since
        // the form that lent it goes on using it.
        if (OwnTransaction)
            t->Commit();
        else
            t->CommitRetaining();
    }
    SetModalResult(ui::mrOk);
}

// Takes -1 for up and 1 for down, from the two buttons. The commit keeps the transaction open, so
// the window can continue on the same datasets.
void TfmHKKujundusList::Move(int direction)
{
    if (!HasRecords()) return;
    priceLists().MoveHKKirRow(direction);
    if (db::Transaction *t = GetTransaction(); t && t->Active()) t->CommitRetaining();
}

// --- TfmHKKirRid ----------------------------------------------------------------------------

TfmHKKirRid::TfmHKKirRid(QWidget *owner, db::DataSet *rules)
    : TfmSimpleEditBaas(owner, rules)
{
    setObjectName(QStringLiteral("fmHKKirRid"));
    setWindowTitle(_(QStringLiteral("Arvutuse rea kirjeldus")));
    auto *form = new QFormLayout(Panel1);
    const auto row = [&](const char *caption, QWidget *edit) {
        auto *l = new QLabel(_(u8(caption)), Panel1);
        l->setBuddy(edit);
        form->addRow(l, edit);
    };
    edTunnusSona = bound<TDBEdit>(Panel1, rules, "TUNNUS_SONA");
    edTunnusSona->setMinimumWidth(360);
    row("Tunnussõna:", edTunnusSona);
    // Each row holds a reference to a member pointer, so the loop below fills edArtKood and the
    // others directly. A further filter with a chooser needs a row here and a branch in
    // runChooser.
    const struct {
        TDBEditBtn *&edit;
        const char *caption;
        const char *field;
    } filters[] = {
        { edArtKood, "Artikli koodi filter:", "ART_KOOD_FILT" },
        { edBaasArt, "Baasartikli filter:", "BAAS_ART_FILT" },
        { edGrupp, "Grupi filter:", "GRUP_FILT" },
        { edAlamGrupp, "Alamgrupi filter:", "ALAMG_FILT" },
        { edHankija, "Hankija filter:", "HANKJA_FILTER" },
    };
    for (const auto &f : filters) {
        f.edit = bound<TDBEditBtn>(Panel1, rules, f.field);
        // Copied into a local pointer because the callback outlives the table, which is gone when
        // the constructor ends.
        TDBEditBtn *edit = f.edit;
        edit->OnBtnClick = [this, edit](QObject *) { chosen(edit); };
        row(f.caption, edit);
    }
    edHind = bound<TDBEdit>(Panel1, rules, "HINNA_FILTER");
    row("Hinna filter:", edHind);
    edYhik = bound<TDBEdit>(Panel1, rules, "YHIKU_FILTER");
    row("Ühiku filter:", edYhik);
    edKoef = bound<TDBEdit>(Panel1, rules, "KOEF");
    edKoef->setToolTip(_(u8("Baashinna koefitsient: kasutatakse siis, kui valem ei ole täidetud")));
    row("Koefitsent:", edKoef);
    edValem = bound<TDBEdit>(Panel1, rules, "VALEM");
    row("Valem:", edValem);
    meAbi = new QPlainTextEdit(Panel1);
    meAbi->setObjectName(QStringLiteral("meAbi"));
    meAbi->setPlainText(u8("^ vahemik   ;  loetelu     <, <= väiksem, -võrdne\n"
                           ">, >= suurem, -võrdne      <> mittevõrdne\n"
                           ".  kümnendkoha eraldaja"));
    meAbi->setEnabled(false);
    meAbi->setFixedHeight(60);
    form->addRow(meAbi);
    // A replaceable function, like ShowReplacementDialog; runChooser is what it does unless
    // someone sets another.
    Choose = [this](TDBEditBtn *edit) { return runChooser(edit); };
    edTunnusSona->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Opens the finder that belongs to the edit, starting from the text typed there. An empty string
// means nothing was chosen, and chosen then leaves the edit as it was.
QString TfmHKKirRid::runChooser(TDBEditBtn *edit)
{
    // Only a query carries the transaction used here; for another kind of dataset both pointers
    // stay null and the finder is called without one.
    auto *rules = dynamic_cast<db::Query *>(MainDataSource);
    db::Transaction *t = rules ? rules->transaction() : nullptr;
    // The cast gives null both when there is no finder and when it is not the warehouse one; no
    // window opens then.
    auto *finder = dynamic_cast<TdmOtsijaLadu *>(dmOtsija);
    if (!finder) return QString();
    const QString typed = GetControlTextUnlessKeyword(edit);
    if (edit == edArtKood || edit == edBaasArt)
        return finder->ChooseArticle(
            typed, t, nullptr, QString(), false, edit == edBaasArt ? 2 : 0, true, nullptr, nullptr);
    if (edit == edGrupp) return finder->FindArtGrupp(typed, t);
    if (edit == edAlamGrupp) {
        // Needed for the call, but the group found along with the subgroup is not used: the rule
        // has its own group filter.
        QString group;
        return finder->FindArtAlamGruppOfGrupp(typed, t, &group, nullptr);
    }
    if (edit == edHankija) {
        // The partner chooser is registered from elsewhere and may not be set, in which case the
        // button finds nothing.
        auto &choose = finders::NamedChoosers().ChoosePartner;
        return choose ? choose(typed, t) : QString();
    }
    return QString();
}

void TfmHKKirRid::chosen(TDBEditBtn *edit)
{
    try {
        const QString value = Choose ? Choose(edit).trimmed() : QString();
        if (value.isEmpty()) return;
        InsertValueIntoFilterEdit(edit, value, true);
        // The text was put in by code and not typed, so it is written to the field explicitly.
        edit->UpdateRecord();
    } catch (...) {
        ui::showCurrentException();
    }
}

// --- TfmHinnakiriSisu -----------------------------------------------------------------------

int TfmHinnakiriSisu::LastPriceChoice = 0;

TfmHinnakiriSisu::TfmHinnakiriSisu(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

void TfmHinnakiriSisu::build()
{
    setObjectName(QStringLiteral("fmHinnakiriSisu"));
    setWindowTitle(_(QStringLiteral("Hinnakiri")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edJoonKood = registers::AddSearchEdit(
        *this, SearchArea(), lbJoonKood, _(QStringLiteral("Joonkood:")), "lbJoonKood", "edJoonKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    // The places in this list have a meaning: BuildQuery adds no condition for 0, "is not null"
    // for 1 and "is null" for 2. The captions may change but not their order.
    cbNaitaHindMaaratudValik = new QComboBox(SearchArea());
    cbNaitaHindMaaratudValik->setObjectName(QStringLiteral("cbNaitaHindMaaratudValik"));
    cbNaitaHindMaaratudValik->addItems(
        { _(u8("(näita kõik)")), _(u8("Hind määratud")), _(u8("Hind määramata")) });
    // Restores the choice of the last window opened in this program run. It is set before the
    // signal is connected, so it does not start a search while the form is still being built.
    cbNaitaHindMaaratudValik->setCurrentIndex(LastPriceChoice);
    SearchArea()->layout()->addWidget(cbNaitaHindMaaratudValik);
    connect(cbNaitaHindMaaratudValik, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means that nothing is selected and is not remembered.
        if (index >= 0) LastPriceChoice = index;
        SearchChanged(cbNaitaHindMaaratudValik);
    });

    btRidaKasitsiKirjutatudOff
        = addButton(Panel2, _(u8("Taasta autom.ülearvut")), "btRidaKasitsiKirjutatudOff");
    btRidaKasitsiKirjutatudOff->setToolTip(
        _(u8("Märgib aktiivse rea käsitsi kirjutatud hinna taas automaatselt ülearvutatavaks")));
    btArtHinnad = addButton(Panel2, _(QStringLiteral("Hinnad")), "btArtHinnad");
    btArtHinnad->setToolTip(_(QStringLiteral("Artikli hinnad")));
    connect(btRidaKasitsiKirjutatudOff, &QPushButton::clicked, this,
        [this] { Guarded([this] { btRidaKasitsiKirjutatudOffClick(); }); });
    connect(btArtHinnad, &QPushButton::clicked, this, [this] { Guarded([this] { btArtHinnadClick(); }); });

    SetDataSet(&priceLists().quHKSisu);
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmHinnakiriSisu::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QLatin1String(PriceRowSelect);
    sqlLines << QStringLiteral("where HR.HK_ID = :HK_ID");
    m_name = edNimi->text().trimmed();
    // Belongs with the UPPER in the condition below: a typed ab1 becomes AB1 and finds both AB100
    // and ab15. The bar code, in contrast, has to match exactly.
    m_code = edKood->text().trimmed().toUpper();
    m_barcode = edJoonKood->text().trimmed();
    if (!m_name.isEmpty())
        sqlLines << QStringLiteral("and ") + CollatedColumn(QStringLiteral("A.NIMI"), GetDataSet())
                + QStringLiteral(" CONTAINING ") + SqlTextParam(QStringLiteral("NIMI"), m_name);
    if (!m_code.isEmpty())
        sqlLines << QStringLiteral("and UPPER(") + CollatedColumn(QStringLiteral("HR.ART_ID"), GetDataSet())
                + QStringLiteral(") STARTING WITH ") + SqlTextParam(QStringLiteral("KOOD"), m_code);
    if (!m_barcode.isEmpty())
        sqlLines << QStringLiteral("and A.JOON_KOOD = ")
                + SqlTextParam(QStringLiteral("JOONKOOD"), m_barcode);
    // Set or not set is judged by null, so a price of 0 counts as set.
    const int choice = cbNaitaHindMaaratudValik->currentIndex();
    if (choice == 1) sqlLines << QStringLiteral("and HR.HIND is not null");
    if (choice == 2) sqlLines << QStringLiteral("and HR.HIND is null");

    // The grid's sort by the column's origin; only the grid's own columns
    // come here, never typed text.
    static const QList<QPair<QString, QString>> origins {
        { QStringLiteral("ART_ID"), QStringLiteral("HR.ART_ID") },
        { QStringLiteral("NIMI"), QStringLiteral("A.NIMI") },
        { QStringLiteral("YHIK"), QStringLiteral("A.YHIK") },
        { QStringLiteral("HIND"), QStringLiteral("HR.HIND") },
        { QStringLiteral("HIND_KM"), QStringLiteral("HIND_KM") },
        { QStringLiteral("KASITSI_KIRJUTATUD"), QStringLiteral("HR.KASITSI_KIRJUTATUD") },
        { QStringLiteral("JOON_KOOD"), QStringLiteral("A.JOON_KOOD") },
        { QStringLiteral("ART_G_NIMI"), QStringLiteral("G.NIMI") },
        { QStringLiteral("ART_SUB_NIMI"), QStringLiteral("G.NIMI %1, AG.NIMI") },
        { QStringLiteral("PART_NIMI"), QStringLiteral("P.FULL_NAME") },
    };
    const QString sorted = SortedField();
    // Whatever is not DESC becomes ASC, so the text of SortOrder itself is not copied into the
    // SQL.
    const QString direction = SortOrder().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("DESC")
        : QStringLiteral("ASC");
    // The order when the sorted field is empty or not in the table. ART_SUB_NIMI with DESC becomes
    // "G.NIMI DESC, AG.NIMI DESC": %1 gives the direction to the first key and the end of the line
    // gives it to the last. Without the mark the groups would stay ascending.
    QString order = QStringLiteral("HR.ART_ID");
    for (const auto &[field, origin] : origins)
        if (field == sorted)
            order = (origin.contains(QLatin1String("%1")) ? origin.arg(direction) : origin) + QLatin1Char(' ')
                + direction;
    sqlLines << QStringLiteral("order by ") + order;
}

void TfmHinnakiriSisu::SetQueryParams(db::Query &query)
{
    // Filled without a condition because the parameter is part of the fixed select, where the
    // company's country decides the tax rate and with it the price including tax.
    query.ParamByName(QStringLiteral("VAIKIMISI_RIIK"))
        .setAsString(ArticleMasterData().Main->GetCompanyCountryCode());
    if (!m_name.isEmpty()) query.ParamByName(QStringLiteral("NIMI")).setAsString(m_name);
    if (!m_code.isEmpty()) query.ParamByName(QStringLiteral("KOOD")).setAsString(m_code);
    if (!m_barcode.isEmpty()) query.ParamByName(QStringLiteral("JOONKOOD")).setAsString(m_barcode);
}

void TfmHinnakiriSisu::AfterRunQuery()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    showOnly(*ds,
        { { "ART_ID", "Kood" }, { "NIMI", "Nimi" }, { "YHIK", "" }, { "HIND", "Hind" },
            { "HIND_KM", "-käibemaksuga" }, { "KASITSI_KIRJUTATUD", "Käsitsi kirjutatud" },
            { "JOON_KOOD", "Joonkood" }, { "ART_G_NIMI", "" }, { "ART_SUB_NIMI", "" }, { "PART_NIMI", "" } });
    // The manual mark stays writable: the window's own commands set it.
    for (const char *name :
        { "ART_ID", "NIMI", "YHIK", "JOON_KOOD", "ART_G_NIMI", "ART_SUB_NIMI", "PART_NIMI" })
        ds->FieldByName(QLatin1String(name))->ReadOnly = true;
    // The code search goes by the beginning, so A1 also brings A10 and A100, and under another
    // sort order they may stand before it. The rest of the method puts the cursor on the exact
    // match, if there is one.
    if (m_code.isEmpty()) return;
    // All rows are needed before counting and searching; otherwise the match could lie among rows
    // not yet read.
    ds->FetchAll();
    if (ds->RecordCount() < 2) return;
    const int index = ds->FieldByName(QStringLiteral("ART_ID"))->Index();
    // Reads the values by row and column without moving the current record, which changes once,
    // when the match is found. Both sides are compared trimmed and without regard to case.
    for (int row = 0; row < ds->RecordCount(); ++row)
        if (ds->valueAt(row, index).toString().trimmed().compare(m_code, Qt::CaseInsensitive) == 0) {
            ds->setRecNo(row);
            break;
        }
}

void TfmHinnakiriSisu::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // The result is the key of the price row, not the code of the article.
    ResultCode = ds->FieldByName(QStringLiteral("HKR_ID"))->AsString().trimmed();
}

void TfmHinnakiriSisu::RegisterSortSettings()
{
    TfmListTransBaas::RegisterSortSettings();
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edJoonKood, QStringLiteral("JOONKOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

void TfmHinnakiriSisu::ClearSearch()
{
    // The base class may reset the combo box while clearing, and the change handler would then
    // overwrite LastPriceChoice. The copy taken first allows the choice to survive the clearing of
    // the other fields.
    const int kept = LastPriceChoice;
    TfmListTransBaas::ClearSearch();
    cbNaitaHindMaaratudValik->setCurrentIndex(kept);
}

// Prices can be changed only when the window was opened from the settings list and is not
// read-only. The same window opened from the plain list just shows them, so a change in how
// ParentList is set also changes who can edit.
bool TfmHinnakiriSisu::canEdit() const
{
    return ReadOnlyMode == 0 && qobject_cast<TfmHinnakirjaKujunduseList *>(ParentList) != nullptr;
}

// Rows can be neither added nor deleted here. The commands that change or look up prices are
// hidden, not merely greyed, when canEdit is false.
void TfmHinnakiriSisu::UpdateButtons()
{
    for (QPushButton *b : { btLias, btKustuta })
        if (b) b->setVisible(false);
    const bool edit = canEdit();
    for (QPushButton *b : { btMuuda, btRidaKasitsiKirjutatudOff, btArtHinnad })
        if (b) {
            b->setVisible(edit);
            b->setEnabled(edit);
        }
}

TfmListTransBaas::EditFormClass TfmHinnakiriSisu::GetEditFormClass()
{
    return [this] { return new TfmHinnaKirKasitsiMuut(this, GetDataSet()); };
}

void TfmHinnakiriSisu::btRidaKasitsiKirjutatudOffClick()
{
    if (!HasRecords() || !canEdit()) return;
    db::DataSet &rows = *GetDataSet();
    db::Field *manual = rows.FieldByName(QStringLiteral("KASITSI_KIRJUTATUD"));
    // An empty mark counts as not manual too, so both empty and 0 lead to the message and no edit
    // is started.
    if (!(manual->AsInteger() > 0)) {
        ui::messageBox(ui::mtInformation, windowTitle(),
            _(QStringLiteral("Rida on juba märgitud kui automaatselt ülearvutatav")), ui::mbOK);
        return;
    }
    // Only the mark is changed and stored; the price in the row stays as it is here.
    rows.Edit();
    manual->setAsInteger(0);
    PostAndCommit();
}

void TfmHinnakiriSisu::btArtHinnadClick()
{
    if (!HasRecords()) return;
    auto *finder = dynamic_cast<TdmOtsijaLadu *>(dmOtsija);
    db::Transaction *t = GetTransaction();
    // The transaction is passed on by reference, so it must exist before the call.
    if (!finder || !t) return;
    finder->ShowArtPrices(GetDataSet()->FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed(), *t);
}

// --- TfmHinnaKirKasitsiMuut -----------------------------------------------------------------

TfmHinnaKirKasitsiMuut::TfmHinnaKirKasitsiMuut(QWidget *owner, db::DataSet *prices)
    : TfmSimpleEditBaas(owner, prices)
{
    setObjectName(QStringLiteral("fmHinnaKirKasitsiMuut"));
    setWindowTitle(_(QStringLiteral("Artikli hinna muutmine")));
    auto *form = new QFormLayout(Panel1);
    const auto row = [&](const char *caption, QWidget *edit) {
        auto *l = new QLabel(_(u8(caption)), Panel1);
        l->setBuddy(edit);
        form->addRow(l, edit);
    };
    edArtId = bound<TDBEdit>(Panel1, prices, "ART_ID");
    row("Art.kood", edArtId);
    edNimi = bound<TDBEdit>(Panel1, prices, "NIMI");
    edNimi->setMinimumWidth(320);
    row("Artikli nimetus", edNimi);
    edKmMaar = bound<TDBEdit>(Panel1, prices, "KM_MAAR");
    row("KM %", edKmMaar);
    for (TDBEdit *e : { edArtId, edNimi, edKmMaar }) {
        e->setReadOnly(true);
        e->setReadOnlyLink(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    edHind = bound<TDBEdit>(Panel1, prices, "HIND");
    row("Hind KM-ta", edHind);
    edHindKm = bound<TDBEdit>(Panel1, prices, "HIND_KM");
    row("Hind KM-ga", edHindKm);
    // These three stay empty until showEvent fills them from the current row.
    lbMade = new QLabel(Panel1);
    lbMadeBy = new QLabel(Panel1);
    lbKasitsi = new QLabel(Panel1);
    form->addRow(_(QStringLiteral("Muutmise aeg:")), lbMade);
    form->addRow(_(QStringLiteral("Kasutaja:")), lbMadeBy);
    form->addRow(_(u8("Käsitsi muudetud:")), lbKasitsi);
    // OK goes through btOkClicked alone, which tells a real change from an unchanged price.
    disconnect(btOk, &QPushButton::clicked, this, nullptr);
    connect(btOk, &QPushButton::clicked, this, &TfmHinnaKirKasitsiMuut::btOkClicked);
    edHind->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmHinnaKirKasitsiMuut::showEvent(QShowEvent *event)
{
    TfmSimpleEditBaas::showEvent(event);
    if (!MainDataSource) return;
    const db::Field *price = MainDataSource->FieldByName(QStringLiteral("HIND"));
    // Remembers the price the window opened with, for the comparison in btOkClicked. The flag is
    // kept besides the number because an empty price and a price of 0 would both read as 0.
    m_priceEmpty = price->IsNull();
    m_price = m_priceEmpty ? 0 : price->AsFloat();
    lbMade->setText(MainDataSource->FieldByName(QStringLiteral("MADE"))->Text());
    lbMadeBy->setText(MainDataSource->FieldByName(QStringLiteral("MADE_BY"))->Text());
    lbKasitsi->setText(MainDataSource->FieldByName(QStringLiteral("KASITSI_KIRJUTATUD"))->Text());
    edHind->setFocus();
}

void TfmHinnaKirKasitsiMuut::btOkClicked()
{
    try {
        // The value being typed must reach the record before the comparison; if it cannot, the
        // error is shown and the window stays open.
        UpdateDataControls(this);
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    const db::Field *price = MainDataSource->FieldByName(QStringLiteral("HIND"));
    const bool empty = price->IsNull();
    const double now = empty ? 0 : price->AsFloat();
    // Judged by HIND alone. Opened at 12.50 and closed at 12.50 ends as cancelled, so pressing OK
    // without a change is not taken as an edit; 13.00 ends with OK, and so does 0 in place of an
    // empty price. The exact comparison of doubles holds because both values are read from the
    // same field.
    QDialog::done(empty == m_priceEmpty && now == m_price ? ui::mrCancel : ui::mrOk);
}
