/*
 * Turns document kinds and head ids into warehouse and cash document windows, and fills new
 * documents from a base document. LoadDocDescSets has to run first, because opening, creating and
 * deleting all look the kind up in its two description sets. The windows come from makers kept per
 * document class in one process-wide map; a class without them ends in an error text. Opening goes
 * from a head id to a window that already shows it, else through a query for the type and kind
 * codes to the description, the maker and the MDI area. Creating goes from a position in the set
 * to the maker, then through the copy functions, which consult the new kind's screen form for most
 * fields, and shows the window last.
 */
#include "warehouse/mainwin/docrouter.h"

#include "common/dbcore/maindata.h"
#include "common/docdesc/builtinforms.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"
#include "warehouse/finder/otsijaladu.h"

#include <QAction>
#include <QHash>
#include <QIODevice>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <map>

namespace warehouse
{

// --- description sets -------------------------------------------------------------------------

TLaduScreenForm::TLaduScreenForm(int docClass)
    : DocClass(docClass)
{
    // Inside a constructor this virtual call binds to this class's own version. It gives Form its
    // object, which ReadFrom and WriteTo dereference without a test.
    ResetToDefault();
}

// Defined here rather than in the header: unique_ptr needs the complete TDocFormDesc to delete it,
// and the header only forward-declares that class.
TLaduScreenForm::~TLaduScreenForm() = default;

void TLaduScreenForm::ReadFrom(QIODevice &stream)
{
    Form->LoadFromStream(stream);
}

void TLaduScreenForm::WriteTo(QIODevice &stream) const
{
    Form->SaveToStream(stream);
}

void TLaduScreenForm::ResetToDefault()
{
    // Any class but 1 gets the warehouse form. Each form is completed before it replaces Form, so
    // an exception in MakeDefault leaves the earlier form in place.
    if (DocClass == 1) {
        auto form = std::make_unique<RDokForm>();
        form->MakeDefault();
        Form = std::move(form);
    } else {
        auto form = std::make_unique<LDokForm>();
        form->MakeDefault(kWarehouseFormSales);
        Form = std::move(form);
    }
}

void TLaduPostingDesc::ReadFrom(QIODevice &stream)
{
    // The bytes are kept uninterpreted, and WriteTo puts the same bytes back.
    Content = stream.readAll();
}

void TLaduPostingDesc::WriteTo(QIODevice &stream) const
{
    stream.write(Content);
}

void TLaduPostingDesc::SetKindCodes(const QString &docType, const QString &kind)
{
    DocType = docType;
    Kind = kind;
}

void TLaduPostingDesc::Clear()
{
    // Only the content goes; the codes given by SetKindCodes stay.
    Content.clear();
}

namespace
{

// Reloads one set by mark and sweep: held kinds are marked Stale, the query's rows are loaded over
// them or added, and whatever is still Stale afterwards is deleted. A kind that survives a refresh
// keeps its object, since Load runs on the description that FindDesc returned.
void loadSet(TdmLaduMainData &md, TStockDocDescSet &set, bool refresh, const TDocStreamProvider &provider)
{
    const int docClass = set.DocClass;
    // The set keeps these factories after this function returns, so the class is captured by
    // value. They are in place before the first Load.
    set.MakeScreenForm = [docClass] { return std::make_unique<TLaduScreenForm>(docClass); };
    set.MakePosting = [] { return std::make_unique<TLaduPostingDesc>(); };
    if (!refresh) set.Clear();
    for (int i = 0; i < set.Count(); ++i)
        set.ItemAt(i)->Stale = true;

    db::Query &kinds = md.DocDescs->quTehingudList;
    db::Transaction &tr = md.trOmaTehingud;
    // A transaction that is already running is joined and left open for its owner; only one
    // started here is ended here. Rollback suffices because the work only reads.
    const bool started = !tr.InTransaction();
    if (started) tr.StartTransaction();
    try {
        kinds.Close();
        kinds.ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(docClass);
        kinds.Open();
        for (; !kinds.Eof(); kinds.Next()) {
            // The codes are trimmed, as openByKind trims them, so that padding blanks cannot make
            // a held kind look like a new one.
            const strDokID key { kinds.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString().trimmed(),
                kinds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed(), docClass };
            TDocDesc *desc = refresh ? set.FindDesc(key) : nullptr;
            const bool known = desc != nullptr;
            if (!desc) desc = set.Add();
            desc->Load(kinds, provider, refresh && known);
        }
        kinds.Close();
        if (started) tr.Rollback();
    } catch (...) {
        kinds.Close();
        // The state is asked again because the exception may have come when the transaction was
        // already over.
        if (started && tr.InTransaction()) tr.Rollback();
        throw;
    }
    // Runs from the end, so that a deletion does not shift the items still to be visited.
    for (int i = set.Count() - 1; i >= 0; --i)
        if (set.ItemAt(i)->Stale) set.Delete(i);
    // The summary flags follow the kinds the set holds now.
    const bool switch1 = md.StockDescSwitch1, switch2 = md.StockDescSwitch2;
    // Reset before the pass below, because a flag may have come from a kind that has just been
    // dropped.
    set.HasConsolidatingKind = set.HasOrderKind = set.HasSalesOrderKind = set.HasPurchaseOrderKind
        = set.HasIntrastatKind = false;
    for (int i = 0; i < set.Count(); ++i)
        set.NoteKindFlags(*set.ItemAt(i));
    // Only the warehouse set takes the two switches. They are written after the NoteKindFlags
    // pass, so the main data's values are the ones that remain.
    if (docClass == 2) {
        set.Switch1 = switch1;
        set.Switch2 = switch2;
    }
}

} // namespace

void LoadDocDescSets(TdmLaduMainData &md, bool refresh, TDocStreamProvider provider)
{
    // The sets are loaded one after the other, each in a transaction of its own unless the caller
    // has one open. An exception in the cash set leaves the warehouse set as it was.
    loadSet(md, md.DocDescs->CashDocDescs, refresh, provider);
    loadSet(md, md.DocDescs->StockDocDescs, refresh, provider);
}

TDocFormDesc &ScreenFormOf(TDocDesc &desc)
{
    if (!desc.ScreenFormLoaded) desc.LoadPart(ddpScreenForm, false);
    // Told once per read: the document goes on with the built-in form rather
    // than leaving the kind unusable until someone repairs its stored form.
    if (!desc.ScreenFormError.isEmpty() && !desc.ScreenFormErrorShown) {
        // Set before the box appears, so that a call arriving while it is open does not bring up a
        // second one.
        desc.ScreenFormErrorShown = true;
        ui::ShowWarning(QStringLiteral("Dokumendiliigi %1 salvestatud ekraanivormi ei saa lugeda (%2).\n"
                                       "Kasutatakse vaikimisi ekraanivormi.")
                            .arg(desc.TEH_LIIK_KOOD, desc.ScreenFormError));
    }
    // This cast is unchecked: desc must be an element of a set based on TStockDocDescSet, as both
    // sets filled by loadSet are. Only the form inside it is checked, by the dynamic_cast.
    auto *full = static_cast<TStockDocDescSet::Desc *>(&desc);
    auto *form = full->ScreenForm ? dynamic_cast<TLaduScreenForm *>(full->ScreenForm.get()) : nullptr;
    if (!form || !form->Form)
        throw EAppError(QStringLiteral("Dokumendiliigil %1 puudub ekraanivorm").arg(desc.TEH_LIIK_KOOD));
    return *form->Form;
}

// --- makers -------------------------------------------------------------------------------------

namespace
{

std::map<int, TLaduDocMakers> &installedMakers()
{
    // Created at the first call, so makers can be installed at any point of program start without
    // depending on the order of static initialisation.
    static std::map<int, TLaduDocMakers> makers;
    return makers;
}

} // namespace

bool TLaduDocWindow::LocateRow(const QString &field, int value)
{
    db::DataSet *rows = Rows();
    // A window without rows, such as a cash document's, or with its rows closed answers false.
    return rows && rows->Active() && rows->Locate(field, value);
}

void InstallDocMakers(int docClass, TLaduDocMakers makers)
{
    // Makers with just one or two functions filled are still installed, so a caller has to test
    // the function it needs as well as the class.
    if (!makers.Open && !makers.New && !makers.Delete)
        installedMakers().erase(docClass);
    else
        installedMakers()[docClass] = std::move(makers);
}

const TLaduDocMakers *DocMakers(int docClass)
{
    // The pointer leads into the map itself. Installing another class does not move it, but
    // removing this class makes it invalid.
    const auto found = installedMakers().find(docClass);
    return found == installedMakers().end() ? nullptr : &found->second;
}

QString DocWindowMissingText(int docClass)
{
    return docClass == 1 ? QStringLiteral("Kassadokumendi aken pole selles programmis veel saadaval")
                         : QStringLiteral("Laodokumendi aken pole selles programmis veel saadaval");
}

namespace
{

const TLaduDocMakers &requireMakers(int docClass)
{
    const TLaduDocMakers *makers = DocMakers(docClass);
    // Covers a class with no entry at all. Callers test the single maker themselves, because
    // calling an empty std::function throws bad_function_call instead of this message.
    if (!makers) throw EAppError(DocWindowMissingText(docClass));
    return *makers;
}

bool hasValue(const db::Field &field)
{
    // A text of blanks counts as no value.
    return !field.IsNull() && !field.AsString().trimmed().isEmpty();
}

// Not empty and not 0: a warehouse or cash desk that is there.
bool isPlace(const db::Field &field)
{
    return !field.IsNull() && field.AsInteger() != 0;
}

db::Field &fieldOf(db::DataSet &data, const char *name)
{
    // For columns that have to exist; optional ones are looked up with FindField and tested for
    // null.
    return *data.FieldByName(QLatin1String(name));
}

void copyAll(db::DataSet &from, db::DataSet &to, std::initializer_list<const char *> names,
    const TDocFormDesc &form, const QString &table = QString())
{
    // A column that one side does not have is not copied. A row's column
    // may post the row through the form's dependencies (a new article
    // recomputes the row): the next column edits it again.
    for (const char *name : names) {
        const db::Field *source = from.FindField(QLatin1String(name));
        db::Field *target = to.FindField(QLatin1String(name));
        if (!source || !target) continue;
        if (!to.Editing()) to.Edit();
        // With false an empty source is skipped, so the target keeps the default it already has.
        CopyFieldIfAllowed(*source, *target, false, table, form);
    }
}

void ensureEditing(db::DataSet &data)
{
    if (!data.Editing()) data.Edit();
}

QDate newDocumentDate(db::DataSet &head)
{
    // The date decides the currency and the price list, so a head without one is treated as dated
    // today.
    const db::Field *date = head.FindField(QStringLiteral("DOK_KUUP"));
    return date && !date->IsNull() ? date->AsDate() : QDate::currentDate();
}

// Sets the amount from the base's total, converted and rounded to cents.
void setConvertedAmount(const db::Field &source, db::Field &target, double rate)
{
    // A null total leaves the target's amount untouched. For example, 1000 at the rate 1/15.6466
    // is 63.9116 and is stored as 63.91.
    if (source.IsNull()) return;
    target.setAsFloat(RoundTo2Dec(source.AsFloat() * rate));
}

} // namespace

void CopyFieldIfAllowed(const db::Field &source, db::Field &target, bool copyEmpty, const QString &tableName,
    const TDocFormDesc &form)
{
    // Only null is empty here. A warehouse number 0 would be copied, which is why CopyLDokFromBase
    // tests its warehouses with isPlace first.
    const bool empty = source.IsNull();
    if (empty && !copyEmpty) return;
    // The form is asked about the target's column, not the source's. The two differ when a
    // document is reversed and SIHT_LADU goes into LAHTE_LADU.
    if (!form.IsFieldUsable(target.FieldName(), tableName)) return;
    if (empty)
        target.Clear();
    else
        target.setValue(source.Value());
}

TCurrencyChoice ChooseCurrency(const QString &baseCurrency, const QDate &newDate)
{
    TCurrencyChoice choice;
    const QString code = baseCurrency.trimmed();
    const QDateTime when = newDate.startOfDay();
    TdmTolvarMainData *dm = dmTolvarMainData;
    // The main data module decides when there is one. Without it only the kroon expires: EEK on
    // 31.12.2010 is kept with rate 1, while on 01.01.2011 it becomes EUR with a rate of about
    // 0.0639.
    const bool valid = dm ? dm->IsCurrencyValid(code, when)
                          : !(code == QLatin1String("EEK") && newDate >= QDate(2011, 1, 1));
    if (valid) {
        choice.Code = baseCurrency;
        return choice;
    }
    choice.Code = dm ? dm->CurrentCurrency(code, newDate) : QStringLiteral("EUR");
    choice.Rate = dm ? dm->EurConversionRate(code, when) : 1 / 15.6466;
    // Tells the copy functions to write the new code themselves instead of copying the base's
    // field.
    choice.Replaced = true;
    return choice;
}

// Fills the head first, posts it, and then appends one row for each base row. The target's head
// must already carry its date, since currency and price list depend on it. The walk leaves the
// base's rows positioned at their end.
void CopyLDokFromBase(TLaduDocWindow &base, TLaduDocWindow &target, const TDocFormDesc &form,
    TDocCopyFlags flags, int baseOrderOption, int newOrderOption)
{
    db::DataSet &from = base.Head();
    db::DataSet &to = target.Head();
    ensureEditing(to);
    const QDate date = newDocumentDate(to);

    copyAll(from, to, { "PART_ID", "PART_KOHT_ID", "ISIK_ID" }, form);

    const TCurrencyChoice currency = ChooseCurrency(fieldOf(from, "VAL_KOOD").AsString(), date);
    // A replaced currency is written without asking the form, because the row prices below are
    // multiplied by the matching rate. An unchanged one follows the form like other fields.
    if (currency.Replaced)
        fieldOf(to, "VAL_KOOD").setAsString(currency.Code);
    else
        copyAll(from, to, { "VAL_KOOD" }, form);

    if (!flags.Reversed) {
        copyAll(from, to, { "MAKSE_T_ID", "TARNE_T_ID", "W_TRANSPORT_METHODS_ID", "TRANSPORT_NOTES" }, form);
        const db::Field &priceList = fieldOf(from, "HK_ID");
        // The list is written directly further down, so the form has to be asked here.
        if (!priceList.IsNull() && form.IsFieldUsable(QStringLiteral("HK_ID"), QString())) {
            int list = 0;
            if (dmOtsijaLadu && target.DocTransaction())
                list = dmOtsijaLadu->ValidPriceList(priceList.AsInteger(), *target.DocTransaction(), date);
            // The finder may give another list valid on the document's date. If the base has list
            // 7 and the finder answers 9, then 9 is stored; an answer below 1, or no lookup at
            // all, keeps 7.
            fieldOf(to, "HK_ID").setAsInteger(list >= 1 ? list : priceList.AsInteger());
        }
    }
    if (!flags.NotAsBase) {
        fieldOf(to, "ALUSDOK_ID").setAsInteger(base.HeadId());
        // The id and the class name the base together. The class is fixed at 2 because only a
        // warehouse document can be the base here; NewLDok ignores a base of another class.
        fieldOf(to, "ALUSDOK_KLASS").setAsInteger(2);
    }
    copyAll(from, to, { "MAKSUSTAMIS_KUUP" }, form);

    // Warehouses: reversed, the base's target is the new source.
    const db::Field &baseSource = fieldOf(from, flags.Reversed ? "SIHT_LADU" : "LAHTE_LADU");
    // These two names stand for the new document's sides. If the base moves goods from warehouse 3
    // to 5, a reversed document reads 5 as its source and 3 as its target.
    const db::Field &baseTarget = fieldOf(from, flags.Reversed ? "LAHTE_LADU" : "SIHT_LADU");
    db::Field &newSource = fieldOf(to, "LAHTE_LADU");
    db::Field &newTarget = fieldOf(to, "SIHT_LADU");
    if (isPlace(baseSource)) CopyFieldIfAllowed(baseSource, newSource, false, QString(), form);
    if (isPlace(baseTarget)) CopyFieldIfAllowed(baseTarget, newTarget, false, QString(), form);
    // Suppose the base has only source 3 and the new kind's form does not offer LAHTE_LADU. The
    // copy above then left newSource empty, and 3 goes to SIHT_LADU instead. If newSource did take
    // a warehouse, nothing more is copied.
    if (!flags.Reversed) {
        // A kind that moves the other way takes the base's one warehouse on
        // the side it has.
        if (isPlace(baseSource) && !isPlace(baseTarget) && !isPlace(newSource))
            CopyFieldIfAllowed(baseSource, newTarget, false, QString(), form);
        else if (isPlace(baseTarget) && !isPlace(baseSource) && !isPlace(newTarget))
            CopyFieldIfAllowed(baseTarget, newSource, false, QString(), form);
    }

    copyAll(from, to,
        { "LEPING_ID", "PROJEKT_ID", "OBJKL_KOOD", "L_DOK_KIRJELDUS1", "L_DOK_KIRJELDUS2", "L_DOK_KIRJELDUS3",
            "SOODUSTUS" },
        form);

    db::Field &explanation = fieldOf(to, "SELGITUS");
    QString text = explanation.IsNull() ? QString() : explanation.AsString().trimmed();
    // The base is appended to any explanation already there: "Kiire" becomes "Kiire Alus: Arve nr
    // 17 05.03.2012". A plain copy gets its own text back, trimmed.
    if (!flags.NotAsBase) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        text += QStringLiteral("Alus: ") + fieldOf(from, "DOK_TEG_NIMI").AsString() + QStringLiteral(" nr ")
            + fieldOf(from, "DOK_TEG_NR").AsString() + QLatin1Char(' ')
            + fieldOf(from, "DOK_KUUP").AsDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    explanation.setAsString(text);

    if (!flags.Reversed) copyAll(from, to, { "VIITENUMBER", "OSTU_VIIDE" }, form);

    // Rows are linked only when the new kind's order option directly follows the base's: 1 to 2
    // links, 1 to 3 does not, and 0 to 1 does not because both must be above 0.
    const bool orderLink = newOrderOption > 0 && baseOrderOption > 0 && baseOrderOption + 1 == newOrderOption;
    db::DataSet *baseRows = base.Rows();
    db::DataSet *rows = target.Rows();
    if (!baseRows || !rows) return;
    const QString rowTable = QStringLiteral("L_DOK_READ");
    // The head is posted before any row is appended. When either side has no row set, the return
    // above leaves that to the caller.
    if (to.Editing()) to.Post();
    for (baseRows->First(); !baseRows->Eof(); baseRows->Next()) {
        rows->Append();
        copyAll(*baseRows, *rows, { "ART_ID" }, form, rowTable);
        // A new row's formulas are all worked out at the first store outside
        // the row calculation (which the article may have started, storing
        // the row from inside): the row is stored with its article first, so
        // that the base's text, quantity, price and discount given below
        // stay on it.
        ensureEditing(*rows);
        rows->Post();
        copyAll(*baseRows, *rows, { "LISASTR", "YHIK", "ART_RIIGI_KOOD_P" }, form, rowTable);
        // The quantity goes in before the price normally, but after price and discount when
        // reversed. The order matters, because setting a column may recompute or post the row
        // through the form's dependencies.
        if (!flags.Reversed) copyAll(*baseRows, *rows, { "KOGUS" }, form, rowTable);
        const db::Field *price = baseRows->FindField(QStringLiteral("HIND_VAL"));
        db::Field *newPrice = rows->FindField(QStringLiteral("HIND_VAL"));
        // The price is set directly rather than through copyAll, since it has to be multiplied, so
        // the null test and the form's permission are repeated here.
        if (price && newPrice && !price->IsNull()
            && form.IsFieldUsable(QStringLiteral("HIND_VAL"), rowTable)) {
            ensureEditing(*rows);
            // The unit price is not rounded. A price of 1.00 becomes 0.0639, and 1000 pieces come
            // to 63.91; rounded to 0.06 they would come to 60.00.
            newPrice->setAsFloat(price->AsFloat() * currency.Rate);
        }
        copyAll(*baseRows, *rows, { "SOODUSTUS" }, form, rowTable);
        if (flags.Reversed) copyAll(*baseRows, *rows, { "KOGUS" }, form, rowTable);
        copyAll(*baseRows, *rows, { "RIDA_LEPING_ID", "RIDA_PROJEKT_ID", "OBJKL_KOOD" }, form, rowTable);
        const db::Field *serial = baseRows->FindField(QStringLiteral("SN_NUM"));
        // When the base row has no SN_NUM, the number and the four batch fields keep whatever the
        // new row already holds.
        if (serial && hasValue(*serial)) {
            copyAll(*baseRows, *rows, { "SN_NUM" }, form, rowTable);
            // A batch of its own: the base's empty batch fields clear the target's.
            for (const char *name : { "KOLBLIK_KUNI", "PARTII_TOOTM_AEG", "PARTII_EAN", "PARTII_LISAINFO" }) {
                const db::Field *source = baseRows->FindField(QLatin1String(name));
                db::Field *target = rows->FindField(QLatin1String(name));
                if (!source || !target) continue;
                ensureEditing(*rows);
                CopyFieldIfAllowed(*source, *target, true, rowTable, form);
            }
        }
        db::Field *orderRow = rows->FindField(QStringLiteral("TELL_REA_NUM"));
        if (orderLink && orderRow) {
            const int rowId = fieldOf(*baseRows, "L_DOK_READ_ID").AsInteger();
            const db::Field *number = baseRows->FindField(QStringLiteral("L_DOK_REA_NUM"));
            int rowNumber = number ? number->AsInteger() : 0;
            // The finder's answer, read in the base's own transaction, takes precedence over the
            // number in the base's row set, which serves only when no lookup is possible.
            if (dmOtsijaLadu && base.DocTransaction())
                rowNumber = dmOtsijaLadu->LDokReaNumOfRow(rowId, *base.DocTransaction());
            ensureEditing(*rows);
            orderRow->setAsInteger(rowNumber);
        }
        // The last column may already have posted the row, so the state is tested first.
        if (rows->Editing()) rows->Post();
    }
}

// Fills only the head, as a cash document has no rows, and does not post it. The base may be of
// either class: fromStock decides which total is read and whether there are cash desks to copy.
void CopyRDokFromBase(
    TLaduDocWindow &base, TLaduDocWindow &target, const TDocFormDesc &form, TDocCopyFlags flags)
{
    db::DataSet &from = base.Head();
    db::DataSet &to = target.Head();
    ensureEditing(to);
    const QDate date = newDocumentDate(to);
    const bool fromStock = base.DocClass() == 2;

    copyAll(from, to, { "PART_ID" }, form);
    if (!fromStock) {
        // Both names are columns of the base. If it moved money from desk 1 to desk 2, a reversed
        // document gets 2 as its source and 1 as its target.
        const char *source = flags.Reversed ? "SIHT_KASSA" : "LAHTE_KASSA";
        const char *targetDesk = flags.Reversed ? "LAHTE_KASSA" : "SIHT_KASSA";
        CopyFieldIfAllowed(fieldOf(from, source), fieldOf(to, "LAHTE_KASSA"), false, QString(), form);
        CopyFieldIfAllowed(fieldOf(from, targetDesk), fieldOf(to, "SIHT_KASSA"), false, QString(), form);
    }
    const TCurrencyChoice currency = ChooseCurrency(fieldOf(from, "VAL_KOOD").AsString(), date);
    if (currency.Replaced)
        fieldOf(to, "VAL_KOOD").setAsString(currency.Code);
    else
        copyAll(from, to, { "VAL_KOOD" }, form);
    // A warehouse base gives its KOIK_KOKKU_VAL, a cash base its SUMMA. The amount is written
    // without asking the form, at the rate that belongs to the currency set above.
    setConvertedAmount(
        fieldOf(from, fromStock ? "KOIK_KOKKU_VAL" : "SUMMA"), fieldOf(to, "SUMMA"), currency.Rate);
    if (!flags.Reversed) copyAll(from, to, { "VIITENUMBER" }, form);
    // A cash document made from a warehouse document always names it.
    if (fromStock || !flags.NotAsBase) {
        fieldOf(to, "ALUSDOK_ID").setAsInteger(base.HeadId());
        // The id alone would not identify the base, since warehouse and cash heads are kept in
        // separate tables.
        fieldOf(to, "ALUSDOK_KLASS").setAsInteger(fromStock ? 2 : 1);
    }
    copyAll(from, to, { "MAKSUSTAMIS_KUUP" }, form);
}

// --- the router ---------------------------------------------------------------------------------

TLaduDocRouter::TLaduDocRouter(QMdiArea *area, std::function<bool()> readOnly)
    : m_area(area)
    , m_readOnly(std::move(readOnly))
{
}

TLaduDocWindow *TLaduDocRouter::FindDocWindow(int docClass, int headId, bool showIt)
{
    // Without an MDI area no open window is ever found, so opening the same document again creates
    // another one.
    if (!m_area) return nullptr;
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::CreationOrder)) {
        // A cross-cast: it succeeds only when the widget's class also derives from TLaduDocWindow.
        // Other sub-windows give null and are skipped.
        auto *window = dynamic_cast<TLaduDocWindow *>(sub->widget());
        if (!window || window->DocClass() != docClass || window->HeadId() != headId) continue;
        if (showIt) {
            if (sub->isMinimized()) sub->showNormal();
            sub->show();
            m_area->setActiveSubWindow(sub);
        }
        return window;
    }
    return nullptr;
}

TLaduDocWindow *TLaduDocRouter::show(TLaduDocWindow *window)
{
    QWidget *widget = window->Widget();
    if (m_area) {
        QMdiSubWindow *sub = ui::addFittedSubWindow(*m_area, *widget);
        sub->show();
        m_area->setActiveSubWindow(sub);
    } else {
        // Without an area the widget is simply shown by itself.
        widget->show();
    }
    return window;
}

TLaduDocWindow *TLaduDocRouter::openByKind(
    int docClass, int headId, const QString &typeCode, const QString &kindCode)
{
    // In read-only state no window is created and the caller gets null. OpenLDok and OpenRDok look
    // for an open window before they come here, so they still bring one forward.
    if (m_readOnly && m_readOnly()) return nullptr;
    if (TLaduDocWindow *open = FindDocWindow(docClass, headId, true)) return open;
    TMyHourGlassSQL wait;
    TDocDescsModule &descs = *dmLaduMainData->DocDescs;
    const strDokID key { typeCode.trimmed(), kindCode.trimmed(), docClass };
    TDocDesc *desc = docClass == 1 ? descs.CashDocDescs.FindDesc(key) : descs.StockDocDescs.FindDesc(key);
    // The kind is not in the set, either because the sets have not been loaded or because a
    // refresh dropped it.
    if (!desc)
        throw EAppError(
            QStringLiteral("Dokumendiliiki %1/%2 pole laaditud").arg(key.DOK_TYYP_KOOD, key.TEH_LIIK_KOOD));
    const TLaduDocMakers &makers = requireMakers(docClass);
    if (!makers.Open) throw EAppError(DocWindowMissingText(docClass));
    TLaduDocWindow *window = makers.Open(*desc, headId);
    try {
        window->UpdateState();
        return show(window);
    } catch (...) {
        // Until show returns, the window belongs to this method. It is freed through its widget,
        // which takes the window object and its document along; deleting the window pointer as
        // well would free it twice.
        delete window->Widget();
        throw;
    }
}

TLaduDocWindow *TLaduDocRouter::OpenRDokByKind(int headId, const QString &typeCode, const QString &kindCode)
{
    return openByKind(1, headId, typeCode, kindCode);
}

TLaduDocWindow *TLaduDocRouter::OpenLDokByKind(int headId, const QString &typeCode, const QString &kindCode)
{
    return openByKind(2, headId, typeCode, kindCode);
}

bool TLaduDocRouter::readKind(
    const char *table, const char *idColumn, int headId, QString &typeCode, QString &kindCode)
{
    // Cleared first, so that a head id without a row leaves both codes empty and the method
    // returns false.
    typeCode.clear();
    kindCode.clear();
    db::Transaction &tr = dmLaduMainData->trOtsiDokProp;
    db::Query query(&dmLaduMainData->Main->dbFirma, &tr);
    // A query parameter cannot stand for a table or column name, so these go into the text. Both
    // callers pass literals; the head id is bound as a parameter.
    query.setSQL(QStringLiteral("select DOK_TYYP_KOOD, TEH_LIIK_KOOD FROM %1 WHERE %2 = :ID")
                     .arg(QLatin1String(table), QLatin1String(idColumn)));
    query.ReadOnly = true;
    const bool started = !tr.InTransaction();
    if (started) tr.StartTransaction();
    try {
        query.ParamByName(QStringLiteral("ID")).setAsInteger(headId);
        query.Open();
        if (!query.Eof()) {
            typeCode = query.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString().trimmed();
            kindCode = query.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
        }
        query.Close();
        if (started) tr.Rollback();
    } catch (...) {
        query.Close();
        if (started && tr.InTransaction()) tr.Rollback();
        throw;
    }
    return !typeCode.isEmpty() && !kindCode.isEmpty();
}

bool TLaduDocRouter::GetLDokKind(int headId, QString &typeCode, QString &kindCode)
{
    return readKind("L_DOK_HEAD", "L_DOK_HEAD_ID", headId, typeCode, kindCode);
}

bool TLaduDocRouter::GetRDokKind(int headId, QString &typeCode, QString &kindCode)
{
    return readKind("R_DOK", "R_DOK_HEAD_ID", headId, typeCode, kindCode);
}

TLaduDocWindow *TLaduDocRouter::OpenLDok(int headId)
{
    // Asked before the kind is read: a document that is already open needs no query.
    if (TLaduDocWindow *open = FindDocWindow(2, headId, true)) return open;
    QString type, kind;
    // Null tells the caller that the head was not found or lacks one of its codes.
    if (!GetLDokKind(headId, type, kind)) return nullptr;
    return OpenLDokByKind(headId, type, kind);
}

TLaduDocWindow *TLaduDocRouter::OpenRDok(int headId)
{
    if (TLaduDocWindow *open = FindDocWindow(1, headId, true)) return open;
    QString type, kind;
    if (!GetRDokKind(headId, type, kind)) return nullptr;
    return OpenRDokByKind(headId, type, kind);
}

TLaduDocWindow *TLaduDocRouter::OpenDok(int headId, int docClass)
{
    if (docClass == 1) return OpenRDok(headId);
    if (docClass == 2) return OpenLDok(headId);
    return nullptr;
}

TLaduDocWindow *TLaduDocRouter::OpenLDokAtRow(int headId, int rowKey, bool byRowNumber)
{
    TLaduDocWindow *window = OpenLDok(headId);
    // A row key of 0 or less means just opening the document.
    if (!window || rowKey <= 0) return window;
    db::DataSet *rows = window->Rows();
    // A row that is being edited is not left: the window comes forward, but its position stays.
    if (!rows || !rows->Active() || rows->Editing()) return window;
    QString field = byRowNumber ? QStringLiteral("L_DOK_REA_NUM") : QStringLiteral("L_DOK_READ_ID");
    int value = rowKey;
    // When the row set does not carry row numbers, the number is turned into a row id. Row 3 of
    // this head might be id 8127, which is then looked for in L_DOK_READ_ID.
    if (byRowNumber && !rows->FindField(field)) {
        field = QStringLiteral("L_DOK_READ_ID");
        if (dmOtsijaLadu && window->DocTransaction())
            value = dmOtsijaLadu->LDokRowIdOfNum(rowKey, *window->DocTransaction(), headId);
    }
    // The result is not used: the caller gets the window even when the row is not found.
    window->LocateRow(field, value);
    return window;
}

TLaduDocWindow *TLaduDocRouter::NewLDok(int position, TLaduDocWindow *base, bool notAsBase, bool reversed)
{
    TMyHourGlassSQL wait;
    TStockDocDescSet &set = dmLaduMainData->DocDescs->StockDocDescs;
    TDocDesc &desc = *set.Item(position);
    const TLaduDocMakers &makers = requireMakers(2);
    if (!makers.New) throw EAppError(DocWindowMissingText(2));
    // A base of another class is ignored, and the new document starts without copied fields.
    if (base && base->DocClass() != 2) base = nullptr;
    // The new document joins the base's family only when it refers to the base; otherwise 0 gives
    // it a family of its own.
    const int family = base && !notAsBase ? fieldOf(base->Head(), "DOK_PEREKOND_ID").AsInteger() : 0;
    TLaduDocWindow *window = makers.New(desc, family);
    try {
        if (base) {
            const TDocDesc &baseDesc = base->Desc();
            // The form is the new kind's, not the base's, so it decides which of the base's fields
            // arrive.
            CopyLDokFromBase(*base, *window, ScreenFormOf(desc), { notAsBase, reversed }, baseDesc.TELL_OPT,
                desc.TELL_OPT);
        }
        // Called after the copying, so that the window's state reflects the copied fields before
        // it is shown.
        window->UpdateState();
        return show(window);
    } catch (...) {
        delete window->Widget();
        throw;
    }
}

TLaduDocWindow *TLaduDocRouter::NewRDok(int position, TLaduDocWindow *base, bool notAsBase, bool reversed)
{
    TMyHourGlassSQL wait;
    TCashDocDescSet &set = dmLaduMainData->DocDescs->CashDocDescs;
    TDocDesc &desc = *set.Item(position);
    const TLaduDocMakers &makers = requireMakers(1);
    if (!makers.New) throw EAppError(DocWindowMissingText(1));
    const int family = base && !notAsBase ? fieldOf(base->Head(), "DOK_PEREKOND_ID").AsInteger() : 0;
    TLaduDocWindow *window = makers.New(desc, family);
    try {
        // Unlike NewLDok, this takes a base of either class; CopyRDokFromBase tells them apart.
        if (base) CopyRDokFromBase(*base, *window, ScreenFormOf(desc), { notAsBase, reversed });
        window->UpdateState();
        return show(window);
    } catch (...) {
        delete window->Widget();
        throw;
    }
}

bool TLaduDocRouter::DeleteLDok(int headId, bool checkPeriod)
{
    if (headId <= 0) return false;
    TMyHourGlassSQL wait;
    QString resultText;
    // An open window deletes its own document. It is looked up without being brought forward; only
    // when no window shows the document does the class's Delete maker do the work.
    if (TLaduDocWindow *window = FindDocWindow(2, headId, false)) {
        int code = 0;
        try {
            code = window->DeleteDocument(checkPeriod, resultText);
        } catch (...) {
            // After an exception the window is closed as well, through its parent when it has one,
            // and the exception goes on to the caller.
            window->Widget()->parentWidget() ? window->Widget()->parentWidget()->close()
                                             : window->Widget()->close();
            throw;
        }
        // A refusal keeps the window open and shows the reason.
        if (code != 0) {
            ui::ShowMessage(resultText);
            return false;
        }
        QWidget *widget = window->Widget();
        // Inside an MDI area the widget's parent is its sub-window, and that frame is what has to
        // be closed.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(widget->parentWidget()))
            sub->close();
        else
            widget->close();
        return true;
    }
    QString type, kind;
    if (!GetLDokKind(headId, type, kind)) return false;
    TDocDesc *desc = dmLaduMainData->DocDescs->StockDocDescs.FindDesc({ type, kind, 2 });
    if (!desc) throw EAppError(QStringLiteral("Dokumendiliiki %1/%2 pole laaditud").arg(type, kind));
    const TLaduDocMakers &makers = requireMakers(2);
    if (!makers.Delete) throw EAppError(DocWindowMissingText(2));
    const int code = makers.Delete(*desc, headId, checkPeriod, resultText);
    if (code != 0) {
        ui::ShowMessage(resultText);
        return false;
    }
    return true;
}

// --- menus --------------------------------------------------------------------------------------

void BuildNewDokMenu(
    const TDocDescSetBase &set, QMenu &menu, const std::function<void(int position)> &onClick)
{
    // actions() returns a list of its own, so entries can be removed from the menu during the
    // loop.
    for (QAction *old : menu.actions()) {
        menu.removeAction(old);
        // deleteLater postpones the freeing until control is back in the event loop, so the menu
        // can even be rebuilt from a handler of one of these entries.
        if (old->menu()) old->menu()->deleteLater();
        old->deleteLater();
    }
    const bool installed = DocMakers(set.DocClass) != nullptr;
    QHash<QString, QMenu *> groups;
    for (int i = 0; i < set.Count(); ++i) {
        const TDocDesc *desc = set.ItemAt(i);
        // Skipped kinds still count in i: with kinds 0 and 2 active and 1 inactive, the entries
        // carry 0 and 2.
        if (!desc->Active) continue;
        QMenu *parent = &menu;
        if (!desc->DOK_MENYYGRUPP_TIITEL.isEmpty()) {
            QMenu *&group = groups[desc->DOK_MENYYGRUPP_TIITEL];
            // A submenu is created at the first active kind of its group and reused for later
            // ones, so it stands where that kind comes in the set and no group is ever empty.
            if (!group) group = menu.addMenu(desc->DOK_MENYYGRUPP_TIITEL);
            parent = group;
        }
        QAction *entry = parent->addAction(desc->TEH_LIIK_NIMI);
        // This is the index that NewLDok and NewRDok take as position. It holds for the set as it
        // is now; after a reload that adds or drops kinds the menu has to be built again.
        entry->setData(i);
        entry->setEnabled(installed);
        // The callback and index are captured by value, because the connection outlives this call.
        // Exceptions are shown here, since they must not pass through Qt's signal and event
        // handling.
        QObject::connect(entry, &QAction::triggered, &menu, [onClick, i] {
            try {
                onClick(i);
            } catch (...) {
                ui::showCurrentException();
            }
        });
    }
}

} // namespace warehouse
