/*
 * Lists the e-mail templates, edits one of them in a form and links transaction kinds to it. These
 * work on the data sets of one master data module, reached through templates(), so they share its
 * current template row. In the form a "..." button remembers a target number and pops up a shared
 * tag menu; the item picked there is written into the control that the number stands for.
 * InstallEmailTemplates ties this to the main window's command and to the module's template
 * chooser, so it has to run before either is used.
 */
#include "warehouse/mail/emailforms.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/emailtags.h"
#include "common/masterdata/emailtemplates.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/selectionlists.h"
#include "common/shell/dateinput.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>

namespace warehouse
{

namespace
{

// Raises when the module is absent, so the callers can use the reference without a test of their
// own.
TEmailTemplatesModule &templates()
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return *dmLaduMainData->EmailTemplates;
}

// The kinds list of a template: "&Muuda" has nothing to change, "&Lisa"
// chooses the kind in the finder.
class TfmEKirjaVormiTehLiigid : public TfmLihtEditList
{
public:
    TfmEKirjaVormiTehLiigid(QWidget *owner, db::DataSet *kinds, const QString &caption)
        : TfmLihtEditList(owner, kinds, caption, QStringLiteral("TEH_LIIK_KOOD"),
            QStringLiteral("TEH_LIIK_NIMI"), QString(), false)
    {
    }
    void UpdateButtons() override
    {
        // The base class sets the buttons first; with the order reversed it could enable "&Muuda"
        // again.
        TfmLihtEditList::UpdateButtons();
        if (btMuuda) btMuuda->setEnabled(false);
    }
    // Replaces the base class's way of adding: AddTehLiik runs the finder, refuses duplicates and
    // sets the template's key.
    void AddRecord() override
    {
        if (db::DataSet *kinds = GetDataSet()) TfmEKirjaVorm::AddTehLiik(*kinds);
    }
};

} // namespace

TfmEKirjaVormid::TfmEKirjaVormid(QWidget *owner)
    : TfmListTransBaas(owner)
{
    setObjectName(QStringLiteral("fmEKirjaVormid"));
    setWindowTitle(_(QStringLiteral("E-kirja vormid")));
    SetDataSet(&templates().quEKirjaVormid);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The base class runs first. With a closed or empty data set the method ends there and the results
// stay as the base class left them.
void TfmEKirjaVormid::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("E_KIRJA_VORM_ID"))->AsString();
    ResultName = ds->FieldByName(QStringLiteral("E_KIRJA_VORM_NIMI"))->AsString().trimmed();
}

// The empty override keeps the base class's sort registration from running.
void TfmEKirjaVormid::RegisterSortSettings()
{
    // The templates are few and keep the module's order.
}

void TfmEKirjaVormid::BuildQuery(QStringList &sqlLines)
{
    sqlLines << DesignSQL;
}

// The function captures the list, so it must not outlive it. A call makes a new form on the list's
// own data set, which therefore edits the row the list stands on.
TfmListTransBaas::EditFormClass TfmEKirjaVormid::GetEditFormClass()
{
    return [this] { return new TfmEKirjaVorm(this, GetDataSet()); };
}

TfmEKirjaVorm::TfmEKirjaVorm(QWidget *owner, db::DataSet *templatesData)
    : TfmDataEditForm(owner, templatesData)
{
    setObjectName(QStringLiteral("fmEKirjaVorm"));
    setWindowTitle(_(QStringLiteral("E-kirja vorm")));
    auto *page = new QVBoxLayout(Panel1);
    auto *top = new QFormLayout;
    page->addLayout(top);
    // Binds a control to a field of the form's data source and names it after the field:
    // SAAJA_E_POST gives "edSAAJA_E_POST", and the check boxes get the same prefix. It returns the
    // pointer in its own type, so a control can be made, bound and stored in one statement.
    auto edit = [this](const char *field, auto *control) {
        control->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        control->setDataSource(MainDataSource);
        control->setDataField(QLatin1String(field));
        return control;
    };
    // Captions and hints come in as UTF-8 because they hold letters such as "õ" and "ä"; they are
    // translated here, so callers pass the plain literal.
    auto row = [&](const char *caption, QWidget *control, const char *hint = nullptr) {
        auto *label = new QLabel(_(QString::fromUtf8(caption)), Panel1);
        label->setBuddy(control);
        if (hint) control->setToolTip(_(QString::fromUtf8(hint)));
        top->addRow(label, control);
    };
    edNimi = edit("E_KIRJA_VORM_NIMI", new TDBEdit(Panel1));
    edNimi->setMinimumWidth(420);
    row("Nimetus:", edNimi);
    // The box shows its own caption, so the label cell of the row stays empty.
    auto check = [&](const char *field, const char *caption, const char *hint) {
        auto *box = edit(field, new TDBCheckBox(_(QString::fromUtf8(caption)), Panel1));
        if (hint) box->setToolTip(_(QString::fromUtf8(hint)));
        top->addRow(QString(), box);
        return box;
    };
    cbVaikimisi
        = check("KASUTA_VAIKIMISI", "Vaikimisi käsitsisaatmisel", "Kasuta vaikimisi käsitsisaatmisel");
    cbMassSaatmisel
        = check("KASUTA_MASS_SAATMISEL", "Vaikimisi mass-saatmisel", "Kasuta vaikimisi mass-saatmisel");
    cbAktiivne = check("E_KIRJA_VORM_AKTIIVNE", "On aktiivne", nullptr);
    edKasutaja = edit("E_KIRJA_VORM_KASUTAJA", new TDBEdit(Panel1));
    row("Kasutaja:", edKasutaja,
        "Kasutaja kood, kellele lubatud (kui määramata, siis lubatud kõigile kasutajatele)");
    edSaajaEPost = edit("SAAJA_E_POST", new TDBEdit(Panel1));
    row("Saaja e-posti aadress:", edSaajaEPost, "Konkreetse saaja korral e-posti aadress");
    DBEditBtn1 = edit("TEH_LIIGID", new TDBEditBtn(Panel1));
    // Overrides the name "edTEH_LIIGID" that the edit helper has just given. The text can't be
    // typed over: links change through the list the button opens.
    DBEditBtn1->setObjectName(QStringLiteral("DBEditBtn1"));
    DBEditBtn1->setReadOnly(true);
    DBEditBtn1->OnBtnClick = [this](QObject *) { DBEditBtn1BtnClick(); };
    row("Seotud tehinguliigid:", DBEditBtn1);

    pcKeeled = new QTabWidget(Panel1);
    page->addWidget(pcKeeled, 1);
    const char *pages[] = { "Põhikeeles", "Teises keeles", "Kolmandas keeles" };
    const char *subjects[] = { "KIRJA_PEALKIRI", "KIRJA_PEALKIRI_2", "KIRJA_PEALKIRI_3" };
    const char *bodies[] = { "TEKST_KIRJAL", "TEKST_KIRJAL_2", "TEKST_KIRJAL_3" };
    // The index ties the three arrays, the controls and the tag targets together. For i = 1 the
    // tab has KIRJA_PEALKIRI_2 with target 5 and TEKST_KIRJAL_2 with target 2. Another language
    // would need longer member arrays and a new target numbering too.
    for (int i = 0; i < 3; ++i) {
        auto *tab = new QWidget(pcKeeled);
        auto *form = new QFormLayout(tab);
        // Target 1 to 6 is stored at index 0 to 5. The click handler copies the number, since this
        // call is long over when the button is pressed.
        auto dots = [&](int target, const char *hint) {
            auto *button = new QPushButton(QStringLiteral("..."), tab);
            button->setObjectName(QStringLiteral("btLisaTag%1").arg(target));
            button->setToolTip(_(QString::fromUtf8(hint)));
            button->setFixedWidth(28);
            connect(button, &QPushButton::clicked, this, [this, target] { bTekstKirjalAddTagClick(target); });
            btLisaTag[target - 1] = button;
            return button;
        };
        edPealkiri[i] = edit(subjects[i], new TDBEdit(tab));
        auto *subjectRow = new QHBoxLayout;
        subjectRow->addWidget(edPealkiri[i], 1);
        subjectRow->addWidget(dots(4 + i, "Lisa pealkirjale andmeväli"));
        auto *subjectLabel = new QLabel(_(QStringLiteral("E-kirja pealkiri (subject):")), tab);
        subjectLabel->setBuddy(edPealkiri[i]);
        form->addRow(subjectLabel, subjectRow);
        mmTekst[i] = edit(bodies[i], new TDBMemo(tab));
        mmTekst[i]->setMinimumHeight(200);
        auto *bodyRow = new QHBoxLayout;
        bodyRow->addWidget(mmTekst[i], 1);
        auto *bodyDots = dots(1 + i, "Lisa kirja tekstile andmeväli");
        // Keeps the button level with the first lines; otherwise it would be centred beside the
        // tall memo.
        bodyRow->addWidget(bodyDots, 0, Qt::AlignTop);
        auto *bodyLabel = new QLabel(_(QStringLiteral("E-kirja sisu:")), tab);
        bodyLabel->setBuddy(mmTekst[i]);
        form->addRow(bodyLabel, bodyRow);
        pcKeeled->addTab(tab, _(QString::fromUtf8(pages[i])));
    }
    // Stays empty here; BuildTagMenu fills it at the first show.
    pmTags = new QMenu(this);
    pmTags->setObjectName(QStringLiteral("pmTags"));
    resize(720, 600);
    edNimi->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// A window can be shown many times; the flag keeps the menu from being built again.
void TfmEKirjaVorm::showEvent(QShowEvent *event)
{
    TfmDataEditForm::showEvent(event);
    if (!m_menuBuilt) BuildTagMenu();
}

void TfmEKirjaVorm::BuildTagMenu()
{
    m_menuBuilt = true;
    // Emptying the menu first keeps a repeated call from listing the groups twice.
    pmTags->clear();
    AddTagGroup(emailtags::DocumentTags(), _(QStringLiteral("Dokument")));
    QStringList company, user;
    templates().GetEmailTemplateTags(company);
    templates().GetEmailFormTags(user);
    AddTagGroup(company, _(QStringLiteral("Oma firma")));
    AddTagGroup(user, _(QStringLiteral("Aktiivne kasutaja")));
}

void TfmEKirjaVorm::AddTagGroup(const QStringList &tags, const QString &caption)
{
    QMenu *menu = caption.isEmpty() ? pmTags : pmTags->addMenu(caption);
    for (const QString &entry : tags) {
        if (entry == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        // Just the first "=" splits the entry: "A=b=c" gives the item "A" with the hint "b=c".
        // Without "=" the whole entry is the name and no hint is set.
        const int eq = entry.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? entry : entry.left(eq);
        QAction *item = menu->addAction(name);
        if (eq >= 0) item->setToolTip(entry.mid(eq + 1));
        connect(item, &QAction::triggered, this, [this, item] { DoAddTagFromMenu(item->text()); });
    }
}

// The six buttons share one menu and popup() returns before anything is picked, so the target has
// to be kept in m_target until DoAddTagFromMenu runs. A number outside 1 to 6 is ignored before it
// can index the button array.
void TfmEKirjaVorm::bTekstKirjalAddTagClick(int target)
{
    if (target < 1 || target > 6) return;
    m_target = target;
    if (!m_menuBuilt) BuildTagMenu();
    QPushButton *button = btLisaTag[target - 1];
    pmTags->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TfmEKirjaVorm::DoAddTagFromMenu(const QString &caption)
{
    // "&" in an action's text marks a shortcut key and is no part of the tag's name, so it goes
    // before the tag is built.
    const QString tag = emailtags::TagText(QString(caption).remove(QLatin1Char('&')));
    if (m_target < 1 || m_target > 6) return;
    // A record that is just being viewed is put into edit state before its control changes; one
    // already being edited or added is left as it is.
    if (MainDataSource && MainDataSource->State() == db::DataSetState::Browse) MainDataSource->Edit();
    // Targets 4 to 6 are the subjects at index 0 to 2, and 1 to 3 are the bodies at index 0 to 2:
    // target 5 is the subject in the second language, target 2 its body.
    if (m_target >= 4) {
        InsertValueIntoFilterEdit(edPealkiri[m_target - 4], tag, false);
    } else {
        TDBMemo *memo = mmTekst[m_target - 1];
        memo->setFocus();
        // Goes in at the cursor and replaces selected text, if there is some.
        memo->insertPlainText(tag);
    }
}

// The dialog's result is not looked at: a link is posted as soon as it is added, not when the list
// closes.
void TfmEKirjaVorm::DBEditBtn1BtnClick()
{
    db::DataSet &kinds = templates().quEKirjaVormiTehLiigid;
    if (!kinds.Active()) kinds.Open();
    TfmEKirjaVormiTehLiigid list(this, &kinds, _(QStringLiteral("Seotud tehinguliigid:")));
    ui::execModal(&list);
}

// Static because the kinds list calls it without a form at hand; the template is the current row
// of quEKirjaVormid, which must not move meanwhile.
void TfmEKirjaVorm::AddTehLiik(db::DataSet &kinds)
{
    if (!dmOtsija) throw EAppError(_(QStringLiteral("Tehinguliikide valik ei ole saadaval")));
    int key = 0;
    QString name, out1, out2, out3;
    const QString code = dmOtsija
                             ->FindByKind(56, QString(), &dmOtsija->Main->trBaasAndmed, key, name, true,
                                 false, out1, out2, out3, nullptr, QString())
                             .trimmed();
    // An empty code means that nothing was chosen, and the links stay unchanged.
    if (code.isEmpty()) return;
    if (!kinds.Active()) kinds.Open();
    // Both codes are compared trimmed, so a stored "12  " matches "12". When the kind is already
    // linked, the data set is left standing on that row and nothing is added.
    for (kinds.First(); !kinds.Eof(); kinds.Next())
        if (kinds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed() == code) return;
    db::DataSet &forms = templates().quEKirjaVormid;
    kinds.Append();
    kinds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(code);
    kinds.FieldByName(QStringLiteral("TEH_LIIK_NIMI"))->setAsString(name);
    // Appending posted a new template first, so it has its key now.
    kinds.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"))
        ->setAsInteger(forms.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"))->AsInteger());
    kinds.Post();
}

void ShowEKirjaVormid(int readOnly)
{
    // Tested first because the next line takes the address of the module's transaction.
    if (!dmTolvarMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    ShowListForm<TfmEKirjaVormid>(&dmTolvarMainData->trBaasAndmed, true, readOnly, true, true);
}

void InstallEmailTemplates()
{
    TdmLaduMainData::EmailTemplateChooser = [](db::DataSet &forms) {
        // An empty data set has no id to read, so the choice then opens with no current template.
        const QString current
            = forms.IsEmpty() ? QString() : forms.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"))->AsString();
        TfmLihtValikuList list(nullptr, &forms, _(QStringLiteral("E-kirja vormi valik")),
            QStringLiteral("E_KIRJA_VORM_ID"), QStringLiteral("E_KIRJA_VORM_NIMI"), current, true, QString());
        // True needs OK, a chosen id and a row found for it; the data set then stands on the
        // chosen template.
        return ui::execModal(&list) == ui::mrOk && !list.ResultCode.isEmpty()
            && forms.Locate(QStringLiteral("E_KIRJA_VORM_ID"), list.ResultCode.toInt());
    };
    // The read-only state is read when the command runs, not when it is installed.
    TLaduFrame::InstallCommand(QStringLiteral("mnuEKirjaVormidClick"),
        [](TLaduFrame &main) { ShowEKirjaVormid(main.FReadOnly ? 1 : 0); });
}

} // namespace warehouse
