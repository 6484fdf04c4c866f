#pragma once

// The warehouse program's make operation on imported e-invoices: the row's
// invoice becomes a purchase document of the kind the company names
// (E_ARVE_XML_LAODOK_TEH_LIIK), shown in a document window for the user to
// check and save; the import row is linked to the document only when that
// window saves it. Entries are the finance program's: posting is refused.
//
// The import module (dmEArveImp) lies below the warehouse and knows no
// warehouse document; InstallLaduEArveImport installs MakeDocumentOrEntry
// as its make operation. One document waits for its window at a time.

#include "platform/xml/xmldom.h"

#include <QString>

class QWidget;
class TdmEArveImp;
class TfmLDokMDI;

namespace db
{
class DataSet;
}

namespace warehouse
{

class TdmLDokDesktop;

class TLDokEArveImp
{
public:
    // "Tee" on the current row: false when nothing was made (a question
    // answered Cancel, a row that does not qualify, a document already made
    // or still waiting in its window, which then comes forward).
    static bool MakeDocumentOrEntry(
        TdmEArveImp &module, db::DataSet &list, bool allRows, QWidget *listWindow);
    // Makes and opens the document of the current row, whose invoice and
    // seller the module has loaded. Errors go to errorText when one is
    // given, else to a box; nothing of a failed document is left.
    static bool FillLDokRows(
        TdmEArveImp &module, db::DataSet &list, bool allRows, QString *errorText, QWidget *listWindow);
    // The company's article of an item row: by the buyer's code, else by the
    // seller's code among the seller's supplier codes; empty when none.
    static QString FindArticleByPartnerCode(TdmEArveImp &module, const IXMLNode &entry, bool allRows);
    // With writeNow the row's L_DOK_HEAD_ID is written, committed and the
    // number reported to the operator for its rows; otherwise the head is
    // only remembered as the one waiting for its window.
    static void SetImportRowDocument(TdmEArveImp &module, db::DataSet &list, int headId, bool writeNow);
    // The document window of the new document, the list linked to it and
    // disabled until the window reports back.
    static TfmLDokMDI *OpenMadeLDok(
        TdmEArveImp &module, TdmLDokDesktop *document, QWidget *listWindow, int closeMessage);
    static void ShowInfoPanelOn(TdmEArveImp &module, QWidget *documentWindow);

    // The window of the waiting document, while it lives; null otherwise.
    static TfmLDokMDI *WaitingWindow();
    // The wait is over (the list took the window's first event).
    static void EndWait(TdmEArveImp &module);
};

} // namespace warehouse
