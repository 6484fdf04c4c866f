// Mass posting: one entry for each source row, from the description of the
// row's transaction kind, posted at once or shown in the entry window and
// linked back to the row when it is posted. A module of documents runs
// without the entry window: each row is a document, recalculated and
// confirmed again when asked, and its entry is posted or cancelled before
// the next row is opened.

#include "common/dbcore/maindata.h"
#include "common/desktop/importsession.h"
#include "common/desktop/kannedesktop.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

namespace
{

// Wraps a reason in the standard refusal text. In a run of documents the wrapped text also becomes
// part of the question put to the user, while the reason line in the list is put together
// separately.
QString massCannotPost(const QString &reason)
{
    return _(QStringLiteral("Ei saa dokumenti konteerida:")) + QLatin1Char(' ') + reason;
}

QString massStoppedText()
{
    return _(QStringLiteral("Protsess katkestatud."));
}

QString massTwoLines()
{
    return QStringLiteral("\r\n\r\n");
}

// The function-local static is built on the first call, so a shower can be installed from another
// file's start-up code whatever order the files are initialised in. Until then the function is
// empty, which ShowEntryInWindow tests for.
std::function<void(TdmKanneDesktop &)> &massEntryShower()
{
    static std::function<void(TdmKanneDesktop &)> shower;
    return shower;
}

} // namespace

void TdmKanneDesktop::InstallEntryWindowShower(std::function<void(TdmKanneDesktop &)> show)
{
    massEntryShower() = std::move(show);
}

// A source given here starts a new run and clears the counters and the set of seen documents; a
// null source goes on with the run already set up. With a source, its current row is used after a
// refresh, unless firstRow is set without singleRow. Finding no row frees the module and returns
// true; false means that the user stopped a run of documents.
bool TdmKanneDesktop::PostDocuments(db::DataSet *source, bool firstRow, bool singleRow)
{
    if (source) {
        SourceDataSet = source;
        SingleDocument = singleRow;
        LastTehLiik.clear();
        ExpectedKandeNr = 0;
        ExpectedHeadID = 0;
        PostedCount = 0;
        FMassDocsSeen.clear();
    }
    bool positioned = false;
    if (source && singleRow) {
        source->Refresh();
        positioned = PrepareSourceRow();
    } else if (firstRow) {
        positioned = FirstSourceRow();
    } else if (source) {
        source->Refresh();
        positioned = PrepareSourceRow();
    } else {
        positioned = NextSourceRow();
    }
    if (!positioned) {
        FreeModule();
        return true;
    }
    if (PostsDocuments()) return PostSourceDocuments();
    MassPostRows();
    return true;
}

// Takes up a run that MassPostRows left paused. A single row has no successor, so the module is
// freed; otherwise the null source makes PostDocuments move to the next row and leaves
// SingleDocument and the counters as they were.
void TdmKanneDesktop::ContinuePostDocuments()
{
    if (SingleDocument) {
        FreeModule();
        return;
    }
    PostDocuments(nullptr, false, false);
}

// A pause returns without FreeModule, because the open entry and the place in the source are still
// needed when ContinuePostDocuments goes on. The other ways out free the module.
void TdmKanneDesktop::MassPostRows()
{
    for (;;) {
        const TMassOutcome outcome = MassPostRow();
        if (outcome == TMassOutcome::Paused) return;
        if (outcome == TMassOutcome::Stop || SingleDocument || !NextSourceRow()) {
            FreeModule();
            return;
        }
    }
}

// Finds the row's entry, opens a version and fills it from the description, then posts it, shows
// it or cancels it. FMassRowOpen says that a version was opened for this row, FMassRowDone that
// the row needs no more work here. The code after the try block decides from these two flags, so a
// new path through the block has to set them correctly.
TdmKanneDesktop::TMassOutcome TdmKanneDesktop::MassPostRow()
{
    FMassRowOpen = false;
    FMassRowDone = false;
    ExpectedKandeNr = 0;
    ExpectedHeadID = 0;
    bool stop = false;
    auto headKandeNr = [this] {
        const db::Field *nr = quKandeHead.FieldByName(QStringLiteral("KANDE_NR"));
        return nr->IsNull() ? 0 : nr->AsInteger();
    };

    try {
        QString dokTyyp;
        int dokNr = 0;
        QDate dokKuup, kandeKuup;
        // A result above 0 is the entry the row already has, 0 means none. With e = 512,
        // RepostPosted reopens entry 512, and without it the row is done. With e = 0 the row gets
        // a new entry if PostUnposted is set and is done otherwise.
        const int e = FindSourceEntry(dokTyyp, dokNr, dokKuup, kandeKuup);
        // Without a loaded description there is nothing to build an entry from. A single row tells
        // the user why; in a longer run the row is passed over silently and the outcome stays
        // Next.
        if (!FMassDescLoaded) {
            if (SingleDocument)
                ui::messageBox(ui::mtInformation, QString(),
                    massCannotPost(FMassDescError.isEmpty() ? _(QStringLiteral("Konteering määramata!"))
                                                            : FMassDescError));
        } else {
            // These checks come before a version is opened, so a failure here leaves nothing to
            // cancel. It ends the whole run, unlike an error while building or posting, after
            // which the outcome is still Next or Paused.
            bool passed = true;
            try {
                if (e > 0 && RepostPosted)
                    Main.AssertPeriodsOpen(dokKuup, kandeKuup);
                else if (e == 0 && PostUnposted)
                    PrepareKonteering();
            } catch (const std::exception &ex) {
                QString text = massCannotPost(ImportErrorText(ex));
                if (!SingleDocument)
                    text += QStringLiteral("\r\n\r\n") + _(QStringLiteral("Protsess katkestatud."));
                ui::messageBox(ui::mtInformation, QString(), text);
                passed = false;
                stop = true;
            }
            if (passed) {
                if (e > 0 && RepostPosted) {
                    // The value -1 covers both a failed load and a failed attempt to make the
                    // empty version. In either case the old entry is loaded again and the row
                    // counts as done, so the run goes on.
                    int newHeadId = -1;
                    if (LoadKanne(e) == 0) newHeadId = EditKanneEmpty();
                    if (!KeepsEntryTransaction() && trKanne.InTransaction()) trKanne.CommitRetaining();
                    if (newHeadId < 0) {
                        ui::messageBox(ui::mtInformation, QString(),
                            _(QStringLiteral("VIGA:")) + QLatin1Char(' ')
                                + _(QStringLiteral("Kande parandamine ei õnnestunud, jäetakse vahele !")));
                        LogPostingProblem(_(QStringLiteral("Kande parandamine ei õnnestunud")), false);
                        LoadKanne(e);
                        FMassRowDone = true;
                    } else {
                        ExpectedHeadID = newHeadId;
                        ExpectedKandeNr = headKandeNr();
                        LoadedDokTyyp = dokTyyp;
                        LoadedDokNr = dokNr;
                        FMassRowOpen = true;
                    }
                } else if (e > 0 || !PostUnposted) {
                    FMassRowDone = true;
                }
                if (!FMassRowOpen && !FMassRowDone) {
                    // The empty type and the number -1 say that there is no earlier document
                    // identity to carry over, whereas a reposted entry takes the type and number
                    // that FindSourceEntry gave.
                    LoadedDokTyyp.clear();
                    LoadedDokNr = -1;
                    const int headId = NewKanne();
                    if (headId <= 0) throw EAppError(GetResultText(-4));
                    ExpectedHeadID = headId;
                    ExpectedKandeNr = headKandeNr();
                    FMassRowOpen = true;
                }
                // A new entry is numbered only when it is posted: its head
                // alone is awaited.
                if (ExpectedHeadID > 0 && FMassRowOpen) {
                    // The source may lack this column, and ImpSessId then keeps its value. Where
                    // the column exists, null becomes 0, and the value is set before
                    // MakeKanneFromDesc builds the entry from the description.
                    if (const db::Field *sess = SourceDataSet->FindField(QStringLiteral("IMP_SESS_ID")))
                        Konteering->ImpSessId = sess->IsNull() ? 0 : sess->AsInteger();
                    MakeKanneFromDesc(false);
                    if (ShowsEntries()) {
                        FMassRowDone = true;
                    } else {
                        // The balance is checked only when failed entries are shown, where the
                        // user can correct them. A non-zero result leaves FMassRowDone false, and
                        // the code below then shows the version or cancels it.
                        KontrolliBalanssi = ShowsFailedEntries();
                        const int result = PostKanne(!KeepsEntryTransaction());
                        if (result == 0)
                            FMassRowDone = true; // AfterPost linked it
                        else if (!ShowsFailedEntries())
                            LogPostingProblem(GetCheckText(result), false);
                    }
                }
            }
        }
    } catch (const TEvalExpError &ex) {
        ui::messageBox(ui::mtError, QString(), QStringLiteral("VIGA: ") + ex.message());
        LogPostingProblem(ex.message(), false);
    } catch (const std::exception &ex) {
        ui::showException(ex);
        LogPostingProblem(ImportErrorText(ex), false);
    }

    // This is reached after a caught exception too: with ShowsEntries() a version that was opened
    // is shown even if filling it failed. The call stands outside the try block, so the error for
    // a window that is not installed goes to the caller.
    if (FMassRowOpen && (ShowsEntries() || (!FMassRowDone && ShowsFailedEntries()))) {
        CalcKandeSummad();
        ShowEntryInWindow();
        return TMassOutcome::Paused;
    }
    // A version that was neither posted nor shown must not stay behind. Cancelling has its own
    // handler, so a failure is reported and the outcome is still returned.
    if (FMassRowOpen && !FMassRowDone) {
        try {
            CancelKanne(true);
        } catch (const std::exception &ex) {
            ui::showException(ex);
        }
    }
    return stop ? TMassOutcome::Stop : TMassOutcome::Next;
}

void TdmKanneDesktop::ShowEntryInWindow()
{
    // The window belongs to the windows' library, which installs it.
    if (!massEntryShower()) throw EAppError(_(QStringLiteral("Kande aken ei ole saadaval")));
    massEntryShower()(*this);
}

// --- the document modules' run

bool TdmKanneDesktop::PostSourceDocuments()
{
    // A document already seen leaves outcome alone, and it is still Next then, because other
    // values end the loop. Both Stopped and End finish the run, but only Stopped, the user's
    // refusal, is returned as false.
    TDocOutcome outcome = TDocOutcome::Next;
    for (;;) {
        if (!SeenSourceDocument()) outcome = PostSourceDocument();
        if (outcome != TDocOutcome::Next || SingleDocument || !NextSourceRow()) break;
    }
    FreeModule();
    return outcome != TDocOutcome::Stopped;
}

// Lets a document that fills several source rows be handled once. It is marked before it is
// handled, so one that fails is not tried again at a later row. Without both columns, or with a
// null number, the row cannot be matched and counts as new.
bool TdmKanneDesktop::SeenSourceDocument()
{
    const db::Field *tyyp
        = SourceDataSet ? SourceDataSet->FindField(QStringLiteral("DOK_TYYP_KOOD")) : nullptr;
    const db::Field *nr = SourceDataSet ? SourceDataSet->FindField(QStringLiteral("DOK_NR")) : nullptr;
    if (!tyyp || !nr || nr->IsNull()) return false;
    // The space keeps the two parts distinct: type A1 with number 2 gives "A1 2" and type A with
    // number 12 gives "A 12", which would be the same key without it.
    const QString key = TrimmedText(tyyp) + QLatin1Char(' ') + nr->AsString();
    if (FMassDocsSeen.contains(key)) return true;
    FMassDocsSeen.insert(key);
    return false;
}

// An answer other than Yes, such as closing the box, counts as a refusal and is noted in the list
// when there is one.
bool TdmKanneDesktop::AskGoOn(const QString &question)
{
    if (ui::messageBox(ui::mtWarning, _(QStringLiteral("Kinnita")), question, ui::mbYesNo) == ui::mrYes)
        return true;
    if (WarningList) WarningList->append(massStoppedText());
    return false;
}

TdmKanneDesktop::TDocOutcome TdmKanneDesktop::PassOverDocument(
    const QString &text, const QString &reason, const QString &question, bool endWithoutList)
{
    // A single document shows its text and ends with Next, since PostSourceDocuments leaves its
    // loop anyway. Without a list, endWithoutList chooses between passing the document over
    // silently and ending the run with a message.
    if (SingleDocument) {
        ui::ShowMessage(text);
        return TDocOutcome::Next;
    }
    if (WarningList) {
        // The reason is asked about once; later documents of the same
        // reason only get their own line.
        if (!WarningList->contains(reason)) {
            if (!AskGoOn(question + massTwoLines() + _(QStringLiteral("Jätame sellised dokumendid vahele?"))))
                return TDocOutcome::Stopped;
            // The reason line itself marks that the question was answered, so its wording must be
            // the same for documents of one kind. For failed checks it contains the failure text,
            // so a different failure asks again.
            WarningList->append(reason);
        }
        ShowWarning(text);
        CancelDok();
        return TDocOutcome::Next;
    }
    if (!endWithoutList) return TDocOutcome::Next;
    ui::ShowMessage(text + massTwoLines() + massStoppedText());
    return TDocOutcome::End;
}

// A document is recalculated, given a reopened or new entry, left as it is, or passed over.
// Exceptions are reported here and leave outcome at Next, so one failing document does not end the
// run.
TdmKanneDesktop::TDocOutcome TdmKanneDesktop::PostSourceDocument()
{
    bool keep = false; // the built entry stays, or there is nothing to cancel
    bool built = false; // an entry version was opened or made for the document
    ExpectedKandeNr = 0;
    ExpectedHeadID = 0;
    // Each document binds its kind's description afresh: what was prepared
    // from an earlier one points into a description that is gone.
    HeadGroup = nullptr;
    CurGroup = nullptr;
    HeadInpVars.reset();
    CurInpVars.reset();
    TDocOutcome outcome = TDocOutcome::Next;
    // Telling about a problem must not raise one: a failure may have left
    // the document closed.
    const auto problem = [this](const QString &text) {
        try {
            LogPostingProblem(text, false);
        } catch (const std::exception &) {
        }
        // The finder's summary names every document that did not post.
        if (!WarningList) return;
        try {
            ShowWarning(text);
        } catch (const std::exception &) {
            WarningList->append(text);
        }
    };
    try {
        QString dokTyyp;
        int dokNr = 0;
        QDate dokKuup, kandeKuup;
        const int e = FindSourceEntry(dokTyyp, dokNr, dokKuup, kandeKuup);
        if (Recalculate && !RecalcForbidden) {
            // The confirmation makes the entry itself.
            outcome = RecalculateSourceDocument();
        } else if (!Konteering) {
            const QString missing = _(QStringLiteral("Konteering määramata!"));
            outcome = PassOverDocument(massCannotPost(missing),
                _(QStringLiteral("HOIATUS:")) + QLatin1Char(' ')
                    + _(QStringLiteral("Osasid dokumente ei konteeritud (konteering määramata).")),
                _(QStringLiteral("HOIATUS:")) + QLatin1Char(' ') + _(QStringLiteral("Konteering määramata")),
                false);
        } else {
            QString failure;
            bool failed = false;
            // The failure is only noted here and dealt with after the handler. No version exists
            // yet, so built stays false and PassOverDocument alone decides whether the run goes
            // on.
            try {
                if (e == 0 && PostUnposted)
                    PrepareKonteering();
                else if (e > 0 && RepostPosted)
                    Main.AssertPeriodsOpen(dokKuup, kandeKuup);
            } catch (const std::exception &ex) {
                failed = true;
                failure = ImportErrorText(ex);
            }
            if (failed) {
                const QString hoiatus = _(QStringLiteral("HOIATUS:")) + QLatin1Char(' ');
                outcome = PassOverDocument(massCannotPost(failure),
                    hoiatus + _(QStringLiteral("Osasid dokumente ei konteeritud:")) + QLatin1Char(' ')
                        + failure,
                    hoiatus + massCannotPost(failure), true);
            } else if (e > 0 && RepostPosted) {
                // The empty version is made in the document's transaction:
                // a commit here would close the document.
                int newHeadId = -1;
                // With e = 512 and a returned NEW_HEAD_ID of 530, work goes on in version 530. If
                // the load fails or the query gives no row, newHeadId stays -1, entry 512 is
                // loaded again and the document is left with it.
                if (LoadKanne(e) == 0) {
                    quEditKanneEmptyID.ParamByName(QStringLiteral("HEAD_ID")).setValue(e);
                    quEditKanneEmptyID.Open();
                    if (!quEditKanneEmptyID.IsEmpty())
                        newHeadId
                            = quEditKanneEmptyID.FieldByName(QStringLiteral("NEW_HEAD_ID"))->AsInteger();
                    quEditKanneEmptyID.Close();
                }
                if (!KeepsEntryTransaction() && trKanne.InTransaction()) trKanne.CommitRetaining();
                if (newHeadId < 0) {
                    ui::ShowMessage(_(QStringLiteral("VIGA:")) + QLatin1Char(' ')
                        + _(QStringLiteral("Kande parandamine ei õnnestunud, jäetakse vahele !")));
                    LogPostingProblem(_(QStringLiteral("Kande parandamine ei õnnestunud")), false);
                    LoadKanne(e);
                    keep = true;
                } else {
                    if (LoadKanne(newHeadId) != 0) throw EAppError(LastLoadError);
                    built = true;
                    ExpectedHeadID = newHeadId;
                    const db::Field *nr = quKandeHead.FieldByName(QStringLiteral("KANDE_NR"));
                    ExpectedKandeNr = nr->IsNull() ? 0 : nr->AsInteger();
                    // The same document type keeps its system number.
                    LoadedDokTyyp = dokTyyp;
                    LoadedDokNr = dokNr;
                }
            } else if (e > 0 || !PostUnposted) {
                keep = true;
            } else {
                // Whatever entry is still loaded is left without a commit,
                // which would close the document.
                CloseKanne(false);
                LoadedDokTyyp.clear();
                LoadedDokNr = -1;
                const int headId = NewKanne(0);
                if (headId <= 0) throw EAppError(TdmKanne::GetResultText(-4));
                built = true;
                ExpectedHeadID = headId;
                const db::Field *nr = quKandeHead.FieldByName(QStringLiteral("KANDE_NR"));
                ExpectedKandeNr = nr->IsNull() ? 0 : nr->AsInteger();
            }
            if (built && ExpectedHeadID > 0) {
                if (const db::Field *sess = SourceDataSet->FindField(QStringLiteral("IMP_SESS_ID")))
                    Konteering->ImpSessId = sess->IsNull() ? 0 : sess->AsInteger();
                MakeKanneFromDesc(false);
                // The document is valid already; its entry is posted whatever
                // its balance rather than lost.
                KontrolliBalanssi = ShowsFailedEntries();
                const int result = PostKanne(!KeepsEntryTransaction());
                if (result == 0)
                    keep = true; // AfterPost linked it and counted it
                else
                    problem(GetCheckText(result));
            }
        }
    } catch (const TEvalExpError &ex) {
        const QString text = FormulaErrorText(ex);
        ui::ShowMessage(QStringLiteral("VIGA: ") + text);
        problem(text);
        keep = false;
    } catch (const std::exception &ex) {
        ui::showException(ex);
        problem(ImportErrorText(ex));
        keep = false;
    }
    // A refused posting and an exception both end up here. A posted version has keep set and must
    // not be cancelled; the handlers clear keep again for errors raised after it was set.
    if (built && !keep) {
        try {
            CancelKanne(true);
        } catch (const std::exception &ex) {
            ui::showException(ex);
        }
    }
    return outcome;
}

// Opens the document for editing, recalculates it and confirms it again. Refusals from the period
// lock, EditDok and PostDok are dealt with here by cancelling the document, while an exception
// after EditDok goes on to PostSourceDocument, which reports it.
TdmKanneDesktop::TDocOutcome TdmKanneDesktop::RecalculateSourceDocument()
{
    const QString title = _(QStringLiteral("Ülearvutamise viga:"));
    // The value -1 turns off the question at the end. Otherwise it is asked when this document
    // wrote the first lines: a list going from 0 to 2 lines asks, and the next document starts at
    // 2 and does not.
    const qsizetype linesBefore = SingleDocument || !WarningList ? -1 : WarningList->size();
    bool failed = false;
    try {
        CheckPeriodLock();
    } catch (const std::exception &ex) {
        ShowWarning(title + QLatin1Char(' ') + ImportErrorText(ex));
        CancelDok();
        failed = true;
    }
    if (!failed) {
        // A document without an entry gets one only when unposted
        // documents are to be posted.
        KonteeriKohe = PostUnposted;
        const int result = EditDok();
        if (result < 0) {
            const QString text = GetResultText(result);
            // A period under a stock count is no surprise: only the list
            // tells about it.
            if (result != -11) ui::messageBox(ui::mtCustom, title, text, ui::mbOK);
            if (!SingleDocument) ShowWarning(title + QLatin1Char(' ') + text);
            CancelDok();
        } else {
            try {
                RecalcDocDep();
                MarkRecalculated();
                // The entry's state is read before PostDok, which may change it, and the two
                // result members are cleared so that what is read afterwards belongs to this
                // document. A confirmed document counts if no entry was open, or if the open one
                // was posted.
                const int state = GetKandeState();
                const bool entryOpen = state == ksRedigeerimisel || state == ksUus;
                FMassEntryPosted = false;
                DocPostResult = 0;
                PostDok();
                if (DocPostResult != 0) {
                    // Refused: the version is still being edited.
                    const QString text = GetResultText(DocPostResult);
                    ShowWarning(title + QLatin1Char(' ') + text);
                    LogPostingProblem(text, false);
                    CancelDok();
                } else if (!entryOpen || FMassEntryPosted) {
                    // A refused entry was logged and listed by the module.
                    ++PostedCount;
                }
            } catch (...) {
                // A second failure while cancelling is swallowed so that it cannot replace the
                // first. The throw after this block passes on the exception that led here.
                try {
                    CancelDok();
                } catch (...) {
                }
                throw;
            }
        }
    }
    if (linesBefore == 0 && !WarningList->isEmpty()
        && !AskGoOn(_(QStringLiteral("Tekkisid vead:")) + massTwoLines()
            + WarningList->join(QStringLiteral("\r\n")) + massTwoLines() + _(QStringLiteral("Kas jätkame?"))))
        return TDocOutcome::Stopped;
    return TDocOutcome::Next;
}
