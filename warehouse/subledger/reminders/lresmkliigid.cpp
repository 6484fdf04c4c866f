/*
 * Maintains the register of reminder letter kinds through a searchable list, an edit form with one
 * tab for each of three languages, and a chooser that hands a picked kind back to a finder. The
 * list and the form work on the same dataset, owned by the master data module, so the form edits
 * the row on which the list stands. Language-dependent columns follow one suffix rule, which the
 * search, the form's bindings and the print form buttons all share. BuildQuery and SetQueryParams
 * read the same search boxes and have to agree on which of them are filled. InstallReminderKinds
 * connects the menu, the finder and the print form designer to this code.
 */
#include "warehouse/subledger/reminders/lresmkliigid.h"

#include "common/dbcore/maindata.h"
#include "common/designers/descchoosers.h"
#include "common/designers/printdesigner.h"
#include "common/finders/otsija.h"
#include "common/masterdata/emailtags.h"
#include "common/masterdata/emailtemplates.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/reminders.h"
#include "common/printdata/descstorage.h"
#include "common/registers/listparts.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/sqltextparam.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/subledger/reminders/lresmkprinterdata.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace warehouse
{

namespace
{

// The document class of reminder letters' print forms.
constexpr int kLetterClass = 14;

// Callers use the returned reference without a check of their own, so a missing module must end
// here as an exception and not as a null dereference.
TdmLaduMainData &masterData()
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return *dmLaduMainData;
}

// The first language has no suffix, and anything below 1 is treated like it; 2 gives "_2" and 3
// gives "_3".
QString languageSuffix(int language)
{
    return language <= 1 ? QString() : QStringLiteral("_%1").arg(language);
}

// Makes the column name for a language: TEKST_KIRJAL with language 1 stays TEKST_KIRJAL, with
// language 3 it becomes TEKST_KIRJAL_3. Columns added for a further language have to follow the
// same pattern.
QString kindField(const char *name, int language)
{
    return QLatin1String(name) + languageSuffix(language);
}

// The form binds its controls to this same dataset and StoreSelection reads from it, so a column
// dropped here is missing there too. A new field on the form needs its column in this list.
const char *const kKindColumns
    = "RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, TEKST_KIRJAL, TEKST_ARVEL, RES_MK_LIIGID_NIMI_2, "
      "TEKST_KIRJAL_2,\n"
      "  TEKST_ARVEL_2, ART_ID, ALATES_VOLAS_ARVEID, VOLA_SEIS_KOOD, LEPING_PEATATUD, E_MAIL_READ_RECEIPT,\n"
      "  E_MAIL_PRIORITY, TRYKIVORM_ID, TRYKIVORM_OMA, TRYKIVORM_ID_2, TRYKIVORM_OMA_2, TEH_LIIK_KOOD,\n"
      "  RES_MK_LIIGID_NIMI_3, TEKST_KIRJAL_3, TEKST_ARVEL_3, TRYKIVORM_ID_3, TRYKIVORM_OMA_3";

} // namespace

// Each entry is split at its first "=" by addTagGroup: the left part becomes the menu caption and
// the tag that goes into the mail text, the right part is only an explanation for the user.
QStringList ResMkLetterTags()
{
    QStringList tags = { QStringLiteral("RES_MK_HEAD_ID=ID"),
        QStringLiteral("RES_MK_LIIGID_ID=MeenutKirjaLiik"),
        QStringLiteral("RES_MK_LIIGID_NIMI=MeenutKirjaLiikNimi"),
        QStringLiteral("KUUPAEV_SEISUGA=KuupSeisuga"), QStringLiteral("PART_ID=PartID"),
        QStringLiteral("PART_KOOD=PartKood"), QStringLiteral("PART_NIMI=PartneriNimi"),
        QStringLiteral("VOLG_KOKKU=VõlgKokku"), QStringLiteral("VOLG_0_14=Võlg 0-14"),
        QStringLiteral("VOLG_15_29=Võlg 15-29"), QStringLiteral("VOLG_30_44=Võlg 30-44"),
        QStringLiteral("VOLG_45=Võlg 45-"), QStringLiteral("VAL_KOOD=Val"), QStringLiteral("MADE=Koostatud"),
        QStringLiteral("MADE_BY=Koostaja"), QStringLiteral("L_DOK_HEAD_ID_MK=Kuluarve") };
    // The pointer is tested here directly and not through masterData(), so the list of tags can be
    // had without the module; this one entry is then left out. It has no "=", so its menu item
    // gets no explanation.
    if (dmLaduMainData && dmLaduMainData->Main->J2IsServing) tags << QStringLiteral("PART_LEPING_PEATATUD");
    return tags;
}

// --- the list ----------------------------------------------------------------------------------

TfmLResMkLiigid::TfmLResMkLiigid(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

// For callers that bring their own transaction, as the chooser does; both constructors leave the
// rest to build(), so the two ways of opening the list cannot drift apart.
TfmLResMkLiigid::TfmLResMkLiigid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmListTransBaas(owner, transaction, readOnly)
{
    build();
}

void TfmLResMkLiigid::build()
{
    setObjectName(QStringLiteral("fmLResMkLiigid"));
    setWindowTitle(_(QStringLiteral("Meenutuskirja liigid")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    // The dataset belongs to the master data module and outlives the list. GetEditFormClass passes
    // the same one on to the form.
    SetDataSet(&masterData().Reminders->quLResMkLiigid);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Copies the current row's values into members, so that the caller can read them after the dataset
// has moved on or closed. With no open dataset or no rows the four results keep what they held,
// which for a new list is empty; ChooseLResMkLiik relies on this.
void TfmLResMkLiigid::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("RES_MK_LIIGID_ID"))->AsString();
    ResultName = ds->FieldByName(QStringLiteral("RES_MK_LIIGID_NIMI"))->AsString();
    TehLiikKood = ds->FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString();
    ArtId = ds->FieldByName(QStringLiteral("ART_ID"))->AsString();
}

void TfmLResMkLiigid::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

// Both search boxes are optional and are trimmed before the test, so a box with only blanks adds
// no condition. With both empty the whole register is selected.
void TfmLResMkLiigid::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select ") + QLatin1String(kKindColumns)
            + QStringLiteral("\nfrom RES_MK_LIIGID");
    QStringList conditions;
    // The code must match exactly, unlike the name below, which is searched as a part of the text.
    if (!edKood->text().trimmed().isEmpty())
        conditions << QStringLiteral("RES_MK_LIIGID_ID=")
                + SqlTextParam(QStringLiteral("KOOD"), edKood->text().trimmed());
    if (!edNimi->text().trimmed().isEmpty()) {
        // A kind is found by its name in any of its languages.
        const QString name = SqlTextParam(QStringLiteral("NIMI"), edNimi->text().trimmed());
        // One parameter NIMI serves all three name columns: the conditions on RES_MK_LIIGID_NIMI,
        // RES_MK_LIIGID_NIMI_2 and RES_MK_LIIGID_NIMI_3 are joined with OR. The brackets keep that
        // OR together beside the condition on the code; without them a matching second name could
        // let a row through whatever its code.
        QStringList any;
        for (int language = 1; language <= 3; ++language)
            any << registers::ContainingCondition(
                kindField("RES_MK_LIIGID_NIMI", language), GetDataSet(), name);
        conditions << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by RES_MK_LIIGID_ID");
}

// Repeats the tests of BuildQuery exactly, since a parameter exists in the SQL only when its box
// was filled. A search box added there needs its value set here under the same condition and name.
void TfmLResMkLiigid::SetQueryParams(db::Query &query)
{
    if (!edKood->text().trimmed().isEmpty())
        query.ParamByName(QStringLiteral("KOOD")).setAsString(edKood->text().trimmed());
    if (!edNimi->text().trimmed().isEmpty())
        query.ParamByName(QStringLiteral("NIMI")).setAsString(edNimi->text().trimmed());
}

// The form is made only when the returned function is called, with the list as its owner and the
// list's dataset as the one it edits.
TfmListTransBaas::EditFormClass TfmLResMkLiigid::GetEditFormClass()
{
    return [this] { return new TfmLResMkLiik(this, GetDataSet()); };
}

// --- the form ----------------------------------------------------------------------------------

TfmLResMkLiik::TfmLResMkLiik(QWidget *owner, db::DataSet *kinds)
    : TfmDataEditForm(owner, kinds)
{
    setObjectName(QStringLiteral("fmLResMkLiik"));
    setWindowTitle(_(QStringLiteral("Meenutuskirja liik")));
    auto *page = new QVBoxLayout(Panel1);
    auto *top = new QFormLayout;
    page->addLayout(top);
    // Ties a control to its field and returns it with its own type, so the result can go straight
    // into the member. The object name comes from the field, not from the member: edKood is named
    // "edRES_MK_LIIGID_ID", and check boxes and texts get the "ed" prefix too.
    auto bind = [this](const QString &field, auto *control) {
        control->setObjectName(QStringLiteral("ed") + field);
        control->setDataSource(MainDataSource);
        control->setDataField(field);
        return control;
    };
    auto row = [](QFormLayout *form, QWidget *parent, const char *caption, QWidget *control) {
        auto *label = new QLabel(_(QString::fromUtf8(caption)), parent);
        label->setBuddy(control);
        form->addRow(label, control);
    };
    // An edit with a button that opens the finder. The handler outlives this constructor, so it
    // holds the field name as its own copy and not through the references this lambda works with.
    auto lookup = [&](const char *field, const char *caption) {
        auto *edit = bind(QLatin1String(field), new TDBEditBtn(Panel1));
        const QString name = QLatin1String(field);
        edit->OnBtnClick = [this, name](QObject *) { DBEditBtn1BtnClick(name); };
        row(top, Panel1, caption, edit);
        return edit;
    };
    edKood = bind(QStringLiteral("RES_MK_LIIGID_ID"), new TDBEdit(Panel1));
    edKood->setMaxLength(30);
    row(top, Panel1, "Kood:", edKood);
    edTehLiik = lookup("TEH_LIIK_KOOD", "Kuluarve teh.liik:");
    edArtikkel = lookup("ART_ID", "Kuluartikkel:");
    edAlatesArveid = bind(QStringLiteral("ALATES_VOLAS_ARVEID"), new TDBEdit(Panel1));
    row(top, Panel1, "Alates mitmendast võlas olevast arvest:", edAlatesArveid);
    cbLepingPeatatud = bind(
        QStringLiteral("LEPING_PEATATUD"), new TDBCheckBox(_(QStringLiteral("Peatatud lepinguga")), Panel1));
    top->addRow(QString(), cbLepingPeatatud);
    edVolaSeis = lookup("VOLA_SEIS_KOOD", "Võlaseisundiga:");

    pcKeeled = new QTabWidget(Panel1);
    page->addWidget(pcKeeled, 1);
    const char *pages[] = { "Põhikeeles", "Teises keeles", "Kolmandas keeles" };
    // Array index and language differ by one: index 0 holds language 1. The handlers capture
    // language by value because they run long after the loop has ended, and each must keep its own
    // number.
    for (int i = 0; i < 3; ++i) {
        const int language = i + 1;
        auto *tab = new QWidget(pcKeeled);
        auto *form = new QFormLayout(tab);
        edNimi[i] = bind(kindField("RES_MK_LIIGID_NIMI", language), new TDBEdit(tab));
        edNimi[i]->setMaxLength(100);
        row(form, tab, "Nimi:", edNimi[i]);
        edTekstArvel[i] = bind(kindField("TEKST_ARVEL", language), new TDBEdit(tab));
        edTekstArvel[i]->setMaxLength(100);
        row(form, tab, "Tekst arvel:", edTekstArvel[i]);
        mmTekstKirjal[i] = bind(kindField("TEKST_KIRJAL", language), new TDBMemo(tab));
        mmTekstKirjal[i]->setMinimumHeight(150);
        btLisaTag[i] = new QPushButton(QStringLiteral("..."), tab);
        btLisaTag[i]->setObjectName(QStringLiteral("bTekstKirjalAddTag%1").arg(language));
        btLisaTag[i]->setToolTip(_(QStringLiteral("Lisa tekstile andmeväli")));
        btLisaTag[i]->setFixedWidth(28);
        connect(btLisaTag[i], &QPushButton::clicked, this,
            [this, language] { bTekstKirjalAddTagClick(language); });
        auto *memoRow = new QHBoxLayout;
        memoRow->addWidget(mmTekstKirjal[i], 1);
        memoRow->addWidget(btLisaTag[i], 0, Qt::AlignTop);
        auto *memoLabel = new QLabel(_(QStringLiteral("Tekst e-kirjal:")), tab);
        memoLabel->setBuddy(mmTekstKirjal[i]);
        form->addRow(memoLabel, memoRow);

        auto *group = new QGroupBox(_(QStringLiteral("Trükivorm")), tab);
        group->setObjectName(QStringLiteral("gbTrykivorm%1").arg(language));
        auto *formRow = new QHBoxLayout(group);
        // These two only display the linked form's place and id; the values change through the
        // buttons beside them, which write both fields together.
        lbVormOma[i] = bind(kindField("TRYKIVORM_OMA", language), new TDBText(group));
        lbVormOma[i]->setMinimumWidth(40);
        lbVormId[i] = bind(kindField("TRYKIVORM_ID", language), new TDBText(group));
        lbVormId[i]->setMinimumWidth(60);
        btValiTrykivorm[i] = new QPushButton(QStringLiteral("..."), group);
        btValiTrykivorm[i]->setObjectName(QStringLiteral("btValiTrykivorm%1").arg(language));
        btValiTrykivorm[i]->setToolTip(_(QStringLiteral("Määra uus")));
        btValiTrykivorm[i]->setFixedWidth(28);
        connect(btValiTrykivorm[i], &QPushButton::clicked, this,
            [this, language] { btValiTrykivormClick(language); });
        btKorvaldaTrykivorm[i] = new QPushButton(QStringLiteral("X"), group);
        btKorvaldaTrykivorm[i]->setObjectName(QStringLiteral("btKorvaldaTrykivorm%1").arg(language));
        btKorvaldaTrykivorm[i]->setToolTip(_(QStringLiteral("Kustuta")));
        btKorvaldaTrykivorm[i]->setFixedWidth(28);
        connect(btKorvaldaTrykivorm[i], &QPushButton::clicked, this,
            [this, language] { btKorvaldaTrykivormClick(language); });
        btEditTrVorm[i] = new QPushButton(_(QStringLiteral("Redigeeri")), group);
        btEditTrVorm[i]->setObjectName(QStringLiteral("btEditTrVorm%1").arg(language));
        connect(
            btEditTrVorm[i], &QPushButton::clicked, this, [this, language] { btEditTrVorm1Click(language); });
        formRow->addWidget(lbVormOma[i]);
        formRow->addWidget(lbVormId[i], 1);
        formRow->addWidget(btValiTrykivorm[i]);
        formRow->addWidget(btKorvaldaTrykivorm[i]);
        formRow->addWidget(btEditTrVorm[i]);
        form->addRow(group);
        pcKeeled->addTab(tab, _(QString::fromUtf8(pages[i])));
    }

    auto *bottom = new QHBoxLayout;
    page->addLayout(bottom);
    cbReadReceipt = bind(QStringLiteral("E_MAIL_READ_RECEIPT"),
        new TDBCheckBox(_(QStringLiteral("E-kirja kättesaamise kinnitus")), Panel1));
    bottom->addWidget(cbReadReceipt, 0, Qt::AlignTop);
    // The captions and the stored values are parallel lists, and the values run downwards: the
    // second caption, "Kõrge", stands for 2, and the third, "Kõrgeim", for 1. Reordering one list
    // without the other would change the meaning of saved kinds.
    rgPriority = new TDBRadioGroup(_(QStringLiteral("E-kirja prioriteet")),
        { _(QStringLiteral("Normaalne")), _(QStringLiteral("Kõrge")), _(QStringLiteral("Kõrgeim")) },
        { QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1") }, Panel1);
    rgPriority->setObjectName(QStringLiteral("rgPriority"));
    rgPriority->setDataSource(MainDataSource);
    rgPriority->setDataField(QStringLiteral("E_MAIL_PRIORITY"));
    bottom->addWidget(rgPriority, 1);

    // Stays empty until BuildTagMenu fills it, at the first showing of the form or at the first
    // click on a tag button, whichever comes first.
    popTagsList = new QMenu(this);
    popTagsList->setObjectName(QStringLiteral("popTagsList"));
    edKood->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The check box is shown or hidden anew at each showing, while the menu is built just once,
// guarded by m_menuBuilt.
void TfmLResMkLiik::showEvent(QShowEvent *event)
{
    TfmDataEditForm::showEvent(event);
    cbLepingPeatatud->setVisible(masterData().Main->J2IsServing);
    if (!m_menuBuilt) BuildTagMenu();
}

void TfmLResMkLiik::BuildTagMenu()
{
    m_menuBuilt = true;
    // Starts from an empty menu, so that calling this again does not list the groups twice.
    popTagsList->clear();
    QStringList company, user;
    masterData().EmailTemplates->GetEmailTemplateTags(company);
    masterData().EmailTemplates->GetEmailFormTags(user);
    addTagGroup(ResMkLetterTags(), _(QStringLiteral("Meenutuskiri")));
    addTagGroup(company, _(QStringLiteral("Oma firma")));
    addTagGroup(user, _(QStringLiteral("Aktiivne kasutaja")));
}

// Adds one submenu. "PART_KOOD=PartKood" becomes an item PART_KOOD with PartKood as its tool tip,
// an entry without "=" is used whole, and an entry that is just "-" becomes a separator.
void TfmLResMkLiik::addTagGroup(const QStringList &tags, const QString &caption)
{
    QMenu *menu = popTagsList->addMenu(caption);
    for (const QString &entry : tags) {
        if (entry == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        const int eq = entry.indexOf(QLatin1Char('='));
        QAction *item = menu->addAction(eq < 0 ? entry : entry.left(eq));
        if (eq >= 0) item->setToolTip(entry.mid(eq + 1));
        // The item's text is read when it is chosen and is all that the handler passes on; the
        // language comes from m_tagNumber.
        connect(item, &QAction::triggered, this, [this, item] { DoAddTagFromMenu(item->text()); });
    }
}

// The three tabs share one menu, so the language is remembered before the menu opens. popup()
// returns at once and the choice arrives later in DoAddTagFromMenu, which is why a member is
// needed and a local variable would not do.
void TfmLResMkLiik::bTekstKirjalAddTagClick(int language)
{
    if (language < 1 || language > 3) return;
    m_tagNumber = language;
    if (!m_menuBuilt) BuildTagMenu();
    QPushButton *button = btLisaTag[language - 1];
    // The point (0, height) of the button is its lower left corner, so the menu opens right under
    // it.
    popTagsList->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TfmLResMkLiik::DoAddTagFromMenu(const QString &caption)
{
    // m_tagNumber is 0 until a tag button has been clicked, and then no memo is known to insert
    // into.
    if (m_tagNumber < 1 || m_tagNumber > 3) return;
    TDBMemo *memo = mmTekstKirjal[m_tagNumber - 1];
    // The record is put into edit state before the text changes, so that the change belongs to an
    // edit. Only browse state is switched; a record already being edited or inserted is left as it
    // is.
    if (MainDataSource && MainDataSource->State() == db::DataSetState::Browse) MainDataSource->Edit();
    memo->setFocus();
    // Typing over a selection replaces it; so does a tag.
    memo->insertPlainText(emailtags::TagText(QString(caption).remove(QLatin1Char('&'))));
}

// Lets the user pick a print form from the common or the company database and stores the choice
// for one language. The record is touched only after OK with a form chosen, so cancelling does not
// even put it into edit state.
void TfmLResMkLiik::btValiTrykivormClick(int language)
{
    if (!MainDataSource || language < 1 || language > 3) return;
    TdmMainData &main = *masterData().Main;
    // Both transactions are declared before the chooser that gets pointers to them: locals are
    // destroyed in reverse order, so the chooser goes first and never holds a transaction that is
    // gone.
    db::Transaction common(&main.dbMainData);
    db::Transaction company(&main.dbFirma);
    TfmTrykkOmaYld chooser(this, kLetterClass, &common, &company);
    // Copying a common form into the company belongs to the designers.
    if (chooser.btKopeeri) chooser.btKopeeri->hide();
    const db::Field *id = MainDataSource->FieldByName(kindField("TRYKIVORM_ID", language));
    const db::Field *place = MainDataSource->FieldByName(kindField("TRYKIVORM_OMA", language));
    chooser.LocateCurrent(id->AsInteger(), place->AsInteger());
    if (ui::service().execModal(chooser) != ui::mrOk || chooser.ChosenId <= 0) return;
    if (MainDataSource->State() == db::DataSetState::Browse) MainDataSource->Edit();
    // Id and place have to be written together, since the id alone does not tell which database it
    // belongs to. A chosen place of 2 is stored as 2, and anything else as 1; btEditTrVorm1Click
    // reads it back by the same rule.
    MainDataSource->FieldByName(kindField("TRYKIVORM_ID", language))->setAsInteger(chooser.ChosenId);
    MainDataSource->FieldByName(kindField("TRYKIVORM_OMA", language))
        ->setAsInteger(chooser.ChosenPlace == 2 ? 2 : 1);
}

// Removes the link to the form and not the form itself. Without a link there is nothing to ask, so
// it returns before the confirmation; after OK both the id and the place are cleared, so no place
// is left behind without its id.
void TfmLResMkLiik::btKorvaldaTrykivormClick(int language)
{
    if (!MainDataSource || language < 1 || language > 3) return;
    if (MainDataSource->FieldByName(kindField("TRYKIVORM_ID", language))->IsNull()) return;
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            _(QStringLiteral("Eemaldame seose trükivormiga?")), ui::mbOK | ui::mbCancel, ui::mbOK)
        != ui::mrOk)
        return;
    if (MainDataSource->State() == db::DataSetState::Browse) MainDataSource->Edit();
    MainDataSource->FieldByName(kindField("TRYKIVORM_ID", language))->Clear();
    MainDataSource->FieldByName(kindField("TRYKIVORM_OMA", language))->Clear();
}

void TfmLResMkLiik::btEditTrVorm1Click(int language)
{
    if (!MainDataSource || language < 1 || language > 3) return;
    const int id = MainDataSource->FieldByName(kindField("TRYKIVORM_ID", language))->AsInteger();
    if (id <= 0) return;
    // Place 2 means the company's form; any other value opens the common one.
    const bool own = MainDataSource->FieldByName(kindField("TRYKIVORM_OMA", language))->AsInteger() == 2;
    // The designer told the user why a form could not be loaded.
    auto designer = OpenPrintFormDesigner(
        TfmLResMkPrinterData::DokKlass, own ? TDescPlace::Company : TDescPlace::Common, id);
    // Until release() the designer is still owned here, so returning at this point destroys it
    // when there is no window area to show it in. After release() this method no longer deletes
    // it.
    if (!designer || !fmMainLadu || !fmMainLadu->MdiArea) return;
    if (QMdiSubWindow *frame = designer.release()->ShowInMdiArea(fmMainLadu->MdiArea))
        fmMainLadu->MdiArea->setActiveSubWindow(frame);
}

// Serves the three lookup fields of the form, TEH_LIIK_KOOD, ART_ID and VOLA_SEIS_KOOD, whatever
// the name of the called method suggests. The field object itself is passed, so the finder knows
// which of them it works for.
void TfmLResMkLiik::DBEditBtn1BtnClick(const QString &fieldName)
{
    if (!MainDataSource) return;
    masterData().FindPartnerForField(*MainDataSource->FieldByName(fieldName), QString());
}

void ShowLResMkLiigid(int readOnly)
{
    ShowListForm<TfmLResMkLiigid>(&masterData().trLResMk, true, readOnly, true, true);
}

// Takes the typed text first as an exact code and, if no kind has it, as part of a name, and then
// lets the user confirm in the list. The fields of call are filled only on success; on cancel they
// keep what the caller put there.
QString ChooseLResMkLiik(finders::TChooserCall &call)
{
    // The kinds dataset is the master data module's, so the list keeps the
    // reminder letters' transaction whatever the caller holds.
    std::unique_ptr<TfmLResMkLiigid> list(
        TfmListBaas::NewList<TfmLResMkLiigid>(nullptr, &masterData().trLResMk, 1));
    const QString text = call.text.trimmed();
    if (!text.isEmpty()) {
        list->edKood->setText(text);
        list->RunQuery(false);
        if (list->HasRecords()) {
            list->edKood->setFocus();
        } else {
            // The code box must be emptied before the name is tried, because both conditions would
            // apply together and the code that has just failed would again leave the list empty.
            list->edKood->clear();
            list->edNimi->setText(text);
            list->edNimi->setFocus();
        }
    }
    // Runs the name search prepared above, or the first query when no text was typed and the
    // dataset is still closed. After a hit by code the name box is normally empty, so the rows
    // already found stay.
    if (!list->GetDataSet()->Active() || !list->edNimi->text().isEmpty()) list->RunQuery(false);
    // OK on an empty list leaves ResultCode empty and counts as a cancel.
    if (ui::execModal(list.get()) != ui::mrOk || list->ResultCode.isEmpty()) return QString();
    call.name = list->ResultName;
    call.extraOut1 = list->TehLiikKood;
    call.extraOut2 = list->ArtId;
    return list->ResultCode;
}

void InstallReminderKinds()
{
    // btEditTrVorm1Click opens the designer with this same class, so the registration has to come
    // before the first use of that button.
    RegisterPrinterData(
        TfmLResMkPrinterData::DokKlass, [] { return std::make_unique<TfmLResMkPrinterData>(); });
    finders::InstallChooser(70, &ChooseLResMkLiik);
    // FReadOnly is read at each click and not at installation, so the list follows the main
    // window's state at that moment.
    TLaduFrame::InstallCommand(QStringLiteral("mnuLResMkLiigidClick"),
        [](TLaduFrame &main) { ShowLResMkLiigid(main.FReadOnly ? 1 : 0); });
}

} // namespace warehouse
