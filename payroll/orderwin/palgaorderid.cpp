/*
 * Lists the pay orders of dmTooPalkFirma's shared query in a filterable window, opens the chosen
 * one, prints them or writes their PDFs, and confirms the already confirmed ones again.
 * ApplyFilter turns the filter fields into named conditions on that query's filter. Those
 * conditions stay with the query, so the constructor first reads them back into the fields and
 * only then applies them. Printing and Konteeri both need the order's transaction kind from the
 * settings, and stop with a message when it is empty. The query can be gone before the window, so
 * the window's tie to it goes through a life token.
 */
#include "payroll/orderwin/palgaorderid.h"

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
#include "payroll/orderwin/ordertrykk.h"
#include "payroll/paycardwin/paycardwin.h"
#include "payroll/paydata/palgaperparams.h"
#include "payroll/paydata/paysettings.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgaorder.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// The window now open, or null. The constructor sets it and ShowPalgaOrderid looks here before it
// makes a new one.
TfmPalgaOrderid *TfmPalgaOrderid::Instance = nullptr;

namespace
{

// The lookup for persons. cbIsikKlassTyypFiltChange puts it back into the field's Tag when the
// choice returns from class to person.
constexpr int kOrderIsikLookup = 48;

// Titles by field name. They are kept as UTF-8 and translated each time titleColumns runs, not
// when the table is built. The order of the rows here has no effect, and a field the query lacks
// is passed over.
const struct {
    const char *field;
    const char *label;
} kOrderColumns[] = {
    { "PALGAORDERI_NR", "Orderi nr" },
    { "ISIK_KOGUNIMI", "Isik" },
    { "P_PER_ALGUS", "Perioodi algus" },
    { "P_PER_LOPP", "Perioodi lõpp" },
    { "DOK_KUUP", "Kuupäev" },
    { "MAKSTA_KUUP", "Plaaniline maksekp." },
    { "MAKSE_KUUP", "Maksekuupäev" },
    { "MAKSE_SEISUND", "Makse seisund" },
    { "VALJA_MAKSTA", "Välja maksta" },
    { "STATE", "Seisund" },
    { "VAL_KOOD", "Valuuta" },
    { "TASUD_KOKKU", "Tasud kokku" },
    { "KINNIPEETUD_MAKSUD", "Kinnipeetud maksud" },
    { "KINNIPIDAMISED_KOKKU", "Kinnipidamised" },
    { "MAKSUVABA_TULU", "Maksuvaba tulu" },
    { "POHITASU_MAAR", "Põhitasu määr" },
    { "TOOPAEVI_ARVESTATUD", "Tööpäevi arvestatud" },
    { "TOOPAEVI_PERIOODIS", "Tööpäevi perioodis" },
    { "VERSIOON", "Versioon" },
    { "MADE", "Koostatud" },
    { "MADE_BY", "Koostaja" },
    { "KINNITATUD", "Kinnitatud" },
    { "KINNITAJA", "Kinnitaja" },
    { "DELETED", "Kustutatud" },
    { "DELETED_BY", "Kustutaja" },
    { "MAKSE_YLEK_SULAS", "Makseviis" },
    { "VM_DOK_NIMI", "Väljamakse dok." },
    { "VM_DOK_NR", "Väljamakse dok. nr" },
    { "VM_DOK_KUUP", "Väljamakse dok. kuupäev" },
};
// Keys kept out of sight but still needed in the query: PALGAORDERI_HEAD_ID is what opening,
// printing and Konteeri use to name the order.
const char *const kOrderHidden[]
    = { "PALGAORDERI_HEAD_ID", "I_K_ID", "I_K_VERSIOON", "P_PER_ID", "KANDE_HEAD_ID" };

// Trimmed, so a setting of spaces alone counts as not set.
QString orderTehLiik()
{
    QString tehLiik;
    dmTolvarMainData->Params->GetParamStr(QLatin1String(paysettings::PalgaordTehLiik), tehLiik, QString());
    return tehLiik.trimmed();
}

// A name through a select of its own, so that the print data's head, which
// reads the person elsewhere, takes the same condition.
QString personCondition(const QString &text, bool byClass)
{
    const QString collate = GetCollateClause(&dmTooPalkFirma->quPalgaOrderid);
    // A class or a numeric filter is left to BuildIsikFilterSql. The brackets keep an OR inside it
    // from loosening the conditions it is joined with.
    if (byClass || IsNumericFilter(text))
        return QLatin1Char('(')
            + BuildIsikFilterSql(
                QStringLiteral("PALGAORDERI_HEAD"), text, QStringLiteral("IP"), byClass, collate)
            + QLatin1Char(')');
    // CONTAINING finds the text anywhere in the name, so "mar" also finds "Tamar". The subselect
    // refers to the outer query only through PALGAORDERI_HEAD.I_K_ID, and QuoteLiteral keeps an
    // apostrophe in a name from ending the literal.
    return QStringLiteral(
               "EXISTS (SELECT N.I_K_ID FROM ISIKUTE_POHI N WHERE N.I_K_ID = PALGAORDERI_HEAD.I_K_ID "
               "AND N.ISIK_KOGUNIMI ")
        + collate + QStringLiteral(" CONTAINING ") + db::QuoteLiteral(text) + QLatin1Char(')');
}

// An empty or unreadable date becomes a default TDateTime. ApplyFilter asks for a range when at
// least one end is valid, so one of the two may come through here as the default.
rtl::TDateTime orDate(const QDate &d)
{
    return d.isValid() ? rtl::toDateTime(d) : rtl::TDateTime {};
}

} // namespace

// The order matters: the fields are built first, then filled from the conditions the query still
// holds, and ApplyFilter runs after that. ApplyFilter starts by resetting the conditions, so
// calling it before the fields are restored would lose the earlier filter.
TfmPalgaOrderid::TfmPalgaOrderid(QWidget *owner)
    : TfmMDIListBaas(owner)
{
    Instance = this;
    setObjectName(QStringLiteral("fmPalgaOrderid"));
    setWindowTitle(_("Palgaorderid"));

    auto *row = static_cast<QHBoxLayout *>(panFilter->layout());
    int at = 0;
    // Inserts at a running position from the left, so the filter fields stand in the order of
    // these calls, ahead of whatever the panel's layout already held.
    const auto put = [&](QLabel *label, QWidget *w, const char *name) {
        if (label) {
            label->setBuddy(w);
            row->insertWidget(at++, label);
        }
        w->setObjectName(QLatin1String(name));
        row->insertWidget(at++, w);
    };
    auto *filterLabel = new QLabel(_("&Filter:"), panFilter);
    row->insertWidget(at++, filterLabel);
    cbIsikKlassTyypFilt = new QComboBox(panFilter);
    cbIsikKlassTyypFilt->addItems({ _("Isik:"), _("Isikuklassif:") });
    put(nullptr, cbIsikKlassTyypFilt, "cbIsikKlassTyypFilt");
    edIsikKlassifFilt = new TEditBtn(panFilter);
    put(nullptr, edIsikKlassifFilt, "edIsikKlassifFilt");
    // The label's shortcut goes to the text field, past the combo box that stands between them.
    filterLabel->setBuddy(edIsikKlassifFilt);
    edPalgaPerFilt = new TEditBtn(panFilter);
    put(new QLabel(_("Palgaperiood:"), panFilter), edPalgaPerFilt, "edPalgaPerFilt");
    edKuupA = new QLineEdit(panFilter);
    put(new QLabel(_("Maksekuup:"), panFilter), edKuupA, "edKuupA");
    edKuupL = new QLineEdit(panFilter);
    edKuupL->setToolTip(_("Maksekuupäeva lõpp"));
    put(nullptr, edKuupL, "edKuupL");
    cbMakseSeisundFilt = new QComboBox(panFilter);
    // The positions carry meaning for ApplyFilter: 0 is no condition, 1 to 3 are the states 0 to
    // 2, and 4 is the states 0 and 1 together. A new entry must be matched there.
    cbMakseSeisundFilt->addItems(
        { QString(), TdmTooPalkFirma::MakseSeisundText(0), TdmTooPalkFirma::MakseSeisundText(1),
            TdmTooPalkFirma::MakseSeisundText(2), _("Pole makstud + Makse töös") });
    put(new QLabel(_("Seisund:"), panFilter), cbMakseSeisundFilt, "cbMakseSeisundFilt");
    edTasuLiikFilt = new TEditBtn(panFilter);
    put(new QLabel(_("Tasuliik:"), panFilter), edTasuLiikFilt, "edTasuLiikFilt");
    cbAinultKehtivad = new QCheckBox(_("Ainult kehtivad"), panFilter);
    cbAinultKehtivad->setToolTip(_("Näita ainult kehtivad / või ka kustutatud"));
    cbAinultKehtivad->setChecked(true);
    put(nullptr, cbAinultKehtivad, "cbAinultKehtivad");
    for (QLineEdit *e :
        std::initializer_list<QLineEdit *> { edIsikKlassifFilt, edPalgaPerFilt, edTasuLiikFilt })
        e->setMinimumWidth(80);
    for (QLineEdit *e : { edKuupA, edKuupL })
        e->setMaximumWidth(90);

    AttachFinderEdit(edIsikKlassifFilt, kOrderIsikLookup);
    AttachFinderEdit(edPalgaPerFilt, TdmOtsijaPalk::PalgaPeriood);
    AttachFinderEdit(edTasuLiikFilt, TdmOtsijaPalk::TooTasuLiik);
    AttachFilterEdit(cbMakseSeisundFilt);
    // The tooltip holds the hint that goes with the field's value, so typing over the value drops
    // it. textEdited comes only from the user's typing; setText in the restoring below leaves the
    // hint alone.
    for (TEditBtn *edit : { edIsikKlassifFilt, edPalgaPerFilt, edTasuLiikFilt })
        connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setToolTip(QString()); });
    // activated is sent for a user's choice only. The setCurrentIndex call in the restoring below
    // therefore does not clear the person field.
    connect(cbIsikKlassTyypFilt, &QComboBox::activated, this,
        [this] { guarded([this] { cbIsikKlassTyypFiltChange(); }); });

    // Orders are neither added nor deleted from this list. UpdateButtons disables both buttons
    // again after the base class has set the button states.
    btLisa->setVisible(false);
    btLisa->setEnabled(false);
    btKustuta->setVisible(false);
    btKustuta->setEnabled(false);
    btMuuda->setText(_("Ava"));
    btMuuda->setToolTip(_("Ava dokument  F3"));
    msepAvaDokBefore->setVisible(true);
    mnuAvaDokument->setVisible(true);

    auto *buttonRow = static_cast<QHBoxLayout *>(panButtons->layout());
    // The handler is copied into the connection, because the parameters of this call are gone by
    // the time of the click. Running it through guarded keeps the error handling the same for
    // buttons and menu items.
    const auto button
        = [&](QPushButton *&b, const char *name, const QString &text, std::function<void()> handler) {
              b = new QPushButton(text, panButtons);
              b->setObjectName(QLatin1String(name));
              buttonRow->addWidget(b);
              connect(b, &QPushButton::clicked, this, [this, handler] { guarded(handler); });
          };
    button(btTryki, "btTryki", _("Trüki"), [this] { PrintPalgaOrderid(1, false, 1); });
    button(btTrykiKoik, "btTrykiKoik", _("Trüki kõik"), [this] { PrintPalgaOrderid(1, true, 1); });
    SalvestaPDF2 = Dokument1->addMenu(_("Salvesta PDF"));
    SalvestaPDF2->setObjectName(QStringLiteral("SalvestaPDF2"));
    const auto action
        = [this](QMenu *menu, const char *name, const QString &text, std::function<void()> handler) {
              QAction *a = menu->addAction(text);
              a->setObjectName(QLatin1String(name));
              connect(a, &QAction::triggered, this, [this, handler] { guarded(handler); });
              return a;
          };
    mnuSalvestaPdfDok1 = action(SalvestaPDF2, "mnuSalvestaPdfDok1", _("Aktiivne dokument"),
        [this] { PrintPalgaOrderid(3, false, 1); });
    mnuSalvestaPdfDokKoik = action(SalvestaPDF2, "mnuSalvestaPdfDokKoik", _("Kõik dokumendid"),
        [this] { PrintPalgaOrderid(3, true, 1); });
    mnuKonteeri = action(Dokument1, "mnuKonteeri", _("Konteeri"), [this] { mnuKonteeriClick(); });

    db::DataSet &list = dmTooPalkFirma->quPalgaOrderid;
    SetMasterDataSet(&list);
    SetGridReadOnly(true);
    // The query belongs to dmTooPalkFirma, not to this window. The destructor removes its observer
    // only while this token has not expired; without that test it would touch a destroyed query.
    m_listLife = list.lifeToken();
    // Titles, visibility and formats are set on the query's fields, so they are put on again at
    // each Titled event. The titleColumns call at the end of the constructor covers a query that
    // was open already.
    m_observer = list.addObserver([this](db::DataEvent event, int) {
        if (event == db::DataEvent::Titled) titleColumns();
    });

    TMySQLDataSetFilter *filter = GetDataSetFilter(&list);
    QString text, hint;
    // Person and class share one text field but have two condition names, and ApplyFilter sets at
    // most one of them.
    if (filter->GetCondition(QStringLiteral("I_K_ID"), text, hint)) {
        edIsikKlassifFilt->setText(text);
        edIsikKlassifFilt->setToolTip(hint);
    } else if (filter->GetCondition(QStringLiteral("I_K_KLASS_ID"), text, hint)) {
        cbIsikKlassTyypFilt->setCurrentIndex(1);
        // Changing the combo box from code does not run its handler, so the class lookup has to be
        // set here by hand.
        edIsikKlassifFilt->setProperty("Tag", int(TdmOtsijaPalk::IsikuKaardiKlass));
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
    hint.clear();
    // This condition keeps the first day as its text and the last day in the place of the hint,
    // just as ApplyFilter stores them.
    if (filter->GetCondition(QStringLiteral("MAKSE_KUUP"), text, hint)) {
        edKuupA->setText(text);
        edKuupL->setText(hint);
    }
    text.clear();
    if (filter->GetCondition(QStringLiteral("MAKSE_SEISUND"), text, hint)) {
        // The state is found again by its shown text. When no entry has that text, the field stays
        // empty and no state condition is set.
        const int index = cbMakseSeisundFilt->findText(text);
        if (index >= 0) cbMakseSeisundFilt->setCurrentIndex(index);
    }
    text.clear();
    // Without a stored condition the box stays checked, as it was built.
    if (filter->GetCondition(QStringLiteral("AINULT_KEHTIVAD"), text, hint))
        cbAinultKehtivad->setChecked(text == QLatin1String("1"));
    ApplyFilter();
    titleColumns();
}

TfmPalgaOrderid::~TfmPalgaOrderid()
{
    if (m_observer >= 0 && !m_listLife.expired()) MasterDataSet()->removeObserver(m_observer);
    // Another window may have taken the place in the meantime; its entry must stay.
    if (Instance == this) Instance = nullptr;
}

// Does nothing while the query is closed. It can run repeatedly, since it sets the same properties
// each time.
void TfmPalgaOrderid::titleColumns()
{
    db::DataSet *list = MasterDataSet();
    if (!list || !list->Active()) return;
    for (const auto &c : kOrderColumns)
        if (db::Field *f = list->FindField(QLatin1String(c.field)))
            f->DisplayLabel = _(QString::fromUtf8(c.label));
    for (const char *name : kOrderHidden)
        if (db::Field *f = list->FindField(QLatin1String(name))) f->Visible = false;
    // The sums as money, as the card list shows them.
    for (const char *name : { "VALJA_MAKSTA", "TASUD_KOKKU", "KINNIPEETUD_MAKSUD", "KINNIPIDAMISED_KOKKU",
             "MAKSUVABA_TULU", "POHITASU_MAAR" })
        if (db::Field *f = list->FindField(QLatin1String(name)))
            f->DisplayFormat = QStringLiteral("#,##0.00");
    // Comes last, so that the grid's model is brought in line once labels, visibility and formats
    // are all set.
    MasterModel()->syncColumns();
}

QString TfmPalgaOrderid::GetMooduliNimi()
{
    return TdmTooPalkFirma::GetMooduliNimi();
}

// A text that names a person means nothing as a class, so the field is emptied. clear() does not
// send textEdited, hence the tooltip is cleared separately.
void TfmPalgaOrderid::cbIsikKlassTyypFiltChange()
{
    const bool byClass = cbIsikKlassTyypFilt->currentIndex() == 1;
    edIsikKlassifFilt->clear();
    edIsikKlassifFilt->setToolTip(QString());
    edIsikKlassifFilt->setProperty("Tag", byClass ? int(TdmOtsijaPalk::IsikuKaardiKlass) : kOrderIsikLookup);
}

// Builds the whole filter anew from the fields. Each condition carries a name, the typed text, a
// hint and its SQL; the constructor reads the first three back, so the names must agree in both
// places. Returns false without a query or when Apply fails.
bool TfmPalgaOrderid::ApplyFilter()
{
    db::DataSet *list = MasterDataSet();
    if (!list) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(list);
    // An emptied field sets no condition below, so its earlier one has to be removed here.
    filter->ResetConditions();
    const QString head = QStringLiteral("PALGAORDERI_HEAD");
    const QString person = edIsikKlassifFilt->text().trimmed();
    if (!person.isEmpty()) {
        const bool byClass = cbIsikKlassTyypFilt->currentIndex() == 1;
        filter->SetCondition(byClass ? QStringLiteral("I_K_KLASS_ID") : QStringLiteral("I_K_ID"), person,
            edIsikKlassifFilt->toolTip(), personCondition(person, byClass));
    }
    const QString period = edPalgaPerFilt->text();
    if (!period.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("P_PER_ID"), period, edPalgaPerFilt->toolTip(),
            QLatin1Char('(') + FilterTextToSQL(period, head + QStringLiteral(".P_PER_ID"), false, fvkInteger)
                + QLatin1Char(')'));
    const QDate from = TdmTooPalkFirma::TextToDate(edKuupA->text());
    const QDate until = TdmTooPalkFirma::TextToDate(edKuupL->text());
    // Set even when neither date can be read: the SQL is then empty, but the typed texts are still
    // handed over.
    filter->SetCondition(QStringLiteral("MAKSE_KUUP"), edKuupA->text(), edKuupL->text(),
        from.isValid() || until.isValid()
            ? DateRangeToSQL(head + QStringLiteral(".MAKSE_KUUP"), false, orDate(from), orDate(until))
            : QString());
    // Position 2 gives MAKSE_SEISUND=1, since the states count from 0 and the first entry is the
    // empty one. Position 4 gives MAKSE_SEISUND<=1, which takes the states 0 and 1.
    const int state = cbMakseSeisundFilt->currentIndex();
    if (state > 0)
        filter->SetCondition(QStringLiteral("MAKSE_SEISUND"), cbMakseSeisundFilt->currentText(), QString(),
            state == 4 ? head + QStringLiteral(".MAKSE_SEISUND<=1")
                       : head + QStringLiteral(".MAKSE_SEISUND=") + QString::number(state - 1));
    const bool valid = cbAinultKehtivad->isChecked();
    // Set for both positions of the box, because a missing condition would come back as checked.
    // Unchecked adds the states 2 and 5 to 0 and 4; an order in another state, such as 1, is not
    // listed either way.
    filter->SetCondition(QStringLiteral("AINULT_KEHTIVAD"), valid ? QStringLiteral("1") : QStringLiteral("0"),
        cbAinultKehtivad->toolTip(),
        head + (valid ? QStringLiteral(".STATE IN (0, 4)") : QStringLiteral(".STATE IN (0, 2, 4, 5)")));
    // An order passes when at least one of its pay kind rows matches. EXISTS keeps an order with
    // several matching rows from appearing more than once.
    const QString payKind = edTasuLiikFilt->text();
    if (!payKind.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("TASULIIK"), payKind, edTasuLiikFilt->toolTip(),
            QStringLiteral("EXISTS (SELECT PALGAORDERI_READ_ID FROM PALGAORDERI_READ WHERE "
                           "PALGAORDERI_READ.PALGAORDERI_HEAD_ID=")
                + head + QStringLiteral(".PALGAORDERI_HEAD_ID AND (")
                + FilterTextToSQL(
                    payKind, QStringLiteral("PALGAORDERI_READ.TOOTASU_LIIGID_KOOD"), true, fvkText)
                + QStringLiteral("))"));
    const bool applied = filter->Apply();
    // A query that is already open is not opened again here.
    if (applied && !list->Active()) list->Open();
    return applied;
}

// The base class goes first, since it may enable the buttons that this list keeps disabled.
void TfmPalgaOrderid::UpdateButtons(db::DataSetState state)
{
    TfmMDIListBaas::UpdateButtons(state);
    btLisa->setEnabled(false);
    btKustuta->setEnabled(false);
    if (mnuKonteeri) mnuKonteeri->setEnabled(paycardwin::Lugeja() == 0);
}

// Opening goes through a service that may not be set. The result is true even when there was no
// row or no service to open it with.
bool TfmPalgaOrderid::OpenDocument(bool)
{
    db::DataSet *list = MasterDataSet();
    if (list && list->Active() && !list->IsEmpty() && paycardwin::Services().OpenPalgaOrder)
        paycardwin::Services().OpenPalgaOrder(db::col::integerIfRow(list, "PALGAORDERI_HEAD_ID"));
    return true;
}

// Mode 1 prints, 3 writes PDF files and another value shows a preview. With all the whole list is
// taken, otherwise the current row. The number of copies does not apply to PDF, where each order
// is written once.
bool TfmPalgaOrderid::PrintPalgaOrderid(int mode, bool all, int copies)
{
    db::DataSet *list = MasterDataSet();
    const QString tehLiik = orderTehLiik();
    if (tehLiik.isEmpty()) {
        ui::ShowMessage(_("VIGA:") + QLatin1Char(' ') + _("Palgaorderi tehinguliik määramata!"));
        return false;
    }
    QString folder;
    if (mode == 3) {
        const QString proposed = dmTolvarMainData->GetCompanyDocSubDir(GetMooduliNimi(), false, false, false);
        const std::optional<QString> chosen
            = ui::service().chooseFolder(_("PDF failide sihtkataloogi valik"), proposed);
        // Leaving the folder choice without a folder ends the run before a file is written.
        if (!chosen || chosen->isEmpty()) return false;
        folder = *chosen;
    }
    // An empty list counts as done only when all orders were to be written as PDF: there was
    // nothing to write. In the other cases it is false, without a message.
    if (!list || !list->Active() || list->IsEmpty()) return mode == 3 && all;
    QString error;
    if (mode != 3) {
        // For all orders the id is 0 and the list's filter condition goes along instead, so a
        // single call covers them. For one order the condition is empty and the id decides.
        const int headId = all ? 0 : db::col::integerIfRow(list, "PALGAORDERI_HEAD_ID");
        const bool done = orderwin::TrykiPalgaOrder(headId, tehLiik,
            mode == 1 ? paycardwin::TTrykiViis::Print : paycardwin::TTrykiViis::Preview, copies, QString(),
            &error, all ? GetDataSetFilter(list)->Condition : QString());
        if (!done) ui::ShowMessage(error);
        return done;
    }
    bool done = false;
    // Writing all files moves the query through its rows; this brings it back afterwards to the
    // order the user stood on.
    const int keep = db::col::integerIfRow(list, "PALGAORDERI_HEAD_ID");
    TMyHourGlass wait;
    if (all) list->First();
    // Serves both cases: for one order it starts at the current row and leaves after the first
    // pass, for all it runs from the first row to the end or to the first failure.
    while (!list->Eof()) {
        const QString file
            = BuildFilePath(folder, dmTooPalkFirma->MakePalgaOrderFileName(*list) + QStringLiteral(".pdf"));
        error.clear();
        done = orderwin::TrykiPalgaOrder(db::col::integerIfRow(list, "PALGAORDERI_HEAD_ID"), tehLiik,
            paycardwin::TTrykiViis::Pdf, 1, file, &error);
        // A missing form fails every order alike: once is enough.
        if (!done || !all) break;
        list->Next();
    }
    if (all && keep != 0) list->Locate(QStringLiteral("PALGAORDERI_HEAD_ID"), keep);
    if (!done && !error.isEmpty()) ui::ShowMessage(error);
    return done;
}

// Returns how many orders were confirmed again. It walks the rows the filter has left in the list,
// not all orders of the company.
int TfmPalgaOrderid::Konteeri()
{
    db::DataSet *list = MasterDataSet();
    if (!list || !list->Active()) return 0;
    TMyHourGlass wait;
    if (orderTehLiik().isEmpty()) {
        ui::ShowMessage(_("VIGA:") + QLatin1Char(' ') + _("Palgaorderi tehinguliik määramata!"));
        return 0;
    }
    int count = 0;
    // Keeps the grid from following each row. Both ways out, the normal and the failing one, must
    // enable the controls again.
    list->DisableControls();
    try {
        for (list->First(); !list->Eof(); list->Next()) {
            const db::Field *confirmed = list->FieldByName(QStringLiteral("KINNITATUD"));
            // Takes only orders with a confirmation and STATE 0. A confirmed order in state 4 is
            // shown by the filter but passed over here.
            if (confirmed->IsNull() || db::col::integerIfRow(list, "STATE") != 0) continue;
            // Each order gets a module of its own that ends with the pass, so nothing carries over
            // to the next. The id must be set before Open, and SetKinnitatud needs the opened
            // order.
            TdmPalgaOrder order(*dmTooPalkFirma);
            order.PalgaOrderiHeadId = db::col::integerIfRow(list, "PALGAORDERI_HEAD_ID");
            order.Open(false);
            order.SetKinnitatud(true);
            // Counted only after SetKinnitatud has returned, so the order that failed is not among
            // them.
            ++count;
        }
    } catch (...) {
        // If some orders were already done, the list is read again before the error goes on to the
        // caller.
        list->EnableControls();
        if (count > 0) RunQuery();
        throw;
    }
    list->EnableControls();
    // The rows shown were read before the orders were confirmed again. With a count of 0 nothing
    // has changed, and the list keeps its place and content.
    if (count > 0) RunQuery();
    return count;
}

// The question stands here and not in Konteeri, which starts at once when called directly. Cancel
// is the default answer, as the run covers the whole list.
void TfmPalgaOrderid::mnuKonteeriClick()
{
    if (ui::messageBox(ui::mtConfirmation, Caption(),
            _("Konteerime kõik nimekirjas nähtavad kinnitatud palgaorderid uuesti?"), ui::mbOKCancel,
            ui::mbCancel)
        != ui::mrOk)
        return;
    Konteeri();
}

TfmPalgaOrderid *orderwin::ShowPalgaOrderid()
{
    if (TfmPalgaOrderid *list = TfmPalgaOrderid::Instance) {
        list->BringToFront();
        return list;
    }
    // The constructor has already applied the filter and opened the query, so the window is handed
    // to ShowChild with its rows. When that service is not set, the window is still made and
    // returned, but not shown here.
    auto *list = new TfmPalgaOrderid(nullptr);
    if (paycardwin::Services().ShowChild) paycardwin::Services().ShowChild(list);
    return list;
}
