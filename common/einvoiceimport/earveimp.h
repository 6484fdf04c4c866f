#pragma once

// Imported purchase e-invoices: one row of E_ARVE_IMP per invoice, stored
// once per seller registry code and invoice id, from e-invoice files or
// from the e-invoice operator; the seller matched with a partner (or one
// added), the cost account found by the mapping rules, and the entry made
// by the mass posting with the company's e-invoice transaction kind.
//
// One module per program (dmEArveImp), made by the list window on first
// use; it lives until the program ends. The class is written in a file per
// concern: the import and the operator actions (earveimp.cpp), the paths
// into a stored invoice (earvexmlpath.cpp), the partner matching and the
// mapping rules (earvematch.cpp) and the posting (earvepost.cpp). It is a
// data module: every question goes through the UI service, and the windows
// that it needs (the partner choice, the entry window) are reached through
// the finder and the entry desktop.

#include "common/einvoice/einvoice.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TdmTolvarMainData;
class TdmLaduMainData;
class TdmEAK_ERP;
class TdmKanneDesktop;
class QWidget;
class ContVarGroup;
class ContInpVar;

namespace db
{
class DataSet;
class Field;
} // namespace db

// The origins of an imported invoice (SRC_TYPE_ID, IMP_SESS.IMP_TYYP).
enum TEArveSrc { esFile = 1, esOperator = 3 };

// The origin as the list shows it: "failist", "eak erp", else the number.
QString EArveSrcText(int origin);

// What the operator link allows, by the company's settings: 3 when an
// access phrase and an address are set, else 0, with the captions of the
// commands (the warehouse program's list asks the same).
struct TEArveSeaded {
    QString ImportCaption;
    bool RegisterAllowed = false;
    QString RegisterCaption;
    bool RejectAllowed = false;
    bool LinkAllowed = false;
    QString LinkCaption;
};
int GetEArveSeaded(TdmTolvarMainData &mainData, TEArveSeaded &seaded);

// The last part of an attachment's file name as the operator gives it, so
// that joined to a folder it stays in that folder; empty when nothing is
// left of it.
QString EArveAttachmentBaseName(const QString &name);
// Saved attachments are opened with the desktop only when they are PDF or
// pictures; anything else is only saved.
bool EArveAttachmentOpenable(const QString &path);
// The operator's document link is opened only as a web address.
bool EArveLinkOpenable(const QString &link);

// Shows a text (a stored invoice's XML) in the shell's text viewer,
// modally through the UI service; for the module, which knows no window.
void ShowEArveText(const QString &text, const QString &caption);

// Paths into an invoice: steps joined by ".", a step may filter its
// element by a path and a value in brackets
// (InvoiceInformation.Extension[extensionId="eakInvoiceURL"].InformationContent);
// a step that finds no element finds an attribute of that name.
IXMLNode FindXmlNode(const IXMLNode &node, const QString &path);
// The next element of the node's name: its next sibling, or along the path
// the first of the next parent (from the last ItemEntry of one group to the
// first of the next).
IXMLNode NextXmlNode(const IXMLNode &node, const QString &path);

class TdmEArveImp : public QObject
{
    Q_OBJECT
public:
    TdmEArveImp(TdmTolvarMainData &mainData, TdmLaduMainData &laduData, QObject *owner = nullptr);
    ~TdmEArveImp() override;

    TdmTolvarMainData &dm;
    TdmLaduMainData &ladu;

    // --- datasets (company database) ------------------------------------
    // read committed, record versions, no wait
    db::Transaction trEArveImp;
    // One invoice by :INVOICE_ID and :SELLER_REGNUMBER, with its session's
    // DELETED as IMP_SESS_DELETED.
    db::Query quEArveImp;
    // The list: rows of live sessions with the state of their entry
    // (KANDE_NR, KANDE_STATE) and warehouse document (L_DOK_NR,
    // L_DOK_STATE), by invoice date, seller and number.
    db::Query quEArveImpList;
    db::Query quImpSess;
    db::SqlStatement sqlGetImpBookmark;
    db::SqlStatement sqlOtsiPartner;
    db::SqlStatement sqlOtsiArtikkel;
    // The mapping rules, in the base-data transaction of the master data.
    db::Query quEArveImpVasted;
    db::SqlStatement sqlOtsiImpVaste;
    ui::FileRequest OpenDialog1;
    ui::FileRequest SaveDialog1;
    // The origin's text in the list (EArveSrcText).
    static QString quEArveImpListSRC_TYPE_IDGetText(const db::Field &field, bool display);

    // --- import (earveimp.cpp) ------------------------------------------
    // Origin 1 imports the file, or the files chosen when the name is
    // empty; origin 3 fetches from the operator since the last bookmark.
    void Import(int origin, const QString &fileName);
    // Stores the invoices of one document in one go: nothing of a refused
    // document is kept. Without a summary place it shows its messages.
    bool ImportEInvoice(const IXMLE_Invoice &document, int origin, QString *summary, const QString &bookmark,
        const QString &sourceName);
    bool ChooseImportFiles(QStringList &files);
    bool GetLastBookmark(int origin, QString &bookmark);
    int StartImpSess(const QString &sourceName, int origin);
    void FinishImpSess(const QString &bookmark);

    // The operator client (dmEAK_ERP), made from the company's settings
    // when there is none; FreeEakErp frees the one made here.
    TdmEAK_ERP *GetEakErp();
    void FreeEakErp();

    // The Invoice element of the current row's stored XML.
    IXMLInvoice GetStoredInvoice(db::DataSet &dataSet);
    void ShowInvoiceXml(db::DataSet &dataSet);
    // The operator's document link of the invoice; empty when none.
    QString GetDocLink(db::DataSet &dataSet);
    QString GetDocDir();
    void FetchAttachment(db::DataSet &dataSet);
    // The path of the saved attachment; empty when nothing was saved.
    QString SaveAttachment(db::DataSet &dataSet);
    void RegisterDocNumber(db::DataSet &dataSet);
    bool RejectInvoice(const QString &invoiceId, QString &reason);
    void RejectCurrent(db::DataSet &dataSet, QString reason);
    bool GetPostedState(db::DataSet &dataSet, bool &entryMade, bool &documentMade);

    // --- partner matching and mapping rules (earvematch.cpp) --------------
    // The partner of the seller: found by registry code, or chosen (or
    // added) by the user; 0 when none was chosen.
    int FindOrChoosePartner(const IXMLInvoice &invoice);
    void FillPartner(bool newPartner);
    void AddPartnerBankAccounts(bool newPartner);
    // The best rule for the invoice being worked on and the current group
    // element; the result members below.
    bool FindMappingRule();
    void quEArveImpVastedBeforePost(db::DataSet &dataSet);
    void quEArveImpVastedAfterPost(db::DataSet &dataSet);
    static QString quEArveImpVastedREA_SELGITUS_OPTGetText(const db::Field &field, bool display);
    static void quEArveImpVastedREA_SELGITUS_OPTSetText(db::Field &field, const QString &text);
    // The text entry of the rules' lookup fields: the finder clears or
    // looks up and writes the key and the name back.
    void OnSetInputTextCheck(db::Field &field, const QString &text);
    // The hooks of the partner dataset while the user chooses a partner,
    // and its own handlers, put aside meanwhile.
    void OnPartnerAfterInsert(db::DataSet &dataSet);
    void OnPartnerAfterPost(db::DataSet &dataSet);
    std::function<void(db::DataSet &)> SavedPartnerAfterInsert;
    std::function<void(db::DataSet &)> SavedPartnerAfterPost;

    struct TVasteTulemus {
        QString KuluKonto;
        QString ObjklKood;
        int AllkontoNr = 0;
        int LepingId = 0;
        int ProjektId = 0;
        bool LookedUp = false;
        bool Found = false;
    } Vaste;
    void BuildMatching();

    // --- posting (earvepost.cpp) -----------------------------------------
    // "Tee" (current row) or "Tee kõik"; false in the finance program, whose
    // list refreshes when the posting desktop goes.
    bool MakeDocumentOrEntry(db::DataSet &dataSet, bool allRows, QWidget *window);
    // The warehouse program makes warehouse documents of the invoices, with
    // windows this module cannot know: its start installs the operation,
    // which then runs in place of the posting. None: the posting.
    using TMakeOperation = std::function<bool(TdmEArveImp &, db::DataSet &, bool allRows, QWidget *window)>;
    static void InstallMakeOperation(TMakeOperation operation);
    void PostEntries(db::DataSet &dataSet, bool allRows, QWidget *window);
    bool SelectForPosting(db::DataSet &dataSet, bool skipWithDocument, bool skipWithEntry);
    bool FindFirstMatch(db::DataSet &dataSet, bool skipWithDocument, bool skipWithEntry, bool fromFirst);
    bool FindNextMatch(db::DataSet &dataSet, bool skipWithDocument, bool skipWithEntry);
    void OnFirstSourceRow(TdmKanneDesktop *desktop);
    void OnNextSourceRow(TdmKanneDesktop *desktop);
    void OnEntrySaved(TdmKanneDesktop *desktop, int headId, int kandeNr);
    bool FirstInGroup(ContVarGroup *group);
    bool NextInGroup(ContVarGroup *group);
    void GetContVar(ContInpVar *variable);
    double GetSystemVar(const QString &name, bool &found);
    bool GetInvoiceVar(ContInpVar &variable);
    QString GetInvoiceSummary(const IXMLInvoice &invoice);
    void StoreEntryHead(db::DataSet &dataSet);

    // The transaction kinds of posting, read at the start of every run.
    QString KontTehLiik; // E_ARVE_XML_KONT_TEH_LIIK
    QString LaoDokTehLiik; // E_ARVE_XML_LAODOK_TEH_LIIK

    // The invoice being worked on, its partner, and the current element of
    // the row group being repeated.
    IXMLInvoice Invoice;
    int PartId = 0;
    IXMLNode GroupElement;
    int SavedEntries = 0;
    int LastHeadId = 0;
    int LastKandeNr = 0;
    // The warehouse document made last, waiting for its window to save it
    // before the row is linked to it; 0 when none waits.
    int LDokHeadId = 0;

    // The list window's information panel and the hook that moves it into
    // the entry window, set by the list for a run.
    QWidget *InfoPanel = nullptr;
    std::function<void(TdmKanneDesktop *)> OnOwnerSet;
    // Called when the run's desktop has gone; the window given to the run is
    // enabled again first.
    std::function<void()> OnRunEnded;

private:
    TdmKanneDesktop *m_desktop = nullptr; // the run's, while it lasts
    bool m_runAll = false;
    TdmEAK_ERP *m_ownClient = nullptr;
    int m_sessId = 0;
    int m_addedPartner = 0;
};

extern TdmEArveImp *dmEArveImp;
