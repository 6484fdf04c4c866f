/*
 * Sets up the web-shop datasets (article files, order types, payment methods, transport methods
 * and extra-cost kinds) and holds the handlers that fill in, check and display their rows. Build
 * gives them SQL, keys and handlers and has to run before they are opened, because labels,
 * required marks and field handlers are bound in AfterOpen, when the fields exist. For an article
 * file, the typed name passes through the path helpers, which work on the text alone and do not
 * touch the disk, and a change of name or type derives the MIME type again. The file list also
 * shows the base article's rows, which the edit and delete handlers refuse to change. The
 * extra-cost kinds share the VAT lookup's user count with the owning module, raised on open and
 * lowered on close.
 */
#include "common/masterdata/webshop.h"

#include "common/dbcore/finance.h"
#include "common/masterdata/articlegroups.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/vatrates.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/ui/uiservice.h"

#include <algorithm>

namespace
{

// Hands the field out as a reference, so the name must be a column of the dataset. Code that has
// to cope with an absent column uses FindField, as currentArticleCode does.
db::Field &shopField(db::DataSet &dataSet, const char *name)
{
    return *dataSet.FieldByName(QLatin1String(name));
}

// Both slashes count on every platform, because stored names and the document folder may come from
// either kind of system.
bool isFolderSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// A path as its root ("C:" for a drive, "/" for a root without one, empty
// for a relative path) and its folders and name, "." and ".." resolved.
struct ShopPath {
    QString root;
    QStringList parts;
};

// Works on the text alone, so the path need not exist. "c:\docs\..\pics\a.jpg" gives the root "C:"
// and the parts "pics" and "a.jpg".
ShopPath splitShopPath(const QString &path)
{
    ShopPath result;
    QString rest = path;
    // The size test comes first so that at(0) and at(1) stay inside the string; an empty path ends
    // with no root and no parts.
    if (rest.size() >= 2 && rest.at(0).isLetter() && rest.at(1) == QLatin1Char(':')) {
        result.root = rest.left(2).toUpper();
        // What follows "C:" normally starts with a separator. That yields an empty part, which
        // take drops, so it needs no case of its own.
        rest = rest.mid(2);
    } else if (!rest.isEmpty() && isFolderSeparator(rest.at(0))) {
        result.root = QStringLiteral("/");
    }
    QString part;
    // Closes the part collected so far. A ".." removes the folder before it, or is dropped when
    // there is none; "." and the empty parts left by doubled or trailing separators add nothing.
    const auto take = [&result, &part] {
        if (part == QLatin1String("..")) {
            if (!result.parts.isEmpty()) result.parts.removeLast();
        } else if (!part.isEmpty() && part != QLatin1String(".")) {
            result.parts << part;
        }
        part.clear();
    };
    for (const QChar c : rest) {
        if (isFolderSeparator(c))
            take();
        else
            part += c;
    }
    // The last part has no separator after it, so the loop leaves it open; without this call the
    // file name itself would be lost.
    take();
    return result;
}

// Scans from the end for the last separator and returns what follows it. A colon counts only at
// index 1, as part of a drive: "C:a.jpg" gives "a.jpg", while a colon further on stays in the
// name. A name ending in a separator gives an empty result.
QString shopFileNamePart(const QString &name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i)
        if (isFolderSeparator(name.at(i)) || (i == 1 && name.at(1) == QLatin1Char(':')))
            return name.mid(i + 1);
    return name;
}

// Expresses a file name as seen from the document folder by dropping the folders both share and
// climbing out of the rest. With the folder "C:\Docs\Web", the name "c:\docs\Pics\a.jpg" shares
// one folder, so one ".." is needed and the result is "..\Pics\a.jpg". Where no relative form
// exists, the absolute path comes back.
QString relativeShopName(const QString &name, const QString &docDir)
{
    // Without a document folder there is nothing to be relative to, so the name is returned
    // unchanged.
    if (docDir.trimmed().isEmpty()) return name;
    // The result is joined with one kind of separator: the name's own if it has one, else the
    // folder's, else "/". A backslash wins where both kinds occur.
    const QChar separator = name.contains(QLatin1Char('\\')) ? QLatin1Char('\\')
        : name.contains(QLatin1Char('/'))                    ? QLatin1Char('/')
        : docDir.contains(QLatin1Char('\\'))                 ? QLatin1Char('\\')
                                                             : QLatin1Char('/');
    const ShopPath folder = splitShopPath(docDir);
    ShopPath file = splitShopPath(name);
    QString absolute = name;
    if (file.root.isEmpty()) {
        // A relative name is taken as lying in the document folder. Trailing separators go first
        // so that exactly one stands between folder and name; a folder of just "/" becomes empty
        // here and gets its slash back from the join.
        QString base = docDir;
        while (!base.isEmpty() && isFolderSeparator(base.back()))
            base.chop(1);
        absolute = base + separator + name;
        file = splitShopPath(absolute);
    }
    // Drive letters and the folders of a drive compare as that system does:
    // without regard to case.
    const bool drive = folder.root.endsWith(QLatin1Char(':'));
    const Qt::CaseSensitivity cs = drive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // No number of ".." steps leads from one drive to another, or from a drive to a path without
    // one, so such files keep their absolute path.
    if (folder.root.compare(file.root, Qt::CaseInsensitive) != 0) return absolute;
    qsizetype common = 0;
    // Both bounds are needed, as either path may be the shorter one. The comparison stops at the
    // first difference, since equal names deeper down do not make a shared folder.
    while (common < folder.parts.size() && common < file.parts.size()
        && folder.parts.at(common).compare(file.parts.at(common), cs) == 0)
        ++common;
    QStringList steps;
    // One step up for each folder of the document path that the file does not share; the file's
    // own remaining parts follow.
    for (qsizetype i = common; i < folder.parts.size(); ++i)
        steps << QStringLiteral("..");
    steps += file.parts.mid(common);
    const QString relative = steps.join(separator);
    // Nothing is left when the name denotes the document folder itself. The absolute path is
    // returned then, so the caller does not get an empty name.
    return relative.isEmpty() ? absolute : relative;
}

// The MIME types of the files a web shop shows with its articles.
struct MimeEntry {
    const char *extension;
    const char *type;
};

// Extensions must be lower case and without the dot, because MimeTypeOfFileName lowers the
// extension it looks for and compares exactly. The first match wins.
const MimeEntry shopMimeTypes[] = {
    { "jpg", "image/jpeg" },
    { "jpeg", "image/jpeg" },
    { "jpe", "image/jpeg" },
    { "png", "image/png" },
    { "gif", "image/gif" },
    { "bmp", "image/bmp" },
    { "webp", "image/webp" },
    { "svg", "image/svg+xml" },
    { "tif", "image/tiff" },
    { "tiff", "image/tiff" },
    { "ico", "image/x-icon" },
    { "pdf", "application/pdf" },
    { "txt", "text/plain" },
    { "csv", "text/csv" },
    { "htm", "text/html" },
    { "html", "text/html" },
    { "xml", "text/xml" },
    { "json", "application/json" },
    { "rtf", "application/rtf" },
    { "doc", "application/msword" },
    { "docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
    { "xls", "application/vnd.ms-excel" },
    { "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" },
    { "ppt", "application/vnd.ms-powerpoint" },
    { "pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation" },
    { "odt", "application/vnd.oasis.opendocument.text" },
    { "ods", "application/vnd.oasis.opendocument.spreadsheet" },
    { "zip", "application/zip" },
    { "7z", "application/x-7z-compressed" },
    { "mp3", "audio/mpeg" },
    { "wav", "audio/wav" },
    { "mp4", "video/mp4" },
    { "mpg", "video/mpeg" },
    { "mpeg", "video/mpeg" },
    { "avi", "video/x-msvideo" },
    { "mov", "video/quicktime" },
    { "webm", "video/webm" },
};

} // namespace

// --- files of articles -------------------------------------------------------------------

QString TWebShopModule::GetWebShopDocDir()
{
    return dm->Main->GetCompanyDocDir(false);
}

// Reads the company's document folder only when the result depends on it, which is for type 0 with
// a relative name; otherwise an empty folder is passed on and goes unused.
QString TWebShopModule::GetWebShopDocFileName(const QString &name, int fileType, bool relative)
{
    if (fileType != 0 || !relative) return WebShopDocFileName(name, fileType, relative, QString());
    return WebShopDocFileName(name, fileType, relative, GetWebShopDocDir());
}

// Only type 0 is treated as a path; names of other types, such as web addresses, pass through
// untouched. A type 0 name becomes either the bare file name or a path relative to docDir. The
// folder is a parameter, so the rule itself needs no company settings.
QString TWebShopModule::WebShopDocFileName(
    const QString &name, int fileType, bool relative, const QString &docDir)
{
    if (fileType != 0) return name;
    if (!relative) return shopFileNamePart(name);
    return relativeShopName(name, docDir);
}

QString TWebShopModule::MimeTypeOfFileName(const QString &fileName)
{
    // The folders are cut off before the dot is looked for, so a dot in a folder name is not
    // mistaken for an extension: "v1.2/readme" has none and gets the general type below.
    // "photo.final.JPG" is looked up as "jpg" and gives image/jpeg.
    const QString name = shopFileNamePart(fileName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).trimmed().toLower();
    for (const MimeEntry &entry : shopMimeTypes)
        if (extension == QLatin1String(entry.extension)) return QLatin1String(entry.type);
    return QStringLiteral("application/octet-stream");
}

QString TWebShopModule::ArtVarTypeText(int type)
{
    // The position in this list is the number stored in ART_VAR_TYPE, so entries may be added at
    // the end but not reordered. 3 gives "Valik"; a number outside the list, such as 7, is shown
    // as "7".
    static const char *const texts[] = { "Tekst", "Arv", "JahEi", "Valik", "PikkTekst" };
    if (type < 0 || type >= int(std::size(texts))) return QString::number(type);
    return QLatin1String(texts[type]);
}

// Code of the article whose files are listed, trimmed for comparison. It tells the article's own
// rows from those of its base article.
QString TWebShopModule::currentArticleCode()
{
    const db::DataSet *article = quArtWShopDoc.master();
    // A new article that is not posted yet may leave the set empty while it is being edited, so
    // Editing counts as having a current row.
    if (article && article->Active() && (!article->IsEmpty() || article->Editing()))
        if (const db::Field *code = article->FindField(QStringLiteral("ART_ID")))
            return code->AsString().trimmed();
    // Without an open article the set was opened for the code it was given.
    const db::Param *code = quArtWShopDoc.params().FindParam(QStringLiteral("ART_ID"));
    return code ? code->AsString().trimmed() : QString();
}

// Binds the field properties and handlers each time the set opens. The ID columns are hidden but
// stay in the set, because posting and the handlers work with them.
void TWebShopModule::quArtWShopDocAfterOpen(db::DataSet &dataSet)
{
    const auto inputCheck = [this](db::Field &f, const QString &t) { dm->OnSetInputTextCheck(f, t); };
    for (const char *name : { "ITEM_INFO_FILES_ID", "ART_ID", "ART_VAR_TYYP_ID", "ART_VAR_VAR_ID" })
        shopField(dataSet, name).Visible = false;
    for (const char *name : { "ART_ID", "FILE_TYPE", "FILE_NAME" })
        shopField(dataSet, name).Required = true;
    db::Field &type = shopField(dataSet, "FILE_TYPE");
    type.DisplayLabel = QStringLiteral("Tüüp");
    // Type and name share one handler, so the MIME type comes out the same whichever of the two is
    // entered last.
    type.OnChange = &TWebShopModule::quArtWShopDocFileChange;
    db::Field &name = shopField(dataSet, "FILE_NAME");
    name.DisplayLabel = QStringLiteral("FailiNimi_URL");
    name.OnSetText = [this](db::Field &f, const QString &t) { quArtWShopDocFILE_NAMESetText(f, t); };
    name.OnChange = &TWebShopModule::quArtWShopDocFileChange;
    shopField(dataSet, "DESCRIPTION").DisplayLabel = QStringLiteral("Kirjeldus");
    db::Field &property = shopField(dataSet, "ART_VAR_TYYP_ID");
    property.OnSetText = inputCheck;
    property.OnChange = &TWebShopModule::quArtWShopDocART_VAR_TYYP_IDChange;
    db::Field &propertyName = shopField(dataSet, "ART_VAR_TYYP_NIMI");
    propertyName.DisplayLabel = QStringLiteral("Omadus");
    propertyName.OnSetText = inputCheck;
    db::Field &valueType = shopField(dataSet, "ART_VAR_TYPE");
    valueType.DisplayLabel = QStringLiteral("Tüüp");
    valueType.OnGetText = &TWebShopModule::quArtWShopDocART_VAR_TYPEGetText;
    valueType.OnChange = &TWebShopModule::quArtWShopDocART_VAR_TYPEChange;
    shopField(dataSet, "ART_VAR_VAR_ID").OnSetText = inputCheck;
    db::Field &value = shopField(dataSet, "ART_VAR_VAR_VALUE_0");
    value.DisplayLabel = QStringLiteral("Väärtus");
    value.OnSetText = inputCheck;
}

// With the web shop switched off a new row starts as type 1. With it on the type stays unset, and
// since FILE_TYPE is required the user has to choose one before the row can be posted.
void TWebShopModule::quArtWShopDocNewRecord(db::DataSet &dataSet)
{
    if (!dm->Main->WebShopEnabled) shopField(dataSet, "FILE_TYPE").setAsInteger(1);
}

// Posts the pending article first, then applies the same ownership check as a delete, so a base
// article's row can be neither edited nor deleted from here.
void TWebShopModule::quArtWShopDocBeforeEdit(db::DataSet &dataSet)
{
    TdmLaduMainData::PostMasterBeforeDetailChange(dataSet);
    quArtWShopDocBeforeDelete(dataSet);
}

void TWebShopModule::quArtWShopDocBeforeDelete(db::DataSet &dataSet)
{
    // The SQL lists the rows of both articles. With article "A-1" open and "A" as its base, a row
    // whose ART_ID is "A" is visible but refused here; it has to be changed while "A" itself is
    // the current article. Both sides are trimmed so that padding does not make equal codes
    // differ.
    if (shopField(dataSet, "ART_ID").AsString().trimmed() != currentArticleCode())
        throw EAppError(QStringLiteral("Baasartikli omadus: ei saa siin muuta"));
}

void TWebShopModule::quArtWShopDocBeforePost(db::DataSet &dataSet)
{
    // A type 1 row keeps only its name, so contents loaded while it had another type are dropped
    // before they reach the database.
    if (shopField(dataSet, "FILE_TYPE").AsInteger() == 1) shopField(dataSet, "FILE_BIN").Clear();
}

// Shortens what the user enters: "C:\pics\a.jpg" is stored as "a.jpg" for type 0 and left whole
// for other types. The type is read at the moment of entry.
void TWebShopModule::quArtWShopDocFILE_NAMESetText(db::Field &field, const QString &text)
{
    const int type = shopField(*field.dataSet(), "FILE_TYPE").AsInteger();
    field.setAsString(GetWebShopDocFileName(text, type, false));
}

void TWebShopModule::quArtWShopDocFileChange(db::Field &field)
{
    db::DataSet &dataSet = *field.dataSet();
    const db::Field &type = shopField(dataSet, "FILE_TYPE");
    const QString name = shopField(dataSet, "FILE_NAME").AsString();
    db::Field &mime = shopField(dataSet, "MIME_TYPE");
    // The null test keeps a type that has not been chosen from being read as 0. The MIME type is
    // cleared rather than left alone, so that a row changed from a file to another type does not
    // keep the old one.
    if (!type.IsNull() && type.AsInteger() == 0 && !name.isEmpty())
        mime.setAsString(MimeTypeOfFileName(name));
    else
        mime.Clear();
}

// The value and the data type belong to the property chosen before, so they go when it changes.
// Code that fills in a chosen property must therefore set ART_VAR_TYYP_ID first and the type and
// value after it, or they are cleared again.
void TWebShopModule::quArtWShopDocART_VAR_TYYP_IDChange(db::Field &field)
{
    db::DataSet &dataSet = *field.dataSet();
    for (const char *name : { "ART_VAR_VAR_ID", "ART_VAR_VAR_VALUE_0", "ART_VAR_TYPE" })
        shopField(dataSet, name).Clear();
}

void TWebShopModule::quArtWShopDocART_VAR_TYPEChange(db::Field &field)
{
    // Type 3 ("Valik") is the one accepted without a message. Null returns early too, so clearing
    // the type when the property changes does not raise a warning.
    if (field.IsNull() || field.AsInteger() == 3) return;
    // This only warns; the chosen type stays in the field.
    ui::ShowMessage(QStringLiteral("Hoiatus: Andmetüüp '") + ArtVarTypeText(field.AsInteger())
        + QStringLiteral("' ei ole siin toetatud"));
}

QString TWebShopModule::quArtWShopDocART_VAR_TYPEGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    // Outside display the plain number is given, so an editor works with the stored value and not
    // with the word for it.
    return display ? ArtVarTypeText(field.AsInteger()) : QString::number(field.AsInteger());
}

// --- web-shop settings -------------------------------------------------------------------

void TWebShopModule::quVeebiPoeTehinguLiigidNewRecord(db::DataSet &dataSet)
{
    shopField(dataSet, "TELL_NR_TO_DOK_NR").setAsInteger(0);
    shopField(dataSet, "TELL_NR_TO_ETTEM_DOK_NR").setAsInteger(0);
}

// Keeps at most one order type marked as the default. Rows that are not marked pass at once; for a
// marked one the table is asked for another default, and the exception names it.
void TWebShopModule::quVeebiPoeTehinguLiigidBeforePost(db::DataSet &dataSet)
{
    if (shopField(dataSet, "KASUTA_VAIKIMISI").AsInteger() != 1) return;
    auto *types = dynamic_cast<db::Query *>(&dataSet);
    // The lookup needs the dataset's own database and transaction; a dataset that offers neither
    // is posted without this check.
    if (!types || !types->transaction()) return;
    // An order without a type would become one document per default row.
    db::Query others(types->database(), types->transaction());
    // Reading in the dataset's own transaction lets the query see changes posted there but not yet
    // committed. The row being posted is left out by its ORDER_TYPE, so saving an existing default
    // again does not collide with itself. One hit is enough, hence "first 1".
    others.setSQL(QStringLiteral("select first 1 ORDER_TYPE from W_ORDER_TYPES\n"
                                 "where KASUTA_VAIKIMISI = 1 and ORDER_TYPE <> :ORDER_TYPE"));
    others.ParamByName(QStringLiteral("ORDER_TYPE")).setAsString(shopField(dataSet, "ORDER_TYPE").AsString());
    others.Open();
    if (others.IsEmpty()) return;
    // The code is copied out before the query is closed, because the message below still needs it.
    const QString other = others.FieldByName(QStringLiteral("ORDER_TYPE"))->AsString().trimmed();
    others.Close();
    throw EAppError(_(QStringLiteral("Vaikimisi kasutatav veebipoe tehinguliik on juba olemas (%1). "
                                     "Vaikimisi saab kasutada ainult üht tehinguliiki."))
                        .arg(other));
}

void TWebShopModule::quVeebiPoeTranspordiViisidBeforePost(db::DataSet &dataSet)
{
    db::Field &key = shopField(dataSet, "W_TRANSPORT_METHODS_ID");
    // A key of blanks is not null and would count as a real value. Clearing it makes it a missing
    // key, the state in which a generated one is wanted.
    if (!key.IsNull() && key.AsString().trimmed().isEmpty()) key.Clear();
}

// --- extra-cost kinds --------------------------------------------------------------------

void TWebShopModule::quLisaKuluLiigidNewRecord(db::DataSet &dataSet)
{
    // Here the key is drawn as soon as the row is created, whereas the file and transport sets are
    // bound to their generators in Build.
    db::AssignGeneratedKey(dataSet, QStringLiteral("LKL_ID"), QStringLiteral("LKL_ID_GEN"));
    shopField(dataSet, "KM_KOHUSTUSLIK").setAsInteger(1);
}

void TWebShopModule::quLisaKuluLiigidAfterOpen(db::DataSet &dataSet)
{
    shopField(dataSet, "KM_NIMI").OnGetText
        = [this](const db::Field &f, bool display) { return quLisaKuluLiigidKM_NIMIGetText(f, display); };
    // While this set is open it counts as one user of the VAT lookup, which
    // quLisaKuluLiigidKM_NIMIGetText reads. Each open must be matched by the close below, or the
    // count drifts.
    dm->SetVatLookupUsers(dm->VatLookupUsers + 1);
}

void TWebShopModule::quLisaKuluLiigidAfterClose(db::DataSet &)
{
    // The count is shared with other users of the lookup, so it goes down by one and is not reset;
    // the floor of 0 keeps it from turning negative.
    dm->SetVatLookupUsers(std::max(0, dm->VatLookupUsers - 1));
}

// Looks the row's KM_ID up in the VAT list and uses the field's own joined KM_NIMI when the list
// has no such entry.
QString TWebShopModule::quLisaKuluLiigidKM_NIMIGetText(const db::Field &field, bool)
{
    // The lookup's text (code, name and country) where it holds the rate;
    // a rate of another country shows its own name.
    const QVariant listed = LookupListValue(dm->Vat->quKMLookup, QStringLiteral("KM_ID"),
        shopField(*field.dataSet(), "KM_ID").Value(), QStringLiteral("LIST_FIELD"));
    return listed.isNull() ? field.AsString() : listed.toString();
}

// --- the datasets ------------------------------------------------------------------------

void TWebShopModule::Build()
{
    // The handlers set below run long after Build has returned, so they capture this lambda and
    // bindFlags by value; a reference to either would dangle.
    const auto inputCheck = [this](db::Field &f, const QString &t) { dm->OnSetInputTextCheck(f, t); };
    // Gives 0/1 columns their yes/no text for both display and entry. It is called from AfterOpen
    // handlers, where the fields exist.
    const auto bindFlags = [](db::DataSet &ds, std::initializer_list<const char *> names) {
        for (const char *name : names) {
            db::Field &flag = shopField(ds, name);
            flag.OnGetText = &TdmLaduMainData::OnBoolJahEiGetText;
            flag.OnSetText = &TdmLaduMainData::MyBoolFieldSetText;
        }
    };

    // Files of the article and of its base article.
    const char *const fileColumns
        = "ITEM_INFO_FILES_ID,ART_ID,FILE_TYPE,FILE_NAME,MIME_TYPE,DESCRIPTION,TITLE,"
          "FILE_PURPOSE,FILE_BIN,FILE_TIMESTAMP,ART_VAR_TYYP_ID,ART_VAR_VAR_ID";
    // Shared by the list and the one-row refresh, so both deliver the same columns. The left joins
    // keep files that have no property or value set.
    const QString fileSelect
        = QStringLiteral("select F.ITEM_INFO_FILES_ID, F.ART_ID, F.FILE_TYPE, F.FILE_NAME, F.MIME_TYPE, "
                         "F.DESCRIPTION, F.TITLE,\n"
                         "  F.FILE_PURPOSE, F.FILE_BIN, F.FILE_TIMESTAMP, F.ART_VAR_TYYP_ID, "
                         "T.ART_VAR_TYYP_NIMI, T.ART_VAR_TYPE,\n"
                         "  F.ART_VAR_VAR_ID, V.ART_VAR_VAR_VALUE_0\nfrom ITEM_INFO_FILES F\n"
                         "left join ART_VAR_TYYBID T on T.ART_VAR_TYYP_ID = F.ART_VAR_TYYP_ID\n"
                         "left join ART_VAR_VAR V on V.ART_VAR_VAR_ID = F.ART_VAR_VAR_ID\n");
    quArtWShopDoc.Name = QStringLiteral("quArtWShopDoc");
    // Both parameters come from the current article. An article without a base leaves BAAS_ART_ID
    // null, and as a comparison with null is not true in SQL, only its own files are listed.
    quArtWShopDoc.setSQL(fileSelect
        + QStringLiteral(
            "where F.ART_ID = :BAAS_ART_ID or F.ART_ID = :ART_ID\norder by F.ITEM_INFO_FILES_ID"));
    // Only columns of ITEM_INFO_FILES are listed for writing. The property's name and type and the
    // value's text come from the joined tables and serve display alone.
    finance::MakeEditable(quArtWShopDoc, QStringLiteral("ITEM_INFO_FILES"), db::ColumnList(fileColumns),
        { QStringLiteral("ITEM_INFO_FILES_ID") });
    // Reads one row again by its key, joins included, so the property's name and value text match
    // the IDs just stored.
    quArtWShopDoc.Update.RefreshSQL
        = fileSelect + QStringLiteral("where F.ITEM_INFO_FILES_ID = :ITEM_INFO_FILES_ID");
    quArtWShopDoc.setMaster(&dm->Articles->quArtiklid);
    dm->Articles->RegisterArticleDetail(quArtWShopDoc);
    quArtWShopDoc.AfterOpen = [this](db::DataSet &ds) { quArtWShopDocAfterOpen(ds); };
    quArtWShopDoc.OnNewRecord = [this](db::DataSet &ds) { quArtWShopDocNewRecord(ds); };
    quArtWShopDoc.BeforeInsert = &TdmLaduMainData::PostMasterBeforeDetailChange;
    quArtWShopDoc.BeforeEdit = [this](db::DataSet &ds) { quArtWShopDocBeforeEdit(ds); };
    quArtWShopDoc.BeforeDelete = [this](db::DataSet &ds) { quArtWShopDocBeforeDelete(ds); };
    quArtWShopDoc.BeforePost = &TWebShopModule::quArtWShopDocBeforePost;
    finance::KeyFromGenerator(
        quArtWShopDoc, QStringLiteral("ITEM_INFO_FILES_ID"), QStringLiteral("GEN_ITEM_INFO_FILES_ID"));

    // Order types.
    quVeebiPoeTehinguLiigid.Name = QStringLiteral("quVeebiPoeTehinguLiigid");
    // A row refers to TEH_LIIK in four places, so the table is joined once for each under its own
    // alias. The left joins keep order types in which some of the four are not filled in.
    quVeebiPoeTehinguLiigid.setSQL(QStringLiteral(
        "select W.ORDER_TYPE, W.KASUTA_VAIKIMISI, W.TEH_LIIK_KOOD, T1.TEH_LIIK_NIMI,\n"
        "  W.ETTEM_TEH_LIIK_KOOD, T2.TEH_LIIK_NIMI as ETTEM_TEH_LIIK_NIMI,\n"
        "  W.TEH_LIIK_KOOD_KM, T3.TEH_LIIK_NIMI as TEH_LIIK_NIMI_KM,\n"
        "  W.ETTEM_TEH_LIIK_KOOD_KM, T4.TEH_LIIK_NIMI as ETTEM_TEH_LIIK_NIMI_KM,\n"
        "  W.TELL_NR_TO_DOK_NR, W.TELL_NR_TO_ETTEM_DOK_NR\nfrom W_ORDER_TYPES W\n"
        "left join TEH_LIIK T1 on T1.TEH_LIIK_KOOD = W.TEH_LIIK_KOOD\n"
        "left join TEH_LIIK T2 on T2.TEH_LIIK_KOOD = W.ETTEM_TEH_LIIK_KOOD\n"
        "left join TEH_LIIK T3 on T3.TEH_LIIK_KOOD = W.TEH_LIIK_KOOD_KM\n"
        "left join TEH_LIIK T4 on T4.TEH_LIIK_KOOD = W.ETTEM_TEH_LIIK_KOOD_KM\norder by W.ORDER_TYPE"));
    finance::MakeEditable(quVeebiPoeTehinguLiigid, QStringLiteral("W_ORDER_TYPES"),
        db::ColumnList("ORDER_TYPE,KASUTA_VAIKIMISI,TEH_LIIK_KOOD,ETTEM_TEH_LIIK_KOOD,TEH_LIIK_KOOD_KM,"
                       "ETTEM_TEH_LIIK_KOOD_KM,TELL_NR_TO_DOK_NR,TELL_NR_TO_ETTEM_DOK_NR"),
        { QStringLiteral("ORDER_TYPE") });
    // No refresh statement is kept, so the joined TEH_LIIK names are not read back for a single
    // row after a post.
    quVeebiPoeTehinguLiigid.Update.RefreshSQL.clear();
    quVeebiPoeTehinguLiigid.OnNewRecord = &TWebShopModule::quVeebiPoeTehinguLiigidNewRecord;
    quVeebiPoeTehinguLiigid.BeforePost = &TWebShopModule::quVeebiPoeTehinguLiigidBeforePost;
    quVeebiPoeTehinguLiigid.AfterOpen = [inputCheck, bindFlags](db::DataSet &ds) {
        shopField(ds, "ORDER_TYPE").Required = true;
        for (const char *name :
            { "TEH_LIIK_KOOD", "TEH_LIIK_NIMI", "ETTEM_TEH_LIIK_KOOD", "ETTEM_TEH_LIIK_NIMI",
                "TEH_LIIK_KOOD_KM", "TEH_LIIK_NIMI_KM", "ETTEM_TEH_LIIK_KOOD_KM", "ETTEM_TEH_LIIK_NIMI_KM" })
            shopField(ds, name).OnSetText = inputCheck;
        bindFlags(ds, { "KASUTA_VAIKIMISI", "TELL_NR_TO_DOK_NR", "TELL_NR_TO_ETTEM_DOK_NR" });
    };

    // Payment methods.
    quVeebiPoeMakseViisid.Name = QStringLiteral("quVeebiPoeMakseViisid");
    // The account is shown by PKONTO_NR, or by its IBAN where that number is null. The bank is
    // reached through the account, so a method without an account has no bank name either.
    quVeebiPoeMakseViisid.setSQL(QStringLiteral(
        "select M.PAYMENT_METHODS_ID, M.NAME, M.ON_AKTIIVNE, M.PKONTO_ID,\n"
        "  coalesce(nullif(trim(K.PKONTO_NR), ''), K.IBAN) as PKONTO_NR, P.PANGA_NIMI,\n"
        "  M.MAKSE_T_ID, T.NIMI as MAKSE_T_NIMI\nfrom W_PAYMENT_METHODS M\n"
        "left join PANGAKONTOD K on K.PKONTO_ID = M.PKONTO_ID\nleft join PANGAD P on P.PANK_ID = K.PANK_ID\n"
        "left join MAKSE_T T on T.MAKSE_T_ID = M.MAKSE_T_ID\norder by M.PAYMENT_METHODS_ID"));
    finance::MakeEditable(quVeebiPoeMakseViisid, QStringLiteral("W_PAYMENT_METHODS"),
        db::ColumnList("PAYMENT_METHODS_ID,NAME,ON_AKTIIVNE,PKONTO_ID,MAKSE_T_ID"),
        { QStringLiteral("PAYMENT_METHODS_ID") });
    quVeebiPoeMakseViisid.Update.RefreshSQL.clear();
    // A method is in use until it is switched off, as the table has it.
    quVeebiPoeMakseViisid.OnNewRecord = [](db::DataSet &ds) { shopField(ds, "ON_AKTIIVNE").setAsInteger(1); };
    quVeebiPoeMakseViisid.AfterOpen = [inputCheck, bindFlags](db::DataSet &ds) {
        const struct {
            const char *name;
            const char *label;
        } labels[] = { { "PAYMENT_METHODS_ID", "Kood" }, { "NAME", "Nimi" }, { "ON_AKTIIVNE", "OnAktiivne" },
            { "PKONTO_NR", "Pangakonto nr" }, { "PANGA_NIMI", "Pank" } };
        // The labels are narrow strings in this source, so they are converted as UTF-8.
        for (const auto &l : labels)
            shopField(ds, l.name).DisplayLabel = QString::fromUtf8(l.label);
        shopField(ds, "PAYMENT_METHODS_ID").Required = true;
        // The web shop's money has to land on an account.
        db::Field &account = shopField(ds, "PKONTO_ID");
        account.Required = true;
        account.DisplayLabel = QStringLiteral("Pangakonto");
        for (const char *name : { "PKONTO_ID", "PKONTO_NR", "MAKSE_T_ID", "MAKSE_T_NIMI" })
            shopField(ds, name).OnSetText = inputCheck;
        bindFlags(ds, { "ON_AKTIIVNE" });
    };

    // Transport methods.
    quVeebiPoeTranspordiViisid.Name = QStringLiteral("quVeebiPoeTranspordiViisid");
    quVeebiPoeTranspordiViisid.setSQL(QStringLiteral(
        "select W.W_TRANSPORT_METHODS_ID, W.NAME, W.ON_AKTIIVNE, W.ART_ID, A.NIMI as ART_NIMI,\n"
        "  W.TARNE_T_ID, T.NIMI as TARNE_T_NIMI\nfrom W_TRANSPORT_METHODS W\n"
        "left join ARTIKKEL A on A.ART_ID = W.ART_ID\nleft join TARNE_T T on T.TARNE_T_ID = W.TARNE_T_ID\n"
        "order by W.W_TRANSPORT_METHODS_ID"));
    // ART_NIMI and TARNE_T_NIMI are missing from this list on purpose of the join: they belong to
    // ARTIKKEL and TARNE_T, and only the IDs are written here.
    finance::MakeEditable(quVeebiPoeTranspordiViisid, QStringLiteral("W_TRANSPORT_METHODS"),
        db::ColumnList("W_TRANSPORT_METHODS_ID,NAME,ON_AKTIIVNE,ART_ID,TARNE_T_ID"),
        { QStringLiteral("W_TRANSPORT_METHODS_ID") });
    quVeebiPoeTranspordiViisid.Update.RefreshSQL.clear();
    quVeebiPoeTranspordiViisid.OnNewRecord
        = [](db::DataSet &ds) { shopField(ds, "ON_AKTIIVNE").setAsInteger(1); };
    quVeebiPoeTranspordiViisid.BeforePost = &TWebShopModule::quVeebiPoeTranspordiViisidBeforePost;
    // The user may enter a key or leave it blank; a blank one is made null by the BeforePost
    // handler above.
    finance::KeyFromGenerator(quVeebiPoeTranspordiViisid, QStringLiteral("W_TRANSPORT_METHODS_ID"),
        QStringLiteral("GEN_W_TRANSPORT_METHODS_ID"));
    quVeebiPoeTranspordiViisid.AfterOpen = [inputCheck, bindFlags](db::DataSet &ds) {
        shopField(ds, "W_TRANSPORT_METHODS_ID").DisplayLabel = QStringLiteral("ID");
        shopField(ds, "ART_ID").DisplayLabel = QStringLiteral("TranspKuluArtId");
        for (const char *name : { "ART_ID", "ART_NIMI", "TARNE_T_ID", "TARNE_T_NIMI" })
            shopField(ds, name).OnSetText = inputCheck;
        bindFlags(ds, { "ON_AKTIIVNE" });
    };

    // Extra-cost kinds.
    quLisaKuluLiigid.Name = QStringLiteral("quLisaKuluLiigid");
    // LKL_ID as the second sort column keeps kinds with the same name in a stable order. KM_NIMI
    // is read along so that a rate absent from the VAT lookup still has a name to show.
    quLisaKuluLiigid.setSQL(QStringLiteral(
        "select L.LKL_ID, L.NIMI, L.KM_ID, L.KM_KOHUSTUSLIK, K.NIMI as KM_NIMI\n"
        "from LISAKULULIIK L\nleft join KM_MAARAD K on K.KM_ID = L.KM_ID\norder by L.NIMI, L.LKL_ID"));
    finance::MakeEditable(quLisaKuluLiigid, QStringLiteral("LISAKULULIIK"),
        db::ColumnList("LKL_ID,NIMI,KM_ID,KM_KOHUSTUSLIK"), { QStringLiteral("LKL_ID") });
    quLisaKuluLiigid.Update.RefreshSQL.clear();
    quLisaKuluLiigid.OnNewRecord = [this](db::DataSet &ds) { quLisaKuluLiigidNewRecord(ds); };
    // AfterOpen and AfterClose belong together: they raise and lower the VAT lookup's user count,
    // so neither should be replaced without the other.
    quLisaKuluLiigid.AfterOpen = [this](db::DataSet &ds) { quLisaKuluLiigidAfterOpen(ds); };
    quLisaKuluLiigid.AfterClose = [this](db::DataSet &ds) { quLisaKuluLiigidAfterClose(ds); };
}
