/*
 * Brings e-invoices from files or from the operator into the E_ARVE_IMP table and serves later
 * actions on the stored rows. Import obtains one document at a time and hands it to
 * ImportEInvoice, which checks it, writes its invoices and an import session in one transaction,
 * and reports the counts or the error. The stored XML, the attachment and the operator's link are
 * read back from a row afterwards. The operator client is shared through dmEAK_ERP, and the
 * datasets here work in trEArveImp, so edits have to be posted or cancelled before it is committed
 * or rolled back.
 */
#include "common/einvoiceimport/earveimp.h"
#include "common/einvoiceimport/earverow.h"
#include "platform/rtl/fileerrors.h"

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/einvoiceop/eakerp.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/inifiles.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Points to the first module constructed; a later one does not replace it, and the destructor
// clears it only for the module it points to.
TdmEArveImp *dmEArveImp = nullptr;

namespace
{

const QString kImportTitle = QStringLiteral("E-arvete import");
const QString kCrLf = QStringLiteral("\r\n");

// The columns of a stored invoice, written by the edit statements of both
// datasets; the joined states of the entry and the document are not.
const char *const kEArveImpColumns = "E_ARVE_IMP_ID,INVOICE_ID,SELLER_REGNUMBER,DOCUMENT_NAME,INVOICE_DATE,"
                                     "INVOICE_NUMBER,INVOICE_TYPE,SELLER_NAME,INVOICE_CONTENT_TEXT,TOTAL_SUM,"
                                     "VAL_KOOD,E_ARVE_XML,SRC_TYPE_ID,IMPORTED,IMP_SESS_ID,TEE_DOK_KANNE,"
                                     "KANDE_HEAD_ID,L_DOK_HEAD_ID,E_ARVE_ATTACH_FILENAME,E_ARVE_ATTACH_BIN,"
                                     "E_ARVE_ATTACH_SAVENAME";

// The entry's current version (KH2) and the warehouse document's (LH2) of a
// stored invoice, as both datasets read them.
const QString kEArveStateJoins = QStringLiteral(
    "left join KANDE_HEAD KH1 on KH1.HEAD_ID = E_ARVE_IMP.KANDE_HEAD_ID\n"
    "left join KANDE_HEAD KH2 on KH2.KANDE_NR = KH1.KANDE_NR and KH2.STATE in (0, 2, 5)\n"
    "left join L_DOK_HEAD LH1 on LH1.L_DOK_HEAD_ID = E_ARVE_IMP.L_DOK_HEAD_ID\n"
    "left join L_DOK_HEAD LH2 on LH2.DOK_NR = LH1.DOK_NR and LH2.DOK_TYYP_KOOD = LH1.DOK_TYYP_KOOD\n"
    "  and LH2.STATE in (0, 2, 5)\n");
// KH2 and LH2 are aliases from kEArveStateJoins, so the two constants have to be used in the same
// statement. The joins are left joins: an invoice without an entry or document reads null here,
// which is why GetPostedState tests for null before it compares a state.
const QString kEArveStateColumns = QStringLiteral(
    "KH2.KANDE_NR, KH2.STATE as KANDE_STATE, LH2.DOK_NR as L_DOK_NR, LH2.STATE as L_DOK_STATE");

// The error that ends the storing of one document: its text is what the
// summary or the box says.
class EEArveImportError : public EAppError
{
public:
    using EAppError::EAppError;
};

// A client made for one operation goes when the operation ends; one that
// was there already (an import run in progress) stays.
class EakErpForCall
{
public:
    explicit EakErpForCall(TdmEArveImp &module)
        : m_module(module)
        , m_made(dmEAK_ERP == nullptr)
    {
        // This has to come after m_made is set: GetEakErp fills dmEAK_ERP, so a later test would
        // find a client each time and the destructor would never free one.
        m_client = module.GetEakErp();
    }
    ~EakErpForCall()
    {
        if (m_made) m_module.FreeEakErp();
    }
    // Copying is barred because the copy that ended first would free the client while the other
    // still used it.
    EakErpForCall(const EakErpForCall &) = delete;
    EakErpForCall &operator=(const EakErpForCall &) = delete;
    TdmEAK_ERP *operator->() const { return m_client; }

private:
    TdmEArveImp &m_module;
    bool m_made;
    TdmEAK_ERP *m_client = nullptr;
};

// The invoice's label in messages: its number, else its id.
QString earveInvoiceLabel(TXMLInvoice &invoice)
{
    // A number made of blanks counts as missing: with the number "  " and the id 77 the label is
    // "invoiceId=77".
    const QString number = invoice.Get_InvoiceInformation()->Get_InvoiceNumber().trimmed();
    if (!number.isEmpty()) return _(QStringLiteral("Arve nr")) + QLatin1Char(' ') + number;
    return QStringLiteral("invoiceId=") + invoice.Get_invoiceId();
}

// An invoice that cannot be stored as it stands is a broken file too: the
// text says which invoice and what.
[[noreturn]] void earveBrokenInvoice(TXMLInvoice &invoice, const QString &what)
{
    // For invoice 12 with the total "abc" the text, before translation, is "Vigane fail: Arve nr
    // 12: vigane arve summa 'abc'".
    throw EEArveImportError(_(QStringLiteral("Vigane fail")) + QStringLiteral(": ")
        + earveInvoiceLabel(invoice) + QStringLiteral(": ") + what);
}

// The XML laid out with indentation for reading; the text as it is when it
// does not parse.
QString earveIndentedXml(const QString &xml)
{
    QString out;
    QXmlStreamReader reader(xml);
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    // The reader also reports its end after a parse error, so the loop stops on broken XML and the
    // test after it decides which text is returned.
    while (!reader.atEnd()) {
        reader.readNext();
        // Old line breaks and indentation are dropped, or they would mix with those the writer
        // adds.
        if (reader.isWhitespace()) continue;
        // Without this token the writer puts out no XML declaration, so the text shown begins at
        // the root element.
        if (reader.tokenType() == QXmlStreamReader::StartDocument) continue;
        writer.writeCurrentToken(reader);
    }
    return reader.hasError() ? xml : out.trimmed();
}

// The saved attachment's name as the row keeps it: under the documents
// folder relative to it, elsewhere whole.
QString earveRelativeToDocDir(const QString &path, const QString &docDir)
{
    if (docDir.isEmpty()) return path;
    const QString relative = QDir(docDir).relativeFilePath(path);
    // With the folder /docs, /docs/in/a.pdf becomes in/a.pdf, while /tmp/a.pdf would become
    // ../tmp/a.pdf and is therefore kept whole. The second test is for Windows, where a path on
    // another drive has no relative form and comes back absolute.
    if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative)) return path;
    return relative;
}

// Reverses earveRelativeToDocDir: in/a.pdf with the folder /docs gives /docs/in/a.pdf. An empty
// name, an absolute one, or any name when there is no documents folder comes back unchanged.
QString earveUnderDocDir(const QString &name, const QString &docDir)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || docDir.isEmpty()) return name;
    return QDir(docDir).filePath(name);
}

} // namespace

// --- free functions --------------------------------------------------------------------------

QString EArveSrcText(int origin)
{
    // A code with no name here is shown as its number, so a row of an unknown origin can still be
    // told apart.
    switch (origin) {
    case esFile:
        return QStringLiteral("failist");
    case esOperator:
        return QStringLiteral("eak erp");
    default:
        return QString::number(origin);
    }
}

// Decides whether the operator can be used and fills the captions and permissions to match. The
// result is 3 when both the service secret and an address are found, otherwise 0, and the three
// permissions follow it together.
int GetEArveSeaded(TdmTolvarMainData &mainData, TEArveSeaded &seaded)
{
    seaded.ImportCaption = QStringLiteral("Impordi e-Arvekeskus ERP kaudu");
    QString auth, url;
    auth = mainData.Params->GetServiceSecret(QLatin1String(eakerp::kAuth));
    int result = 0;
    if (!auth.trimmed().isEmpty()) {
        // The address is looked for in three places, each tried only when the one before gave
        // nothing but blanks: the parameter, the general parameter for the chart, and the ini
        // file.
        mainData.Params->GetParamStr(QLatin1String(eakerp::kUrl), url, QString());
        if (url.trimmed().isEmpty())
            url = mainData.Params->GetYldParam(QLatin1String(eakerp::kUrl), mainData.ChartId);
        if (url.trimmed().isEmpty())
            url = TIniFile(GetIniFileName()).ReadString(IniSectionMain, IniKeyEakErpUrl, QString());
        if (!url.trimmed().isEmpty()) result = 3;
    }
    const bool on = result == 3;
    seaded.RegisterAllowed = on;
    seaded.RejectAllowed = on;
    seaded.LinkAllowed = on;
    seaded.RegisterCaption
        = on ? _(QStringLiteral("Registreeri meie dokumendinumber e-Arvekeskuses")) : QString();
    seaded.LinkCaption = on ? _(QStringLiteral("Ava e-Arvekeskuse dokumendilink")) : QString();
    return result;
}

// Cuts a file name that came from outside down to its last part: "in\2024\arve.pdf" gives
// "arve.pdf". An empty result means that no usable name was left, and callers have to test for it.
QString EArveAttachmentBaseName(const QString &name)
{
    QString base = name;
    // Backslashes are turned first, so that a Windows path is cut in the same way on a system
    // where the backslash is an ordinary character.
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and keeps the whole name. A
    // name that ends in a slash leaves nothing.
    base = base.mid(base.lastIndexOf(QLatin1Char('/')) + 1);
    // A drive letter ("C:manus.pdf") names no folder of ours either.
    if (base.size() > 2 && base.at(1) == QLatin1Char(':') && base.at(0).isLetter()) base = base.mid(2);
    base = base.trimmed();
    // The two dot names stand for folders, so they count as no file name.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) return QString();
    return base;
}

// Judges by the part after the last dot, in any letter case: "arve.PDF" is accepted,
// "arve.pdf.exe" is refused because its suffix is exe, and so is a name without a suffix.
bool EArveAttachmentOpenable(const QString &path)
{
    static const QSet<QString> kinds = { QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("tif"),
        QStringLiteral("tiff"), QStringLiteral("webp") };
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

bool EArveLinkOpenable(const QString &link)
{
    const QString lower = link.trimmed().toLower();
    return lower.startsWith(QLatin1String("https://")) || lower.startsWith(QLatin1String("http://"));
}

// --- the module ------------------------------------------------------------------------------

TdmEArveImp::TdmEArveImp(TdmTolvarMainData &mainData, TdmLaduMainData &laduData, QObject *owner)
    : QObject(owner)
    , dm(mainData)
    , ladu(laduData)
{
    setObjectName(QStringLiteral("dmEArveImp"));
    trEArveImp.setDefaultDatabase(&dm.dbFirma);
    trEArveImp.Params = db::ReadCommittedNoWait();
    const QStringList columns = db::ColumnList(kEArveImpColumns);
    const db::UpdateSql update
        = db::TableUpdateSql(QStringLiteral("E_ARVE_IMP"), columns, { QStringLiteral("E_ARVE_IMP_ID") });
    // Runs before the post in both invoice datasets, so that an appended row has its key when the
    // insert statement is executed.
    auto assignKey = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("E_ARVE_IMP_ID"), QStringLiteral("GEN_E_ARVE_IMP_ID"));
    };

    // Finds one invoice by its id and its seller, the pair that tells a stored invoice from a new
    // one. The session is joined with a left join, so a row whose session was deleted is found too
    // and ImportEInvoice can take it over instead of adding a second one.
    quEArveImp.Name = QStringLiteral("quEArveImp");
    quEArveImp.setDatabase(&dm.dbFirma);
    quEArveImp.setTransaction(&trEArveImp);
    // The states of the entry and the document tell a re-fetch from the
    // operator whether the row was made already.
    quEArveImp.setSQL(QStringLiteral("select E_ARVE_IMP.*, S.DELETED as IMP_SESS_DELETED, ")
        + kEArveStateColumns
        + QStringLiteral("\nfrom E_ARVE_IMP\n"
                         "left join IMP_SESS S on S.IMP_SESS_ID = E_ARVE_IMP.IMP_SESS_ID\n")
        + kEArveStateJoins
        + QStringLiteral("where E_ARVE_IMP.INVOICE_ID = :INVOICE_ID\n"
                         "  and E_ARVE_IMP.SELLER_REGNUMBER = :SELLER_REGNUMBER"));
    quEArveImp.Update = update;
    // Has to give the same columns as the select above, but finds the row by its key.
    quEArveImp.Update.RefreshSQL = QStringLiteral("select E_ARVE_IMP.*, S.DELETED as IMP_SESS_DELETED, ")
        + kEArveStateColumns
        + QStringLiteral("\nfrom E_ARVE_IMP\n"
                         "left join IMP_SESS S on S.IMP_SESS_ID = E_ARVE_IMP.IMP_SESS_ID\n")
        + kEArveStateJoins + QStringLiteral("where E_ARVE_IMP.E_ARVE_IMP_ID = :E_ARVE_IMP_ID");
    quEArveImp.BeforePost = assignKey;

    quEArveImpList.Name = QStringLiteral("quEArveImpList");
    quEArveImpList.setDatabase(&dm.dbFirma);
    quEArveImpList.setTransaction(&trEArveImp);
    // The inner join leaves out the invoices of deleted sessions, so the user's list is narrower
    // than what quEArveImp finds.
    const QString listFrom = QStringLiteral("\nfrom E_ARVE_IMP\n"
                                            "join IMP_SESS S on S.IMP_SESS_ID = E_ARVE_IMP.IMP_SESS_ID\n"
                                            "  and S.DELETED is null\n")
        + kEArveStateJoins;
    quEArveImpList.setSQL(QStringLiteral("select E_ARVE_IMP.*, ") + kEArveStateColumns + listFrom
        + QStringLiteral(
            "order by E_ARVE_IMP.INVOICE_DATE, E_ARVE_IMP.SELLER_NAME, E_ARVE_IMP.INVOICE_NUMBER"));
    quEArveImpList.Update = update;
    quEArveImpList.Update.RefreshSQL = QStringLiteral("select E_ARVE_IMP.*, ") + kEArveStateColumns + listFrom
        + QStringLiteral("where E_ARVE_IMP.E_ARVE_IMP_ID = :E_ARVE_IMP_ID");
    quEArveImpList.BeforePost = assignKey;
    // The labels and formats are applied after each opening, so they are also set when
    // ImportEInvoice closes and reopens the list.
    quEArveImpList.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "INVOICE_ID", QStringLiteral("Arve ID") }, { "DOCUMENT_NAME", QStringLiteral("DokNimi") },
                { "INVOICE_DATE", QStringLiteral("ArveKuup") },
                { "INVOICE_NUMBER", QStringLiteral("ArveNr") }, { "INVOICE_TYPE", QStringLiteral("Tüüp") },
                { "SELLER_NAME", QStringLiteral("MüüjaNimi") },
                { "SELLER_REGNUMBER", QStringLiteral("MüüjaRegNr") },
                { "INVOICE_CONTENT_TEXT", QStringLiteral("ArveSelgitus") },
                { "TOTAL_SUM", QStringLiteral("ArveSumma") }, { "VAL_KOOD", QStringLiteral("Val") },
                { "TEE_DOK_KANNE", QStringLiteral("Aktiivne") }, { "KANDE_NR", QStringLiteral("KandeNr") },
                { "L_DOK_NR", QStringLiteral("LaoDokNr") }, { "IMPORTED", QStringLiteral("Imporditud") },
                { "SRC_TYPE_ID", QStringLiteral("Päritolu") },
                { "IMP_SESS_ID", QStringLiteral("ImpSessId") } });
        // The XML and the attachment's bytes are read through the menu.
        db::HideFields(ds,
            { "E_ARVE_IMP_ID", "KANDE_HEAD_ID", "KANDE_STATE", "L_DOK_STATE", "L_DOK_HEAD_ID", "E_ARVE_XML",
                "E_ARVE_ATTACH_BIN" });
        // An amount shows its cents, as the other money of the programs.
        if (db::Field *sum = ds.FindField(QStringLiteral("TOTAL_SUM")))
            sum->DisplayFormat = QStringLiteral("#,##0.00");
        if (db::Field *origin = ds.FindField(QStringLiteral("SRC_TYPE_ID")))
            origin->OnGetText = [](const db::Field &field, bool display) {
                return quEArveImpListSRC_TYPE_IDGetText(field, display);
            };
    };

    quImpSess.Name = QStringLiteral("quImpSess");
    quImpSess.setDatabase(&dm.dbFirma);
    quImpSess.setTransaction(&trEArveImp);
    // The condition is never true, so the dataset opens empty: it is there to append a session and
    // to edit it again when the run ends, not to browse old ones.
    quImpSess.setSQL(
        QStringLiteral("select IMP_SESS_ID, MADE_BY, STARTED, FINISHED, IMP_FILE_NAME, IMP_TYYP, "
                       "IMP_BOOKMARK\nfrom IMP_SESS\nwhere 1 = 0"));
    quImpSess.Update = db::TableUpdateSql(QStringLiteral("IMP_SESS"),
        db::ColumnList("IMP_SESS_ID,MADE_BY,STARTED,FINISHED,IMP_FILE_NAME,IMP_TYYP,IMP_BOOKMARK"),
        { QStringLiteral("IMP_SESS_ID") });
    quImpSess.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("IMP_SESS_ID"), QStringLiteral("IMP_SESS_ID_GEN"));
    };

    // Takes the newest bookmark of one origin. A session without a bookmark is passed over: if
    // session 6 has none and session 5 has one, that of 5 is used. Deleting a session takes its
    // bookmark out of use as well, so the next fetch starts from an older one.
    sqlGetImpBookmark.setTransaction(&trEArveImp);
    sqlGetImpBookmark.setSQL(QStringLiteral("select first 1 IMP_BOOKMARK from IMP_SESS\n"
                                            "where IMP_TYYP = :IMP_TYYP and DELETED is null\n"
                                            "  and IMP_BOOKMARK is not null\n"
                                            "order by IMP_SESS_ID desc"));
    sqlOtsiArtikkel.setTransaction(&trEArveImp);

    OpenDialog1.mode = ui::FileRequest::Open;
    OpenDialog1.filter = QStringLiteral("*.xml|*.xml|*.*|*.*");
    OpenDialog1.multiSelect = true;
    SaveDialog1.mode = ui::FileRequest::Save;

    BuildMatching();
    if (!dmEArveImp) dmEArveImp = this;
}

TdmEArveImp::~TdmEArveImp()
{
    // Goes first, so that dmEAK_ERP does not keep pointing to a client whose module is gone.
    FreeEakErp();
    if (dmEArveImp == this) dmEArveImp = nullptr;
}

QString TdmEArveImp::quEArveImpListSRC_TYPE_IDGetText(const db::Field &field, bool)
{
    // A null origin is shown as empty and not as the text of some code.
    return field.IsNull() ? QString() : EArveSrcText(field.AsInteger());
}

// --- the operator client ---------------------------------------------------------------------

TdmEAK_ERP *TdmEArveImp::GetEakErp()
{
    // A client that exists already is returned whoever made it, so its settings are not read
    // again. A new one is noted both in dmEAK_ERP, where others find it, and in m_ownClient, which
    // marks it as this module's to free.
    if (dmEAK_ERP) return dmEAK_ERP;
    QString auth, url, states;
    auth = dm.Params->GetServiceSecret(QLatin1String(eakerp::kAuth));
    dm.Params->GetParamStr(QLatin1String(eakerp::kUrl), url, QString());
    if (url.trimmed().isEmpty()) url = dm.Params->GetYldParam(QLatin1String(eakerp::kUrl), dm.ChartId);
    dm.Params->GetParamStr(QLatin1String(eakerp::kBuyInvoiceStateTypes), states, QString());
    // The namespaces are the installation's, as the address is the
    // company's: a changed service needs no new program.
    TIniFile ini(GetIniFileName());
    erp::SetNamespaces(ini.ReadString(IniSectionMain, IniKeyEakErpNamespace, QString()),
        ini.ReadString(IniSectionMain, IniKeyEakErpEInvoiceNamespace, QString()));
    // Unlike GetEArveSeaded, which falls back to the ini file's address itself, this passes that
    // address on as the default; url can still be empty when the client is made.
    erp::SetDefaultServiceUrl(ini.ReadString(IniSectionMain, IniKeyEakErpUrl, QString()));
    m_ownClient = new TdmEAK_ERP(this, auth.trimmed(), url.trimmed(), false);
    m_ownClient->StateList = states;
    dmEAK_ERP = m_ownClient;
    return m_ownClient;
}

// Frees only a client that this module made; one that others put into dmEAK_ERP is left alone. A
// second call finds m_ownClient null and does nothing, so it can be called at the end of any path.
void TdmEArveImp::FreeEakErp()
{
    if (!m_ownClient) return;
    TdmEAK_ERP *client = m_ownClient;
    // Cleared before the delete, so that a call arriving while the client is being destroyed finds
    // nothing to free.
    m_ownClient = nullptr;
    delete client;
    if (dmEAK_ERP == client) dmEAK_ERP = nullptr;
}

// --- import runs -----------------------------------------------------------------------------

QString TdmEArveImp::GetDocDir()
{
    return dm.GetCompanyDocSubDir(QString(), false, false, false);
}

// Returns true only when at least one file was chosen, and leaves the list untouched otherwise.
// The folder of the first file is kept for the next time, while the file name is cleared so that
// the old one is not proposed again.
bool TdmEArveImp::ChooseImportFiles(QStringList &files)
{
    if (OpenDialog1.folder.isEmpty()) OpenDialog1.folder = GetDocDir();
    const ui::FileChoice choice = ui::chooseFile(OpenDialog1);
    if (!choice.accepted || choice.files.isEmpty()) return false;
    files = choice.files;
    OpenDialog1.folder = QFileInfo(files.front()).absolutePath();
    OpenDialog1.fileName.clear();
    return true;
}

// Runs the import for the given file, for files the user picks, or for one fetch from the
// operator. Any other origin, or a file dialog that is cancelled, ends it without a message.
void TdmEArveImp::Import(int origin, const QString &fileName)
{
    if (origin != esFile && origin != esOperator) return;
    QStringList files;
    if (origin == esFile) {
        if (!fileName.isEmpty())
            files << fileName;
        else if (!ChooseImportFiles(files))
            return;
    } else {
        // One empty name makes the loop below run once for the operator; the source shown to the
        // user is then the service address.
        files << QString();
    }
    TMyHourGlassSQL wait;
    QCoreApplication::processEvents();
    // For a single document ImportEInvoice shows its own message. With several files it hands back
    // a text instead, and the texts are gathered into one box at the end.
    const bool multiFile = origin == esFile && files.size() > 1;
    QStringList runText;
    // Called on the normal path and on the error path, so the client is freed and the results of
    // the files already done are shown even when a later one raises.
    auto finish = [&] {
        FreeEakErp();
        if (!runText.isEmpty()) ui::messageBox(ui::mtInformation, kImportTitle, runText.join(kCrLf));
    };
    // An error while a document is loaded or fetched ends the whole run, whereas a failure inside
    // ImportEInvoice comes back as false and lets the user go on to the next file.
    try {
        for (qsizetype i = 0; i < files.size(); ++i) {
            QString bookmark;
            GetLastBookmark(origin, bookmark);
            IXMLE_Invoice root;
            QString source;
            if (origin == esFile) {
                source = files.at(i);
                root = LoadE_Invoice(source);
            } else {
                TdmEAK_ERP *client = GetEakErp();
                source = client->ServiceUrl();
                IXMLDocument document = TXMLDocument::Create();
                // The export gets the last stored bookmark, and the variable is then passed on to
                // be stored with the new session.
                client->BuyInvoiceExport(bookmark, document);
                root = GetE_Invoice(document);
            }
            QString summary;
            const bool ok = ImportEInvoice(root, origin, multiFile ? &summary : nullptr, bookmark, source);
            if (!multiFile) continue;
            if (!ok) summary = QStringLiteral("VIGA: ") + summary;
            runText << QStringLiteral("* ") + source + QStringLiteral(": ") + summary;
            // The question makes sense only while files remain; a failure of the last one appears
            // in the closing box.
            if (!ok && i + 1 < files.size()) {
                const int answer = ui::messageBox(ui::mtError, kImportTitle,
                    source + QStringLiteral(":") + kCrLf + summary + kCrLf + kCrLf
                        + _(QStringLiteral("Jätame vahele ja proovime järgmist?")),
                    ui::mbOKCancel);
                if (answer == ui::mrCancel) {
                    // After a failure of the very first file the text holds nothing but the error
                    // just shown, so the closing box is left out. From the second file on, earlier
                    // results are still worth showing.
                    if (i == 0) runText.clear();
                    break;
                }
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

namespace
{

// The invoices of the document, after the checks that refuse the whole
// document: its version, its footer's count, an invoice given twice.
int checkedInvoiceCount(TXMLE_Invoice &root)
{
    const int count = root.Get_Invoice()->Count();
    // A document without a footer is refused in either case; the version only decides whether the
    // text speaks of version 1.0 or of a broken file.
    if (!root.HasChildNode(QStringLiteral("Footer"))) {
        if (root.Get_Header()->Get_Version().trimmed() == QLatin1String("1.0"))
            throw EEArveImportError(_(QStringLiteral("E-arve versioon 1.0 ei ole toetatud")));
        throw EEArveImportError(_(QStringLiteral("Vigane fail")));
    }
    const QString version = root.Get_Header()->Get_Version().trimmed();
    // A missing version is let through; "1.2" passes, "2.0" is refused with its number in the
    // message.
    if (!version.isEmpty() && !version.startsWith(QLatin1String("1.")))
        throw EEArveImportError(_(QStringLiteral("E-arve versioon %1 ei ole toetatud")).arg(version));
    quint32 footerCount = 0;
    // A count that cannot be read as a number raises in the getter, and the user is told of a
    // broken file instead of a conversion error.
    try {
        footerCount = root.Get_Footer()->Get_TotalNumberInvoices();
    } catch (const std::exception &) {
        throw EEArveImportError(_(QStringLiteral("Vigane fail")));
    }
    // The element has to be present and its number has to match: a footer that says 3 above 2
    // invoices refuses the document before anything is stored.
    if (!root.Get_Footer()->HasChildNode(QStringLiteral("TotalNumberInvoices"))
        || footerCount != quint32(count))
        throw EEArveImportError(_(QStringLiteral("Vigane fail")));
    // One invoice twice in a document would be stored once and counted
    // as overwritten by itself.
    QSet<QString> keys;
    for (int i = 0; i < count; ++i) {
        IXMLInvoice invoice = root.Get_Invoice()->Get_Item(i);
        const QString seller = invoice->Get_InvoiceParties()->Get_SellerParty()->Get_RegNumber().trimmed();
        // An invoice without a seller number has no key to compare; ImportEInvoice deals with it
        // later.
        if (seller.isEmpty()) continue;
        // The line break keeps the parts apart: seller "12" with id "3" and seller "1" with id
        // "23" would otherwise give the same key.
        const QString key = seller + QLatin1Char('\n') + invoice->Get_invoiceId();
        if (keys.contains(key))
            earveBrokenInvoice(*invoice, _(QStringLiteral("sama arve on failis mitu korda")));
        keys.insert(key);
    }
    return count;
}

// Yes and No hold for one invoice, the other two for the rest of the document.
enum class Answer { Yes, No, YesToAll, NoToAll };

// Whether an invoice stored before is written over, asked until the user
// answers for all of them; breaking off ends the import.
bool askOverwrite(Answer &answer, const QString &sourceName, TXMLInvoice &invoice)
{
    // The answer is kept by the caller between invoices. After a plain Yes or No the question
    // comes again for the next stored invoice, while a ToAll answer skips the box from then on.
    if (answer == Answer::Yes || answer == Answer::No) {
        const int reply = ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            sourceName + QStringLiteral(":") + kCrLf + QStringLiteral("arve nr '")
                + invoice.Get_InvoiceInformation()->Get_InvoiceNumber()
                + QStringLiteral("' on juba olemas, kirjutame üle?"),
            ui::mbYes | ui::mbNo | ui::mbAbort | ui::mbNoToAll | ui::mbYesToAll);
        switch (reply) {
        case ui::mrYes:
            answer = Answer::Yes;
            break;
        case ui::mrYesToAll:
            answer = Answer::YesToAll;
            break;
        case ui::mrNoToAll:
            answer = Answer::NoToAll;
            break;
        case ui::mrAbort:
            // The error reaches the handler of ImportEInvoice, which rolls back the invoices of
            // this document that were already written.
            throw EEArveImportError(_(QStringLiteral("E-arvete import katkestati")));
        default:
            // Any other way of leaving the box counts as No, so nothing is overwritten without a
            // clear yes.
            answer = Answer::No;
            break;
        }
    }
    return answer == Answer::Yes || answer == Answer::YesToAll;
}

// The row's values from the invoice.
void fillInvoiceRow(db::DataSet &row, TXMLInvoice &invoice, int origin)
{
    // Reads and checks the date and the sum before the first field is set, so a broken invoice
    // raises with none of these values written.
    TXMLInvoiceInformation &information = *invoice.Get_InvoiceInformation();
    const QString type = information.Get_Type()->Get_type();
    QString documentName = information.Get_DocumentName().trimmed();
    // A document without a name gets one by its type: DEB gives "arve", any other type
    // "kreeditarve".
    if (documentName.isEmpty())
        documentName = type == QLatin1String("DEB") ? QStringLiteral("arve") : QStringLiteral("kreeditarve");
    const QString dateText = information.Get_InvoiceDate().trimmed();
    // The first ten characters are the date, so "2024-03-05T00:00:00" is read as 5 March 2024.
    // Another order, such as "05.03.2024", is refused.
    const QDate date = QDate::fromString(dateText.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        earveBrokenInvoice(invoice, _(QStringLiteral("vigane arve kuupäev '%1'")).arg(dateText));
    if (invoice.Get_InvoiceSumGroup()->Count() == 0)
        earveBrokenInvoice(invoice, _(QStringLiteral("arvel puudub summa")));
    // The total and the currency come from the first sum group; further groups remain in the
    // stored XML alone.
    IXMLInvoiceSumGroup sums = invoice.Get_InvoiceSumGroup()->Get_Item(0);
    const QString sumText = sums->Get_TotalSum().trimmed();
    bool sumOk = false;
    // The conversion does not follow the user's locale: "12.50" is read, while "12,50" and an
    // empty text are refused.
    const double sum = sumText.toDouble(&sumOk);
    if (!sumOk) earveBrokenInvoice(invoice, _(QStringLiteral("vigane arve summa '%1'")).arg(sumText));

    row.FieldByName(QStringLiteral("SRC_TYPE_ID"))->setAsInteger(origin);
    row.FieldByName(QStringLiteral("INVOICE_TYPE"))->setAsString(type);
    row.FieldByName(QStringLiteral("DOCUMENT_NAME"))->setAsString(documentName);
    row.FieldByName(QStringLiteral("INVOICE_DATE"))->setAsDate(date);
    row.FieldByName(QStringLiteral("INVOICE_NUMBER"))->setAsString(information.Get_InvoiceNumber());
    row.FieldByName(QStringLiteral("INVOICE_CONTENT_TEXT"))
        ->setAsString(information.Get_InvoiceContentText());
    row.FieldByName(QStringLiteral("SELLER_NAME"))
        ->setAsString(invoice.Get_InvoiceParties()->Get_SellerParty()->Get_Name());
    row.FieldByName(QStringLiteral("TOTAL_SUM"))->setAsFloat(sum);
    row.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(sums->Get_Currency().trimmed());
    // Keeps the XML of this one invoice, not of the whole document; GetStoredInvoice relies on
    // Invoice being the root element.
    row.FieldByName(QStringLiteral("E_ARVE_XML"))->setAsString(QString::fromUtf8(invoice.XML()));
}

} // namespace

// Stores a document as a whole or not at all: an error at any invoice rolls back the rows and the
// session written before it. The outcome goes to summary when one is given, otherwise into a
// message box. Returns false on failure and does not pass standard exceptions on.
bool TdmEArveImp::ImportEInvoice(const IXMLE_Invoice &document, int origin, QString *summary,
    const QString &bookmark, const QString &sourceName)
{
    // Tells whether the caller's transaction was running already. If so, the retaining forms of
    // commit and rollback are used, so that datasets open in it, such as the list, stay open.
    const bool wasActive = trEArveImp.Active();
    int added = 0;
    int overwritten = 0;
    int returned = 0;
    m_sessId = 0;
    // A plain Yes makes askOverwrite put the question at the first invoice that needs it.
    Answer answer = Answer::Yes;
    try {
        if (!document) throw EEArveImportError(_(QStringLiteral("Vigane fail")));
        TXMLE_Invoice &root = *document;
        // Checked before the transaction starts, so a refused document has touched no row.
        const int count = checkedInvoiceCount(root);

        if (!trEArveImp.Active()) trEArveImp.StartTransaction();
        const QString ownRegNr = dm.Company.REGNR.trimmed();
        for (int i = 0; i < count; ++i) {
            IXMLInvoice ref = root.Get_Invoice()->Get_Item(i);
            TXMLInvoice &invoice = *ref;
            // One invoice meant for another company refuses the whole document. When our own
            // number is not set, each invoice is refused, since an empty number would otherwise
            // match an empty regNumber.
            if (!invoice.HasAttribute(QStringLiteral("regNumber"))
                || invoice.Get_regNumber().trimmed() != ownRegNr || ownRegNr.isEmpty())
                throw EEArveImportError(
                    _(QStringLiteral("Arve pole mõeldud meile: arve saaja reg.number erineb")));
            const QString invoiceId = invoice.Get_invoiceId();
            const QString seller = invoice.Get_InvoiceParties()->Get_SellerParty()->Get_RegNumber().trimmed();
            if (seller.isEmpty()) {
                const QString reason = _(QStringLiteral("Arvel puudub müüja registrikood"));
                const QString label = earveInvoiceLabel(invoice);
                // A file has no sender to answer to, so it fails here. An operator invoice can be
                // sent back if the user agrees; if not, the import fails with the same text.
                if (origin != esOperator) throw EEArveImportError(reason + QStringLiteral(": ") + label);
                const int ok = ui::messageBox(ui::mtConfirmation, kImportTitle,
                    _(QStringLiteral("VIGA")) + QStringLiteral(": ") + reason + QStringLiteral(": ") + label
                        + kCrLf + kCrLf + _(QStringLiteral("Saadame arve tagasi kinnitusringile?")),
                    ui::mbOKCancel);
                if (ok != ui::mrOk) throw EEArveImportError(reason + QStringLiteral(": ") + label);
                QString text = reason;
                // The reason is filled in already, so RejectInvoice asks nothing more. The return
                // goes to the operator at once and is not part of the database transaction.
                if (!RejectInvoice(invoiceId, text))
                    throw EEArveImportError(reason + QStringLiteral(": ") + label);
                ++returned;
                // A returned invoice gets no row and is counted apart from the added and
                // overwritten ones.
                continue;
            }

            quEArveImp.Close();
            quEArveImp.ParamByName(QStringLiteral("INVOICE_ID")).setValue(invoiceId);
            quEArveImp.ParamByName(QStringLiteral("SELLER_REGNUMBER")).setValue(seller);
            quEArveImp.Open();
            // An operator row that is fetched again (the operator hands back
            // every invoice whose state changed, our registered number
            // included) takes the new content without a question; but a row
            // the user set aside, or one already made into an entry or a
            // document, is not put back for posting by it: remaking it is
            // the user's choice.
            bool keepState = false;
            if (quEArveImp.IsEmpty()) {
                quEArveImp.Append();
                quEArveImp.FieldByName(QStringLiteral("INVOICE_ID"))->setAsString(invoiceId);
                quEArveImp.FieldByName(QStringLiteral("SELLER_REGNUMBER"))->setAsString(seller);
                quEArveImp.FieldByName(QStringLiteral("TEE_DOK_KANNE"))->setAsInteger(1);
                ++added;
            } else {
                const bool sessionDeleted = !earveNull(quEArveImp, "IMP_SESS_DELETED");
                bool overwrite = false;
                // Three cases for an invoice stored before: an operator row fetched again is
                // renewed without a question, a row of a deleted session is taken over without
                // one, and for any other the user decides.
                if (origin == esOperator && earveInt(quEArveImp, "SRC_TYPE_ID") == esOperator) {
                    overwrite = true;
                    bool entryMade = false, documentMade = false;
                    // The state is kept when the row was set aside, that is when TEE_DOK_KANNE is
                    // 0, or when an entry or document was made from it.
                    keepState = earveInt(quEArveImp, "TEE_DOK_KANNE") == 0
                        || GetPostedState(quEArveImp, entryMade, documentMade);
                } else if (sessionDeleted) {
                    overwrite = true;
                } else {
                    overwrite = askOverwrite(answer, sourceName, invoice);
                }
                // A declined invoice is left before Edit, so its row stays as it was and is not
                // counted.
                if (!overwrite) continue;
                quEArveImp.Edit();
                // Puts the row up for posting again, as if it were new.
                if (!keepState) {
                    quEArveImp.FieldByName(QStringLiteral("IMPORTED"))->Clear();
                    quEArveImp.FieldByName(QStringLiteral("TEE_DOK_KANNE"))->setAsInteger(1);
                }
                ++overwritten;
            }

            db::DataSet &row = quEArveImp;
            fillInvoiceRow(row, invoice, origin);

            // The session is made with the first invoice that is really written, after its values
            // passed the checks; a document whose invoices were all skipped leaves no session
            // behind.
            if (m_sessId == 0) m_sessId = StartImpSess(sourceName, origin);
            // A row whose session still stands stays in it even when it is overwritten now. Only a
            // new row or one from a deleted session moves to this run's session, which also brings
            // the latter back into the list.
            if (row.FieldByName(QStringLiteral("IMP_SESS_ID"))->IsNull()
                || !earveNull(row, "IMP_SESS_DELETED"))
                row.FieldByName(QStringLiteral("IMP_SESS_ID"))->setAsInteger(m_sessId);
            // The stored attachment belonged to the earlier content. With the bytes empty,
            // SaveAttachment fetches an operator invoice's file afresh, while the path it was last
            // saved under is kept.
            row.FieldByName(QStringLiteral("E_ARVE_ATTACH_FILENAME"))->Clear();
            row.FieldByName(QStringLiteral("E_ARVE_ATTACH_BIN"))->Clear();
            row.Post();
        }

        if (trEArveImp.Active()) {
            // The bookmark is written in the same transaction as the invoices, so after a rollback
            // the next fetch starts from the earlier bookmark and gets them again.
            if (m_sessId != 0) FinishImpSess(bookmark);
            if (wasActive)
                trEArveImp.CommitRetaining();
            else
                trEArveImp.Commit();
            // The open list is read again only when rows were written; reopening also lets it pick
            // up new rows.
            if (quEArveImpList.Active() && added + overwritten > 0) {
                quEArveImpList.Close();
                quEArveImpList.Open();
            }
        }
    } catch (const std::exception &e) {
        // Open edits are cancelled before the rollback, so neither dataset is left holding a row
        // that was never stored.
        if (quEArveImp.Editing()) quEArveImp.Cancel();
        if (quImpSess.Editing()) quImpSess.Cancel();
        // The session's row goes with the rollback, so its id must not stay behind for a later
        // use.
        m_sessId = 0;
        if (trEArveImp.Active()) {
            if (wasActive)
                trEArveImp.RollbackRetaining();
            else
                trEArveImp.Rollback();
        }
        quEArveImp.Close();
        quImpSess.Close();
        const QString text = ui::exceptionText(e).text;
        if (summary)
            *summary = text;
        else
            ui::ShowError(text);
        return false;
    }
    QString text = QString::number(added) + QStringLiteral(" arve(t) lisatud, ")
        + QString::number(overwritten) + QStringLiteral(" arve(t) kirjutatud üle");
    if (returned > 0)
        text += QStringLiteral(", ") + QString::number(returned)
            + QStringLiteral(" arve(t) saadetud tagasi kinnitusringile");
    if (summary)
        *summary = text;
    else
        ui::messageBox(ui::mtInformation, kImportTitle, sourceName + QStringLiteral(":") + kCrLf + text);
    return true;
}

// --- sessions --------------------------------------------------------------------------------

bool TdmEArveImp::GetLastBookmark(int origin, QString &bookmark)
{
    db::TransactionScope scope(trEArveImp, db::TransactionScope::Join);
    sqlGetImpBookmark.ParamByName(QStringLiteral("IMP_TYYP")).setValue(origin);
    sqlGetImpBookmark.ExecQuery();
    // When there is no earlier bookmark the caller's variable keeps its value, so it has to be set
    // beforehand.
    const bool found = !sqlGetImpBookmark.Eof();
    if (found) bookmark = sqlGetImpBookmark.AsString(0);
    sqlGetImpBookmark.Close();
    scope.commit();
    return found;
}

int TdmEArveImp::StartImpSess(const QString &sourceName, int origin)
{
    if (!quImpSess.Active()) quImpSess.Open();
    quImpSess.Append();
    quImpSess.FieldByName(QStringLiteral("MADE_BY"))->setAsString(dm.UserName.left(30));
    quImpSess.FieldByName(QStringLiteral("IMP_FILE_NAME"))->setAsString(sourceName.left(255));
    quImpSess.FieldByName(QStringLiteral("STARTED"))->setAsDateTime(QDateTime::currentDateTime());
    quImpSess.FieldByName(QStringLiteral("IMP_TYYP"))->setAsInteger(origin);
    quImpSess.Post();
    // The key is assigned as the row is posted, so it can be read only after Post.
    m_sessId = quImpSess.FieldByName(QStringLiteral("IMP_SESS_ID"))->AsInteger();
    return m_sessId;
}

void TdmEArveImp::FinishImpSess(const QString &bookmark)
{
    // Works on the row that StartImpSess left current, so the dataset must not be moved or closed
    // in between; without a session it does nothing.
    if (!quImpSess.Active() || quImpSess.IsEmpty()) return;
    quImpSess.Edit();
    quImpSess.FieldByName(QStringLiteral("FINISHED"))->setAsDateTime(QDateTime::currentDateTime());
    // An empty bookmark is left null, and the search for the last bookmark then passes this
    // session over.
    if (!bookmark.isEmpty()) quImpSess.FieldByName(QStringLiteral("IMP_BOOKMARK"))->setAsString(bookmark);
    quImpSess.Post();
}

// --- a stored invoice ------------------------------------------------------------------------

IXMLInvoice TdmEArveImp::GetStoredInvoice(db::DataSet &dataSet)
{
    // A dataset without rows or a row without XML gives a null reference, which callers have to
    // test for. XML that does not parse raises instead.
    if (!earveHasRows(dataSet)) return IXMLInvoice();
    const QString xml = earveText(dataSet, "E_ARVE_XML");
    if (xml.trimmed().isEmpty()) return IXMLInvoice();
    const IXMLDocument document = TXMLDocument::LoadFromXML(xml.toUtf8());
    return XMLQuery<TXMLInvoice>(document->GetDocBinding(
        QStringLiteral("Invoice"), [] { return std::unique_ptr<TXMLNode>(new TXMLInvoice); }));
}

void TdmEArveImp::ShowInvoiceXml(db::DataSet &dataSet)
{
    if (!earveHasRows(dataSet)) return;
    ShowEArveText(earveIndentedXml(earveText(dataSet, "E_ARVE_XML")), ui::applicationTitle());
}

QString TdmEArveImp::GetDocLink(db::DataSet &dataSet)
{
    if (!earveHasRows(dataSet)) return QString();
    // The member Invoice goes before the stored XML and spares parsing it again; when set, it has
    // to be the invoice of the current row.
    const IXMLInvoice invoice = Invoice ? Invoice : GetStoredInvoice(dataSet);
    if (!invoice) return QString();
    // Among the invoice's extensions the path picks the one whose id is eakInvoiceURL and takes
    // its content.
    const IXMLNode node = FindXmlNode(invoice,
        QStringLiteral("InvoiceInformation.Extension[extensionId=\"eakInvoiceURL\"].InformationContent"));
    if (!node) return QString();
    // A node whose text cannot be read counts as no link, so the caller sees an empty string and
    // no error.
    try {
        return node->Text().trimmed();
    } catch (const EXMLError &) {
        return QString();
    }
}

// Tells whether a current entry or document stands behind the row. With the entry id 15, state 0
// or 5 counts as made and state 2 does not; a null state means that the joins found no current
// version, so that does not count either.
bool TdmEArveImp::GetPostedState(db::DataSet &dataSet, bool &entryMade, bool &documentMade)
{
    entryMade = earveInt(dataSet, "KANDE_HEAD_ID") != 0 && !earveNull(dataSet, "KANDE_STATE")
        && earveInt(dataSet, "KANDE_STATE") != 2;
    documentMade = earveInt(dataSet, "L_DOK_HEAD_ID") != 0 && !earveNull(dataSet, "L_DOK_STATE")
        && earveInt(dataSet, "L_DOK_STATE") != 2;
    return entryMade || documentMade;
}

// --- the attachment --------------------------------------------------------------------------

void TdmEArveImp::FetchAttachment(db::DataSet &dataSet)
{
    if (!earveHasRows(dataSet) || earveInt(dataSet, "SRC_TYPE_ID") != esOperator) return;
    db::Transaction &transaction = earveTransaction(dataSet, trEArveImp);
    EakErpForCall client(*this);
    // Remembers whether the edit was begun here. A row the caller was already editing is not
    // posted, so that the caller's other changes are not written ahead of time.
    const bool editedHere = !dataSet.Editing();
    try {
        if (editedHere) dataSet.Edit();
        dataSet.FieldByName(QStringLiteral("E_ARVE_ATTACH_FILENAME"))->Clear();
        QString fileName;
        {
            // The stream lives only within this block, so it is closed before the row is posted.
            std::unique_ptr<QIODevice> stream
                = dataSet.FieldByName(QStringLiteral("E_ARVE_ATTACH_BIN"))->CreateBlobStream(true);
            client->InvoiceAttachment(earveText(dataSet, "INVOICE_ID"), *stream, &fileName);
        }
        // The operator's name for the file is the seller's: only its last
        // part is ours to use, so that it cannot lead out of the folder.
        const QString base = EArveAttachmentBaseName(fileName);
        if (base.isEmpty())
            dataSet.FieldByName(QStringLiteral("E_ARVE_ATTACH_FILENAME"))->Clear();
        else
            dataSet.FieldByName(QStringLiteral("E_ARVE_ATTACH_FILENAME"))->setAsString(base.left(250));
        if (editedHere) dataSet.Post();
    } catch (...) {
        // A failed download cancels the edit, so the cleared file name and partly written bytes do
        // not reach the table.
        if (dataSet.Editing()) dataSet.Cancel();
        throw;
    }
    if (dataSet.Editing() && editedHere) dataSet.Cancel();
    earveCommitRetaining(transaction);
}

// Returns the full path of the attachment on disk, after saving it if needed, or an empty string
// when there is none or the user cancels. It looks for a file saved earlier, then fetches missing
// bytes from the operator, asks where to save, writes the file and remembers the path in the row.
QString TdmEArveImp::SaveAttachment(db::DataSet &dataSet)
{
    if (!earveHasRows(dataSet)) return QString();
    const bool fetchNeeded
        = earveNull(dataSet, "E_ARVE_ATTACH_BIN") && earveInt(dataSet, "SRC_TYPE_ID") == esOperator;
    const QString docDir = GetDocDir();
    const QString savedName
        = earveUnderDocDir(earveText(dataSet, "E_ARVE_ATTACH_SAVENAME").trimmed(), docDir);
    // A file saved before is used without a question, unless the bytes were cleared by a new
    // import: then the file on disk may hold the old content and is fetched again.
    if (!savedName.isEmpty() && QFileInfo::exists(savedName) && !fetchNeeded) return savedName;
    if (fetchNeeded) FetchAttachment(dataSet);
    const QString attachName = EArveAttachmentBaseName(earveText(dataSet, "E_ARVE_ATTACH_FILENAME"));
    if (attachName.isEmpty()) return savedName;

    QString proposed;
    // The earlier path is proposed as long as its folder exists, even if the file is gone.
    // Otherwise it is the attachment's own name in the documents folder, or the bare name when
    // there is no such folder.
    if (!savedName.isEmpty() && (QFileInfo::exists(savedName) || QFileInfo(savedName).absoluteDir().exists()))
        proposed = savedName;
    else
        proposed = docDir.isEmpty() ? attachName : QDir(docDir).filePath(attachName);
    // A copy is changed, so SaveDialog1 keeps its settings for the next call.
    ui::FileRequest request = SaveDialog1;
    request.folder = QFileInfo(proposed).absolutePath();
    request.fileName = QFileInfo(proposed).fileName();
    const ui::FileChoice choice = ui::chooseFile(request);
    // An attachment fetched above stays in the row after a cancel, so the next attempt needs no
    // download.
    if (!choice.accepted || choice.files.isEmpty()) return QString();
    const QString chosen = earveUnderDocDir(choice.files.front(), docDir);

    QFile file(chosen);
    const QByteArray bytes = dataSet.FieldByName(QStringLiteral("E_ARVE_ATTACH_BIN"))->AsBytes();
    // Writing fewer bytes than the attachment has, for example on a full disk, is an error like a
    // file that does not open, and the path is then not remembered.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw EAppError(
            _(QStringLiteral("Faili '%1' ei saa kirjutada: %2")).arg(chosen, rtl::FileErrorText(file)));
    file.close();
    // A path under the documents folder is kept relative, so it still holds when that folder is
    // reached by another path.
    const QString remembered = earveRelativeToDocDir(chosen, docDir);
    if (remembered != earveText(dataSet, "E_ARVE_ATTACH_SAVENAME")) {
        const bool editedHere = !dataSet.Editing();
        if (editedHere) dataSet.Edit();
        dataSet.FieldByName(QStringLiteral("E_ARVE_ATTACH_SAVENAME"))->setAsString(remembered.left(300));
        dataSet.Post();
        earveCommitRetaining(earveTransaction(dataSet, trEArveImp));
    }
    return chosen;
}

// --- actions at the operator -----------------------------------------------------------------

void TdmEArveImp::RegisterDocNumber(db::DataSet &dataSet)
{
    if (!earveHasRows(dataSet) || earveInt(dataSet, "SRC_TYPE_ID") != esOperator) return;
    // The entry's number goes before the document's, and each counts only in state 0. Entry 120 in
    // state 0 gives "120"; with the entry in state 2 and document 45 in state 0 it is "45"; with
    // neither, the blank set here is sent.
    QString number = QStringLiteral(" ");
    if (earveInt(dataSet, "KANDE_NR") > 0 && !earveNull(dataSet, "KANDE_STATE")
        && earveInt(dataSet, "KANDE_STATE") == 0)
        number = QString::number(earveInt(dataSet, "KANDE_NR"));
    else if (earveInt(dataSet, "L_DOK_NR") > 0 && !earveNull(dataSet, "L_DOK_STATE")
        && earveInt(dataSet, "L_DOK_STATE") == 0)
        number = QString::number(earveInt(dataSet, "L_DOK_NR"));
    EakErpForCall client(*this);
    client->BuyInvoiceRegistered(earveText(dataSet, "INVOICE_ID"), number);
}

bool TdmEArveImp::RejectInvoice(const QString &invoiceId, QString &reason)
{
    // Asks until the reason has more than blanks; a cancel returns false and nothing is sent. A
    // reason that the caller filled in goes out without a question, and one typed here is handed
    // back through the parameter.
    while (reason.trimmed().isEmpty())
        if (!ui::InputQuery(_(QStringLiteral("Saadame e-arve tagasi kinnitusringile?")),
                _(QStringLiteral("Sisestage tagasisaatmise põhjendus / selgitus")), reason))
            return false;
    // When an import is running, this uses its client and leaves it in place; otherwise the client
    // lives for this one call.
    EakErpForCall client(*this);
    client->RejectConfirmation(
        invoiceId, reason, (dm.UserFirstName + QLatin1Char(' ') + dm.UserLastName).trimmed(), QString());
    return true;
}

// Sends the current operator invoice back and then sets its row aside. The reason is a copy, so
// what the user types does not change the caller's text.
void TdmEArveImp::RejectCurrent(db::DataSet &dataSet, QString reason)
{
    if (!earveHasRows(dataSet) || earveInt(dataSet, "SRC_TYPE_ID") != esOperator) return;
    if (!RejectInvoice(earveText(dataSet, "INVOICE_ID"), reason)) return;
    // The row is set aside already, so there is nothing to write.
    if (earveInt(dataSet, "TEE_DOK_KANNE") == 0) return;
    if (!dataSet.Editing()) dataSet.Edit();
    // Reached only after the operator call went through without an error. The 0 also makes
    // ImportEInvoice keep the row set aside when the operator hands the invoice back again.
    dataSet.FieldByName(QStringLiteral("TEE_DOK_KANNE"))->setAsInteger(0);
    dataSet.Post();
    earveCommitRetaining(earveTransaction(dataSet, trEArveImp));
}
