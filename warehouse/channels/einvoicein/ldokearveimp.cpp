/*
 * Turns the e-invoice of a list row into a warehouse document and opens it in a window for the
 * user to check. MakeDocumentOrEntry decides whether a document may be made, FillLDokRows writes
 * its head and rows into a new TdmLDokDesktop, and OpenMadeLDok hands that module to a window. The
 * import row is not linked yet at that point: the head id waits in the module's LDokHeadId, the
 * window and the row id in eiiWait(). When the window reports a save, the list calls
 * SetImportRowDocument to write the link and then EndWait, in that order, because EndWait forgets
 * the row id.
 */
#include "warehouse/channels/einvoicein/ldokearveimp.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/einvoiceimport/earveimp.h"
#include "common/einvoiceimport/earverow.h"
#include "common/finders/otsija.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/vatrates.h"
#include "common/payments/ibanhelpers.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/mdibaas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/mainwin/laduframe.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <optional>

namespace
{

const QString eiiTitle = QStringLiteral("E-arved");
// The warehouse's module in the period locks.
constexpr int eiiWarehouseModule = 1;

// The document waiting for its window to save it, and the row it was made
// for: the list may have moved on by the time the window reports.
struct EiiWait {
    // Turns null by itself when the window is destroyed, so a window that has gone no longer keeps
    // MakeDocumentOrEntry from making the next document.
    QPointer<TfmLDokMDI> window;
    // With 0 no row is looked up, and SetImportRowDocument writes to the row the list stands on.
    int rowId = 0;
};

// One wait for the whole program, not one per list or module; whoever sets or clears it has to
// keep the module's LDokHeadId in step.
EiiWait &eiiWait()
{
    static EiiWait wait;
    return wait;
}

// A parameter of blanks counts as not set, because the callers test the trimmed text for
// emptiness.
QString eiiParam(TdmEArveImp &module, const char *name)
{
    QString value;
    if (module.dm.Params) module.dm.Params->GetParamStr(QLatin1String(name), value, QString());
    return value.trimmed();
}

// A node whose text cannot be read as one value gives an empty text like an absent node, so one
// odd optional element does not stop the import.
QString eiiNodeText(const IXMLNode &node)
{
    if (!node) return QString();
    try {
        return node->Text().trimmed();
    } catch (const EXMLError &) {
        return QString();
    }
}

QString eiiText(const IXMLNode &node, const QString &path)
{
    return node ? eiiNodeText(FindXmlNode(node, path)) : QString();
}

// An absent element reaches the conversion as an empty text; the callers add the results up or
// compare them with 0.
double eiiNumber(const IXMLNode &node, const QString &path)
{
    return payments::XmlStrToFloat(eiiText(node, path));
}

// The elements of that name under the node, in document order.
QList<IXMLNode> eiiChildren(const IXMLNode &node, const QString &name)
{
    QList<IXMLNode> out;
    if (!node) return out;
    for (IXMLNode child = node->FindNode(name); child; child = NextXmlNode(child, QString()))
        out << child;
    return out;
}

// An empty text gives an invalid date, which FillLDokRows tests before it writes a date into the
// head.
QDate eiiDate(const QString &text)
{
    if (text.isEmpty()) return QDate();
    return rtl::toQDate(payments::IsoDateToDate(text));
}

// Whether the row's document, as the database has it now, is valid: the
// list's row may be older than a document saved since.
bool eiiDocumentInDatabase(TdmEArveImp &module, db::DataSet &list)
{
    const int rowId = earveInt(list, "E_ARVE_IMP_ID");
    if (rowId <= 0) return false;
    // The transaction is started if it is not active and is left open on return, as the module's
    // other queries run in it too.
    db::SqlStatement s(&module.trEArveImp);
    if (!module.trEArveImp.Active()) module.trEArveImp.StartTransaction();
    // LH1 is the head the row is linked to, LH2 any head with the same number and type in state 0
    // or 5. The linked head need not be the valid one: if the row points to head 10 in another
    // state and head 12 carries the same number and type in state 0, the count is 1 and the row
    // has its document.
    s.setSQL(QStringLiteral(
        "select count(*) from E_ARVE_IMP I\n"
        "join L_DOK_HEAD LH1 on LH1.L_DOK_HEAD_ID = I.L_DOK_HEAD_ID\n"
        "join L_DOK_HEAD LH2 on LH2.DOK_NR = LH1.DOK_NR and LH2.DOK_TYYP_KOOD = LH1.DOK_TYYP_KOOD\n"
        "  and LH2.STATE in (0, 5)\n"
        "where I.E_ARVE_IMP_ID = :ID and I.L_DOK_HEAD_ID <> 0"));
    s.ParamByName(QStringLiteral("ID")).setAsInteger(rowId);
    s.ExecQuery();
    const bool valid = s.AsInteger(0) > 0;
    s.Close();
    return valid;
}

// Writes one new row field by field, in the order the values depend on each
// other: the form's formulas follow every change (a given sum overrides the
// one a formula made of the quantity and the price) and may walk the rows,
// which posts the row and moves the cursor, so each value goes to the row it
// belongs to, found again by its key.
class EiiRowWriter
{
public:
    explicit EiiRowWriter(db::DataSet &rows)
        : m_rows(rows)
    {
    }
    // The row counts as one of the document's from the start: a row the
    // form sees inserted gets its column formulas over the invoice's values
    // when it is first posted.
    void Start()
    {
        // The handler is put back by the guard also when Append or Post raises; otherwise it would
        // stay off for rows added to this document later.
        const db::DataSet::Event afterInsert = m_rows.AfterInsert;
        m_rows.AfterInsert = nullptr;
        const auto restore = rtl::onScopeExit([this, &afterInsert] { m_rows.AfterInsert = afterInsert; });
        m_rows.Append();
        m_rows.Post();
        // The key is read after the post and is what field() finds the row by from now on, so
        // Start has to come before any value is written.
        m_id = m_rows.FieldByName(QStringLiteral("L_DOK_READ_ID"))->AsInteger();
    }
    void Text(const char *name, const QString &value) { field(name)->setAsString(value); }
    void Number(const char *name, double value) { field(name)->setAsFloat(value); }
    void Integer(const char *name, int value) { field(name)->setAsInteger(value); }
    // A formula may already have posted the row while the last value was set; then there is
    // nothing left to post.
    void Finish()
    {
        if (m_rows.Editing()) m_rows.Post();
    }

private:
    // Gives the field of the row Start made, wherever the cursor is now. If it has moved, the row
    // it stands on is posted first, so that the search does not start from an open edit. A row
    // that cannot be found raises, since writing on would change another row.
    db::Field *field(const char *name)
    {
        const db::Field *key = m_rows.FindField(QStringLiteral("L_DOK_READ_ID"));
        if (!key || key->AsInteger() != m_id) {
            if (m_rows.Editing()) m_rows.Post();
            if (!m_rows.Locate(QStringLiteral("L_DOK_READ_ID"), m_id))
                throw EAppError(_(QStringLiteral("Dokumendi rida on kadunud")));
        }
        // The row may be out of edit state after the search or after a formula's post, so this is
        // checked for each value.
        if (!m_rows.Editing()) m_rows.Edit();
        return m_rows.FieldByName(QLatin1String(name));
    }

    db::DataSet &m_rows;
    int m_id = 0;
};

void eiiInfo(const QString &text)
{
    ui::messageBox(ui::mtInformation, eiiTitle, text);
}

// A document window sits in a frame of the MDI area, and it is the frame that has to be activated;
// a window without one is shown and raised itself.
void eiiBringForward(QWidget *window)
{
    QWidget *frame = window;
    if (auto *mdi = qobject_cast<TfmMDIBaas *>(window); mdi && mdi->FrameWindow()) frame = mdi->FrameWindow();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    frame->show();
    frame->raise();
    frame->activateWindow();
}

} // namespace

namespace warehouse
{

// Null when nothing waits or the window has been destroyed. The list compares this address with
// the sender of a notification.
TfmLDokMDI *TLDokEArveImp::WaitingWindow()
{
    return eiiWait().window.data();
}

// Clears both halves of the wait together and leaves the document itself alone. The row id goes
// too, so a link still to be written has to be written before this call.
void TLDokEArveImp::EndWait(TdmEArveImp &module)
{
    module.LDokHeadId = 0;
    eiiWait() = EiiWait();
}

// Returns true only when a document was made and its window opened; false when there was nothing
// to do, the user was told why or said no, or the filling failed with its error shown. What
// happens depends on the two operation types: only the document's set makes the document without
// asking, both set asks first, only the entry's set raises, and none set raises at once.
bool TLDokEArveImp::MakeDocumentOrEntry(
    TdmEArveImp &module, db::DataSet &list, bool allRows, QWidget *listWindow)
{
    module.KontTehLiik = eiiParam(module, "E_ARVE_XML_KONT_TEH_LIIK");
    module.LaoDokTehLiik = eiiParam(module, "E_ARVE_XML_LAODOK_TEH_LIIK");
    if (module.KontTehLiik.isEmpty() && module.LaoDokTehLiik.isEmpty())
        throw EAppError(_(QStringLiteral("Toimingu tehinguliik määramata (seadistusparameetrid "))
            + QStringLiteral("E_ARVE_XML_KONT_TEH_LIIK") + _(QStringLiteral(" ja "))
            + QStringLiteral("E_ARVE_XML_LAODOK_TEH_LIIK") + QStringLiteral(").") + QLatin1Char('\n')
            + _(QStringLiteral("Probleemi lahendamiseks palun võtke ühendust Tolvar kasutajatoega.")));
    // Posting stands for an accounting entry, which this program refuses further down; here it is
    // chosen when the entry's operation type is the only one set.
    bool posting = !module.KontTehLiik.isEmpty() && module.LaoDokTehLiik.isEmpty();
    if (!earveHasRows(list)) return false;

    // A document still waiting in its window is the one to finish, not a
    // second one to make: only one wait is linked to the list at a time.
    if (module.LDokHeadId > 0 && eiiWait().window) {
        eiiBringForward(eiiWait().window);
        return false;
    }
    bool entryMade = false, documentMade = false;
    module.GetPostedState(list, entryMade, documentMade);
    // The list's own view is asked first, then the database, as either may know of a document.
    if (documentMade || eiiDocumentInDatabase(module, list)) {
        eiiInfo(_(QStringLiteral("Laodokument on juba tehtud")));
        return false;
    }
    if (entryMade) {
        if (module.KontTehLiik.isEmpty()) {
            eiiInfo(_(QStringLiteral("Konteeringukanne on juba tehtud.")));
            return false;
        }
        // The row already has its entry and an entry type is set, so the run counts as posting and
        // ends in the error below instead of making a document beside the entry.
        posting = true;
    }
    // The question is put only when both types are set, because only then could the row have
    // become either an entry or a document.
    if (!module.LaoDokTehLiik.isEmpty() && !posting && !module.KontTehLiik.isEmpty()) {
        if (ui::messageBox(ui::mtConfirmation, eiiTitle,
                _(QStringLiteral("Koostame laodokumendi")) + QStringLiteral("?"), ui::mbOKCancel)
            != ui::mrOk)
            return false;
    }
    if (posting) throw EAppError(_(QStringLiteral("E-arveid konteerida saab ainult finantsmoodulis")));

    // No head has been created yet, so a match that fails or is given up leaves nothing to undo.
    if (!module.FindFirstMatch(list, true, true, allRows)) return false;
    bool made = false;
    try {
        made = FillLDokRows(module, list, allRows, nullptr, listWindow);
    } catch (...) {
        // FillLDokRows turns the errors inside its own try into a message, so this path is for
        // what it lets through. The invoice is dropped on both paths, so the next run cannot fill
        // a document from it.
        module.Invoice = IXMLInvoice();
        throw;
    }
    module.Invoice = IXMLInvoice();
    return made;
}

// The buyer's product code is tried first, as it should be an article code of this company. If it
// is absent or unknown, the seller's code is looked up among the supplier codes of the partner in
// module.PartId. An empty result is no error: the row is then written without an article.
QString TLDokEArveImp::FindArticleByPartnerCode(TdmEArveImp &module, const IXMLNode &entry, bool)
{
    QString code;
    const QString buyerCode = eiiText(entry, QStringLiteral("BuyerProductId"));
    if (!buyerCode.isEmpty()) {
        bool known = false;
        if (dmOtsija) {
            QString name;
            TdmOtsija::TArtikkelWanted wanted;
            wanted.name = &name;
            known = dmOtsija->GetArtikkelData(buyerCode, module.trEArveImp, wanted);
        } else {
            // Without the finder module a plain count answers the same question.
            db::SqlStatement s(&module.trEArveImp);
            s.setSQL(QStringLiteral("select count(*) from ARTIKKEL where ART_ID = :ART_ID"));
            s.ParamByName(QStringLiteral("ART_ID")).setAsString(buyerCode);
            s.ExecQuery();
            known = s.AsInteger(0) > 0;
            s.Close();
        }
        if (known)
            code = buyerCode;
        else
            ui::ShowMessage(_(QStringLiteral("Viga: ")) + _(QStringLiteral("Tundmatu artiklikood '"))
                + buyerCode + QStringLiteral("'"));
    }
    const QString sellerCode = eiiText(entry, QStringLiteral("SellerProductId"));
    if (code.isEmpty() && !sellerCode.isEmpty()) {
        db::SqlStatement s(&module.trEArveImp);
        // If several articles carry the same supplier code, the one with the lowest
        // ART_HANKIJAD_ID is taken, so repeated imports choose alike.
        s.setSQL(QStringLiteral("select first 1 ART_ID from ART_HANKIJAD\n"
                                "where PART_ID = :PART_ID and PART_ART_ID = :PART_ART_ID\n"
                                "order by ART_HANKIJAD_ID"));
        s.ParamByName(QStringLiteral("PART_ID")).setAsInteger(module.PartId);
        s.ParamByName(QStringLiteral("PART_ART_ID")).setAsString(sellerCode);
        s.ExecQuery();
        if (!s.Eof()) code = s.AsString(0).trimmed();
        s.Close();
    }
    return code;
}

// Expects module.Invoice and module.PartId to be set. Either a complete document stands in its
// window on return, or the new head is cancelled and the result is false. The error text goes to
// errorText if the caller gave one, else to a message.
bool TLDokEArveImp::FillLDokRows(
    TdmEArveImp &module, db::DataSet &list, bool allRows, QString *errorText, QWidget *listWindow)
{
    bool entryMade = false, documentMade = false;
    module.GetPostedState(list, entryMade, documentMade);
    if (documentMade) return false;

    std::unique_ptr<TdmLDokDesktop> document;
    try {
        const IXMLInvoice &invoice = module.Invoice;
        if (!invoice) throw EAppError(_(QStringLiteral("E-arve puudub")));
        const IXMLNode information = FindXmlNode(invoice, QStringLiteral("InvoiceInformation"));
        // A credit invoice gives its figures without a minus, so the sign is put on the quantities
        // and sums here, while the prices stay as they are.
        const double sign
            = eiiText(information, QStringLiteral("Type.type")) == QLatin1String("CRE") ? -1.0 : 1.0;
        const QDate invoiceDate = eiiDate(eiiText(information, QStringLiteral("InvoiceDate")));
        const QDate dueDate = eiiDate(eiiText(information, QStringLiteral("DueDate")));
        // Checked before the head is created, so a closed period leaves no document to cancel.
        module.dm.AssertPeriodOpen(eiiWarehouseModule, invoiceDate);

        document = std::make_unique<TdmLDokDesktop>(module.dm, module.ladu);
        const int headId = document->CreateLDok(module.LaoDokTehLiik);
        if (headId <= 0)
            throw EAppError(_(QStringLiteral("Viga laodokumendi moodustamisel (")) + QString::number(headId)
                + QStringLiteral(")"));

        db::DataSet &head = document->quLDokHead;
        const auto headField = [&head](const char *name) { return head.FieldByName(QLatin1String(name)); };
        // The head has to be in edit state for each assignment, and a change before it may have
        // ended that, so every field is preceded by this check.
        const auto keepHead = [&head] {
            if (!head.Editing()) head.Edit();
        };
        const IXMLNode sums = FindXmlNode(invoice, QStringLiteral("InvoiceSumGroup"));
        // The head's formulas follow its fields' changes together, at its post.
        std::optional<TProgramFill> headFill(std::in_place, *document);
        keepHead();
        // An invalid date, an empty currency or an empty content text leaves the value CreateLDok
        // gave the head; the document's name and number below are written even when empty.
        if (invoiceDate.isValid()) headField("DOK_KUUP")->setAsDate(invoiceDate);
        keepHead();
        if (dueDate.isValid()) headField("MAKSETAHTAEG")->setAsDate(dueDate);
        keepHead();
        headField("PART_ID")->setAsInteger(module.PartId);
        keepHead();
        const QString currency = eiiText(sums, QStringLiteral("Currency"));
        if (!currency.isEmpty()) headField("VAL_KOOD")->setAsString(currency);
        keepHead();
        headField("DOK_TEG_NIMI")->setAsString(eiiText(information, QStringLiteral("DocumentName")));
        keepHead();
        headField("DOK_TEG_NR")->setAsString(eiiText(information, QStringLiteral("InvoiceNumber")));
        keepHead();
        const QString content = eiiText(information, QStringLiteral("InvoiceContentText"));
        if (!content.isEmpty()) headField("SELGITUS")->setAsString(content);
        if (head.Editing()) head.Post();
        // The fill has to outlast the post above, where the formulas run, and end before the rows
        // start a fill of their own.
        headFill.reset();

        {
            // The window shows the document once its rows are in.
            TProgramFill fill(*document);
            db::DataSet &rows = document->quLDokRead;
            EiiRowWriter row(rows);
            TVatRatesModule *vat = module.ladu.Vat.get();
            for (const IXMLNode &group : eiiChildren(FindXmlNode(invoice, QStringLiteral("InvoiceItem")),
                     QStringLiteral("InvoiceItemGroup"))) {
                for (const IXMLNode &entry : eiiChildren(group, QStringLiteral("ItemEntry"))) {
                    const QString artId = FindArticleByPartnerCode(module, entry, allRows);
                    // Several details of one entry become one row: amounts 3 and 2 give a quantity
                    // of 5. No amount, or amounts that add up to 0, count as 1, which also keeps
                    // the division for the price below defined.
                    double quantity = 0;
                    for (const IXMLNode &detail : eiiChildren(entry, QStringLiteral("ItemDetailInfo")))
                        quantity += eiiNumber(detail, QStringLiteral("ItemAmount"));
                    if (quantity == 0) quantity = 1;
                    const double itemSum = eiiNumber(entry, QStringLiteral("ItemSum"));
                    // Discounts and surcharges are added with the sign the file gives them: an
                    // ItemSum of 100 with an AddSum of -10 gives 90 in KOKKU_SOOD_VAL and leaves
                    // 100 in KOKKU_VAL.
                    double additions = 0;
                    for (const IXMLNode &addition : eiiChildren(entry, QStringLiteral("Addition")))
                        additions += eiiNumber(addition, QStringLiteral("AddSum"));

                    int kmId = 0;
                    // The centre's own VAT code goes before the standard VAT element, as it names
                    // the rate exactly. A code that finds no rate raises and cancels the whole
                    // document, also when there is no VAT module to ask.
                    const IXMLNode vatCode = FindXmlNode(
                        entry, QStringLiteral("ItemReserve[extensionId=\"eakVatCode\"].InformationContent"));
                    if (vatCode) {
                        const QString code = eiiNodeText(vatCode);
                        kmId = vat ? vat->FindVatRateIdByCode(code) : 0;
                        if (kmId == 0)
                            throw EAppError(
                                _(QStringLiteral("Tundmatu km-kood '")) + code + QStringLiteral("'"));
                    } else if (vat) {
                        const QString vatId = eiiText(entry, QStringLiteral("VAT.vatId"));
                        // The reverse of EInvoiceVatCode: TAXEX is 1, NOTTAX is 2, and TAX, an
                        // absent id or any other text is 0. A kind and rate that find nothing
                        // leave kmId at 0 and the row without a KM_ID from the invoice.
                        const int kind = vatId == QLatin1String("TAXEX") ? 1
                            : vatId == QLatin1String("NOTTAX")           ? 2
                                                                         : 0;
                        kmId = vat->FindVatRateId(
                            QString(), kind, eiiNumber(entry, QStringLiteral("VAT.VATRate")));
                    }

                    // The row is started only after the article and the VAT rate are known, so an
                    // unknown VAT code raises before the row exists.
                    row.Start();
                    if (!artId.isEmpty()) row.Text("ART_ID", artId);
                    row.Text("LISASTR", eiiText(entry, QStringLiteral("Description")));
                    row.Number("KOGUS", quantity * sign);
                    // The minus of a credit sits in the quantity, so the price is written without
                    // a sign. For a credit of 2 pieces with an ItemSum of 20 the row gets KOGUS
                    // -2, HIND_VAL 10 and KOKKU_VAL -20.
                    row.Number("HIND_VAL", std::fabs(itemSum / quantity));
                    row.Number("KOKKU_VAL", itemSum * sign);
                    row.Number("KOKKU_SOOD_VAL", (itemSum + additions) * sign);
                    if (kmId > 0) row.Integer("KM_ID", kmId);
                    row.Finish();
                }
            }

            // A penalty is given for the whole invoice and not as an item, so it gets a row of its
            // own, with VAT kind 1 at rate 0 and no article. A penalty of 5 becomes 1 times 5, on
            // a credit invoice -1 times 5 with a sum of -5.
            const double penalty = eiiNumber(sums, QStringLiteral("PenaltySum"));
            if (penalty != 0) {
                const int kmId = vat ? vat->FindVatRateId(QString(), 1, 0) : 0;
                row.Start();
                row.Text("LISASTR", _(QStringLiteral("Viivis/trahv")));
                row.Number("HIND_VAL", penalty);
                row.Number("KOGUS", sign);
                row.Number("KOKKU_VAL", penalty * sign);
                row.Number("KOKKU_SOOD_VAL", penalty * sign);
                if (kmId > 0) row.Integer("KM_ID", kmId);
                row.Finish();
            }
        }

        // The window owns the module from here on, also when it fails.
        OpenMadeLDok(module, document.release(), listWindow, 0);
        // The row is remembered only after the window has opened. The next call keeps the head id
        // in memory and writes nothing to the database, since the user may still close the window
        // without saving.
        eiiWait().rowId = earveInt(list, "E_ARVE_IMP_ID");
        SetImportRowDocument(module, list, headId, false);
        return true;
    } catch (const std::exception &e) {
        // The head is cancelled while its module still exists. A second error from the cancelling
        // is swallowed, so that the first one is what the user reads.
        if (document) {
            try {
                if (document->GetHeadId() > 0) document->CancelLDok();
            } catch (...) {
            }
            document.reset();
        }
        const ui::ErrorText error = ui::exceptionText(e);
        // A silent error, such as a cancelled question, ends the run without a text.
        if (error.silent) return false;
        const QString text = _(QStringLiteral("Viga: ")) + error.text;
        if (errorText)
            *errorText = text;
        else
            ui::ShowMessage(text);
        return false;
    }
}

// Works in two steps. Without writeNow the head id is only kept in the module, which marks the
// document as waiting; with writeNow the id is written to the import row and committed.
void TLDokEArveImp::SetImportRowDocument(TdmEArveImp &module, db::DataSet &list, int headId, bool writeNow)
{
    if (!writeNow) {
        module.LDokHeadId = headId;
        return;
    }
    // The list is moved only if it no longer stands on the remembered row; a row that cannot be
    // found raises before anything is written.
    const int rowId = eiiWait().rowId;
    if (rowId > 0 && earveInt(list, "E_ARVE_IMP_ID") != rowId
        && !list.Locate(QStringLiteral("E_ARVE_IMP_ID"), rowId))
        throw EAppError(_(QStringLiteral("E-arve rida on kadunud")));
    db::Transaction &transaction = earveTransaction(list, module.trEArveImp);
    try {
        if (!list.Editing()) list.Edit();
        list.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->setAsInteger(headId);
        list.Post();
        earveCommitRetaining(transaction);
    } catch (...) {
        // The list is taken out of edit state before the error goes on, so the unsaved id does not
        // stay in the row and get posted later.
        if (list.Editing()) list.Cancel();
        throw;
    }
    // The joined number and state are the document's once the row is read
    // again; the operator learns that number.
    list.Refresh();
    module.RegisterDocNumber(list);
}

// Owns the document from the call on: it goes to the window, and a failure cancels the head,
// deletes the window and raises again. CloseMessage is handed to the window as given.
TfmLDokMDI *TLDokEArveImp::OpenMadeLDok(
    TdmEArveImp &module, TdmLDokDesktop *document, QWidget *listWindow, int closeMessage)
{
    auto *window = new TfmLDokMDI(nullptr, document, &LDokModuleDesc(*document));
    try {
        window->CloseMessage = closeMessage;
        // Tracking makes the list hear of the window's events through LinkedWindowNotify, where
        // the row is linked and the wait ended; without it the list would stay disabled.
        if (auto *list = qobject_cast<TfmMDIBaas *>(listWindow)) window->TrackComponent(list);
        ShowInfoPanelOn(module, window);
        window->UpdateState();
        ShowLDokWindowInMain(*window);
        eiiBringForward(window);
    } catch (...) {
        // The module goes with the window, the new head before it.
        try {
            if (document->GetHeadId() > 0) document->CancelLDok();
        } catch (...) {
        }
        window->CloseMessage = 0;
        delete window;
        throw;
    }
    // Set only after every step has succeeded, so a window that failed to open is never the
    // waiting one.
    eiiWait().window = window;
    // The list stays disabled until LinkedWindowNotify enables it again, so the user cannot start
    // another row from it meanwhile.
    if (listWindow) listWindow->setEnabled(false);
    return window;
}

// Moves the list's one info panel to the top of the document window. It becomes a child of that
// window and would be destroyed with it, so the list has to take it back before the window goes.
// Without a panel, or with another kind of window, nothing happens.
void TLDokEArveImp::ShowInfoPanelOn(TdmEArveImp &module, QWidget *documentWindow)
{
    QWidget *panel = module.InfoPanel;
    auto *window = qobject_cast<TfmMDIBaas *>(documentWindow);
    if (!panel || !window) return;
    if (panel->parentWidget() != window) {
        panel->setParent(window);
        window->ClientLayout()->insertWidget(0, panel);
    }
    // Qt hides a widget when its parent changes, so the panel has to be shown again after the
    // move.
    panel->setVisible(true);
}

} // namespace warehouse
