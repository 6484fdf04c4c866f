/*
 * Leads the user from the conditions of a new stock count to a new act. The dialog checks its
 * entries and stores them in Params; the article list, opened modally on top of it, keeps a
 * pointer to the dialog and builds its query from those Params. Accepting the list first looks for
 * unconfirmed documents that touch the same articles, then opens the act and sets ActMade in the
 * dialog. When the list closes, the dialog reads that flag and either closes as well or stays open
 * for other conditions. Params must therefore be filled before the list is created, and the dialog
 * must outlive it.
 */
#include "warehouse/stockcount/uusinventuur.h"

#include "common/dbcore/country.h"
#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/filtertext.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/warehouses.h"
#include "common/registers/listparts.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/stockcount/invaktopen.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace
{

QString uiText(const char *text)
{
    return _(QString::fromUtf8(text));
}

TdmLaduMainData &uiMasterData()
{
    // A missing module becomes a readable error here, so the callers can use the reference without
    // a test of their own.
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return *dmLaduMainData;
}

// One filter of the dialog as the checks translate it: the column it is
// tried on, how its values are read and the words of its refusal.
struct UiFilterCheck {
    TEditBtn *edit;
    // Points into the parameter set that CheckParams is filling, so one loop can both store and
    // test the four filters.
    QString *param;
    const char *column;
    bool quote;
    int kind;
    bool keepBlanks;
    const char *refusal;
};

// The columns of the list in the order shown, with their titles.
const struct {
    const char *field;
    const char *title;
} kUiShownColumns[] = {
    { "ART_ID", "ArtKood" },
    { "NIMI", "ArtikliNimi" },
    { "ON_AKTIIVNE", "Aktiivne" },
    { "JOON_KOOD", "JoonKood" },
};

} // namespace

// --- TfmArtInvValik --------------------------------------------------------------------------

TfmArtInvValik::TfmArtInvValik(QWidget *owner, TfmUusInventuur *fmNewSource, db::Transaction *transaction)
    : TfmListTransBaas(owner)
    , NewSource(fmNewSource)
{
    // The check stands before the first use: the head texts below are read from
    // fmNewSource->Params, and the query and the act need the dialog later.
    if (!fmNewSource)
        throw EAppError(QStringLiteral("TfmArtInvValik: param TfmUusInventuur* fmNewSource required"));
    setObjectName(QStringLiteral("fmArtInvValik"));
    setWindowTitle(uiText("Artiklite valik inventuuriks"));

    // The head: what the dialog chose, read only.
    auto *head = new QWidget(this);
    head->setObjectName(QStringLiteral("panPais"));
    auto *form = new QFormLayout(head);
    form->setContentsMargins(0, 0, 0, 0);
    const TInvNewCountParams &p = fmNewSource->Params;
    const struct {
        // A reference to the member pointer itself: the assignment to h.label in the loop sets
        // lblLadu and the others, even though the array is const.
        QLabel *&label;
        const char *caption;
        const char *name;
        QString text;
    } heads[] = {
        { lblLadu, "Ladu:", "lblLadu", p.warehouseText },
        { lblArvKuup, "Arvestuskuup:", "lblArvKuup",
            db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(p.date, QTime(0, 0))) },
        { lblInvNimi, "Inventuuri nimi:", "lblInvNimi", p.name },
        { lblAlgtingimused, "Algtingimused:", "lblAlgtingimused", ConditionsText(p) },
    };
    for (const auto &h : heads) {
        h.label = new QLabel(h.text, head);
        h.label->setObjectName(QLatin1String(h.name));
        h.label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        h.label->setWordWrap(true);
        form->addRow(uiText(h.caption), h.label);
    }
    // Place 0 puts the head above what the base window has laid out. The cast relies on that
    // window having a QVBoxLayout as its main layout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, head);

    QLabel *label = nullptr;
    edArtKood = registers::AddSearchEdit(
        *this, SearchArea(), label, uiText("Artikli kood:"), "Label1", "edArtKood");
    edArtNimi
        = registers::AddSearchEdit(*this, SearchArea(), label, uiText("Art.nimi:"), "Label2", "edArtNimi");

    btOk->setText(uiText("Tee inventuuriakt"));
    btCancel->setText(uiText("Sulge"));
    SetReadOnly(1);
    SetDataSet(&uiMasterData().Articles->quArtInvValik);
    SetTransaction(transaction);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    // The query runs last because its text is built from both search edits and the data set, which
    // must be in place by then.
    RunQuery(false);
}

// Gives the conditions in words for the head of the list. A group filter 5;7 with the first
// condition reads, untranslated, Art.grupp='5;7' & 'kõik artiklid'. Empty filters leave no trace,
// not even a separator.
QString TfmArtInvValik::ConditionsText(const TInvNewCountParams &params)
{
    QStringList parts;
    const struct {
        const char *caption;
        const QString &value;
    } filters[] = {
        { "Art.grupp='", params.groupFilter },
        { "Artikkel='", params.articleFilter },
        { "Hankija='", params.supplierFilter },
        { "Artikliklass='", params.classFilter },
    };
    for (const auto &f : filters)
        if (!f.value.isEmpty()) parts << uiText(f.caption) + f.value + QLatin1Char('\'');
    if (!params.conditionText.isEmpty())
        parts << QLatin1Char('\'') + params.conditionText + QLatin1Char('\'');
    return parts.join(QStringLiteral(" & "));
}

void TfmArtInvValik::BuildQuery(QStringList &sqlLines)
{
    // The text is built anew for each run. A parameter left from an earlier search would make
    // SetQueryParams look for a name that the new text may not contain.
    m_params.clear();
    QString connector;
    // The extra columns must include the fields named in kUiShownColumns apart from ART_ID, which
    // the select brings itself; a field not found is skipped in the grid without an error.
    AppendInvArticleSelect(NewSource->Params, sqlLines, connector,
        QStringLiteral("ARTIKKEL.NIMI, ARTIKKEL.JOON_KOOD, ARTIKKEL.ON_AKTIIVNE, ARTIKKEL.ART_G_ID, "
                       "ARTIKKEL.ART_SUB_ID, ARTIKKEL.LADUSTATUD"));
    // The code is a filter text like those of the dialog, with its values handed over as
    // parameters. It is added to the dialog's conditions, so it can only narrow the list.
    const QString code = edArtKood->text().trimmed();
    if (!code.isEmpty())
        sqlLines << connector + QLatin1Char('(')
                + FilterTextToParamSQL(code, QStringLiteral("ARTIKKEL.ART_ID"), true, fvkText, true,
                    QStringLiteral("KOOD"), m_params)
                + QLatin1Char(')');
    // Unlike the code, the name is not trimmed: blanks at its ends are part of the search.
    // CONTAINING finds the text anywhere in the name, regardless of case.
    const QString name = edArtNimi->text();
    if (!name.isEmpty()) {
        // The name of this parameter must match the one given to SqlTextParam below, since
        // SetQueryParams fills the query by name from m_params.
        m_params << TFilterParam { QStringLiteral("ART_NIMI"), name };
        sqlLines << connector + QStringLiteral("ARTIKKEL.NIMI ") + GetCollateClause(GetDataSet())
                + QStringLiteral(" CONTAINING ") + SqlTextParam(QStringLiteral("ART_NIMI"), name);
    }
    // Added here and not in AppendInvArticleSelect, whose text CountUnconfirmedDocuments puts
    // inside an IN list.
    sqlLines << QStringLiteral("ORDER BY ARTIKKEL.ART_ID");
}

void TfmArtInvValik::SetQueryParams(db::Query &query)
{
    for (const TFilterParam &p : m_params)
        query.ParamByName(p.name).setValue(p.value);
}

void TfmArtInvValik::AfterRunQuery()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    // Everything is hidden first, then the listed fields are shown again, so a column added to the
    // select for other uses does not turn up in the grid.
    for (int i = 0; i < ds->FieldCount(); ++i)
        ds->Fields(i)->Visible = false;
    for (const auto &c : kUiShownColumns) {
        db::Field *f = ds->FindField(QLatin1String(c.field));
        if (!f) continue;
        f->Visible = true;
        f->DisplayLabel = uiText(c.title);
    }
    if (db::Field *f = ds->FindField(QStringLiteral("ON_AKTIIVNE")))
        f->OnGetText = &TdmLaduMainData::OnBoolJahEiGetText;
    if (!DBGrid1Model) return;
    // The select brings the columns in the order the selection appends them.
    QHeaderView *header = DBGrid1->horizontalHeader();
    // Counts only the columns found, so a missing one leaves no gap in the order.
    int place = 0;
    for (const auto &c : kUiShownColumns)
        for (int column = 0; column < DBGrid1Model->columnCount(); ++column) {
            db::Field *f = DBGrid1Model->fieldOfColumn(column);
            if (!f || f->FieldName() != QLatin1String(c.field)) continue;
            // moveSection works with visual places, which earlier moves may have shifted, so the
            // place is asked for anew each time. With the columns in select order, ART_ID and NIMI
            // stay at 0 and 1, ON_AKTIIVNE moves from 3 to 2, and JOON_KOOD, pushed to 3 by that
            // move, stays there.
            header->moveSection(header->visualIndex(column), place++);
            break;
        }
    for (int column = 0; column < DBGrid1Model->columnCount(); ++column) {
        db::Field *f = DBGrid1Model->fieldOfColumn(column);
        // Carries the Visible flags set above over to the grid; a column without a field is hidden
        // too.
        DBGrid1->setColumnHidden(column, !f || !f->Visible);
    }
}

void TfmArtInvValik::UpdateButtons()
{
    // The rows follow from the dialog's conditions and are not edited one by one, so these three
    // buttons stay off whatever row is current.
    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setEnabled(false);
        b->setVisible(false);
    }
}

// Counts documents, not rows: a document with three matching rows counts once. The articles come
// from Params alone, so what is typed into the list's search edits does not narrow this check; it
// covers the whole selection even when the grid shows a part of it.
int TfmArtInvValik::CountUnconfirmedDocuments()
{
    const TInvNewCountParams &p = NewSource->Params;
    QStringList articles;
    QString connector;
    AppendInvArticleSelect(p, articles, connector, QString());
    db::SqlStatement s(GetTransaction());
    // A row counts when the warehouse is its source or its target, and also when neither is set,
    // be it null or 0. The article select is put in last, so a percent sign with a digit in a
    // typed filter is not mistaken for a place that a later arg call should fill.
    s.setSQL(
        QStringLiteral("select count(distinct LR1.L_DOK_HEAD_ID) from L_DOK_READ LR1\n"
                       "where LR1.MUUDAB_LADU=1 AND LR1.KOGUS<>0 AND LR1.STATE=5 AND LR1.DOK_KUUP<='%1'\n"
                       "AND (LR1.LAHTE_LADU=%2 OR LR1.SIHT_LADU=%2 OR (COALESCE(LR1.LAHTE_LADU, 0)=0 AND "
                       "COALESCE(LR1.SIHT_LADU, 0)=0))\n"
                       "AND LR1.ART_ID IN (%3)")
            .arg(DateToDMYStr(rtl::toDateTime(p.date)))
            .arg(p.warehouseId)
            .arg(articles.join(QLatin1Char('\n'))));
    s.ExecQuery();
    // No row or a null result counts as no documents.
    const int count = s.Eof() || s.IsNull(0) ? 0 : s.AsInteger(0);
    s.Close();
    return count;
}

void TfmArtInvValik::AcceptSelection()
{
    TMyHourGlassSQL wait;
    const int waiting = CountUnconfirmedDocuments();
    // A single waiting document is enough to refuse. The list stays open, so the user can try
    // again once the documents are dealt with.
    if (waiting > 0) {
        ui::messageBox(ui::mtWarning, windowTitle(),
            uiText("Osad inventuuri mõjutavad laodokumendid on kinnitamata (kokku ")
                + QString::number(waiting) + uiText(" dokumenti)!") + QStringLiteral("\n\n")
                + uiText("Need dokumendid tuleb enne inventuuri tegemist kas kinnitada või tühistada"),
            ui::mbOK);
        return;
    }
    // Without an act nothing changes: the list and the dialog both stay as they are.
    if (!OpenNewInvAkt(NewSource, NewSource->Params)) return;
    // btNaitaArtikliValikClick reads this flag once the list's modal run has ended, so it is set
    // before SetModalResult.
    NewSource->ActMade = true;
    NewSource->hide();
    SetModalResult(ui::mrOk);
}

// --- TfmUusInventuur -------------------------------------------------------------------------

QStringList TfmUusInventuur::ConditionCaptions()
{
    // The place of a caption is its condition number: the radio buttons take it as their id,
    // CheckParams finds the caption by it and AppendInvArticleSelect switches on it. The captions
    // cannot be reordered alone.
    return { uiText("kõik artiklid"), uiText("ainult aktiivsed artiklid"),
        uiText("mittenullise laojäägiga artiklid"), uiText("kõik laos liikunud artiklid"),
        uiText("ainult aktiivsed laos liikunud artiklid") };
}

TEditBtn *TfmUusInventuur::filterEdit(const char *name, int kind)
{
    auto *edit = new TEditBtn(this);
    edit->setObjectName(QLatin1String(name));
    // The four filter edits share one click handler, which learns from this property what to
    // search for.
    edit->setProperty("tag", kind);
    edit->OnBtnClick = [this](QObject *sender) {
        try {
            edArtGrupidBtnClick(sender);
        } catch (...) {
            ui::showCurrentException();
        }
    };
    return edit;
}

TfmUusInventuur::TfmUusInventuur(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmUusInventuur"));
    setWindowTitle(uiText("Uus inventuur"));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    column->addLayout(form);

    TWarehousesModule &warehouses = *uiMasterData().Warehouses;
    dblcOmaLadu = new TDBLookupComboBox(this);
    dblcOmaLadu->setObjectName(QStringLiteral("dblcOmaLadu"));
    dblcOmaLadu->ListSource = &warehouses.quluSihtLadu;
    dblcOmaLadu->KeyField = QStringLiteral("OMA_LADU_ID");
    dblcOmaLadu->ListField = QStringLiteral("LIST_FIELD");
    dblcOmaLadu->OnDropDown = [this](QWidget *) { dblcOmaLaduDropDown(); };
    dblcOmaLadu->setMinimumWidth(320);
    // The data set belongs to the warehouses module and may already be open. Its rows are all
    // fetched before reloadList, so that the combo does not offer just the first part of them.
    if (!warehouses.quluSihtLadu.Active()) warehouses.quluSihtLadu.Open();
    warehouses.quluSihtLadu.FetchAll();
    dblcOmaLadu->reloadList();
    form->addRow(uiText("Ladu:"), dblcOmaLadu);

    edKuupaev = new TEditBtn(this);
    edKuupaev->setObjectName(QStringLiteral("edKuupaev"));
    edKuupaev->setMaximumWidth(120);
    edKuupaev->OnBtnClick = [this](QObject *) {
        try {
            edKuupaevBtnClick();
        } catch (...) {
            ui::showCurrentException();
        }
    };
    form->addRow(uiText("Arvestuskuup:"), edKuupaev);
    edNimi = new QLineEdit(this);
    edNimi->setObjectName(QStringLiteral("edNimi"));
    form->addRow(uiText("Nimi:"), edNimi);

    auto *filters = new QGroupBox(uiText("Artiklite valik"), this);
    filters->setObjectName(QStringLiteral("gbValik"));
    auto *filterForm = new QFormLayout(filters);
    // The numbers are the search kinds that edArtGrupidBtnClick works with; 9 leads to the article
    // list there, the others to FindByKind.
    edArtGrupid = filterEdit("edArtGrupid", 10);
    edArtiklid = filterEdit("edArtiklid", 9);
    edHankijad = filterEdit("edHankijad", 14);
    edKlassid = filterEdit("edKlassid", 96);
    filterForm->addRow(uiText("Grupid:"), edArtGrupid);
    filterForm->addRow(uiText("Artiklid:"), edArtiklid);
    filterForm->addRow(uiText("Hankijad:"), edHankijad);
    filterForm->addRow(uiText("Klassid:"), edKlassid);
    column->addWidget(filters);

    rgArtikliteYldtingimus = new QGroupBox(uiText("Artiklite üldtingimus"), this);
    rgArtikliteYldtingimus->setObjectName(QStringLiteral("rgArtikliteYldtingimus"));
    auto *radios = new QVBoxLayout(rgArtikliteYldtingimus);
    ArtikliteYldtingimus = new QButtonGroup(this);
    const QStringList captions = ConditionCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions[i], rgArtikliteYldtingimus);
        radio->setObjectName(QStringLiteral("rbTingimus%1").arg(i));
        ArtikliteYldtingimus->addButton(radio, i);
        radios->addWidget(radio);
    }
    // One condition is chosen from the start, and radio buttons in an exclusive group cannot be
    // clicked off again.
    ArtikliteYldtingimus->button(0)->setChecked(true);
    column->addWidget(rgArtikliteYldtingimus);

    auto *buttons = new QHBoxLayout;
    column->addLayout(buttons);
    btNaitaArtikliValik = new QPushButton(uiText("Näita valikut"), this);
    btNaitaArtikliValik->setObjectName(QStringLiteral("btNaitaArtikliValik"));
    btNaitaArtikliValik->setDefault(true);
    btLoobu = new QPushButton(uiText("Loobu"), this);
    btLoobu->setObjectName(QStringLiteral("btLoobu"));
    // Without this the button would become the default one on getting the focus, and Enter would
    // then close the dialog instead of showing the selection.
    btLoobu->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btNaitaArtikliValik);
    buttons->addWidget(btLoobu);
    connect(btNaitaArtikliValik, &QPushButton::clicked, this, [this] {
        try {
            btNaitaArtikliValikClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btLoobu, &QPushButton::clicked, this, &QDialog::reject);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Checks the entries from the top of the form down and stops at the first bad one, with a message
// and the focus on its control. The values gather in a local set that is copied to Params at the
// very end, so a refusal leaves the earlier Params whole.
bool TfmUusInventuur::CheckParams()
{
    const auto refuse = [](QWidget *control, const QString &message) {
        ui::ShowMessage(message);
        control->setFocus();
        return false;
    };
    if (dblcOmaLadu->currentText().trimmed().isEmpty())
        return refuse(dblcOmaLadu, uiText("Ladu määramata !"));
    // Kept as typed, because the refusal below quotes it back to the user.
    const QString typedDate = edKuupaev->text();
    if (typedDate.trimmed().isEmpty()) return refuse(edKuupaev, uiText("Kuupäev määramata !"));
    rtl::TDateTime day = 0;
    bool dateOk = false;
    try {
        dateOk = ParseDateText(uiMasterData().NormalizeDateText(typedDate.trimmed()), 0, &day);
    } catch (const std::exception &) {
        // An error raised while reading the date counts as an unreadable date, so both end in the
        // same refusal on the date edit.
        dateOk = false;
    }
    const QDate date = dateOk ? rtl::toQDate(day) : QDate();
    if (!date.isValid())
        return refuse(edKuupaev, QLatin1Char('\'') + typedDate + uiText("' ei ole sobiv kuupäev !"));
    // The date is written back in the short format, so the user sees how the typed text was
    // understood.
    edKuupaev->setText(
        db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0))));
    const QString name = edNimi->text().trimmed();
    if (name.isEmpty()) return refuse(edNimi, uiText("Inventuuri nimi määramata !"));

    TInvNewCountParams p;
    const UiFilterCheck filters[] = {
        { edArtGrupid, &p.groupFilter, "ART_GR_ID", false, fvkInteger, false,
            "' ei ole sobiv artikligrupi tingimus !" },
        { edArtiklid, &p.articleFilter, "ART_ID", true, fvkText, true, "' ei ole sobiv artikli tingimus !" },
        { edHankijad, &p.supplierFilter, "PART_ID", false, fvkInteger, false,
            "' ei ole sobiv hankija tingimus !" },
        { edKlassid, &p.classFilter, "ART_KONT_KLASS_ID", false, fvkInteger, false,
            "' ei ole sobiv artikliklassi tingimus !" },
    };
    for (const UiFilterCheck &f : filters) {
        *f.param = f.edit->text().trimmed();
        // An empty filter means no restriction and needs no test.
        if (f.param->isEmpty()) continue;
        try {
            // Called only for the error it may raise; the translated text is dropped, and
            // AppendInvArticleSelect translates the filter again for its own columns. The quote,
            // kind and blank settings must agree with those used there, or a filter could pass
            // here and fail when the list opens.
            FilterTextToSQL(*f.param, QLatin1String(f.column), f.quote, f.kind, f.keepBlanks);
        } catch (const std::exception &e) {
            return refuse(f.edit,
                QLatin1Char('\'') + *f.param + uiText(f.refusal) + QLatin1Char('\n')
                    + ui::exceptionText(e).text);
        }
    }
    p.date = date;
    p.warehouseId = dblcOmaLadu->KeyText().toInt();
    p.warehouseText = dblcOmaLadu->currentText();
    p.name = name;
    // checkedId() gives -1 when no button is checked; that becomes 0, the condition for all
    // articles.
    p.condition = qMax(0, ArtikliteYldtingimus->checkedId());
    p.conditionText = ConditionCaptions().value(p.condition);
    // Read once here, so the list and the check for unconfirmed documents judge articles without a
    // class by the same defaults.
    p.defaultClassStocked = uiMasterData().GetDefaultArticleAccountClass(true);
    p.defaultClassNotStocked = uiMasterData().GetDefaultArticleAccountClass(false);
    Params = p;
    return true;
}

void TfmUusInventuur::btNaitaArtikliValikClick()
{
    if (!CheckParams()) return;
    {
        TMyHourGlassSQL wait;
        // The dialog is passed twice, as the owner of the window and as the source of its Params.
        // The list and the hourglass end with this block, before the dialog itself may close.
        std::unique_ptr<TfmArtInvValik> list(
            TfmListBaas::NewList<TfmArtInvValik>(this, this, &uiMasterData().Main->trBaasAndmed));
        ui::execModal(list.get());
    }
    // The act exists and stands in its own window: the dialog's work is done.
    if (ActMade) done(ui::mrOk);
}

void TfmUusInventuur::edArtGrupidBtnClick(QObject *sender)
{
    auto *edit = qobject_cast<TEditBtn *>(sender);
    if (!edit || !dmOtsijaLadu) return;
    const int kind = edit->property("tag").toInt();
    // Only the marked part of the text goes to the finder as the search start, not the whole
    // filter.
    const QString typed = edit->selectedText();
    db::Transaction *transaction = &uiMasterData().Main->trBaasAndmed;
    QStringList keys;
    if (kind == 9) {
        // The article list may hand back several rows, each "code=unit".
        QStringList chosen;
        const QString key = dmOtsijaLadu->ChooseArticle(
            typed, transaction, &chosen, QString(), false, 0, false, nullptr, nullptr);
        // A row "A100=tk" gives the key A100. The returned key is used only when the rows yield
        // none.
        for (const QString &row : chosen)
            keys << row.section(QLatin1Char('='), 0, 0).trimmed();
        if (keys.isEmpty() && !key.isEmpty()) keys << key;
    } else {
        int intKey = 0;
        QString name, extra1, extra2, extra3;
        // Only the returned key matters here; the other results are taken because the call needs
        // places for them.
        const QString key = dmOtsijaLadu->FindByKind(
            kind, typed, transaction, intKey, name, true, false, extra1, extra2, extra3, nullptr, QString());
        if (!key.isEmpty()) keys << key;
    }
    // Empty keys are dropped before the join, and with none left the edit stays untouched. Keys 5
    // and 7 are inserted as 5;7.
    keys.removeAll(QString());
    if (keys.isEmpty()) return;
    InsertValueIntoFilterEdit(edit, keys.join(QLatin1Char(';')), true);
}

void TfmUusInventuur::edKuupaevBtnClick()
{
    uiMasterData().Main->DatePickers->PickDateForControl(edKuupaev);
}

void TfmUusInventuur::dblcOmaLaduDropDown()
{
    FitLookupDropDownRows(dblcOmaLadu);
}

void InstallNewStockCount()
{
    // Registers the menu command with the main window, so this must run before the command can be
    // used. Each call makes a new dialog, which starts with empty entries and ActMade unset.
    TLaduFrame::InstallCommand(QStringLiteral("mnuUusInventuurClick"), [](TLaduFrame &main) {
        std::unique_ptr<TfmUusInventuur> dialog;
        {
            // The hourglass covers just the building of the dialog, where the warehouses are
            // loaded; it is gone before the user gets to type.
            TMyHourGlass wait;
            dialog = std::make_unique<TfmUusInventuur>(&main);
        }
        ui::execModal(dialog.get());
    });
}
