// Posting imported e-invoices: the mass posting of the entry desktop runs
// over the list's rows with the company's e-invoice transaction kind, and
// this module answers its questions: which rows, the elements of an
// invoice that a row group repeats over, the description's variables read
// from the invoice and the mapping rules, and what follows a saved entry.

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/desktop/kannedesktop.h"
#include "common/docdesc/inputvars.h"
#include "common/einvoiceimport/earveimp.h"
#include "common/einvoiceimport/earverow.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QPointer>
#include <QWidget>

namespace
{

const QString kPostingTitle = QStringLiteral("E-arvete konteerimine");
// The origin of entries made of e-invoices, as the journal names it.
constexpr int kEArveParitolu = 23;

QString companyParam(TdmTolvarMainData &dm, const char *name)
{
    QString value;
    if (dm.Params) dm.Params->GetParamStr(QLatin1String(name), value, QString());
    return value.trimmed();
}

QString postChildText(const IXMLNode &node, const QString &path)
{
    if (!node) return QString();
    const IXMLNode found = FindXmlNode(node, path);
    return found ? found->Text().trimmed() : QString();
}

// Invoice amounts are written with a decimal point whatever the user's
// locale; an empty or unreadable one is no amount.
bool invoiceNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}

QString amountText(double value)
{
    return db::formatFloat(QStringLiteral("#,##0.00##"), value);
}

QString dateText(const QString &isoDate)
{
    const QDate day = QDate::fromString(isoDate.left(10), Qt::ISODate);
    if (!day.isValid()) return isoDate;
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(day, QTime()));
}

// 0 no rate given, 1 rates without VAT codes, 2 a rate with its code in the
// last group that had a rate: the groups are the sum groups of the head or
// the item groups of the rows, the records their VAT elements.
int vatInfo(const QList<QList<IXMLNode>> &groups)
{
    int value = 0;
    for (const QList<IXMLNode> &records : groups) {
        for (const IXMLNode &vat : records) {
            if (postChildText(vat, QStringLiteral("VATRate")).isEmpty()) continue;
            value = 1;
            if (!postChildText(vat, QStringLiteral("vatId")).isEmpty()) {
                value = 2;
                break;
            }
        }
    }
    return value;
}

QList<IXMLNode> childrenNamed(const IXMLNode &node, const QString &name)
{
    QList<IXMLNode> out;
    if (!node) return out;
    for (IXMLNode child = FindXmlNode(node, name); child; child = NextXmlNode(child, QString()))
        out << child;
    return out;
}

// The item rows of the invoice across its item groups, in document order.
QList<IXMLNode> itemEntries(const IXMLInvoice &invoice)
{
    QList<IXMLNode> out;
    for (const IXMLNode &group : childrenNamed(
             FindXmlNode(invoice, QStringLiteral("InvoiceItem")), QStringLiteral("InvoiceItemGroup")))
        out << childrenNamed(group, QStringLiteral("ItemEntry"));
    return out;
}

} // namespace

// --- making ------------------------------------------------------------------------------------

namespace
{
TdmEArveImp::TMakeOperation &earveMakeOperation()
{
    static TdmEArveImp::TMakeOperation operation;
    return operation;
}
} // namespace

void TdmEArveImp::InstallMakeOperation(TMakeOperation operation)
{
    earveMakeOperation() = std::move(operation);
}

bool TdmEArveImp::MakeDocumentOrEntry(db::DataSet &dataSet, bool allRows, QWidget *window)
{
    if (const TMakeOperation &operation = earveMakeOperation())
        return operation(*this, dataSet, allRows, window);
    KontTehLiik = companyParam(dm, "E_ARVE_XML_KONT_TEH_LIIK");
    LaoDokTehLiik = companyParam(dm, "E_ARVE_XML_LAODOK_TEH_LIIK");
    if (KontTehLiik.isEmpty() && LaoDokTehLiik.isEmpty())
        throw EAppError(_(QStringLiteral("Toimingu tehinguliik määramata (seadistusparameetrid "))
            + QStringLiteral("E_ARVE_XML_KONT_TEH_LIIK") + _(QStringLiteral(" ja "))
            + QStringLiteral("E_ARVE_XML_LAODOK_TEH_LIIK") + QStringLiteral(").") + QLatin1Char('\n')
            + _(QStringLiteral("Probleemi lahendamiseks palun võtke ühendust Tolvar kasutajatoega.")));
    if (!allRows) {
        if (!earveHasRows(dataSet)) return false;
        bool entryMade = false, documentMade = false;
        GetPostedState(dataSet, entryMade, documentMade);
        if (documentMade) {
            ui::messageBox(ui::mtInformation, kPostingTitle, _(QStringLiteral("Laodokument on juba tehtud")));
            return false;
        }
        if (entryMade && KontTehLiik.isEmpty()) {
            ui::messageBox(
                ui::mtInformation, kPostingTitle, _(QStringLiteral("Konteeringukanne on juba tehtud.")));
            return false;
        }
    }
    if (!KontTehLiik.isEmpty()) PostEntries(dataSet, allRows, window);
    return false;
}

void TdmEArveImp::PostEntries(db::DataSet &dataSet, bool allRows, QWidget *window)
{
    SavedEntries = 0;
    const int answer = ui::messageBox(
        ui::mtConfirmation, kPostingTitle, _(QStringLiteral("Näitame kandeid ?")), ui::mbYesNoCancel);
    if (answer != ui::mrYes && answer != ui::mrNo) return;
    // "Tee" on a row that has an entry makes it again because the user asked
    // for that row; "Tee kõik" passes over what is made, so that a second
    // run over the list never doubles the books.
    const bool remake = !allRows;
    if (!allRows && !FindFirstMatch(dataSet, true, false, false)) return;

    auto *desktop = new TdmKanneDesktop(dm, &ladu, nullptr);
    QPointer<QWidget> guardedWindow(window);
    if (window) {
        window->setEnabled(false);
    }
    m_desktop = desktop;
    QObject::connect(desktop, &QObject::destroyed, this, [this, guardedWindow] {
        m_desktop = nullptr;
        if (guardedWindow) guardedWindow->setEnabled(true);
        if (OnRunEnded) OnRunEnded();
    });
    try {
        desktop->ShowEntryWindow = answer == ui::mrYes;
        desktop->RepostPosted = remake;
        desktop->OnGetContVar = [this](ContInpVar *variable) { GetContVar(variable); };
        desktop->OnGetSystemVar
            = [this](const QString &name, bool &found) { return GetSystemVar(name, found); };
        desktop->OnFirstInGroup = [this](ContVarGroup *group) { return FirstInGroup(group); };
        desktop->OnNextInGroup = [this](ContVarGroup *group) { return NextInGroup(group); };
        desktop->OnFirstSourceRow = [this](TdmKanneDesktop *d) { OnFirstSourceRow(d); };
        desktop->OnNextSourceRow = [this](TdmKanneDesktop *d) { OnNextSourceRow(d); };
        desktop->OnKanneLinked
            = [this](TdmKanneDesktop *d, int headId, int kandeNr) { OnEntrySaved(d, headId, kandeNr); };
        desktop->OnOwnerSet = OnOwnerSet;
        desktop->FixedTehLiik = KontTehLiik;
        desktop->Paritolu = kEArveParitolu;
        m_runAll = allRows;
    } catch (...) {
        delete desktop;
        throw;
    }
    // An error the run does not handle itself (the partner matching's, met
    // while the desktop looks for its next row) ends the run: the desktop
    // goes, so that the window given to it is usable again.
    QPointer<TdmKanneDesktop> run(desktop);
    try {
        desktop->PostDocuments(&dataSet, allRows, !allRows);
    } catch (...) {
        delete run.data();
        throw;
    }
}

// --- choosing the rows -----------------------------------------------------------------------

bool TdmEArveImp::SelectForPosting(db::DataSet &dataSet, bool skipWithDocument, bool skipWithEntry)
{
    Vaste.LookedUp = false;
    if (earveInt(dataSet, "TEE_DOK_KANNE") < 1) return false;
    bool entryMade = false, documentMade = false;
    if (GetPostedState(dataSet, entryMade, documentMade)) {
        if ((documentMade && skipWithDocument) || (entryMade && skipWithEntry)) return false;
    }
    GroupElement = IXMLNode();
    Invoice = GetStoredInvoice(dataSet);
    if (!Invoice) return false;
    PartId = FindOrChoosePartner(Invoice);
    if (PartId <= 0) {
        Invoice = IXMLInvoice();
        return false;
    }
    if (InfoPanel)
        InfoPanel->setProperty(
            "text", _(QStringLiteral(" Alusdokument (e-arve): ")) + GetInvoiceSummary(Invoice));
    return true;
}

bool TdmEArveImp::FindFirstMatch(
    db::DataSet &dataSet, bool skipWithDocument, bool skipWithEntry, bool fromFirst)
{
    if (!earveHasRows(dataSet)) return false;
    if (!fromFirst) return SelectForPosting(dataSet, skipWithDocument, skipWithEntry);
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        if (SelectForPosting(dataSet, skipWithDocument, skipWithEntry)) return true;
    return false;
}

bool TdmEArveImp::FindNextMatch(db::DataSet &dataSet, bool skipWithDocument, bool skipWithEntry)
{
    if (!earveHasRows(dataSet)) return false;
    for (dataSet.Next(); !dataSet.Eof(); dataSet.Next())
        if (SelectForPosting(dataSet, skipWithDocument, skipWithEntry)) return true;
    return false;
}

// A run over all rows passes over what is made already; the run over one
// row has chosen its row before the desktop starts.
void TdmEArveImp::OnFirstSourceRow(TdmKanneDesktop *desktop)
{
    if (desktop && desktop->SourceDataSet) FindFirstMatch(*desktop->SourceDataSet, true, m_runAll, true);
}

void TdmEArveImp::OnNextSourceRow(TdmKanneDesktop *desktop)
{
    if (desktop && desktop->SourceDataSet) FindNextMatch(*desktop->SourceDataSet, true, m_runAll);
}

// --- after an entry was saved ----------------------------------------------------------------

void TdmEArveImp::OnEntrySaved(TdmKanneDesktop *desktop, int headId, int kandeNr)
{
    LastHeadId = headId;
    LastKandeNr = kandeNr;
    if (desktop && desktop->SourceDataSet) StoreEntryHead(*desktop->SourceDataSet);
    ++SavedEntries;
}

void TdmEArveImp::StoreEntryHead(db::DataSet &dataSet)
{
    if (!earveHasRows(dataSet) || earveInt(dataSet, "KANDE_HEAD_ID") == LastHeadId) return;
    db::Transaction &transaction = earveTransaction(dataSet, trEArveImp);
    try {
        if (!dataSet.Editing()) dataSet.Edit();
        dataSet.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->setAsInteger(LastHeadId);
        dataSet.Post();
        // The entry's number now stands in the row; the operator learns it.
        earveCommitRetaining(transaction);
        dataSet.Refresh();
        RegisterDocNumber(dataSet);
    } catch (...) {
        if (dataSet.Editing()) dataSet.Cancel();
        earveCommitRetaining(transaction);
        throw;
    }
    earveCommitRetaining(transaction);
}

// --- the invoice's elements and values ---------------------------------------------------------

bool TdmEArveImp::FirstInGroup(ContVarGroup *group)
{
    Vaste.LookedUp = false;
    GroupElement = Invoice && group ? FindXmlNode(Invoice, group->Name) : IXMLNode();
    return bool(GroupElement);
}

bool TdmEArveImp::NextInGroup(ContVarGroup *group)
{
    Vaste.LookedUp = false;
    if (!GroupElement || !group) return false;
    GroupElement = NextXmlNode(GroupElement, group->Name);
    return bool(GroupElement);
}

void TdmEArveImp::GetContVar(ContInpVar *variable)
{
    if (!variable || GetInvoiceVar(*variable)) return;
    // Not a value of the invoice: the variable's own default, as the engine
    // gives it to variables no document knows.
    variable->Clear();
    const QString expression = variable->GetDefVal();
    if (!expression.trimmed().isEmpty() && m_desktop)
        variable->Assign(m_desktop->EvalExpression(expression, variable->DataType));
}

double TdmEArveImp::GetSystemVar(const QString &name, bool &found)
{
    ContInpVar variable(name);
    found = GetInvoiceVar(variable);
    if (!found) return 0;
    double value = 0;
    if (variable.IsNull()) return 0;
    if (invoiceNumber(variable.AsString(), value)) return value;
    return variable.AsFloat();
}

bool TdmEArveImp::GetInvoiceVar(ContInpVar &variable)
{
    const QString name = variable.GetName().trimmed().toUpper();
    // A typed variable gets the value as the invoice writes it: dates as
    // yyyy-mm-dd and numbers with a decimal point, whatever the user's own
    // conventions are. A text that is no such value is handed on as it is,
    // for the variable's own conversion to refuse.
    const auto setText = [&](const QString &text) {
        if (text.isEmpty()) {
            variable.Clear();
            return true;
        }
        double number = 0;
        const int type = variable.Value->Type();
        if ((type == vtFloat || type == vtInt) && invoiceNumber(text, number)) {
            if (type == vtFloat)
                variable.SetFloat(number);
            else
                variable.SetInt(qint32(number));
            return true;
        }
        if (type == vtDate || type == vtDateTime) {
            const QDateTime when = rtl::dateTimeFromText(text);
            if (when.isValid()) {
                variable.SetDateTime(type == vtDate ? rtl::toDateTime(when.date()) : rtl::toDateTime(when));
                return true;
            }
        }
        variable.SetText(text);
        return true;
    };
    const auto setInt = [&](int value, bool emptyWhenZero) {
        if (emptyWhenZero && value == 0)
            variable.Clear();
        else
            variable.SetInt(value);
        return true;
    };
    if (name == QLatin1String("PART_ID")) return setInt(PartId, false);
    if (name.startsWith(QLatin1String("E_ARVE_IMP_VASTE_"))) {
        const QString part = name.mid(int(qstrlen("E_ARVE_IMP_VASTE_")));
        const bool known = part == QLatin1String("KULUKONTO") || part == QLatin1String("OBJKL_KOOD")
            || part == QLatin1String("ALLKONTO_NR") || part == QLatin1String("LEPING_ID")
            || part == QLatin1String("PROJEKT_ID");
        if (known) {
            FindMappingRule();
            if (part == QLatin1String("KULUKONTO")) return setText(Vaste.KuluKonto.trimmed());
            if (part == QLatin1String("OBJKL_KOOD")) return setText(Vaste.ObjklKood.trimmed());
            if (part == QLatin1String("ALLKONTO_NR")) return setInt(Vaste.AllkontoNr, true);
            if (part == QLatin1String("LEPING_ID")) return setInt(Vaste.LepingId, true);
            return setInt(Vaste.ProjektId, true);
        }
    }
    if (name == QLatin1String("E_ARVE_RIDADE_SELGITUSED")) {
        QStringList texts;
        for (const IXMLNode &entry : itemEntries(Invoice)) {
            const QString text = postChildText(entry, QStringLiteral("Description"));
            if (!text.isEmpty()) texts << text;
        }
        return setText(texts.join(QLatin1Char(' ')));
    }
    if (name == QLatin1String("E_ARVE_KM_INFO_PAISES")) {
        QList<QList<IXMLNode>> groups;
        for (const IXMLNode &sums : childrenNamed(Invoice, QStringLiteral("InvoiceSumGroup")))
            groups << childrenNamed(sums, QStringLiteral("VAT"));
        return setInt(vatInfo(groups), false);
    }
    if (name == QLatin1String("E_ARVE_KM_INFO_RIDADEL")) {
        QList<QList<IXMLNode>> groups;
        for (const IXMLNode &group : childrenNamed(
                 FindXmlNode(Invoice, QStringLiteral("InvoiceItem")), QStringLiteral("InvoiceItemGroup"))) {
            QList<IXMLNode> records;
            for (const IXMLNode &entry : childrenNamed(group, QStringLiteral("ItemEntry")))
                if (const IXMLNode vat = FindXmlNode(entry, QStringLiteral("VAT"))) records << vat;
            groups << records;
        }
        return setInt(vatInfo(groups), false);
    }
    // Any other name is a path: under the row group's element first, then
    // under the invoice.
    const QString path = variable.GetName().trimmed();
    if (path.isEmpty()) return false;
    IXMLNode found = GroupElement ? FindXmlNode(GroupElement, path) : IXMLNode();
    if (!found && Invoice) found = FindXmlNode(Invoice, path);
    if (!found) return false;
    return setText(found->Text().trimmed());
}

QString TdmEArveImp::GetInvoiceSummary(const IXMLInvoice &invoice)
{
    if (!invoice) return QString();
    const IXMLNode information = FindXmlNode(invoice, QStringLiteral("InvoiceInformation"));
    const IXMLNode sums = FindXmlNode(invoice, QStringLiteral("InvoiceSumGroup"));
    QString text = postChildText(information, QStringLiteral("DocumentName")) + _(QStringLiteral(" nr "))
        + postChildText(information, QStringLiteral("InvoiceNumber"));
    if (postChildText(information, QStringLiteral("Type.type")) == QLatin1String("CRE"))
        text += _(QStringLiteral(" (kreeditarve)"));
    const QString invoiceDate = postChildText(information, QStringLiteral("InvoiceDate"));
    text += _(QStringLiteral("; kuupäev ")) + dateText(invoiceDate);
    const QString dueDate = postChildText(information, QStringLiteral("DueDate"));
    if (!dueDate.isEmpty()) {
        const QDate from = QDate::fromString(invoiceDate.left(10), Qt::ISODate);
        const QDate to = QDate::fromString(dueDate.left(10), Qt::ISODate);
        const qint64 days = from.isValid() && to.isValid() ? qAbs(from.daysTo(to)) : 0;
        text += _(QStringLiteral("; maksetähtaeg ")) + dateText(dueDate) + QStringLiteral(" (")
            + QString::number(days) + QStringLiteral(" p)");
    }
    double total = 0;
    const bool hasTotal = invoiceNumber(postChildText(sums, QStringLiteral("TotalSum")), total);
    text += _(QStringLiteral("; arvesumma ")) + (hasTotal ? amountText(total) : QString());
    double value = 0;
    if (invoiceNumber(postChildText(sums, QStringLiteral("PenaltySum")), value) && value != 0)
        text += _(QStringLiteral("; viivis/trahv ")) + amountText(value);
    if (invoiceNumber(postChildText(sums, QStringLiteral("Balance.BalanceEnd")), value) && value != 0)
        text += _(QStringLiteral("; saldo ")) + amountText(value);
    if (invoiceNumber(postChildText(sums, QStringLiteral("TotalToPay")), value)
        && (!hasTotal || value != total))
        text += _(QStringLiteral("; tasuda kokku ")) + amountText(value);
    return text;
}
