#pragma once

// The document run of the order windows: documents made partner by partner
// from what a window lists (deliveries from outstanding customer orders,
// purchase orders from purchase needs). A run asks its options once, then
// for each partner either confirms the document at once (and prints, saves
// or mails it) or opens it in a document window and goes on when that
// window is gone, and ends with a summary. The run is the same in every
// window; what the window lists, which partner stands where, and what goes
// into a document are the window's, through the virtual members below.

#include "common/shell/helperfun.h"
#include "platform/rtl/datetime.h"

#include <QString>

#include <memory>

class QWidget;

namespace db
{
class Transaction;
}

namespace warehouse
{
class TdmLDokDesktop;

// What the runs of the windows say and look for differently.
struct TOrderRunTraits {
    QString BusyText; // a second start while busy
    QString NoRowsText; // one partner without anything to put on a document
    int KindOption = 2; // TEH_LIIK.TELL_OPT of the kinds offered
    QString NoKindText; // no active kind of that option
    QString KindChoiceTitle;
    QString DialogCaption;
    QString SettingsKey;
    QString DateLabel; // empty keeps the dialog's own
    QString MadeCaption; // "Koostatud arveid: "
    QString NumbersCaption; // "Arved nr: "
    QString AbortQuestion; // a document window closed without a document

    // Deliveries from outstanding customer orders.
    static TOrderRunTraits CustomerOrders();
    // Purchase orders from purchase needs.
    static TOrderRunTraits PurchaseNeeds();
};

// A partner the run passes over without asking: the reason is shown and the
// run goes on with the next partner. Raised by the window's members while a
// document is made; the document is cancelled first.
class EOrderRunSkip : public EAppError
{
public:
    using EAppError::EAppError;
};

class TOrderDocumentRun
{
public:
    // The extra actions after confirming, as the options dialog's items.
    enum TExtraAction { eaNothing = 0, eaPrint = 1, eaSavePdf = 2, eaSavePdfAndMail = 3, eaMailPdf = 4 };

    struct TCounters {
        int Made = 0, Printed = 0, SavedPdf = 0, Mailed = 0;
        // DOK_NR of the first and the last confirmed document; empty until
        // one is confirmed.
        QString FirstNr, LastNr;
    };

    // The window is disabled while the run goes on and titles its boxes.
    TOrderDocumentRun(QWidget &window, TOrderRunTraits traits);
    virtual ~TOrderDocumentRun();
    TOrderDocumentRun(const TOrderDocumentRun &) = delete;
    TOrderDocumentRun &operator=(const TOrderDocumentRun &) = delete;

    const TOrderRunTraits &Traits() const { return m_traits; }
    bool Busy() const { return m_busy; }
    bool Done() const { return m_done; }
    bool Aborted() const { return m_aborted; }
    bool AllPartners() const { return m_all; }
    bool Confirm() const { return m_confirm; }
    int ExtraAction() const { return m_action; }
    int Copies() const { return m_copies; }
    const QString &Folder() const { return m_folder; }
    const TCounters &Counters() const { return m_counters; }
    // Whether the run waits for a document window to close.
    bool Waiting() const { return m_waiting; }

    // The document date; today before the first run, then the last run's.
    rtl::TDateTime RunDate = 0;
    // The transaction kind of the documents, kept for the next run; a kind
    // chosen among several is asked again next time.
    QString KindCode;
    bool SeveralKinds = false;

    // "Arved kõigile" (all) and "Arve ühele".
    void StartDocumentRun(bool allPartners);
    // One step: the first partner, or the next one.
    void MakeNextDocument(bool first);
    // A document window of an editing run is gone, leaving that head id
    // (0: no document left).
    void OnDocumentMade(int headId);
    // Ends a run under way and shows its summary.
    void FinishDocumentRun();
    // The summary of the counters, as FinishDocumentRun shows it.
    QString SummaryText() const;

protected:
    // --- the window's part
    // The start condition of the window (steps before the kind is asked);
    // false stops the start, after the window said why when it has to.
    virtual bool CanStartRun() = 0;
    // Whether the current partner gets a document.
    virtual bool HasRows() = 0;
    // Stands on the first partner (all) or on the first row of the current
    // partner (one).
    virtual void GoToFirst(bool allPartners) = 0;
    // Moves to the next partner; false past the last one.
    virtual bool GoToNext() = 0;
    // The window's own transaction, on which the kinds and partners' mail
    // addresses are read.
    virtual db::Transaction &RunTransaction() = 0;
    // Fills the new head of the current partner (the module has made it
    // with the run's kind, date not yet set).
    virtual void FillHead(TdmLDokDesktop &module) = 0;
    // Appends and posts the rows of the current partner.
    virtual void AddRows(TdmLDokDesktop &module) = 0;
    // Last look before confirming; raise EOrderRunSkip to drop the document.
    virtual void CheckBeforeConfirm(TdmLDokDesktop &module) { (void)module; }
    // What the rows of the document took is kept (its document stays) or
    // given back.
    virtual void SettleUsed(bool kept) { (void)kept; }
    // The current partner, for its mail address and name.
    virtual int CurrentPartnerId() = 0;
    virtual QString CurrentPartnerName() = 0;
    // Reruns the window's search after a run that made documents.
    virtual void RefreshAfterRun() = 0;
    // Makes the module of a new document; tests may give their own.
    virtual std::unique_ptr<TdmLDokDesktop> NewModule();
    // Opens the module's document in a document window that reports back
    // when closed; the window takes the module.
    virtual void ShowDocument(std::unique_ptr<TdmLDokDesktop> &module);

    QWidget &Window() const { return m_window; }

private:
    bool chooseKind();
    bool askOptions();
    // One partner's document; false when none was made in this step.
    bool makeDocument();
    void confirmDocument(TdmLDokDesktop &module);
    void putOut(int headId, const QString &typeCode, const QString &kindCode);
    void waitForWindow(bool waiting);

    QWidget &m_window;
    TOrderRunTraits m_traits;
    bool m_busy = false, m_done = false, m_aborted = false, m_all = false;
    bool m_confirm = false, m_waiting = false;
    int m_action = 0, m_copies = 1;
    QString m_folder;
    TCounters m_counters;
};

} // namespace warehouse
