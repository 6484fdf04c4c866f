/*
 * Makes documents one partner at a time for an order window, whose own part comes in through
 * virtual members. StartDocumentRun settles the kind and the options, has the window stand on its
 * first partner and enters the loop in MakeNextDocument. A confirming run stays in that loop until
 * the partners are used up or the user breaks off. An editing run leaves it after opening a
 * document window and comes back through OnDocumentMade, called from a hook in the main frame.
 * Both end in FinishDocumentRun; m_busy, m_done, m_aborted and m_waiting carry the state between
 * these calls.
 */
#include "warehouse/channels/orders/orderrun.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/selectionlists.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/invoiceoptions.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/laduframe.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include <optional>

namespace warehouse
{

namespace
{

// The distinct addresses of a partner's address text, joined with ", ".
QString orJoinAddresses(const QString &text)
{
    QStringList distinct;
    QSet<QString> seen;
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    // Case is ignored in the comparison but the first spelling is kept: "B; a,b" gives "B, a". A
    // text of separators alone gives an empty string.
    for (const QString &word : text.split(separators, Qt::SkipEmptyParts)) {
        if (seen.contains(word.toLower())) continue;
        seen.insert(word.toLower());
        distinct << word;
    }
    return distinct.join(QStringLiteral(", "));
}

} // namespace

TOrderRunTraits TOrderRunTraits::CustomerOrders()
{
    TOrderRunTraits t;
    t.BusyText = _("Arvete koostamine on juba käimas!");
    t.NoRowsText = _("Ei leidnud laojäägiga artikleid");
    t.KindOption = 2;
    t.NoKindText = _("Müügitarne tehinguliik määramata");
    t.KindChoiceTitle = _("Müügitarne tehinguliigi valik");
    t.DialogCaption = _("Arvete koostamine");
    t.SettingsKey = QStringLiteral("VOLAS_MYYGI_TELL");
    t.MadeCaption = _("Koostatud arveid: ");
    t.NumbersCaption = _("Arved nr: ");
    t.AbortQuestion = _("Kas soovite arvete koostamist katkestada ?");
    return t;
}

TOrderRunTraits TOrderRunTraits::PurchaseNeeds()
{
    TOrderRunTraits t;
    t.BusyText = _("Tellimuste koostamine on juba käimas!");
    t.NoRowsText = _("Ei leidnud tellimust vajavaid artikleid");
    t.KindOption = 3;
    t.NoKindText = _("Ostutellimuse tehinguliik määramata");
    t.KindChoiceTitle = _("Ostutellimuse tehinguliigi valik");
    t.DialogCaption = _("Tellimuste koostamine");
    t.SettingsKey = QStringLiteral("VAJA_OSTU_TELL");
    t.DateLabel = _("Tellimuse kuup:");
    t.MadeCaption = _("Koostatud tellimusi: ");
    t.NumbersCaption = _("Dok nr: ");
    t.AbortQuestion = _("Kas soovite koondarvete koostamist katkestada ?");
    return t;
}

TOrderDocumentRun::TOrderDocumentRun(QWidget &window, TOrderRunTraits traits)
    : m_window(window)
    , m_traits(std::move(traits))
{
}

TOrderDocumentRun::~TOrderDocumentRun()
{
    // The hook in the main frame captures this object, so it must not outlive a run destroyed
    // halfway.
    if (m_busy) waitForWindow(false);
}

// --- the start -------------------------------------------------------------------------------

void TOrderDocumentRun::StartDocumentRun(bool allPartners)
{
    if (m_busy) {
        ui::ShowWarning(m_traits.BusyText);
        return;
    }
    if (!CanStartRun()) return;
    // Only a run for one partner is refused here for lack of rows; in a run for all, makeDocument
    // passes such partners over without a message.
    if (!allPartners && !HasRows()) {
        ui::messageBox(ui::mtWarning, m_window.windowTitle(), m_traits.NoRowsText, ui::mbOK);
        return;
    }
    if (!chooseKind()) return;

    // Set before the modal options dialog, so that a second start while it is open meets the busy
    // warning. Cancel and errors therefore have to clear it again.
    m_busy = true;
    m_all = allPartners;
    if (RunDate <= 0) RunDate = rtl::toDateTime(QDate::currentDate());
    try {
        if (!askOptions()) {
            m_busy = false;
            return;
        }
    } catch (...) {
        m_busy = false;
        throw;
    }
    m_counters = TCounters();
    m_done = m_aborted = m_waiting = false;
    // The run's position is the window's own, moved by GoToNext; a user moving it between two
    // documents would change which partner comes next.
    m_window.setEnabled(false);
    try {
        GoToFirst(allPartners);
    } catch (...) {
        m_busy = false;
        m_window.setEnabled(true);
        throw;
    }
    // Only an editing run needs the hook, and it has to be in place before the first document
    // window opens.
    if (!m_confirm) waitForWindow(true);
    MakeNextDocument(true);
}

bool TOrderDocumentRun::chooseKind()
{
    // A kind that was the only one offered is reused without reading TEH_LIIK again. One picked
    // from several sets SeveralKinds, so the list opens at the next start with that kind handed to
    // it.
    if (!KindCode.isEmpty() && !SeveralKinds) return true;
    db::Transaction &transaction = RunTransaction();
    // Started only when none is under way; this method does not end it.
    if (!transaction.InTransaction()) transaction.StartTransaction();
    db::Query kinds(transaction.DefaultDatabase(), &transaction);
    kinds.setSQL(QStringLiteral("SELECT TEH_LIIK_KOOD, TEH_LIIK_NIMI FROM TEH_LIIK\n"
                                "WHERE TELL_OPT = :TELL_OPT AND AKTIIVNE = 1 ORDER BY TEH_LIIK_KOOD"));
    kinds.ParamByName(QStringLiteral("TELL_OPT")).setValue(m_traits.KindOption);
    kinds.Open();
    kinds.FetchAll();
    if (kinds.IsEmpty()) {
        ui::ShowWarning(m_traits.NoKindText);
        return false;
    }
    if (kinds.RecordCount() == 1) {
        KindCode = kinds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
        SeveralKinds = false;
        return true;
    }
    kinds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->DisplayLabel = _("Kood");
    kinds.FieldByName(QStringLiteral("TEH_LIIK_NIMI"))->DisplayLabel = _("Nimetus");
    TfmLihtValikuList list(&m_window, &kinds, m_traits.KindChoiceTitle, QStringLiteral("TEH_LIIK_KOOD"),
        QStringLiteral("TEH_LIIK_NIMI"), KindCode, !KindCode.isEmpty(), QString());
    if (ui::execModal(&list) != ui::mrOk) return false;
    // KindCode and SeveralKinds change only after a real choice, so a cancelled list leaves the
    // former kind in place.
    const QString chosen = list.ResultCode.trimmed();
    if (chosen.isEmpty()) return false;
    KindCode = chosen;
    SeveralKinds = true;
    return true;
}

bool TOrderDocumentRun::askOptions()
{
    TfmKoondArveGenParams options(&m_window, m_traits.DialogCaption, m_traits.SettingsKey);
    options.ArveKuupaev = RunDate;
    // The label is found through its buddy, the date edit, and its text is replaced only when the
    // traits bring one.
    if (!m_traits.DateLabel.isEmpty())
        for (QLabel *label : options.findChildren<QLabel *>())
            if (label->buddy() == options.edArveKuupaev) label->setText(m_traits.DateLabel);
    if (ui::execModal(&options) != ui::mrOk) return false;
    RunDate = options.ArveKuupaev;
    m_confirm = options.ConfirmInvoices();
    // Extra actions belong to confirmed documents. In an editing run m_action is eaNothing, so
    // neither mail settings nor a folder are asked for below.
    m_action = m_confirm ? options.PrintAction() : eaNothing;
    m_copies = m_action == eaPrint ? options.PrintCopies() : 1;
    m_folder.clear();
    // What the documents need to go out is settled before the first one is
    // made, so a run never stops halfway for a missing setting.
    if ((m_action == eaSavePdfAndMail || m_action == eaMailPdf) && !CheckSmtpSettings()) return false;
    // The comparison leans on the order of TExtraAction: 2, 3 and 4 write a PDF and need a folder,
    // 0 and 1 do not.
    if (m_action >= eaSavePdf && !ChooseArveFailideKataloog(m_folder, m_action == eaMailPdf)) return false;
    return true;
}

// The main frame has a single GeneratorRun slot: waiting replaces whatever is in it, and the end
// of the wait empties it.
void TOrderDocumentRun::waitForWindow(bool waiting)
{
    if (!fmMainLadu) return;
    if (!waiting) {
        fmMainLadu->GeneratorRun = nullptr;
        return;
    }
    // The window may go while its run waits; the guard sees it gone.
    QPointer<QWidget> window(&m_window);
    fmMainLadu->GeneratorRun = [this, window](int message, int headId) {
        if (window && message == TLaduFrame::DocClosedMessage) OnDocumentMade(headId);
    };
}

// --- the steps -------------------------------------------------------------------------------

void TOrderDocumentRun::MakeNextDocument(bool first)
{
    std::optional<TMyHourGlass> wait;
    if (m_confirm) wait.emplace();
    bool next = !first;
    for (;;) {
        if (!m_busy) return;
        // The short circuit matters: GoToNext moves the window, so it must not be called once the
        // run is done or aborted. With three partners in a run for all, the first pass makes a
        // document where the window stands, the second and third move first, and in the fourth
        // GoToNext returns false and the run finishes. A run for one partner sets m_done after its
        // first pass and never moves.
        if (next && !m_done && !m_aborted && !GoToNext() && m_all) m_done = true;
        if (m_done || m_aborted) {
            wait.reset();
            FinishDocumentRun();
            return;
        }
        makeDocument();
        if (!m_all) m_done = true;
        // An editing run goes on when the document's window is gone.
        if (m_waiting) return;
        next = true;
    }
}

// Builds the document in a module owned here until it is either confirmed and closed or handed to
// a window. False lets the loop go on to the next partner, unless the user's answer to an error
// has set m_aborted.
bool TOrderDocumentRun::makeDocument()
{
    if (!HasRows()) return false;
    std::unique_ptr<TdmLDokDesktop> module;
    // Undoes a half-made document. Errors of the cancelling itself are swallowed, so that the
    // module is still freed and the first error is the one reported.
    const auto drop = [&] {
        if (module) {
            try {
                if (module->quLDokHead.Active() && module->GetHeadId() > 0) module->CancelLDok();
            } catch (...) {
            }
            module.reset();
        }
        SettleUsed(false);
    };
    try {
        module = NewModule();
        module->CreateLDok(KindCode);
        {
            // The head's formulas follow its fields' changes together, at
            // its post; the rows' totals follow the rows at the filling's end.
            TProgramFill fill(*module);
            db::DataSet &head = module->quLDokHead;
            if (!head.Editing()) head.Edit();
            head.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(rtl::toQDate(RunDate));
            FillHead(*module);
            if (head.Editing()) head.Post();
            AddRows(*module);
        }
        if (!m_confirm) {
            ShowDocument(module);
            m_waiting = true;
            return true;
        }
        CheckBeforeConfirm(*module);
        confirmDocument(*module);
        // Copied out now, because the module is gone by the time the document is printed or
        // mailed.
        const int headId = module->GetHeadId();
        const QString typeCode = module->DokTyypKood, kindCode = module->TehLiikKood;
        module->CloseLDok();
        module.reset();
        // The document is confirmed and counted: what follows puts it out
        // and never cancels it.
        putOut(headId, typeCode, kindCode);
        return true;
    } catch (const ui::UnexpectedDialog &) {
        drop();
        throw;
    } catch (const EOrderRunSkip &e) {
        // Caught ahead of the general handler, so a skip shows its reason and the run goes on
        // without a question.
        drop();
        ui::messageBox(ui::mtWarning, m_window.windowTitle(), e.message(), ui::mbOK);
        return false;
    } catch (const std::exception &e) {
        const QString message = ui::exceptionText(e).text;
        drop();
        if (ui::messageBox(ui::mtWarning, m_window.windowTitle(),
                _("Tekkis viga: ") + message + QStringLiteral("\r\n\r\n") + _("Jätame vahele ja jätkame?"),
                ui::mbYesNo)
            != ui::mrYes)
            m_aborted = true;
        return false;
    }
}

// PostLDok returns 0 for success; another result becomes an error that makeDocument catches and
// cancels on. SettleUsed(false) then comes twice, here and from drop, so an override has to bear a
// repeated call.
void TOrderDocumentRun::confirmDocument(TdmLDokDesktop &module)
{
    const int result = module.PostLDok();
    SettleUsed(result == 0);
    if (result != 0) throw EAppError(module.GetResultText(result));
    ++m_counters.Made;
    const QString nr = module.quLDokHead.FieldByName(QStringLiteral("DOK_NR"))->AsString().trimmed();
    // With documents 101, 102 and 103 FirstNr stays 101 while LastNr moves on to 103; after a
    // single document LastNr is empty.
    if (m_counters.FirstNr.isEmpty())
        m_counters.FirstNr = nr;
    else
        m_counters.LastNr = nr;
}

// Runs while the window still stands on the document's partner, since the mail address and name
// are those of the current one.
void TOrderDocumentRun::putOut(int headId, const QString &typeCode, const QString &kindCode)
{
    if (m_action == eaNothing || headId <= 0) return;
    const bool mails = m_action == eaSavePdfAndMail || m_action == eaMailPdf;
    QString mailTo;
    if (mails && dmOtsijaLadu) {
        bool byEmail = false;
        const QString address
            = dmOtsijaLadu->PartnerInvoiceEMail(CurrentPartnerId(), RunTransaction(), &byEmail);
        // An address counts only when the lookup also sets byEmail. With eaSavePdfAndMail an empty
        // mailTo still leaves the PDF saved.
        if (byEmail) mailTo = orJoinAddresses(address);
    }
    // Mailing alone needs someone to mail to; the PDF is not made otherwise.
    if (m_action == eaMailPdf && mailTo.isEmpty()) return;

    TLDokOutDoc doc(headId, typeCode, kindCode);
    if (m_action == eaPrint) {
        if (doc.Print(m_copies)) ++m_counters.Printed;
        return;
    }
    const QString fileName = doc.FileName();
    QString path;
    if (m_action == eaMailPdf) {
        if (!MakeTempFileName(m_folder, path)) return;
    } else {
        // The two are joined as they are, so m_folder has to end with a separator.
        path = m_folder + fileName;
    }
    // Set up before the export, so the temporary file goes away after a failed export or mail as
    // well as after a sent one.
    const auto dropTemp = rtl::onScopeExit([&] {
        if (m_action == eaMailPdf && QFile::exists(path)) QFile::remove(path);
    });
    const bool saved = m_action != eaMailPdf;
    if (!doc.ExportPdf(path, saved)) return;
    if (saved) ++m_counters.SavedPdf;
    if (!mails || mailTo.isEmpty()) return;
    try {
        doc.SendMail(mailTo, CurrentPartnerName().trimmed(), path, fileName);
        ++m_counters.Mailed;
    } catch (const ui::UnexpectedDialog &) {
        throw;
    } catch (const std::exception &e) {
        // One partner's mail that does not go keeps nobody else's document.
        const ui::ErrorText error = ui::exceptionText(e);
        if (!error.silent) ui::showException(EAppError(_("VIGA arve saatmisel e-postiga: ") + error.text));
    }
}

std::unique_ptr<TdmLDokDesktop> TOrderDocumentRun::NewModule()
{
    if (!dmTolvarMainData || !dmLaduMainData) throw EAppError(QStringLiteral("Andmemoodul puudub"));
    return std::make_unique<TdmLDokDesktop>(*dmTolvarMainData, *dmLaduMainData);
}

// Until the release at the end, both the caller's pointer and the new window refer to the module;
// a failure in between must leave it with the caller, whose drop cancels the document.
void TOrderDocumentRun::ShowDocument(std::unique_ptr<TdmLDokDesktop> &module)
{
    auto *window = new TfmLDokMDI(nullptr, module.get(), &LDokModuleDesc(*module));
    try {
        window->CloseMessage = TLaduFrame::DocClosedMessage;
        window->UpdateState();
        ShowLDokWindowInMain(*window);
    } catch (...) {
        // Detached first, so the module stays the run's to cancel.
        window->CloseMessage = 0;
        window->AttachDesktop(nullptr);
        delete window;
        throw;
    }
    // The window frees the module with itself.
    (void)module.release();
}

// --- the continuation and the end ------------------------------------------------------------

void TOrderDocumentRun::OnDocumentMade(int headId)
{
    // A late report, after the run has already finished, is ignored.
    if (!m_busy) return;
    m_waiting = false;
    if (headId > 0) ++m_counters.Made;
    SettleUsed(headId > 0);
    // A run for one partner ends here whatever became of its document, without the question below.
    if (m_done) {
        FinishDocumentRun();
        return;
    }
    // Closing a window without a document may mean only this partner or the whole run, so the user
    // is asked; No goes on with the next partner.
    if (headId == 0
        && ui::messageBox(ui::mtConfirmation, _("Kinnita"), m_traits.AbortQuestion, ui::mbYesNo)
            == ui::mrYes) {
        m_aborted = true;
        FinishDocumentRun();
        return;
    }
    MakeNextDocument(false);
}

void TOrderDocumentRun::FinishDocumentRun()
{
    if (!m_busy) return;
    // The hook goes first, so that a window closing during the steps below no longer reaches the
    // run.
    waitForWindow(false);
    m_waiting = false;
    m_window.setEnabled(true);
    m_window.show();
    if (QWidget *frame = m_window.parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(frame); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    }
    m_window.raise();
    try {
        // m_busy still holds during the refresh, so no new run can start on lists being rebuilt;
        // it is cleared before the summary box and also when the refresh fails.
        if (m_counters.Made > 0) RefreshAfterRun();
    } catch (...) {
        m_busy = false;
        throw;
    }
    m_busy = false;
    ui::ShowMessage(SummaryText());
}

// Three documents numbered 101 to 103 give the count 3 and the line "101...103"; zero counters get
// no line. An editing run shows only how many were made, since the numbers are collected in
// confirmDocument alone.
QString TOrderDocumentRun::SummaryText() const
{
    QString text = m_traits.MadeCaption + QString::number(m_counters.Made);
    if (m_counters.Made > 0) {
        if (!m_counters.FirstNr.isEmpty()) {
            text += QStringLiteral("\r\n") + m_traits.NumbersCaption + m_counters.FirstNr;
            if (m_counters.Made > 1 && !m_counters.LastNr.isEmpty())
                text += QStringLiteral("...") + m_counters.LastNr;
        }
        const std::pair<const char *, int> counts[]
            = { { "Trükitud: ", m_counters.Printed }, { "Salvestatud PDF-failina: ", m_counters.SavedPdf },
                  { "Saadetud e-postiga: ", m_counters.Mailed } };
        for (const auto &[caption, count] : counts)
            if (count > 0)
                text += QStringLiteral("\r\n") + _(QString::fromUtf8(caption)) + QString::number(count);
    }
    if (m_aborted) text += QStringLiteral("\r\n\r\n") + _("Protsess katkestatud!");
    return text;
}

} // namespace warehouse
