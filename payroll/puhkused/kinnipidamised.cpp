/*
 * Lists the deductions and edits them one at a time in a modal form bound to quKinniPidamised.
 * KinniPidamisedAken hands out the list window, whose columns and captions come from
 * kinniPidamisedKirjeldus, and OpenDocument opens the form on the current row or a new one. In the
 * form, the formula button pops up a menu built from valemiGrupid, and its choices all reach the
 * formula through InsertIntoValem. dmTooPalkFirma has to be set before the list is made, because
 * kinniPidamised throws without it.
 */
#include "payroll/puhkused/kinnipidamised.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/dateinput.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paydata/kinnipidamised.h"
#include "payroll/puhkused/puhkuseaknad.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace
{

TdmKinniPidamised &kinniPidamised()
{
    // The list's constructor calls this while preparing its base class, so the throw comes before
    // Instance is set and no half-made window remains registered.
    if (!dmTooPalkFirma) throw EAppError(QStringLiteral("Palgaandmed ei ole avatud!"));
    return KinniPidamisteAndmed(*dmTooPalkFirma);
}

TfmTooAegListBaas::TKirjeldus kinniPidamisedKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmKinniPidamised";
    d.caption = "Kinnipidamiste kirjeldused";
    d.alias = QStringLiteral("KINNIPIDAMISED");
    d.nameAlias = QStringLiteral("IP");
    // The end date may be missing: such a deduction counts as running on from KP_ALATES.
    d.vahemik = TTooAegVahemik::OpenEnd;
    d.startColumn = QStringLiteral("KP_ALATES");
    d.endColumn = QStringLiteral("KP_KUNI");
    // The two date columns stand both here and in calendarColumns; a date column added to the list
    // needs the same pair of entries.
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("KP_SAAJA_KOGUNIMI"),
        QStringLiteral("KP_SAAJA_PART_NIMI"), QStringLiteral("KP_ALATES"), QStringLiteral("KP_KUNI"),
        QStringLiteral("VAL_KOOD") };
    d.calendarColumns = { QStringLiteral("KP_ALATES"), QStringLiteral("KP_KUNI") };
    d.idColumns = { QStringLiteral("KINNIPIDAMISED_ID") };
    d.captions = { { QStringLiteral("KINNIPIDAMISED_ID"), QStringLiteral("ID") },
        { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("Isik") },
        { QStringLiteral("KP_KIRJELDUS"), QStringLiteral("Kinnipidamise kirjeldus") },
        { QStringLiteral("KP_ALATES"), QStringLiteral("Alates") },
        { QStringLiteral("KP_KUNI"), QStringLiteral("Kuni") },
        { QStringLiteral("KP_VALEM"), QStringLiteral("Arvutusvalem") },
        { QStringLiteral("VAL_KOOD"), QStringLiteral("Val") },
        { QStringLiteral("KP_ENNE_TULUMAKSU"), QStringLiteral("Enne tulumaksu") },
        { QStringLiteral("KP_SAAJA_KOGUNIMI"), QStringLiteral("Saaja: isik") },
        { QStringLiteral("KP_SAAJA_PART_NIMI"), QStringLiteral("Saaja: partner") } };
    d.hidden = { QStringLiteral("I_K_ID"), QStringLiteral("I_K_VERSIOON"), QStringLiteral("KP_SAAJA_I_K_ID"),
        QStringLiteral("KP_SAAJA_I_K_VERSIOON"), QStringLiteral("KP_SAAJA_PART_ID") };
    return d;
}

// The amounts of the pay order and the person's properties a deduction's
// formula may name, by submenu.
struct TValemiGrupp {
    // Submenu captions from the outside in, parted by "/". Each part is translated by itself, so a
    // caption cannot contain a slash.
    const char *path;
    QStringList items;
};

// Built once, at the first call. The order is the menu's order: "Summad" comes before its
// subgroups, so its own items stand above their submenus.
const QList<TValemiGrupp> &valemiGrupid()
{
    static const QList<TValemiGrupp> groups {
        { "Summad",
            { "BRUTO_SUMMA", "KINNIP_ENNE_MAKSE", "BRUTO_ENNE_MAKSE", "KINNIPEETUD_MAKSUD", "MAKSUVABA_TULU",
                "NETO_SUMMA", "KINNIP_PARAST_MAKSE", "VALJA_MAKSTA" } },
        { "Summad/Dünaamilised summad", { "BAAS_SUMMA", "BAAS_SUMMA_JAAK" } },
        { "Summad/Sama kalendrikuu teistel orderitel", { "KINNIP_SAMAS_KUUS", "VALJA_MAKSTA_SAMAS_KUUS" } },
        { "Summad/Saldod", { "KINNIP_EELM_SALDO", "KINNIP_SALDO" } },
        { "Isiku omadused",
            { "ISIKUL_KOGUM_PENSION", "ISIKUL_KOGUM_PENS_AVALD_2010", "ISIKUL_KOGUM_PENS_AVALD_2014_2017",
                "ISIK_ON_PENSIONAR", "ISIK_ON_TOOVOIMETUSPENSIONAR", "ISIKU_TOOVOIMET_PENS_P_PER_PROP",
                "ISIK_SEOS_LIIK", "ISIK_ON_RESIDENT", "ISIK_ON_TOOKOHT_RIIGIS", "ISIK_ON_JUHATUSE_LIIGE",
                "ISIK_ON_NOUKOGU_LIIGE", "ISIKU_OSALUSE_MAAR", "ISIKU_VANUS_A", "ISIKU_TOOAJA_MAAR" } },
    };
    return groups;
}

// These prefixes are joined to a chosen code when it enters the formula and cut off again by
// valemiValik, so both directions must use the same constant.
const QString kPalgaMaar = QStringLiteral("PALGA_MAAR_");
const QString kMaksuMaar = QStringLiteral("MAKSU_MAAR_");

} // namespace

// --- the list -----------------------------------------------------------------------------

TfmKinniPidamised *TfmKinniPidamised::Instance = nullptr;

TfmKinniPidamised::TfmKinniPidamised(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, kinniPidamised().quKinniPidamised, kinniPidamisedKirjeldus(), readOnly)
{
    // Lets KinniPidamisedAken find the open window instead of making a second one.
    Instance = this;
    // The formula is long: the form shows it whole.
    SetGridReadOnly(true);
    FinishSetup();
}

TfmKinniPidamised::~TfmKinniPidamised()
{
    // Only the registered window clears the pointer; another instance being destroyed leaves it
    // valid.
    if (Instance == this) Instance = nullptr;
}

bool TfmKinniPidamised::OpenDocument(bool isNew)
{
    db::DataSet *ds = MasterDataSet();
    if (!ds) return true;
    // Changing needs an open dataset with a row to stand on. Adding skips this test, so the first
    // row can be entered into an empty list.
    if (!isNew && (!ds->Active() || ds->IsEmpty())) return true;
    TfmKinniPidamine form(this, kinniPidamised(), isNew, ReadOnly);
    // The result is not needed, as the form works on the dataset itself and has no values to hand
    // back.
    ui::execModal(&form);
    return true;
}

TfmKinniPidamised *KinniPidamisedAken(int readOnly)
{
    // An open window is returned as it is; readOnly takes effect only when a new one is made.
    if (TfmKinniPidamised::Instance) return TfmKinniPidamised::Instance;
    return new TfmKinniPidamised(nullptr, readOnly);
}

// --- the form -----------------------------------------------------------------------------

TfmKinniPidamine::TfmKinniPidamine(QWidget *owner, TdmKinniPidamised &data, bool insert, int readOnly)
    : TfmDataEditForm(owner, &data.quKinniPidamised, insert)
    , m_data(data)
{
    setObjectName(QStringLiteral("fmKinniPidamine"));
    setWindowTitle(_(QStringLiteral("Kinnipidamise kirjeldus")));
    auto *grid = new QGridLayout(Panel1);
    int row = 0;
    // row is captured by reference and moves on with each call, so the order of the calls below is
    // the order on screen. The lambda must not outlive the constructor.
    const auto place = [this, grid, &row](const char *caption, QWidget *control) {
        auto *label = new QLabel(_(QString::fromUtf8(caption)), Panel1);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    };
    // Generic so that each control comes back as its own type. The name is made from the field:
    // KP_KUNI gives "edKP_KUNI".
    const auto bind = [this](auto *control, const char *field) {
        control->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        control->setDataSource(MainDataSource);
        control->setDataField(QLatin1String(field));
        control->setMinimumWidth(320);
        return control;
    };
    const auto lookup = [this, &bind](const char *field) {
        auto *edit = bind(new TDBEditBtn(Panel1), field);
        // Captures only this and edit: the click comes long after the constructor's local lambdas
        // are gone. The field is asked for at click time, and an edit without one does nothing.
        edit->OnBtnClick = [this, edit](QObject *) {
            try {
                if (db::Field *f = edit->Field()) ValiVormiValjale(*f, m_data.quKinniPidamised.transaction());
            } catch (...) {
                ui::showCurrentException();
            }
        };
        return edit;
    };
    edIsik = lookup("ISIK_KOGUNIMI");
    place("Isik:", edIsik);
    edKirjeldus = bind(new TDBEdit(Panel1), "KP_KIRJELDUS");
    place("Kinnipidamise kirjeldus:", edKirjeldus);
    edAlates = lookup("KP_ALATES");
    place("Alates:", edAlates);
    edKuni = lookup("KP_KUNI");
    place("Kuni:", edKuni);

    dbedVALEM = bind(new TDBEditBtn(Panel1), "KP_VALEM");
    // Replaces the name "edKP_VALEM" that bind has just given.
    dbedVALEM->setObjectName(QStringLiteral("dbedVALEM"));
    place("Valem:", dbedVALEM);
    popValemiKonst = new QMenu(this);
    popValemiKonst->setObjectName(QStringLiteral("popValemiKonst"));
    popValemiKonst->addAction(_(QStringLiteral("Palgamäär...")), this, [this] { InsertPalgaMaar(); });
    popValemiKonst->addAction(_(QStringLiteral("Maksumäär...")), this, [this] { InsertMaksuMaar(); });
    // Submenus made so far, by full path, so that groups share their parents. "Summad/Saldod"
    // finds "/Summad" from the first group and adds only "/Summad/Saldod" beneath it.
    QHash<QString, QMenu *> menus;
    for (const TValemiGrupp &group : valemiGrupid()) {
        QMenu *parent = popValemiKonst;
        QString path;
        for (const QString &part : QString::fromUtf8(group.path).split(QLatin1Char('/'))) {
            path += QLatin1Char('/') + part;
            // A path not seen before yields a null entry, which the next line fills in place
            // through the reference. The reference is done with before the next lookup, which may
            // rearrange the hash.
            QMenu *&menu = menus[path];
            if (!menu) menu = parent->addMenu(_(part));
            parent = menu;
        }
        // item is copied into the handler because the handler outlives the loop. "&" marks a
        // shortcut letter in a menu text and is taken out so that it cannot land in the formula.
        for (const QString &item : group.items)
            parent->addAction(
                item, this, [this, item] { InsertIntoValem(QString(item).remove(QLatin1Char('&'))); });
    }
    dbedVALEM->OnBtnClick = [this](QObject *) {
        // Opens at the lower right corner of the edit, under its button: an edit 320 wide and 24
        // high gives the point (319, 24).
        popValemiKonst->popup(dbedVALEM->mapToGlobal(QPoint(dbedVALEM->width() - 1, dbedVALEM->height())));
    };

    edValuuta = lookup("VAL_KOOD");
    place("Valuuta:", edValuuta);
    cbEnneMakse = new TDBCheckBox(_(QStringLiteral("Enne makse")), Panel1);
    cbEnneMakse->setObjectName(QStringLiteral("cbEnneMakse"));
    cbEnneMakse->setDataSource(MainDataSource);
    cbEnneMakse->setDataField(QStringLiteral("KP_ENNE_TULUMAKSU"));
    // Placed by hand, without place, because the check box carries its own caption. It still has
    // to advance row, or the next control would share its cell.
    grid->addWidget(cbEnneMakse, row++, 1);
    edSaajaIsik = lookup("KP_SAAJA_KOGUNIMI");
    place("Saaja: isik", edSaajaIsik);
    edSaajaPartner = lookup("KP_SAAJA_PART_NIMI");
    place("Saaja: partner", edSaajaPartner);

    if (readOnly) {
        for (QLineEdit *edit : Panel1->findChildren<QLineEdit *>())
            edit->setReadOnly(true);
        // The check box is no QLineEdit, so the loop above does not reach it.
        cbEnneMakse->setEnabled(false);
        btOk->setEnabled(false);
    }
}

QString TfmKinniPidamine::valemiValik(const QString &prefix) const
{
    // With the prefix PALGA_MAAR_, a selected "PALGA_MAAR_ABC" gives "ABC". A selection without
    // the prefix is returned whole, and no selection gives an empty text.
    QString text = dbedVALEM->selectedText().trimmed();
    if (text.startsWith(prefix)) text = text.mid(prefix.size());
    return text;
}

void TfmKinniPidamine::InsertIntoValem(const QString &text)
{
    db::DataSet &ds = m_data.quKinniPidamised;
    // Only a row in browse state is switched to edit; a new row or one already being edited keeps
    // its state.
    if (ds.State() == db::DataSetState::Browse) ds.Edit();
    InsertValueIntoFilterEdit(dbedVALEM, text, false);
    // The text was changed by code and not by typing, so the control is told to pass it on to the
    // record.
    dbedVALEM->UpdateRecord();
}

void TfmKinniPidamine::InsertPalgaMaar()
{
    if (!dmOtsijaPalk) return;
    const QString code = dmOtsijaPalk->SelectPalgaKonst(
        valemiValik(kPalgaMaar), m_data.quKinniPidamised.transaction(), true);
    // The selection is still in place here and is replaced together with its prefix: with
    // "PALGA_MAAR_A" selected, choosing B leaves "PALGA_MAAR_B", not a doubled prefix. An empty
    // code changes nothing and does not put the row in edit.
    if (!code.isEmpty()) InsertIntoValem(kPalgaMaar + code);
}

void TfmKinniPidamine::InsertMaksuMaar()
{
    // Without the finder the menu item does nothing, as with the pay rates.
    if (!dmOtsijaPalk) return;
    const QString code
        = dmOtsijaPalk->SelectMaksuKonst(valemiValik(kMaksuMaar), m_data.quKinniPidamised.transaction());
    if (!code.isEmpty()) InsertIntoValem(kMaksuMaar + code);
}
