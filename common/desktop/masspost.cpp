// Mass posting: one entry for each source row, from the description of the
// row's transaction kind, posted at once or shown in the entry window and
// linked back to the row when it is posted.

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

QString massCannotPost(const QString &reason)
{
    return _(QStringLiteral("Ei saa dokumenti konteerida:")) + QLatin1Char(' ') + reason;
}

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

bool TdmKanneDesktop::PostDocuments(db::DataSet *source, bool firstRow, bool singleRow)
{
    if (source) {
        SourceDataSet = source;
        SingleDocument = singleRow;
        LastTehLiik.clear();
        ExpectedKandeNr = 0;
        ExpectedHeadID = 0;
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
    MassPostRows();
    return true;
}

void TdmKanneDesktop::ContinuePostDocuments()
{
    if (SingleDocument) {
        FreeModule();
        return;
    }
    PostDocuments(nullptr, false, false);
}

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
        const int e = FindSourceEntry(dokTyyp, dokNr, dokKuup, kandeKuup);
        if (!FMassDescLoaded) {
            if (SingleDocument)
                ui::messageBox(ui::mtInformation, QString(),
                    massCannotPost(FMassDescError.isEmpty() ? _(QStringLiteral("Konteering määramata!"))
                                                            : FMassDescError));
        } else {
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
                    if (const db::Field *sess = SourceDataSet->FindField(QStringLiteral("IMP_SESS_ID")))
                        Konteering->ImpSessId = sess->IsNull() ? 0 : sess->AsInteger();
                    MakeKanneFromDesc(false);
                    if (ShowsEntries()) {
                        FMassRowDone = true;
                    } else {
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

    if (FMassRowOpen && (ShowsEntries() || (!FMassRowDone && ShowsFailedEntries()))) {
        CalcKandeSummad();
        ShowEntryInWindow();
        return TMassOutcome::Paused;
    }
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
