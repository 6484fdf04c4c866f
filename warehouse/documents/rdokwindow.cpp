// The cash document window's construction: its panels in tab order, the
// layout the kind's screen form gives them, the binding to the module, the
// closing that gives the module back, and the router's makers.

#include "warehouse/documents/rdokwindow.h"

#include "common/dbcore/maindata.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "common/shell/streamstring.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/rdokdesktop.h"
#include "warehouse/mainwin/laduframe.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using warehouse::TdmRDokDesktop;

namespace
{

// Fixed heights in pixels. A one-row head panel takes 28, the number and dates panel takes 53
// because it stacks two rows, and the control panel takes 84. layoutByKind adds these up to get
// the client height, so a panel that gains a row needs a larger constant here.
constexpr int kRDokwRowHeight = 28;
constexpr int kRDokwDatesHeight = 53;
constexpr int kRDokwControlHeight = 84;
constexpr int kRDokwClientWidth = 510;

// Alt+O of the id edits reaches the window through a filter, so the key
// never types into the edit.
class TRDokwKeyFilter : public QObject
{
public:
    // The handler gets the edit, the key and the modifiers, and its answer decides whether the
    // edit sees the key. The parent given here owns the filter, so it lives as long as the window
    // that the handler captures.
    TRDokwKeyFilter(QObject *parent, std::function<bool(TDBEdit *, int, Qt::KeyboardModifiers)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

protected:
    // Returning true stops the event before the edit gets it, and false lets it through. Events
    // other than a key press, and objects other than a TDBEdit, pass untouched, so the cast to
    // QKeyEvent is reached only for a KeyPress.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto *edit = qobject_cast<TDBEdit *>(watched);
        if (!edit) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        return m_handler(edit, key->key(), key->modifiers());
    }

private:
    std::function<bool(TDBEdit *, int, Qt::KeyboardModifiers)> m_handler;
};

QLabel *rdokwLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QToolButton *rdokwButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    // Without a focus policy the button is skipped by Tab and a click on it leaves the keyboard
    // focus where it was, normally in the edit beside it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget *rdokwPanel(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

// Adds the label and its control side by side. As the label's buddy, the control gets the focus
// when a mnemonic in the label's text is pressed.
void rdokwBuddy(QHBoxLayout *row, QLabel *label, QWidget *control)
{
    label->setBuddy(control);
    row->addWidget(label);
    row->addWidget(control);
}

QHBoxLayout *rdokwRow(QWidget *panel)
{
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 1, 6, 1);
    layout->setSpacing(3);
    return layout;
}

// The title a label takes: the description's, with the colon labels carry.
QString rdokwTitle(const QString &title)
{
    // "Summa" becomes "Summa:", " Summa: " becomes "Summa:" without a second colon, and a blank
    // title stays empty rather than turning into a lone colon.
    const QString t = title.trimmed();
    return t.isEmpty() || t.endsWith(QLatin1Char(':')) ? t : t + QLatin1Char(':');
}

void rdokwSetBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

} // namespace

// --- construction -----------------------------------------------------------------------------

TfmRDokMDI::TfmRDokMDI(QWidget *owner, TdmRDokDesktop *module, TDocDesc *desc)
    : TfmMDIBaas(owner)
    , FDesc(desc)
{
    setObjectName(QStringLiteral("fmRDokMDI"));
    setWindowTitle(QStringLiteral("Kassadok"));
    // The order of these steps matters. build creates the edits and fills FHeadBinders, which
    // AttachDesktop then runs. connectCommands needs the buttons from build and the actions from
    // buildMenus. layoutByKind comes last because expandTitle can replace tags in the caption only
    // once FDesktop is set.
    build();
    buildMenus();
    AttachDesktop(module);
    connectCommands();
    connectPrintCommands();
    layoutByKind();
}

TfmRDokMDI::~TfmRDokMDI()
{
    // A window freed without being closed (the router's error path) still
    // gives its module back.
    if (!FReleased) {
        try {
            // releaseModule rethrows a failed save as EAppError. A destructor must not let an
            // exception out, since that would end the program, so here the error is dropped. The
            // module has already been given back by the time that error is thrown.
            releaseModule();
        } catch (...) {
        }
    }
}

// Walks up the parents until it meets a TLaduFrame. The result is null while the window has no
// such ancestor, for example just after rdokwWindowOf has made it without an owner, so callers
// must check it.
TLaduFrame *TfmRDokMDI::MainLadu() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *main = qobject_cast<TLaduFrame *>(w)) return main;
    return nullptr;
}

// Creates an edit but does not bind it yet, because no module is attached while the window is
// being built. The binder stored here does it later: with a dataset it sets the source and the
// field name, with null it clears both. It holds a plain pointer to the edit, so the edit must not
// be deleted while the window still runs its binders.
TDBEdit *TfmRDokMDI::headEdit(QWidget *panel, const char *name, const char *field, int width)
{
    auto *e = new TDBEdit(panel);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(width);
    const QString f = QLatin1String(field);
    FHeadBinders.push_back([e, f](db::DataSet *ds) {
        e->setDataSource(ds);
        e->setDataField(ds ? f : QString());
    });
    return e;
}

// The read-only counterpart of headEdit, bound through the same FHeadBinders list. A width of 0
// sets no minimum, which the footer in buildControl uses to let its grid size the texts.
TDBText *TfmRDokMDI::headText(QWidget *panel, const char *name, const char *field, int width)
{
    auto *t = new TDBText(panel);
    t->setObjectName(QLatin1String(name));
    if (width > 0) t->setMinimumWidth(width);
    const QString f = QLatin1String(field);
    FHeadBinders.push_back([t, f](db::DataSet *ds) { t->setDataSource(ds, f); });
    return t;
}

// Appends the panel to the body's layout, so the order of the calls is the order of the panels
// from top to bottom. The body must already have its layout.
QWidget *TfmRDokMDI::headPanel(QWidget *body, const char *name)
{
    QWidget *p = rdokwPanel(body, name);
    body->layout()->addWidget(p);
    return p;
}

// Creates the whole client area, with every head control still unbound. The four buildHead methods
// must run before the height loop, because they assign the panel pointers it goes through.
// pnPohiandmed is left out of that loop, as it holds two rows instead of one.
void TfmRDokMDI::build()
{
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnBody"));
    ClientLayout()->addWidget(body);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    buildHeadDates(body);
    buildHeadParties(body);
    buildHeadAmount(body);
    buildHeadTexts(body);
    for (QWidget *p : { pnPartner, pnMeieKassa, pnSihtKassa, pnSummaValuuta, pnSelgitus, pnViiteNumber })
        p->setFixedHeight(kRDokwRowHeight);
    buildControl(body);
    // The stretch takes up spare height below the last panel, so the panels stay together at the
    // top when the window is larger than its contents.
    layout->addStretch(1);
}

void TfmRDokMDI::buildHeadDates(QWidget *body)
{
    // The number above the dates.
    pnPohiandmed = headPanel(body, "pnPohiandmed");
    auto *basic = new QVBoxLayout(pnPohiandmed);
    basic->setContentsMargins(0, 0, 0, 0);
    basic->setSpacing(0);
    // The object names pnDokNr and pnKuupaevad are the only handle on these two rows: layoutByKind
    // looks them up with findChild to show or hide them. Change a name here and it must change
    // there too.
    auto *numberRow = rdokwPanel(pnPohiandmed, "pnDokNr");
    auto *datesRow = rdokwPanel(pnPohiandmed, "pnKuupaevad");
    basic->addWidget(numberRow);
    basic->addWidget(datesRow);
    auto *r1 = rdokwRow(numberRow);
    lbDokNr = rdokwLabel(numberRow, "lbDokNr", QStringLiteral("Dokumendi number:"));
    dblbDokNr = headText(numberRow, "dblbDokNr", "DOK_NR", 90);
    r1->addWidget(lbDokNr);
    r1->addWidget(dblbDokNr);
    r1->addStretch(1);
    auto *r2 = rdokwRow(datesRow);
    lbDokKuup = rdokwLabel(datesRow, "lbDokKuup", QString::fromUtf8("Kuupäev:"));
    dbedDokKuup = headEdit(datesRow, "dbedDokKuup", "DOK_KUUP", 90);
    rdokwBuddy(r2, lbDokKuup, dbedDokKuup);
    r2->addSpacing(8);
    lbMaksustamisKuup = rdokwLabel(datesRow, "lbMaksustamisKuup", QString::fromUtf8("Maksustamiskuupäev:"));
    dbedMaksustamisKuup = headEdit(datesRow, "dbedMaksustamisKuup", "MAKSUSTAMIS_KUUP", 90);
    rdokwBuddy(r2, lbMaksustamisKuup, dbedMaksustamisKuup);
    r2->addStretch(1);
}

void TfmRDokMDI::buildHeadParties(QWidget *body)
{
    pnPartner = headPanel(body, "pnPartner");
    auto *partner = rdokwRow(pnPartner);
    lbPartner = rdokwLabel(pnPartner, "lbPartner", QStringLiteral("Partner:"));
    dbedPartID = headEdit(pnPartner, "dbedPartID", "PART_ID", 70);
    // The partner by the code the user typed, never by the internal key.
    dbedPartID->ShownText = [this](const db::Field &field, bool display) {
        return FDesktop ? FDesktop->PartnerCodeText(field, display) : field.Text(display);
    };
    rdokwBuddy(partner, lbPartner, dbedPartID);
    btOtsiPartner = rdokwButton(pnPartner, "btOtsiPartner");
    partner->addWidget(btOtsiPartner);
    dblbPartNimi = headText(pnPartner, "dblbPartNimi", "PART_NIMI", 200);
    // The stretch factor of 1 gives the name the free width of the row, while the code after it
    // stays at the right end.
    partner->addWidget(dblbPartNimi, 1);
    dblbPartKood = headText(pnPartner, "dblbPartKood", "PART_KOOD", 60);
    partner->addWidget(dblbPartKood);

    pnMeieKassa = headPanel(body, "pnMeieKassa");
    auto *source = rdokwRow(pnMeieKassa);
    lbLahteKassa = rdokwLabel(pnMeieKassa, "lbLahteKassa", QString::fromUtf8("Lähtekassa:"));
    dbedLahteKassaID = headEdit(pnMeieKassa, "dbedLahteKassaID", "LAHTE_KASSA", 70);
    rdokwBuddy(source, lbLahteKassa, dbedLahteKassaID);
    btOtsiLahteKassa = rdokwButton(pnMeieKassa, "btOtsiLahteKassa");
    source->addWidget(btOtsiLahteKassa);
    dblbLahteKassaNimi = headText(pnMeieKassa, "dblbLahteKassaNimi", "LAHTE_KASSA_NIMI", 200);
    source->addWidget(dblbLahteKassaNimi, 1);

    pnSihtKassa = headPanel(body, "pnSihtKassa");
    auto *target = rdokwRow(pnSihtKassa);
    lbSihtKassa = rdokwLabel(pnSihtKassa, "lbSihtKassa", QStringLiteral("Sihtkassa:"));
    dedSihtKassaID = headEdit(pnSihtKassa, "dedSihtKassaID", "SIHT_KASSA", 70);
    rdokwBuddy(target, lbSihtKassa, dedSihtKassaID);
    btOtsiSihtKassa = rdokwButton(pnSihtKassa, "btOtsiSihtKassa");
    target->addWidget(btOtsiSihtKassa);
    dblbSihtKassaNimi = headText(pnSihtKassa, "dblbSihtKassaNimi", "SIHT_KASSA_NIMI", 200);
    target->addWidget(dblbSihtKassaNimi, 1);
}

void TfmRDokMDI::buildHeadAmount(QWidget *body)
{
    pnSummaValuuta = headPanel(body, "pnSummaValuuta");
    auto *amount = rdokwRow(pnSummaValuuta);
    lbSumma = rdokwLabel(pnSummaValuuta, "lbSumma", QStringLiteral("Summa:"));
    dbedSumma = headEdit(pnSummaValuuta, "dbedSumma", "SUMMA", 110);
    dbedSumma->setAlignment(Qt::AlignRight);
    rdokwBuddy(amount, lbSumma, dbedSumma);
    amount->addSpacing(8);
    lbValuuta = rdokwLabel(pnSummaValuuta, "lbValuuta", QStringLiteral("Valuuta:"));
    dbedValuuta = headEdit(pnSummaValuuta, "dbedValuuta", "VAL_KOOD", 45);
    rdokwBuddy(amount, lbValuuta, dbedValuuta);
    btOtsiValuuta = rdokwButton(pnSummaValuuta, "btOtsiValuuta");
    amount->addWidget(btOtsiValuuta);
    dblbValNimi = headText(pnSummaValuuta, "dblbValNimi", "VAL_NIMI", 80);
    amount->addWidget(dblbValNimi, 1);
    // Currency codes are upper case however they are typed.
    connect(dbedValuuta, &QLineEdit::textEdited, dbedValuuta, [this](const QString &typed) {
        const QString upper = typed.toUpper();
        // Text that is already upper case is left alone, which keeps the cursor and the edit's
        // contents undisturbed. For example "EUR" returns here, while "EUr" goes on and is
        // rewritten.
        if (upper == typed) return;
        const int at = dbedValuuta->cursorPosition();
        // setText emits textChanged but not textEdited, so this does not call the handler again.
        // It also moves the cursor to the end, which is why the position is read before and
        // restored after; otherwise correcting a letter in the middle would make the next one land
        // at the end.
        dbedValuuta->setText(upper);
        dbedValuuta->setCursorPosition(at);
    });
}

void TfmRDokMDI::buildHeadTexts(QWidget *body)
{
    pnSelgitus = headPanel(body, "pnSelgitus");
    auto *explanation = rdokwRow(pnSelgitus);
    lbSelgitus = rdokwLabel(pnSelgitus, "lbSelgitus", QStringLiteral("Selgitus:"));
    dbedSelgitus = headEdit(pnSelgitus, "dbedSelgitus", "SELGITUS", 400);
    rdokwBuddy(explanation, lbSelgitus, dbedSelgitus);
    explanation->addStretch(1);

    pnViiteNumber = headPanel(body, "pnViiteNumber");
    auto *reference = rdokwRow(pnViiteNumber);
    lbViiteNumber = rdokwLabel(pnViiteNumber, "lbViiteNumber", QStringLiteral("Viitenumber:"));
    dbedViiteNumber = headEdit(pnViiteNumber, "dbedViiteNumber", "VIITENUMBER", 160);
    rdokwBuddy(reference, lbViiteNumber, dbedViiteNumber);
    reference->addSpacing(8);
    lbKrediteeritud = rdokwLabel(pnViiteNumber, "lbKrediteeritud", QStringLiteral("Krediteeriv dok.:"));
    dblbKrediteeritud = headText(pnViiteNumber, "dblbKrediteeritud", "KREDITEERITUD_ID", 70);
    reference->addWidget(lbKrediteeritud);
    reference->addWidget(dblbKrediteeritud);
    reference->addStretch(1);
}

void TfmRDokMDI::buildControl(QWidget *body)
{
    // Who made the version and when, its state, and the three commands.
    pnControl = headPanel(body, "pnControl");
    pnControl->setFixedHeight(kRDokwControlHeight);
    auto *control = new QHBoxLayout(pnControl);
    control->setContentsMargins(6, 2, 6, 2);
    auto *facts = new QGridLayout;
    facts->setHorizontalSpacing(4);
    facts->setVerticalSpacing(1);
    control->addLayout(facts, 1);
    // Each entry holds the field, the label's object name, the text's object name and the caption.
    // The order of the entries fixes their place in the grid.
    const std::tuple<const char *, const char *, const char *, const char *> footer[] = {
        { "MADE", "lbKoostatud", "dblbKoostatud", "Koostatud:" },
        { "MADE_BY", "lbKoostaja", "dblbKoostaja", "Koostaja:" },
        { "DELETED", "lbKustutatud", "dblbKustutatud", "Kustutatud:" },
        { "DELETED_BY", "lbKustutaja", "dblbKustutaja", "Kustutaja:" },
        { "STATE_STR", "lbSeisund", "dblbSeisund", "Seisund:" },
        { "VERSIOON", "lbVersioon", "dblbVersioon", "Versioon:" },
    };
    int at = 0;
    for (const auto &[field, labelName, textName, caption] : footer) {
        QLabel *label = rdokwLabel(pnControl, labelName, QString::fromUtf8(caption));
        TDBText *value = headText(pnControl, textName, field, 0);
        // Two label and value pairs go on each grid row. Entry 0 takes row 0, columns 0 and 1;
        // entry 1 takes row 0, columns 2 and 3; entry 4 takes row 2, columns 0 and 1. The value
        // columns 1 and 3 get the stretch below.
        facts->addWidget(label, at / 2, (at % 2) * 2);
        facts->addWidget(value, at / 2, (at % 2) * 2 + 1);
        // STATE describes the state's name the panel shows.
        label->setProperty("rdokField",
            QLatin1String(field) == QLatin1String("STATE_STR") ? QStringLiteral("STATE")
                                                               : QLatin1String(field));
        // The value carries the same field name as its label, so layoutByKind shows or hides the
        // two together. The name is kept as a property because the footer controls have no members
        // of their own to pass to apply.
        value->setProperty("rdokField", label->property("rdokField"));
        ++at;
    }
    facts->setColumnStretch(1, 1);
    facts->setColumnStretch(3, 1);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    control->addLayout(buttons);
    btSobib = new QPushButton(QStringLiteral("&Sobib"), pnControl);
    btSobib->setObjectName(QStringLiteral("btSobib"));
    btCancel = new QPushButton(QString::fromUtf8("&Tühista"), pnControl);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btMuuda = new QPushButton(QStringLiteral("&Muuda"), pnControl);
    btMuuda->setObjectName(QStringLiteral("btMuuda"));
    for (QPushButton *b : { btSobib, btCancel, btMuuda }) {
        // The buttons start disabled, as do their menu counterparts in buildMenus, so no command
        // can be given while the window is still being set up.
        b->setEnabled(false);
        buttons->addWidget(b);
    }
}

// The window's own items join the base's "&Dokument" menu: the alternative
// prints beside print and preview, the alternative PDF commands under the
// PDF menu, and the document's commands after it.
void TfmRDokMDI::buildMenus()
{
    Trki1->setText(QString::fromUtf8("&Trüki"));
    Vaata1->setText(QStringLiteral("&Eelvaade"));
    mnuPDF->setTitle(QStringLiteral("&PDF"));

    // Both helpers insert in front of an existing action, so repeated calls with the same action
    // keep the order in which they were made. The new menus and actions belong to Dokument1 and
    // are freed with it.
    auto menuBefore = [this](QAction *before, const char *name, const QString &title) {
        auto *menu = new QMenu(title, Dokument1);
        menu->setObjectName(QLatin1String(name));
        Dokument1->insertMenu(before, menu);
        return menu;
    };
    auto actionBefore = [this](QAction *before, const char *name, const QString &text) {
        auto *action = new QAction(text, Dokument1);
        action->setObjectName(QLatin1String(name));
        Dokument1->insertAction(before, action);
        return action;
    };
    // Inserting before Vaata1 puts the print alternatives above the preview item, and inserting
    // before Vrskenda1 puts the preview alternatives above that one.
    mnuTrykiAlt = menuBefore(Vaata1, "mnuTrykiAlt", QString::fromUtf8("Trüki: alternatiivid"));
    mnuEelvaadeAlt = menuBefore(Vrskenda1, "mnuEelvaadeAlt", QStringLiteral("Eelvaade: alternatiivid"));
    mnuPDF->addSeparator();
    mnuPDFAlt = mnuPDF->addMenu(QStringLiteral("Salvesta PDF: alternatiivid"));
    mnuPDFAlt->setObjectName(QStringLiteral("mnuPDFAlt"));
    mnuSaadaAlt = mnuPDF->addMenu(QStringLiteral("Saada e-postiga: alternatiivid"));
    mnuSaadaAlt->setObjectName(QStringLiteral("mnuSaadaAlt"));
    mnuSalvSaadaAlt = mnuPDF->addMenu(QStringLiteral("Salvesta ja saada e-postiga: alternatiivid"));
    mnuSalvSaadaAlt->setObjectName(QStringLiteral("mnuSalvSaadaAlt"));

    QAction *before = mnuSepTsLingidBefore;
    Kustuta1 = actionBefore(before, "Kustuta1", QStringLiteral("K&ustuta"));
    mnuSobib = actionBefore(before, "mnuSobib", QStringLiteral("&Sobib"));
    mnuMuuda = actionBefore(before, "mnuMuuda", QStringLiteral("&Muuda"));
    mnuTyhista = actionBefore(before, "mnuTyhista", QString::fromUtf8("Tü&hista"));
    KANNARESKONTRASSE1 = actionBefore(before, "KANNARESKONTRASSE1", QStringLiteral("KANNA RESKONTRASSE"));
    KANNARESKONTRASSE1->setVisible(false);
    Avaalusdokument1 = actionBefore(before, "Avaalusdokument1", QStringLiteral("Ava alus&dokument"));
    Avaalusdokument1->setVisible(false);
    for (QAction *a : { Kustuta1, mnuSobib, mnuMuuda, mnuTyhista, Avaalusdokument1 })
        a->setEnabled(false);
}

void TfmRDokMDI::connectCommands()
{
    // Ties a button, a menu action or both to one handler, so the two ways to give a command
    // cannot drift apart. Null means that the command has no such control. The handler always runs
    // through guarded, so a new command should be bound here rather than connected directly.
    const auto bind = [this](QAbstractButton *button, QAction *action, void (TfmRDokMDI::*handler)()) {
        const auto run = [this, handler] { guarded([this, handler] { (this->*handler)(); }); };
        if (button) connect(button, &QAbstractButton::clicked, this, run);
        if (action) connect(action, &QAction::triggered, this, run);
    };
    bind(btSobib, mnuSobib, &TfmRDokMDI::btSobibClick);
    bind(btCancel, mnuTyhista, &TfmRDokMDI::btCancelClick);
    bind(btMuuda, mnuMuuda, &TfmRDokMDI::btMuudaClick);
    bind(nullptr, Kustuta1, &TfmRDokMDI::Kustuta1Click);
    bind(nullptr, KANNARESKONTRASSE1, &TfmRDokMDI::KANNARESKONTRASSE1Click);
    bind(nullptr, Avaalusdokument1, &TfmRDokMDI::Avaalusdokument1Click);
    bind(btOtsiPartner, nullptr, &TfmRDokMDI::btOtsiPartnerClick);
    bind(btOtsiLahteKassa, nullptr, &TfmRDokMDI::btOtsiLahteKassaClick);
    bind(btOtsiSihtKassa, nullptr, &TfmRDokMDI::btOtsiSihtKassaClick);
    bind(btOtsiValuuta, nullptr, &TfmRDokMDI::btOtsiValuutaClick);

    auto *filter = new TRDokwKeyFilter(this, [this](TDBEdit *edit, int key, Qt::KeyboardModifiers shift) {
        // taken stays false unless DoSearchOnKeyDown finishes and says otherwise, so a key whose
        // search did not complete still goes to the edit.
        bool taken = false;
        guarded([&] { taken = DoSearchOnKeyDown(edit, key, shift); });
        return taken;
    });
    // Only the edits that have a search button beside them get the filter. A new edit of that kind
    // has to be added to this list as well as to the bind calls above.
    for (TDBEdit *edit : { dbedPartID, dbedLahteKassaID, dedSihtKassaID, dbedValuuta })
        edit->installEventFilter(filter);
}

// --- binding ----------------------------------------------------------------------------------

void TfmRDokMDI::AttachDesktop(TdmRDokDesktop *module)
{
    // The controls let go of the old dataset before FDesktop changes. Only the new module's
    // UseCount is raised here; the count of the old one is not touched, and releaseModule lowers
    // it after calling this with null.
    if (FDesktop) bindControls(nullptr);
    FDesktop = module;
    if (!module) return;
    ++module->UseCount;
    // The kind's settings are copied into the module before the controls are bound, so they are in
    // place when the first field is shown. Sularaha is taken only if the screen form is an
    // RDokForm; for another form the module keeps its value.
    if (FDesc) {
        TDocFormDesc &f = warehouse::ScreenFormOf(*FDesc);
        if (auto *cash = dynamic_cast<RDokForm *>(&f)) module->Sularaha = cash->Sularaha;
        module->DokTyypKood = FDesc->DOK_TYYP_KOOD.trimmed();
        module->TehLiikKood = FDesc->TEH_LIIK_KOOD.trimmed();
    }
    bindControls(&module->quRdok);
}

// Points every head control at the given dataset, or at nothing when it is null. Controls made by
// headEdit and headText are covered automatically.
void TfmRDokMDI::bindControls(db::DataSet *head)
{
    for (const auto &bind : FHeadBinders)
        bind(head);
}

// --- layout by kind -----------------------------------------------------------------------------

TDocFormDesc *TfmRDokMDI::form() const
{
    // Null when the window has no description. control and layoutByKind rely on that and then
    // treat the fields as not described.
    return FDesc ? &warehouse::ScreenFormOf(*FDesc) : nullptr;
}

// Finds the form's description of a field, ignoring case and surrounding blanks in the described
// name; the first match wins. Null means that the form does not mention the field, which apply
// treats as hidden but the currency and the footer treat as left as it is.
TFormControlDesc *TfmRDokMDI::control(const QString &field) const
{
    TDocFormDesc *f = form();
    if (!f) return nullptr;
    for (TFormControlDesc *c : f->Controls)
        if (c->FieldName.trimmed().compare(field, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

// Replaces tags written as <#NAME#> in a title with values from the module, which reports through
// found whether it knows the name. Without a module the title comes back unchanged, tags included.
QString TfmRDokMDI::expandTitle(const QString &title)
{
    if (!FDesktop) return title;
    return ExpandTags(
        title,
        [this](const QString &tag, bool &found) { return FDesktop->GetVarValue(tag.trimmed(), found); },
        QStringLiteral("<#"), QStringLiteral("#>"));
}

// Fits the window to the kind's screen form in three steps: the title, then each field through
// apply, then the panels with their heights and tab order. The last step reads the visible and
// enabled flags that apply has set, so it must stay after it.
void TfmRDokMDI::layoutByKind()
{
    rdokwSetBold(lbDokNr);
    rdokwSetBold(dblbDokNr);
    TDocFormDesc *f = form();
    if (f) {
        FFormTitle = expandTitle(f->Caption).trimmed();
        // A caption that is empty after its tags are replaced falls back to TEH_LIIK_NIMI. If that
        // is blank too, the title set in the constructor remains.
        if (FFormTitle.isEmpty() && FDesc) FFormTitle = FDesc->TEH_LIIK_NIMI.trimmed();
        if (!FFormTitle.isEmpty()) setWindowTitle(FFormTitle);
    }

    // A described field: shown as described, typed into as enabled, under
    // the description's title; a field the form leaves out is hidden.
    const auto apply = [this](const char *field, QLabel *label, QWidget *edit, QWidget *button) {
        TFormControlDesc *c = control(QLatin1String(field));
        const bool shown = c && c->Visible;
        // A field that is visible but not enabled keeps its label and its edit, with the edit
        // disabled, and loses its search button. The function returns only whether the field is
        // shown, which is what the panel heights depend on.
        const bool usable = shown && c->Enabled;
        if (label) {
            label->setVisible(shown);
            if (shown) label->setText(rdokwTitle(c->Label));
        }
        if (edit) {
            edit->setVisible(shown);
            // A text shown is never greyed out: only an edit takes input.
            if (qobject_cast<TDBEdit *>(edit)) edit->setEnabled(usable);
        }
        if (button) {
            button->setVisible(usable);
            button->setEnabled(usable);
        }
        return shown;
    };

    const bool number = apply("DOK_NR", lbDokNr, dblbDokNr, nullptr);
    const bool date = apply("DOK_KUUP", lbDokKuup, dbedDokKuup, nullptr);
    const bool taxDate = apply("MAKSUSTAMIS_KUUP", lbMaksustamisKuup, dbedMaksustamisKuup, nullptr);
    pnPohiandmed->findChild<QWidget *>(QStringLiteral("pnDokNr"))->setVisible(number);
    pnPohiandmed->findChild<QWidget *>(QStringLiteral("pnKuupaevad"))->setVisible(date || taxDate);
    // Any date gives the full 53 pixels, whether or not the number is shown; the number alone
    // gives 28; neither gives 0, which hides the panel below.
    const int basicHeight = date || taxDate ? kRDokwDatesHeight : number ? kRDokwRowHeight : 0;

    const bool partner = apply("PART_ID", lbPartner, dbedPartID, btOtsiPartner);
    const bool source = apply("LAHTE_KASSA", lbLahteKassa, dbedLahteKassaID, btOtsiLahteKassa);
    const bool target = apply("SIHT_KASSA", lbSihtKassa, dedSihtKassaID, btOtsiSihtKassa);
    const bool amount = apply("SUMMA", lbSumma, dbedSumma, nullptr);
    // The currency keeps its edit and button when the form does not
    // describe it: a document always has one.
    bool currency = true;
    if (control(QStringLiteral("VAL_KOOD"))) {
        currency = apply("VAL_KOOD", lbValuuta, dbedValuuta, btOtsiValuuta);
        // The currency name needs its own call because its panel can stay visible for the amount
        // alone. The partner and cash desk names need none: their panels disappear together with
        // the described field.
        dblbValNimi->setVisible(currency);
    }
    const bool explanation = apply("SELGITUS", lbSelgitus, dbedSelgitus, nullptr);
    const bool reference = apply("VIITENUMBER", lbViiteNumber, dbedViiteNumber, nullptr);
    const bool credited = apply("KREDITEERITUD_ID", lbKrediteeritud, dblbKrediteeritud, nullptr);

    for (QObject *child : pnControl->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        const QString field = w ? w->property("rdokField").toString() : QString();
        // Objects without the rdokField property, such as the layout and the three buttons, are
        // passed over. A footer field that the form does not describe keeps its present state,
        // unlike a head field, which apply would hide.
        if (field.isEmpty()) continue;
        if (TFormControlDesc *c = control(field)) w->setVisible(c->Visible);
    }

    // Panels that take no room take no tab place either; the others follow
    // each other in the order the user fills them.
    const std::pair<QWidget *, int> panels[] = {
        { pnPohiandmed, basicHeight },
        { pnPartner, partner ? kRDokwRowHeight : 0 },
        { pnMeieKassa, source ? kRDokwRowHeight : 0 },
        { pnSihtKassa, target ? kRDokwRowHeight : 0 },
        { pnSummaValuuta, amount || currency ? kRDokwRowHeight : 0 },
        { pnSelgitus, explanation ? kRDokwRowHeight : 0 },
        { pnViiteNumber, reference || credited ? kRDokwRowHeight : 0 },
    };
    // The height starts from the control panel, which is always shown, and each visible panel adds
    // its own. With all seven shown the sum is 84 + 53 + 6 × 28 = 305. FormCreate uses the stored
    // result again.
    FClientHeight = pnControl->height();
    QWidget *previous = nullptr;
    for (const auto &[panel, height] : panels) {
        panel->setFixedHeight(height);
        panel->setVisible(height > 0);
        FClientHeight += height;
        if (height == 0) continue;
        for (TDBEdit *edit : panel->findChildren<TDBEdit *>()) {
            // isHidden reads the edit's own flag. isVisible would not do here, since it is false
            // for every child until the window itself is on screen, and the constructor calls this
            // earlier.
            if (edit->isHidden() || !edit->isEnabled()) continue;
            // Each edit is chained to the last usable one, even across panels, so a hidden panel
            // leaves no gap. The first edit has nothing before it and only becomes the start of
            // the chain.
            if (previous) setTabOrder(previous, edit);
            previous = edit;
        }
    }
    const int menu = MainMenu1 ? MainMenu1->sizeHint().height() : 0;
    resize(kRDokwClientWidth, FClientHeight + menu);
}

void TfmRDokMDI::FormCreate()
{
    // The base's step comes first; the size is then set again from the height that layoutByKind
    // has already worked out, so that method must have run before this one.
    TfmMDIBaas::FormCreate();
    const int menu = MainMenu1 ? MainMenu1->sizeHint().height() : 0;
    const QSize wanted(kRDokwClientWidth, FClientHeight + menu);
    QWidget *frame = FrameWindow();
    // A window opened maximised, as the area opens one over a maximised
    // window, fills the area: sized down, its frame would stay maximised
    // in one corner with the window behind it showing around it.
    if (!WindowStateNormal()) return;
    if (frame == this)
        resize(wanted);
    else
        frame->resize(frame->size() - size() + wanted);
}

// --- the router's view ---------------------------------------------------------------------------

int TfmRDokMDI::HeadId() const
{
    // 0 stands for no module, just as DocState answers -1 and DocTransaction null. Desc and Head
    // return references and have no such value to give, so they throw EAppError instead.
    return FDesktop ? FDesktop->HeadId() : 0;
}

TDocDesc &TfmRDokMDI::Desc()
{
    if (!FDesc) throw EAppError(QStringLiteral("Dokumendi liik puudub"));
    return *FDesc;
}

db::DataSet &TfmRDokMDI::Head()
{
    if (!FDesktop) throw EAppError(QStringLiteral("Dokumendi andmemoodul puudub"));
    return FDesktop->quRdok;
}

db::Transaction *TfmRDokMDI::DocTransaction()
{
    return FDesktop ? &FDesktop->trKanne : nullptr;
}

int TfmRDokMDI::DocState()
{
    return FDesktop ? FDesktop->GetRDokState() : -1;
}

QString TfmRDokMDI::GetDokTyyp()
{
    // While the dataset is closed or has no row, the answer is the code that AttachDesktop copied
    // from the description. Once a row is there, the document's own field decides. GetTehLiik
    // follows the same rule.
    if (!FDesktop || !FDesktop->quRdok.Active() || FDesktop->quRdok.IsEmpty())
        return FDesktop ? FDesktop->DokTyypKood.trimmed() : QString();
    return FDesktop->quRdok.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString().trimmed();
}

QString TfmRDokMDI::GetTehLiik()
{
    if (!FDesktop || !FDesktop->quRdok.Active() || FDesktop->quRdok.IsEmpty())
        return FDesktop ? FDesktop->TehLiikKood.trimmed() : QString();
    return FDesktop->quRdok.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
}

// --- closing ------------------------------------------------------------------------------------

void TfmRDokMDI::closeWindow()
{
    if (QWidget *frame = FrameWindow()) frame->close();
}

void TfmRDokMDI::FormClose()
{
    // The base closes first, then the module is given back. A failed save leaves this method as an
    // EAppError, after the module has been released.
    TfmMDIBaas::FormClose();
    releaseModule();
}

void TfmRDokMDI::releaseModule()
{
    // Set before anything can throw, so the destructor does not release the module a second time
    // after a close that ended in an error.
    FReleased = true;
    TdmRDokDesktop *module = FDesktop;
    if (!module) return;
    QString error;
    try {
        db::DataSet &head = module->quRdok;
        if (head.Active()) {
            // A row still being edited is posted before the dataset closes, and the commit comes
            // after both so that it includes that row. If the post throws, the close and the
            // commit are skipped and the message is kept until the module has been given back.
            if (head.Editing()) head.Post();
            head.Close();
        }
        if (module->trKanne.InTransaction()) module->trKanne.CommitRetaining();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // The module is given back even when saving failed.
    AttachDesktop(nullptr);
    // The controls were unbound just above, so none still points at the dataset when the module
    // goes. A count of 1 drops to 0 and deletes it; a count of 2 drops to 1 and leaves it to its
    // other user.
    if (--module->UseCount <= 0) delete module;
    // Thrown last, when the window no longer holds the module, so the caller learns of the failed
    // save without having anything left to clean up.
    if (!error.isEmpty()) throw EAppError(error);
}

// --- the makers -----------------------------------------------------------------------------------

namespace warehouse
{

namespace
{

// Both shared data modules must exist, or this throws. The caller holds the result in a
// unique_ptr, so a failed open, create or delete frees the module on the way out.
std::unique_ptr<TdmRDokDesktop> rdokwModuleOf(TDocDesc &desc)
{
    if (!dmTolvarMainData || !dmLaduMainData) throw EAppError(QStringLiteral("Andmemoodul puudub"));
    auto module = std::make_unique<TdmRDokDesktop>(*dmTolvarMainData, *dmLaduMainData);
    module->BindDesc(desc);
    return module;
}

TLaduDocWindow *rdokwWindowOf(std::unique_ptr<TdmRDokDesktop> module, TDocDesc &desc)
{
    // The window owns the module from here on, through its user count.
    auto *window = new TfmRDokMDI(nullptr, module.get(), &desc);
    // Given up only after the constructor has returned. If the constructor throws, the window's
    // destructor does not run and the unique_ptr still frees the module, so it is deleted exactly
    // once. The window also keeps the address of desc, which must therefore outlive it.
    module.release();
    return window;
}

QString rdokwOpenText(int result)
{
    // Only -1 has a text of its own; another code is put into the message as a number, so -3 ends
    // it with "(-3)".
    return result == -1 ? QStringLiteral("Kassadokumenti ei leitud")
                        : QStringLiteral("Kassadokumendi avamine ebaõnnestus (%1)").arg(result);
}

QString rdokwDeleteText(int result)
{
    return result == -4 ? QStringLiteral("Dokument on lukus, kustutamine ebaõnnestus")
                        : QStringLiteral("Dokumenti ei saanud kustutada (%1)").arg(result);
}

} // namespace

void InstallRDokWindow()
{
    TLaduDocMakers makers;
    makers.Open = [](TDocDesc &desc, int headId) {
        auto module = rdokwModuleOf(desc);
        const int result = module->OpenRDok(headId);
        // 0 means that the document is open. The error is thrown before a window exists, so a
        // document that cannot be opened never shows an empty one.
        if (result != 0) throw EAppError(rdokwOpenText(result));
        return rdokwWindowOf(std::move(module), desc);
    };
    makers.New = [](TDocDesc &desc, int familyId) {
        auto module = rdokwModuleOf(desc);
        // Unlike OpenRDok, where 0 is success, NewRDok reports success with a positive number, so
        // 0 and below both count as failure.
        if (module->NewRDok(familyId) <= 0)
            throw EAppError(QStringLiteral("Uue kassadokumendi loomine ebaõnnestus"));
        return rdokwWindowOf(std::move(module), desc);
    };
    makers.Delete = [](TDocDesc &desc, int headId, bool checkPeriod, QString &resultText) {
        // Deleting needs no window: the module is opened just for this and freed when the function
        // returns. Expected failures come back as a code with resultText filled in, and on success
        // the code is 0 and the text is empty.
        auto module = rdokwModuleOf(desc);
        resultText.clear();
        const int opened = module->OpenRDok(headId);
        if (opened != 0) {
            resultText = rdokwOpenText(opened);
            return opened;
        }
        // The check returns nothing that is used here, so only an exception from it keeps
        // DeleteRDok from running. It has to come after the open, when the module has its
        // document.
        if (checkPeriod) module->CheckPeriodLock();
        const int result = module->DeleteRDok();
        if (result != 0) resultText = rdokwDeleteText(result);
        return result;
    };
    InstallDocMakers(1, std::move(makers));
}

} // namespace warehouse

// Deletes the document this window already has open, so unlike the Delete maker it opens nothing.
// The codes and texts are the same as there. Without a module the result is 0 and the text stays
// empty.
int TfmRDokMDI::DeleteDocument(bool checkPeriod, QString &resultText)
{
    resultText.clear();
    if (!FDesktop) return 0;
    if (checkPeriod) FDesktop->CheckPeriodLock();
    const int result = FDesktop->DeleteRDok();
    if (result != 0) resultText = warehouse::rdokwDeleteText(result);
    return result;
}
