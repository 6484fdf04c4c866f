// The document window's extra-cost links: a main document (typically a
// purchase) carries other warehouse documents (a carrier's or a customs
// agent's invoices) as acquisition extra costs through rows of
// L_LISA_KULUD. The windows of both stay linked while both are open, so that
// an extra-cost document changes only together with its main document and
// its confirmation brings the main document's link row up to date.

#include "warehouse/documents/ldokwindow.h"

#include "common/journal/docdep.h"
#include "common/registers/selectionlists.h"
#include "common/shell/helperfun.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/laduframe.h"

#include <QPushButton>

#include <algorithm>

namespace
{

bool extraIsEditing(int state)
{
    return state == 3 || state == 5;
}

// Stands on the link row whose cost document is one of the ids; false when
// none is.
bool extraLocateLink(db::DataSet &links, std::initializer_list<int> ids)
{
    for (links.First(); !links.Eof(); links.Next()) {
        const int id = db::col::optionalInteger(links, "KULUDOK_ID");
        if (id != 0 && std::find(ids.begin(), ids.end(), id) != ids.end()) return true;
    }
    return false;
}

// Holds the document's dependency engine while the window writes a link
// row field by field: a change of KULUDOK_ID would otherwise recompute the
// row's columns from the form and post it before the window's own values are
// in. The engine follows again for the post, so the head's totals take the
// row.
class extraQuietDeps
{
public:
    explicit extraQuietDeps(TdmLDokDesktop &module)
        : m_dep(module.GetDocDep())
        , m_was(m_dep ? m_dep->IsSuspended() : true)
    {
        if (m_dep) m_dep->SetSuspended(true);
    }
    ~extraQuietDeps() { release(); }
    extraQuietDeps(const extraQuietDeps &) = delete;
    extraQuietDeps &operator=(const extraQuietDeps &) = delete;
    void release()
    {
        if (m_dep) m_dep->SetSuspended(m_was);
        m_dep = nullptr;
    }

private:
    DocDep *m_dep;
    bool m_was;
};

// Writes the link row the dataset stands on from the cost window and posts
// it; a failure cancels the row's edit and goes on.
void extraWriteLink(TfmLDokMDI &main, TfmLDokMDI &costWindow, db::DataSet &links, int costId)
{
    links.Edit();
    try {
        extraQuietDeps quiet(*main.Desktop());
        if (costId != 0) links.FieldByName(QStringLiteral("KULUDOK_ID"))->setAsInteger(costId);
        main.FillExtraCostRow(costWindow);
        quiet.release();
        links.Post();
    } catch (...) {
        if (links.Editing()) links.Cancel();
        throw;
    }
}

void extraNotEditing()
{
    ui::messageBox(ui::mtError, ui::titleError(), QStringLiteral("Pane dokument muutmise seisu"));
}

} // namespace

// --- the lists of linked windows -----------------------------------------------------------------

QList<TfmLDokMDI *> TfmLDokMDI::ExtraCostWindows() const
{
    QList<TfmLDokMDI *> windows;
    for (const QPointer<TfmLDokMDI> &w : FExtraCostWindows)
        if (w) windows << w.data();
    return windows;
}

void TfmLDokMDI::AddExtraCostWindow(TfmLDokMDI *window)
{
    if (!window || window == this) return;
    // Windows closed meanwhile leave empty places behind.
    FExtraCostWindows.erase(std::remove_if(FExtraCostWindows.begin(), FExtraCostWindows.end(),
                                [](const QPointer<TfmLDokMDI> &w) { return w.isNull(); }),
        FExtraCostWindows.end());
    const int headId = window->HeadId();
    for (const QPointer<TfmLDokMDI> &w : FExtraCostWindows)
        if (w == window || (headId != 0 && w->HeadId() == headId)) return;
    FExtraCostWindows.push_back(window);
}

void TfmLDokMDI::RemoveExtraCostWindow(TfmLDokMDI *window)
{
    FExtraCostWindows.erase(
        std::remove_if(FExtraCostWindows.begin(), FExtraCostWindows.end(),
            [window](const QPointer<TfmLDokMDI> &w) { return w.isNull() || w == window; }),
        FExtraCostWindows.end());
}

// --- opening documents ---------------------------------------------------------------------------

TfmLDokMDI *TfmLDokMDI::extraOpenLDok(int headId)
{
    TLaduFrame *main = MainLadu();
    if (!main || headId <= 0) return nullptr;
    return dynamic_cast<TfmLDokMDI *>(main->DocRouter().OpenLDok(headId));
}

TfmLDokMDI *TfmLDokMDI::extraChooseAndOpenLDok()
{
    if (!FDesktop || !MainLadu()) return nullptr;
    if (TLaduFrame::HasLDokChooser()) return dynamic_cast<TfmLDokMDI *>(MainLadu()->ChooseAndOpenLDok());
    // Without the document finder: the company's valid warehouse documents, the newest first; the
    // document itself is no cost of its own.
    db::Query documents(&FDesktop->Main.dbFirma, &FDesktop->trKanne);
    documents.setSQL(QStringLiteral(
        "SELECT H.L_DOK_HEAD_ID, H.DOK_NR, H.DOK_TYYP_KOOD, H.TEH_LIIK_KOOD, H.DOK_KUUP, H.DOK_TEG_NIMI, "
        "P.NIMI AS PARTNER FROM L_DOK_HEAD H LEFT JOIN PARTNER P ON P.PART_ID = H.PART_ID "
        "WHERE H.STATE = 0 AND NOT (H.DOK_TYYP_KOOD = :DOK_TYYP_KOOD AND H.DOK_NR = :DOK_NR) "
        "ORDER BY H.DOK_KUUP DESC, H.L_DOK_HEAD_ID DESC"));
    documents.ParamByName(QStringLiteral("DOK_TYYP_KOOD"))
        .setValue(db::col::optionalText(FDesktop->quLDokHead, "DOK_TYYP_KOOD").trimmed());
    documents.ParamByName(QStringLiteral("DOK_NR"))
        .setValue(db::col::optionalInteger(FDesktop->quLDokHead, "DOK_NR"));
    documents.Open();
    auto close = rtl::onScopeExit([&documents] { documents.Close(); });
    const std::pair<const char *, const char *> labels[]
        = { { "DOK_NR", "Nr" }, { "DOK_TYYP_KOOD", "Tüüp" }, { "TEH_LIIK_KOOD", "Liik" },
              { "DOK_KUUP", "Kuupäev" }, { "DOK_TEG_NIMI", "Nimi" }, { "PARTNER", "Partner" } };
    for (const auto &[field, label] : labels)
        documents.FieldByName(QLatin1String(field))->DisplayLabel = QString::fromUtf8(label);
    documents.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->Visible = false;

    TfmLihtValikuList chooser(this, &documents, QStringLiteral("Lisakulu dokumendi valik"),
        QStringLiteral("L_DOK_HEAD_ID"), QStringLiteral("DOK_TEG_NIMI"), QString(), false, QString());
    if (ui::execModal(&chooser) != ui::mrOk) return nullptr;
    const int chosen = chooser.ResultCode.toInt();
    documents.Close();
    return extraOpenLDok(chosen);
}

// --- the link rows -------------------------------------------------------------------------------

void TfmLDokMDI::FillExtraCostRow(TfmLDokMDI &costWindow)
{
    TdmLDokDesktop *cost = costWindow.Desktop();
    if (!FDesktop || !cost) return;
    db::DataSet &links = FDesktop->quLDokLisa;
    const db::DataSet &costHead = cost->quLDokHead, &head = FDesktop->quLDokHead;
    const bool existing = links.State() == db::DataSetState::Edit;

    links.FieldByName(QStringLiteral("LISA_DOK_TEG_NIMI"))->setAsString(cost->DocDisplayName(&costHead));
    const db::Field *kuup = costHead.FindField(QStringLiteral("DOK_KUUP"));
    const rtl::TDateTime date = kuup && !kuup->IsNull() ? rtl::toDateTime(kuup->AsDate()) : 0;
    const double rate = FDesktop->GetKursMainData(db::col::optionalText(costHead, "PVAL_KOOD").trimmed(),
        db::col::optionalText(head, "PVAL_KOOD").trimmed(), date);
    // An outgoing cost document booked on an incoming main document lowers
    // its costs.
    const bool costOut = db::col::optionalInteger(costHead, "SIHT_LADU") == 0
        && db::col::optionalInteger(costHead, "LAHTE_LADU") != 0;
    const double sign = costOut && db::col::optionalInteger(head, "SIHT_LADU") != 0 ? -1 : 1;
    links.FieldByName(QStringLiteral("KULUDOK_LISAKULUD_KOKKU"))
        ->setAsFloat(db::col::optionalNumber(costHead, "SOETUSE_LISAKULUD") * rate * sign);
    double share = rate * sign * cost->UnforwardedExtraCosts();
    if (existing) share += db::col::optionalNumber(links, "LISA_SOETUSE_LISAKULUD");
    links.FieldByName(QStringLiteral("LISA_SOETUSE_LISAKULUD"))->setAsFloat(share);
}

void TfmLDokMDI::btLisaLisakuluClick()
{
    if (!FDesktop) return;
    if (!extraIsEditing(DocState())) {
        extraNotEditing();
        return;
    }
    TfmLDokMDI *chosen = extraChooseAndOpenLDok();
    if (!chosen || !chosen->Desktop() || chosen == this) return;
    const int chosenId = chosen->HeadId();
    db::DataSet &links = FDesktop->quLDokLisa;
    if (!links.Active()) links.Open();
    TdmKanne::PostPendingEdits(links);
    if (!extraLocateLink(links, { chosenId })) {
        // A new row is stored first as the form computes it: its share is
        // then counted among the cost document's shares, and the filling
        // below gives it back, as to a row that was there already.
        links.Append();
        try {
            links.FieldByName(QStringLiteral("OMANIK_ID"))->setAsInteger(HeadId());
            links.FieldByName(QStringLiteral("KULUDOK_ID"))->setAsInteger(chosenId);
            if (links.Editing()) links.Post();
        } catch (...) {
            if (links.Editing()) links.Cancel();
            throw;
        }
    }
    extraWriteLink(*this, *chosen, links, 0);
    // The form computes a new row's columns once more at its first post of
    // its own, over what was written; the second write is the one that stays.
    extraWriteLink(*this, *chosen, links, 0);
    AddExtraCostWindow(chosen);
    chosen->SetMainWindow(this);
    chosen->SetLinkKey(chosenId);
    FDesktop->trKanne.CommitRetaining();
}

void TfmLDokMDI::btMuudaLIsakuluClick()
{
    if (!FDesktop) return;
    db::DataSet &links = FDesktop->quLDokLisa;
    if (!links.Active() || links.IsEmpty()) return;
    const int costId = db::col::optionalInteger(links, "KULUDOK_ID");
    TfmLDokMDI *window = extraOpenLDok(costId);
    if (!window || window == this) return;
    AddExtraCostWindow(window);
    window->SetMainWindow(this);
    window->SetLinkKey(costId);
}

void TfmLDokMDI::grLisaKuludDblClick()
{
    if (!FDesktop) return;
    db::DataSet &links = FDesktop->quLDokLisa;
    if (!links.Active() || links.IsEmpty()) return;
    extraOpenLDok(db::col::optionalInteger(links, "KULUDOK_ID"));
}

void TfmLDokMDI::btKustutaLisakuluClick()
{
    if (!FDesktop) return;
    if (!extraIsEditing(DocState())) {
        extraNotEditing();
        return;
    }
    db::DataSet &links = FDesktop->quLDokLisa;
    if (!links.Active() || links.IsEmpty()) return;
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            QStringLiteral("Kas soovid kõrvaldada seose lisakulu dokumendiga?\nLisakulu dokument ise jääb "
                           "muutmatuna alles."),
            ui::mbYesNo)
        != ui::mrYes)
        return;
    const int costId = db::col::optionalInteger(links, "KULUDOK_ID");
    links.Delete();
    // The cost document's window no longer answers to this document.
    for (TfmLDokMDI *w : ExtraCostWindows())
        if (w->HeadId() == costId || w->LinkKey() == costId) {
            RemoveExtraCostWindow(w);
            if (w->MainWindow() == this) w->SetMainWindow(nullptr);
        }
}

void TfmLDokMDI::UnlinkExtraCostDoc(int headId)
{
    if (!FDesktop) return;
    db::DataSet &links = FDesktop->quLDokLisa;
    if (!links.Active()) links.Open();
    TdmKanne::PostPendingEdits(links);
    if (extraLocateLink(links, { headId })) links.Delete();
    // A cancelled new document's window shows no document any more.
    for (TfmLDokMDI *w : ExtraCostWindows())
        if (w->HeadId() == headId || w->LinkKey() == headId || w->DocState() < 0) RemoveExtraCostWindow(w);
}

void TfmLDokMDI::UpdateExtraCostLink(TfmLDokMDI &costWindow, int linkKey)
{
    if (!FDesktop) return;
    db::DataSet &links = FDesktop->quLDokLisa;
    if (!links.Active()) links.Open();
    TdmKanne::PostPendingEdits(links);
    // The grid may show the link under the version it was made with or, once
    // read again, under the newest one.
    const int present = costWindow.HeadId();
    if (!extraLocateLink(links, { linkKey, present })) return;
    extraWriteLink(*this, costWindow, links, present);
    costWindow.SetLinkKey(present);
}

bool TfmLDokMDI::CheckExtraCostLink(bool &openedMainWindow, bool &startedMainEditing, bool forDeleting)
{
    openedMainWindow = false;
    startedMainEditing = false;
    if (!FDesktop) return true;
    QString names;
    int count = 0;
    const int first = FDesktop->ListExtraCostOwners(names, count);
    if (first < 0 || count == 0) return true;

    QString text = QStringLiteral("Antud dokument on lisakuludokumendiks ")
        + (count < 2 ? QStringLiteral("dokumendile") : QStringLiteral("dokumentidele"))
        + QStringLiteral(":\n") + names + QLatin1Char('\n');
    const auto ask = [](const QString &question) {
        return ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), question, ui::mbYesNo) == ui::mrYes;
    };
    if (count >= 2) {
        if (forDeleting) {
            ui::messageBox(ui::mtInformation, QStringLiteral("teade"),
                text + QStringLiteral("Ei saa dokumenti kustutada!"));
            return false;
        }
        return ask(text + QStringLiteral("Kas ikka soovite dokumenti muuta?"));
    }

    text += QStringLiteral("ja teda saab muuta ainult koos nimetatud põhidokumendiga.\n");
    if (!FMainWindow || !FMainWindow->Desktop()) {
        if (!ask(text + QStringLiteral("Kas avame põhidokumendi?"))) return false;
        TfmLDokMDI *main = extraOpenLDok(first);
        if (!main || main == this) return false;
        FMainWindow = main;
        main->AddExtraCostWindow(this);
        openedMainWindow = true;
    }
    if (!extraIsEditing(FMainWindow->DocState())) {
        if (!openedMainWindow
            && !ask(QStringLiteral("Antud dokument on lisakuludokumendiks dokumendile:\n")
                + FMainWindow->Desktop()->DocDisplayName()
                + QStringLiteral("\nja teda saab muuta ainult koos nimetatud põhidokumendiga.\nKas alustame "
                                 "põhidokumendi muutmist? ")))
            return false;
        FMainWindow->btMuudaClick();
        startedMainEditing = true;
    }
    if (!FMainWindow || !extraIsEditing(FMainWindow->DocState())) return false;
    FLinkKey = HeadId();
    return true;
}

// --- forwardings ---------------------------------------------------------------------------------

void TfmLDokMDI::mnuLisaKuluMasteridClick()
{
    if (!FDesktop) return;
    db::Query &masters = FDesktop->quMasterID;
    masters.Close();
    masters.ParamByName(QStringLiteral("DOK_TYYP_KOOD"))
        .setValue(db::col::optionalText(FDesktop->quLDokHead, "DOK_TYYP_KOOD").trimmed());
    masters.ParamByName(QStringLiteral("DOK_NR"))
        .setValue(db::col::optionalInteger(FDesktop->quLDokHead, "DOK_NR"));
    masters.Open();
    auto close = rtl::onScopeExit([&masters] { masters.Close(); });
    if (masters.IsEmpty()) {
        ui::ShowMessage(QStringLiteral("Dokumenti pole lisakuluks edasi jagatud"));
        return;
    }
    TfmValikuListYksKoik chooser(this, &masters, Caption() + QStringLiteral(": lisakulu edasijagamised"),
        QStringLiteral("L_DOK_HEAD_ID"), QStringLiteral("DOK_TEG_NIMI"), QString(), false, QString());
    chooser.btOk->setText(QStringLiteral("&Ava"));
    chooser.btOk->setDefault(true);
    chooser.btAll->setText(QStringLiteral("Ava &kõik"));
    const int answer = ui::execModal(&chooser);
    QList<int> open;
    if (answer == ui::mrOk) {
        open << chooser.ResultCode.toInt();
    } else if (answer == ui::mrAll) {
        for (masters.First(); !masters.Eof(); masters.Next())
            open << db::col::optionalInteger(masters, "L_DOK_HEAD_ID");
    }
    masters.Close();
    for (int headId : open)
        extraOpenLDok(headId);
}
