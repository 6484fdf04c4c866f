/*
 * Drives the list window of imported e-invoices over a company database. The tests store invoices
 * with store(), adjust columns by companySql() where a case needs it, open a window on one invoice
 * date and read back the shown rows, the state of the commands or the tables. Dialogs, file
 * choices and opened addresses pass through script(), so an answer has to be queued before the
 * command that asks for it. The tests that store invoices each use their own dates and id prefix,
 * so one test's filter does not show another's rows.
 */
#include "common/einvoiceimport/earveimplist.h"
#include "common/payments/pvvtable.h"
#include "common/shell/textviewer.h"
#include "platform/db/datasetmodel.h"
#include "tests/common/einvoiceimport/earvesite.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace earveimplisttest
{
namespace
{

using earvesite::Inv;

// The date is given as year-month-day, while the window's filter takes day.month.year: an invoice
// dated "2023-06-01" is found by the filter "01.06.2023". The id fills the first two members
// alike, and the tests look it up as INVOICE_ID.
Inv dated(const QString &id, const QString &date)
{
    Inv inv { id, id };
    inv.date = date;
    return inv;
}

// Holds at most one list window at a time, which the tests replace through open() and the suite
// destroys before it closes.
class EArveListWindow : public earvesite::EArveSuite
{
protected:
    void closing() override
    {
        // The window goes before the base class closes, so that it does not outlive what the base
        // takes down.
        window.reset();
        earvesite::EArveSuite::closing();
    }

    // A new window whose filter shows the invoices of one date, all of
    // them or only the active ones.
    TfmEArveImpList &open(const QString &date, bool onlyActive = false, bool toMake = false)
    {
        // The old window is destroyed before the new one is built; the assignment below alone
        // would have both alive for a moment. A reference returned by an earlier open() dangles
        // from here on.
        window.reset();
        window = std::make_unique<TfmEArveImpList>();
        window->edEArveKuupFilt->setText(date);
        // A new window starts with the last filter used, so each filter control is set here. An
        // import date left over from another window would silently narrow the list.
        window->edImpKuupFilt->clear();
        window->cbAinultAktiivsed->setChecked(onlyActive);
        window->cbVajaKonteerida->setChecked(toMake);
        // ASSERT_TRUE cannot stand here: it returns without a value, and this function returns a
        // reference.
        EXPECT_TRUE(window->ApplyFilter());
        return *window;
    }

    // The ids come in the list's own order, so comparing them with an expected list checks the
    // sorting as well.
    QStringList shownIds()
    {
        QStringList ids;
        db::DataSet *list = window->MasterDataSet();
        // Everything is fetched first, so that RecordCount() below covers the whole result and not
        // just the rows read so far.
        list->FetchAll();
        const int at = list->FieldByName(QStringLiteral("INVOICE_ID"))->Index();
        for (int r = 0; r < list->RecordCount(); ++r)
            ids << list->valueAt(r, at).toString();
        return ids;
    }

    // Makes the invoice the current row, which the commands act on and take their enabled state
    // from. A failed assertion leaves only this helper; the calling test goes on.
    void locate(const QString &id)
    {
        ASSERT_TRUE(window->MasterDataSet()->Locate(QStringLiteral("INVOICE_ID"), id)) << id.toStdString();
    }

    // Finds the grid column by its field, because the model's columns need not follow the
    // dataset's order. Columns without a field are skipped, and -1 means that no column shows the
    // field.
    int columnOf(const char *field)
    {
        for (int c = 0; c < window->MasterModel()->columnCount(); ++c)
            if (db::Field *f = window->MasterModel()->fieldOfColumn(c);
                f && f->FieldName() == QLatin1String(field))
                return c;
        return -1;
    }

    // Null until the first open(); a test may also fill it directly when it must not touch the
    // filter.
    std::unique_ptr<TfmEArveImpList> window;
};

// Without the operator's settings its import is offered but disabled and
// its other commands are missing; with them they are there under the
// operator's own captions.
TEST_F(EArveListWindow, OperatorCommandsFollowTheCompanysSettings)
{
    // The pass without settings has to come first, since the second pass inserts them and they
    // stay until the end of the test.
    for (const bool configured : { false, true }) {
        SCOPED_TRACE(configured);
        if (configured) {
            companySql(QStringLiteral("insert into SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) "
                                      "values (9801, 'EAK_ERP_AUTH', 'salafraas')"));
            companySql(QStringLiteral("insert into SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) "
                                      "values (9802, 'EAK_ERP_URL', 'https://operaator.test/erp')"));
        }
        // The settings are in place before the window is built. No date is given, because only the
        // commands matter here and not the rows.
        TfmEArveImpList &w = open(QString());
        EXPECT_TRUE(w.mnuEArveteImportFailist->isEnabled());
        EXPECT_TRUE(w.mnuEArveteImportERP->isVisible());
        EXPECT_EQ(w.mnuEArveteImportERP->text(), QStringLiteral("Impordi e-Arvekeskus ERP kaudu"));
        // The import command is visible in both passes and only its enabled state follows the
        // settings; for the three commands below it is the visibility that follows.
        EXPECT_EQ(w.mnuEArveteImportERP->isEnabled(), configured);
        EXPECT_EQ(w.mnuRegistreeriErpDokNr->isVisible(), configured);
        EXPECT_EQ(w.mnuErpDocRejectConfirmation->isVisible(), configured);
        EXPECT_EQ(w.mnuAvaEArveLink->isVisible(), configured);
        if (configured) {
            EXPECT_EQ(w.mnuRegistreeriErpDokNr->text(),
                QStringLiteral("Registreeri meie dokumendinumber e-Arvekeskuses"));
            EXPECT_EQ(w.mnuAvaEArveLink->text(), QStringLiteral("Ava e-Arvekeskuse dokumendilink"));
        }
        // A submenu is shown or hidden through its menuAction(); isVisible() of the menu itself
        // would only tell whether it is popped up.
        EXPECT_FALSE(w.mnuTeabeSysteem->menuAction()->isVisible());
        EXPECT_EQ(w.mnuEArveImpVasted->text(), QStringLiteral("E-arvete konteerimise  kulukontode vasted"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Imporditud E-arved"));
    }
    companySql(QStringLiteral("delete from SETUP_PARAMS where PARAM_ID in (9801, 9802)"));
}

// A row from a file has the operator's commands disabled; the XML can
// still be shown.
TEST_F(EArveListWindow, CommandsAreEnabledByTheRowsOrigin)
{
    // With the operator configured, so that its commands are there.
    companySql(QStringLiteral("insert into SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) "
                              "values (9803, 'EAK_ERP_AUTH', 'salafraas')"));
    companySql(QStringLiteral("insert into SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) "
                              "values (9804, 'EAK_ERP_URL', 'https://operaator.test/erp')"));
    // Both invoices have the same date, so one filter shows them together and the origin is what
    // tells them apart.
    ASSERT_TRUE(store({ dated(QStringLiteral("EN-1"), QStringLiteral("2023-06-01")) }, esFile));
    ASSERT_TRUE(store({ dated(QStringLiteral("EN-2"), QStringLiteral("2023-06-01")) }, esOperator));
    TfmEArveImpList &w = open(QStringLiteral("01.06.2023"));
    ASSERT_EQ(shownIds().size(), 2);
    for (const auto &[id, operatorRow] : { std::pair { "EN-1", false }, std::pair { "EN-2", true } }) {
        SCOPED_TRACE(id);
        locate(QLatin1String(id));
        for (QAction *a : { w.mnuAvaEArveLink, w.mnuRegistreeriErpDokNr, w.mnuErpDocRejectConfirmation,
                 w.mnuSalvestaAvaEArveManus })
            EXPECT_EQ(a->isEnabled(), operatorRow) << a->objectName().toStdString();
        // These do not depend on the origin and are expected alike for both rows, btMuuda being
        // disabled for both.
        EXPECT_TRUE(w.mnuNaitaEArveXmlSisu->isEnabled());
        EXPECT_TRUE(w.btKonteeri->isEnabled());
        EXPECT_TRUE(w.btKonteeriKoik->isEnabled());
        EXPECT_TRUE(w.btMargiVajaTeha->isEnabled());
        EXPECT_FALSE(w.btMuuda->isEnabled());
    }
    // The current row is still EN-2, the operator's, left there by the last pass of the loop.
    EXPECT_EQ(
        w.MasterDataSet()->FieldByName(QStringLiteral("SRC_TYPE_ID"))->Text(), QStringLiteral("eak erp"));

    // The XML of a row from a file, laid out for reading.
    locate(QStringLiteral("EN-1"));
    QString shownXml;
    // Queued before the click, which returns only when the dialog is closed. The text is copied
    // out while the dialog exists, and the cast to a reference throws if another kind of dialog
    // comes up.
    script().answerModal([&shownXml](QDialog &dialog) {
        shownXml = dynamic_cast<TfmTekstiVaataja &>(dialog).Memo1->toPlainText();
        dialog.reject();
    });
    w.mnuNaitaEArveXmlSisuClick();
    EXPECT_TRUE(shownXml.startsWith(QStringLiteral("<Invoice invoiceId=\"EN-1\""))) << shownXml.toStdString();
    // The line break and the two spaces show that the XML was indented by level, with
    // InvoiceParties one level below Invoice.
    EXPECT_TRUE(shownXml.contains(QStringLiteral("\n  <InvoiceParties>"))) << shownXml.toStdString();

    // Nothing shown: nothing to do.
    open(QStringLiteral("02.06.2023"));
    // The member is used from here on and not w, whose window open() has just destroyed.
    EXPECT_FALSE(window->mnuNaitaEArveXmlSisu->isEnabled());
    EXPECT_FALSE(window->btKonteeri->isEnabled());
    EXPECT_FALSE(window->mnuSalvestaAvaEArveManus->isEnabled());
    companySql(QStringLiteral("delete from SETUP_PARAMS where PARAM_ID in (9803, 9804)"));
}

// "Ainult tegemist vajavad" shows the rows without a valid entry or with
// one made before the last import; a deleted entry's number is struck out.
TEST_F(EArveListWindow, RowsStillToMakeAndStruckOutNumbers)
{
    // Every row is given the import time 2024-05-01 10:00. TM-2's entry was made a month later, so
    // nothing is left to do; TM-3's was made a month earlier, so it is due again. TM-4's is late
    // enough, but its state 2 marks it deleted, which counts like TM-1's missing entry.
    const struct {
        const char *id;
        int head; // 0: no entry
        int state;
        const char *made;
        bool toMake;
    } cases[] = {
        { "TM-1", 0, 0, "", true },
        { "TM-2", 9201, 0, "2024-06-01 10:00:00", false },
        { "TM-3", 9202, 0, "2024-04-01 10:00:00", true },
        { "TM-4", 9203, 2, "2024-06-01 10:00:00", true },
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(store({ dated(QLatin1String(c.id), QStringLiteral("2023-07-01")) }, esFile));
        QString entry;
        if (c.head) {
            // The first argument replaces both places of %1, so the entry's number equals its id:
            // 9203 is the number looked for in the grid below.
            companySql(QStringLiteral(
                "insert into KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, MADE) values (%1, %1, %2, '%3')")
                           .arg(c.head)
                           .arg(c.state)
                           .arg(QLatin1String(c.made)));
            entry = QStringLiteral(", KANDE_HEAD_ID = %1").arg(c.head);
        }
        // IMPORTED is set to a fixed time, so that the comparison with MADE does not depend on
        // when the test runs. For TM-1 the first argument is empty and its KANDE_HEAD_ID is left
        // alone.
        companySql(
            QStringLiteral("update E_ARVE_IMP set IMPORTED = '2024-05-01 10:00:00'%1 where INVOICE_ID = '%2'")
                .arg(entry, QLatin1String(c.id)));
    }
    open(QStringLiteral("01.07.2023"), false, true);
    QStringList expected;
    for (const auto &c : cases)
        if (c.toMake) expected << QLatin1String(c.id);
    EXPECT_EQ(shownIds(), expected);

    open(QStringLiteral("01.07.2023"));
    // The checks below go by row number, so the order must hold before they run: row 3 is TM-4,
    // the one with the deleted entry.
    ASSERT_EQ(shownIds(), QStringList({ "TM-1", "TM-2", "TM-3", "TM-4" }));
    const int number = columnOf("KANDE_NR");
    ASSERT_GE(number, 0);
    EXPECT_EQ(window->MasterModel()->data(window->MasterModel()->index(3, number)).toString(),
        QStringLiteral("9203"));
    // The parentheses keep the macro from taking the commas inside the braces as separators of its
    // own arguments.
    EXPECT_EQ((QList<bool> { window->IsStruckOut(0, number), window->IsStruckOut(1, number),
                  window->IsStruckOut(2, number), window->IsStruckOut(3, number) }),
        (QList<bool> { false, false, false, true }));
    // Only the number is struck out; the other column tried in the same row stays plain.
    EXPECT_FALSE(window->IsStruckOut(3, columnOf("INVOICE_NUMBER")));
}

// The filter texts and both check boxes are what a new window starts with.
TEST_F(EArveListWindow, NewWindowStartsWithTheLastFilter)
{
    TfmEArveImpList &w = open(QStringLiteral("01.01.2023..31.01.2023"), false, true);
    // Set by hand and applied again, because open() clears the import date.
    w.edImpKuupFilt->setText(QStringLiteral("01.02.2024"));
    ASSERT_TRUE(w.ApplyFilter());
    window.reset();
    // Built directly and not by open(), which would overwrite the remembered filter that is being
    // checked.
    window = std::make_unique<TfmEArveImpList>();
    EXPECT_EQ(window->edEArveKuupFilt->text(), QStringLiteral("01.01.2023..31.01.2023"));
    EXPECT_EQ(window->edImpKuupFilt->text(), QStringLiteral("01.02.2024"));
    EXPECT_FALSE(window->cbAinultAktiivsed->isChecked());
    EXPECT_TRUE(window->cbVajaKonteerida->isChecked());
    window->ClearDateFilter(true);
    EXPECT_TRUE(window->edEArveKuupFilt->text().isEmpty());
}

// Marking "Kõik nähtavad" changes the rows the filter shows and no other.
TEST_F(EArveListWindow, MarkingAllVisibleChangesOnlyTheShownRows)
{
    // MK-3 is dated a day later, outside the filter below, and so shows whether marking reaches
    // rows that are not shown.
    ASSERT_TRUE(store({ dated(QStringLiteral("MK-1"), QStringLiteral("2023-08-01")),
                          dated(QStringLiteral("MK-2"), QStringLiteral("2023-08-01")),
                          dated(QStringLiteral("MK-3"), QStringLiteral("2023-08-02")) },
        esFile));
    TfmEArveImpList &w = open(QStringLiteral("01.08.2023"), true);
    ASSERT_EQ(shownIds(), QStringList({ "MK-1", "MK-2" }));
    bool firstChoices = false;
    QString title, valueCaption;
    script().answerModal([&](QDialog &dialog) {
        auto &d = dynamic_cast<TfmPvvSetVajaKont &>(dialog);
        // First use: the current row, and the opposite of its activity.
        firstChoices = d.rbAktiivne->isChecked() && d.rbEiOleVaja->isChecked();
        title = d.windowTitle();
        valueCaption = d.rgVajadus->title();
        // Only the scope is changed. The value stays at the preselected rbEiOleVaja, so OK writes
        // 0 to the shown rows.
        d.rbKoik->setChecked(true);
        d.btOk->click();
    });
    w.btMargiVajaTehaClick();
    EXPECT_TRUE(firstChoices);
    EXPECT_EQ(title, QStringLiteral("Märgi kandeks/laodokumendiks tegemise vajadus (aktiivsus)"));
    EXPECT_EQ(valueCaption, QStringLiteral("Märgi tegemise &vajadus"));
    // Read from the table, since the list cannot show MK-3: the two shown rows have gone to 0 and
    // MK-3 still has 1.
    EXPECT_EQ(rows(QStringLiteral(
                  "select INVOICE_ID, TEE_DOK_KANNE from E_ARVE_IMP where INVOICE_ID starting with 'MK-' "
                  "order by INVOICE_ID")),
        (QList<QVariantList> {
            { QStringLiteral("MK-1"), 0 }, { QStringLiteral("MK-2"), 0 }, { QStringLiteral("MK-3"), 1 } }));
    EXPECT_TRUE(shownIds().isEmpty()) << "only active rows are shown";

    // The next use starts from the last choices.
    int scope = 0;
    // The scope becomes 2 for all visible rows and 1 otherwise; a 0 left in it would mean that the
    // dialog never came up.
    script().answerModal([&](QDialog &dialog) {
        auto &d = dynamic_cast<TfmPvvSetVajaKont &>(dialog);
        scope = d.rbKoik->isChecked() ? 2 : 1;
        d.reject();
    });
    // open() builds another window, so the choice of all visible rows made in the previous one is
    // not carried over. The date is MK-3's, the row that is still active.
    open(QStringLiteral("02.08.2023"), true).btMargiVajaTehaClick();
    EXPECT_EQ(scope, 1) << "a new window starts afresh";
}

// The operator's document link is opened only as a web address, and a
// saved attachment only when it is a PDF or a picture.
TEST_F(EArveListWindow, OnlyWebLinksAndDocumentAttachmentsAreOpened)
{
    const QString docs = QDir(dir.path()).filePath(QStringLiteral("dok"));
    ASSERT_TRUE(QDir().mkpath(docs));
    setDocDir(docs);
    // OP-2 has a file address and a script, and neither is opened. OP-3 has a plain path without a
    // scheme, which is refused, and a picture whose extension is in capitals, which is accepted.
    const struct {
        const char *id, *link, *attachment;
        bool opensLink, opensAttachment;
    } cases[] = {
        { "OP-1", "https://operaator.test/arve/1", "arve.pdf", true, true },
        { "OP-2", "file:///etc/passwd", "skript.sh", false, false },
        { "OP-3", "/usr/bin/xterm", "pilt.PNG", false, true },
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(store({ dated(QLatin1String(c.id), QStringLiteral("2023-09-01")) }, esOperator));
        // The link is read from the extension eakInvoiceURL inside the invoice's XML. The same two
        // bytes are stored under each attachment name, so the name alone makes the difference
        // between the cases.
        companySql(QStringLiteral(
            "update E_ARVE_IMP set E_ARVE_XML = '<Invoice><InvoiceInformation><Extension "
            "extensionId=\"eakInvoiceURL\"><InformationContent>%1</InformationContent></Extension>"
            "</InvoiceInformation></Invoice>', E_ARVE_ATTACH_FILENAME = '%2', "
            "E_ARVE_ATTACH_BIN = x'2550' where INVOICE_ID = '%3'")
                       .arg(QLatin1String(c.link), QLatin1String(c.attachment), QLatin1String(c.id)));
    }
    open(QStringLiteral("01.09.2023"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        locate(QLatin1String(c.id));
        // What the previous step recorded is dropped, so that the lists below can be compared
        // whole.
        script().clearShown();
        window->mnuAvaEArveLinkClick();
        EXPECT_EQ(script().opened(), c.opensLink ? QStringList { QLatin1String(c.link) } : QStringList());
        // A refused link gives exactly one message, under the error title; an opened one gives
        // none.
        EXPECT_EQ(script().titles(), c.opensLink ? QStringList() : QStringList { ui::titleError() });

        script().clearShown();
        const QString target = QDir(docs).filePath(QLatin1String(c.attachment));
        script().answerFile(target);
        window->mnuSalvestaAvaEArveManusClick();
        // Each case has its own file name, so a file saved by an earlier case cannot satisfy this.
        EXPECT_TRUE(QFileInfo::exists(target)) << "saved in any case";
        EXPECT_EQ(script().opened(), c.opensAttachment ? QStringList { target } : QStringList());
    }
}

} // namespace
} // namespace earveimplisttest
