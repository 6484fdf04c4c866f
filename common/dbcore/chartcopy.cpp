/*
 * Copies accounts from the general chart into the company's own chart and sets up the datasets
 * that both jobs use. SetupCompanyChartDatasets gives the queries their SQL and hooks before
 * anything is opened. OpenAccountChoice then reads the general chart, CopyAccountsFromGeneralChart
 * runs the copy and settles the caller's transaction, and CopyAccountFromGeneralChart stores a
 * single account. The general chart is read through the transaction of quValiKonto, while the
 * writes go to the one the caller hands in. The handlers at the end keep the company chart and its
 * two lists of allowed classes in step while rows are posted or deleted.
 */
#include "common/dbcore/accounts.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/shell/dateinput.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <optional>

namespace
{

// The account columns of the company chart, as SALVESTA_KONTO takes them
// (it takes KT_NIMI and KL_NIMI besides).
const QStringList &companyAccountColumns()
{
    // KONTO_NR must stay first, because SetupCompanyChartDatasets drops the first entry by
    // position. The list feeds the select of the dependent accounts, the select and update of the
    // company chart and the parameters of SALVESTA_KONTO. A column added here must therefore exist
    // in all of them, and BuildAccountChoiceSql must select it too, since the copy looks up each
    // name in its source row.
    static const QStringList columns = { QStringLiteral("KONTO_NR"), QStringLiteral("KONTO_NIMI"),
        QStringLiteral("KONTO_NIMI2"), QStringLiteral("KONTO_NIMI3"), QStringLiteral("ISIK_K"),
        QStringLiteral("LEPING_K"), QStringLiteral("ARVE_K"), QStringLiteral("PROJEKT_K"),
        QStringLiteral("KT_KOOD"), QStringLiteral("KL_KOOD"), QStringLiteral("AKG_ID"),
        QStringLiteral("AK_K"), QStringLiteral("ON_RAHA_KONTO"), QStringLiteral("KM_KOOD_K"),
        QStringLiteral("RIIGI_KOOD_K"), QStringLiteral("PVK_KOOD_K"), QStringLiteral("R_TEH_PART_K"),
        QStringLiteral("R_ALLIKAS_K"), QStringLiteral("R_TEGEVUSALA_K"), QStringLiteral("R_RAHAVOOG_K"),
        QStringLiteral("KASUTUSEL_ALATES"), QStringLiteral("KASUTUSEL_KUNI"), QStringLiteral("DEF_RVK_ID_D"),
        QStringLiteral("DEF_RVK_ID_K"), QStringLiteral("OMAKAPIT_K"), QStringLiteral("OBJKL_K"),
        QStringLiteral("TEGEVUSALA_K"), QStringLiteral("EMTAK_K") };
    return columns;
}

// Serves the debit and the credit list, which differ in table and dataset name. Both columns form
// the key, so a row is found by the pair of account and class, and an account may have many
// classes but each one once.
void setupCompanyAllowedList(db::Query &q, const QString &table, const char *name)
{
    q.Name = QLatin1String(name);
    q.setSQL(QStringLiteral("select KONTO_NR, RVK_ID from %1\nwhere KONTO_NR = :KONTO_NR").arg(table));
    q.Update = db::TableUpdateSql(table, { QStringLiteral("KONTO_NR"), QStringLiteral("RVK_ID") },
        { QStringLiteral("KONTO_NR"), QStringLiteral("RVK_ID") });
}

} // namespace

void SetupCompanyChartDatasets(TdmTolvarMainData *dm)
{
    dm->Accounts->trValiKonto.Params = db::ReadCommittedNoWait();
    dm->Accounts->quValiKonto.Name = QStringLiteral("quValiKonto");
    dm->Accounts->quValiKonto.ReadOnly = true;

    dm->Accounts->quSeotudKontod.Name = QStringLiteral("quSeotudKontod");
    // The procedure returns the number as SOLTUV_KONTO and the select renames it, so the plain
    // KONTO_NR has to leave the list. With the new name a dependent row reads just like a chosen
    // one, and CopyAccountFromGeneralChart can take either as its source.
    QStringList dependentColumns = companyAccountColumns();
    dependentColumns.removeFirst();
    dependentColumns << QStringLiteral("KT_NIMI") << QStringLiteral("KL_NIMI");
    dm->Accounts->quSeotudKontod.setSQL(QStringLiteral("SELECT SOLTUV_KONTO AS KONTO_NR, %1\n"
                                                       "FROM VALI_SOLTUVAD_KONTOD(:KONTO, :KPLAAN_ID)")
                                            .arg(dependentColumns.join(QStringLiteral(", "))));
    dm->Accounts->quSeotudKontod.ReadOnly = true;

    dm->Accounts->spSalvestaKonto.StoredProcName = QStringLiteral("SALVESTA_KONTO");

    const QStringList &columns = companyAccountColumns();
    QStringList selected;
    for (const QString &c : columns)
        selected << QStringLiteral("KONTOPLAAN.") + c;
    dm->Accounts->quFKontoplaan.Name = QStringLiteral("quFKontoplaan");
    // The join with AKGRUPP leaves out an account whose group does not exist. The left join on 1=1
    // keeps an account for which the procedure LUBATUD_RVK_LIST returns no row; its two list
    // columns are then null.
    dm->Accounts->quFKontoplaan.setSQL(
        QStringLiteral("select %1,\n  AKGRUPP.AKG_NIMI, LUBATUD_RVK_D_LIST, LUBATUD_RVK_K_LIST\n"
                       "from KONTOPLAAN JOIN AKGRUPP ON AKGRUPP.AKG_ID = KONTOPLAAN.AKG_ID\n"
                       "left join LUBATUD_RVK_LIST(KONTOPLAAN.KONTO_NR) on 1=1\n"
                       "ORDER BY KONTOPLAAN.KONTO_NR")
            .arg(selected.join(QStringLiteral(", "))));
    // Only KONTOPLAAN's own columns are named for writing; the group name and the two class lists
    // come from the joins and stay out of the update.
    dm->Accounts->quFKontoplaan.Update
        = db::TableUpdateSql(QStringLiteral("KONTOPLAAN"), columns, { QStringLiteral("KONTO_NR") });
    // Reads again just the three joined columns, by the AKG_ID the row holds now. After an account
    // moves to another group the row thus shows the new group's name.
    dm->Accounts->quFKontoplaan.Update.RefreshSQL
        = QStringLiteral("select A.AKG_NIMI, L.LUBATUD_RVK_D_LIST, L.LUBATUD_RVK_K_LIST\n"
                         "from AKGRUPP A left join LUBATUD_RVK_LIST(:KONTO_NR) L on 1=1\n"
                         "where A.AKG_ID = :AKG_ID");
    dm->Accounts->quFKontoplaan.AfterPost
        = [dm](db::DataSet &ds) { dm->Accounts->quFKontoplaanAfterPost(ds); };
    dm->Accounts->quFKontoplaan.BeforeClose
        = [dm](db::DataSet &ds) { dm->Accounts->quFKontoplaanBeforeClose(ds); };
    // No update statement writes these three columns, so text typed into them would be lost;
    // read-only fields prevent that.
    dm->Accounts->quFKontoplaan.AfterOpen = [](db::DataSet &ds) {
        for (const char *name : { "AKG_NIMI", "LUBATUD_RVK_D_LIST", "LUBATUD_RVK_K_LIST" })
            ds.FieldByName(QLatin1String(name))->ReadOnly = true;
    };

    setupCompanyAllowedList(dm->Accounts->quFLubatRvkDeb, QStringLiteral("LUBATUD_RVK_D"), "quFLubatRvkDeb");
    setupCompanyAllowedList(dm->Accounts->quFLubatRvkKre, QStringLiteral("LUBATUD_RVK_K"), "quFLubatRvkKre");
    // Both lists share quFLubatRvkDebAfterPost, for posts and deletes alike: it refreshes the
    // chart row and does not care which list changed. The hooks set after the loop differ by side.
    for (db::Query *q : { &dm->Accounts->quFLubatRvkDeb, &dm->Accounts->quFLubatRvkKre }) {
        q->setMaster(&dm->Accounts->quFKontoplaan);
        q->AfterPost = [dm](db::DataSet &ds) { dm->Accounts->quFLubatRvkDebAfterPost(ds); };
        q->AfterDelete = [dm](db::DataSet &ds) { dm->Accounts->quFLubatRvkDebAfterPost(ds); };
        q->BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;
    }
    dm->Accounts->quFLubatRvkDeb.BeforeOpen
        = [dm](db::DataSet &ds) { dm->Accounts->quFLubatRvkDebBeforeOpen(ds); };
    dm->Accounts->quFLubatRvkKre.BeforeOpen
        = [dm](db::DataSet &ds) { dm->Accounts->quFLubatRvkKreBeforeOpen(ds); };
    dm->Accounts->quFLubatRvkDeb.BeforeDelete
        = [dm](db::DataSet &ds) { dm->Accounts->quFLubatRvkDebBeforeDelete(ds); };
    dm->Accounts->quFLubatRvkKre.BeforeDelete
        = [dm](db::DataSet &ds) { dm->Accounts->quFLubatRvkKreBeforeDelete(ds); };
}

// --- the account choice of the general chart -------------------------------------------

QString TAccountsModule::BuildAccountChoiceSql(
    QStringList &lines, const QString &chartId, const QString &account)
{
    lines.clear();
    // The class and the type are joined on chart and code together, as the same code can occur in
    // several charts. An account without a matching class or type in its own chart does not
    // appear.
    lines
        << QStringLiteral("SELECT KONTO_NR, KONTO_NIMI, KONTO_NIMI2, KONTO_NIMI3, ISIK_K, LEPING_K, ARVE_K, "
                          "PROJEKT_K, K_TYYP.KT_KOOD, KT_NIMI,")
        << QStringLiteral("KONTOPLAAN.KPLAAN_ID, KONTOPLAAN.KL_KOOD, KL_NIMI, AKG_ID, AK_K, ON_RAHA_KONTO,")
        << QStringLiteral("KM_KOOD_K, RIIGI_KOOD_K, PVK_KOOD_K, R_TEH_PART_K, R_ALLIKAS_K, R_TEGEVUSALA_K, "
                          "R_RAHAVOOG_K,")
        << QStringLiteral("KASUTUSEL_ALATES, KASUTUSEL_KUNI, DEF_RVK_ID_D, DEF_RVK_ID_K,")
        << QStringLiteral("OMAKAPIT_K, OBJKL_K, TEGEVUSALA_K, EMTAK_K")
        << QStringLiteral("FROM KONTOPLAAN JOIN K_KLASS ON K_KLASS.KPLAAN_ID=KONTOPLAAN.KPLAAN_ID AND "
                          "K_KLASS.KL_KOOD=KONTOPLAAN.KL_KOOD")
        << QStringLiteral(
               "JOIN K_TYYP ON K_TYYP.KPLAAN_ID=KONTOPLAAN.KPLAAN_ID AND K_TYYP.KT_KOOD=KONTOPLAAN.KT_KOOD");
    // Holds the word that must open the next condition, and is returned so that a caller can add
    // conditions of its own. With chart A and account " 1000 " the text ends in WHERE
    // KONTOPLAAN.KPLAAN_ID='A' and AND KONTO_NR='1000', and the result is "AND ". With both empty
    // no condition is added and the result is "WHERE ".
    QString keyword = QStringLiteral("WHERE ");
    if (!chartId.isEmpty()) {
        lines << keyword + QStringLiteral("KONTOPLAAN.KPLAAN_ID=") + db::QuoteLiteral(chartId);
        keyword = QStringLiteral("AND ");
    }
    const QString number = account.trimmed();
    if (!number.isEmpty()) {
        lines << keyword + QStringLiteral("KONTO_NR=") + db::QuoteLiteral(number);
        keyword = QStringLiteral("AND ");
    }
    return keyword;
}

// True only when the copy was made and committed. An account that is not found, a "no" to the
// question and an error all give false. An empty confirmation text means that nothing is asked.
bool TAccountsModule::OpenAccountChoice(const QString &account, db::Transaction *transaction,
    bool withDependents, bool overwrite, const QString &confirmation)
{
    // The choice reads in the running transaction, or in one of its own that
    // is rolled back when the choice is over, after an error has been shown.
    std::optional<db::TransactionScope> read;
    bool copied = false;
    try {
        if (trValiKonto.InTransaction() && quValiKonto.Active()) quValiKonto.Close();
        // Started inside the try, so that a failure to start is shown like any other error. The
        // scope itself is declared outside, so it ends on return, after quValiKonto has been
        // closed.
        read.emplace(trValiKonto, db::TransactionScope::Join);
        QStringList lines;
        BuildAccountChoiceSql(lines, dm->ChartId, account);
        quValiKonto.setSQL(lines.join(QLatin1Char('\n')));
        quValiKonto.Open();
        // Emptiness is tested first, so the user is not asked about an account the general chart
        // does not have.
        if (!quValiKonto.IsEmpty()
            && (confirmation.isEmpty()
                || ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")), confirmation, ui::mbYesNo)
                    == ui::mrYes))
            copied = CopyAccountsFromGeneralChart(quValiKonto, transaction, withDependents, overwrite);
    } catch (const std::exception &e) {
        ui::showException(e);
        copied = false;
    }
    // The outcome is already decided here; an error while closing must not replace it.
    try {
        quValiKonto.Close();
    } catch (...) {
    }
    return copied;
}

// Copies the current row of the source and, if wanted, its dependent accounts as one unit: one
// commit at the end, or a rollback of everything. Both act on the caller's whole transaction, so
// other work pending there is committed or undone as well. Errors are shown here and reach the
// caller only as false.
bool TAccountsModule::CopyAccountsFromGeneralChart(
    db::DataSet &source, db::Transaction *transaction, bool withDependents, bool overwrite)
{
    bool ok = false;
    try {
        CopyAccountFromGeneralChart(source, transaction, overwrite);
        if (withDependents) {
            // Closed first, so that the next Open runs with the new account and chart.
            quSeotudKontod.Close();
            quSeotudKontod.ParamByName(QStringLiteral("KONTO"))
                .setAsString(source.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed());
            quSeotudKontod.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(dm->ChartId);
            for (quSeotudKontod.Open(); !quSeotudKontod.Eof(); quSeotudKontod.Next())
                CopyAccountFromGeneralChart(quSeotudKontod, transaction, overwrite);
        }
        // The retaining commit keeps the transaction running, so the caller can go on using it and
        // the datasets open in it.
        transaction->CommitRetaining();
        ok = true;
    } catch (const db::Abort &) {
        // The user's refusal is no error, but the copy did not happen, and
        // the caller's list waits for the account: say so.
        ui::ShowError(_(QStringLiteral("Operation aborted")));
    } catch (const std::exception &e) {
        ui::showException(e);
    } catch (...) {
        ui::ShowError(_(QStringLiteral("Tundmatu viga")));
    }
    // The transaction may not be running if its start was what failed, hence the test.
    if (!ok) {
        try {
            if (transaction->InTransaction()) transaction->RollbackRetaining();
        } catch (const std::exception &e) {
            ui::showException(e);
        }
    }
    try {
        quSeotudKontod.Close();
    } catch (...) {
    }
    return ok;
}

// Stores one account in the company chart, within the given transaction and without committing. A
// refusal by the user or a failed move of sub-accounts is thrown as db::Abort, which makes
// CopyAccountsFromGeneralChart undo the whole run.
void TAccountsModule::CopyAccountFromGeneralChart(
    db::DataSet &source, db::Transaction *transaction, bool overwrite)
{
    transaction->ensureStarted();
    const QString account = source.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed();
    const int generalGroup = source.FieldByName(QStringLiteral("AKG_ID"))->AsInteger();

    bool existed = false;
    int oldGroup = 0;
    {
        db::SqlStatement look(transaction);
        look.setSQL(QStringLiteral("select KONTO_NR, AKG_ID from KONTOPLAAN where KONTO_NR = :KONTO_NR"));
        look.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
        look.ExecQuery();
        if (!look.Eof()) {
            existed = true;
            oldGroup = look.AsInteger(1);
        }
        look.Close();
    }
    // Skipping an existing account counts as success, so a run without overwriting adds just the
    // missing accounts.
    if (existed && !overwrite) return;
    // Asks only when an existing account would change its group: from 2 to 7 it asks, from 7 to 7
    // it does not, nor when the general chart gives group 0.
    if (existed && oldGroup != generalGroup && generalGroup != 0) {
        const QString text = _(QStringLiteral("NB!")) + QLatin1Char(' ')
            + _(QStringLiteral("Olemasolev allkontogrupp erineb!")) + QLatin1Char(' ')
            + _(QStringLiteral("Olemasolevad allkontod tõstetakse ümber uude gruppi!"))
            + QStringLiteral("\r\n") + _(QStringLiteral("Jätkame?"));
        if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Konto ülekirjutamine")), text, ui::mbYesNo)
            != ui::mrYes)
            throw db::Abort();
    }

    dm->GeneralChart->CopyCashFlowClassesFromGeneralChart(QString(), transaction, QString(), account);

    // The stored procedure object is shared. It borrows the caller's transaction for this call,
    // and the guard gives its own back on every way out, exceptions included.
    db::Transaction *own = spSalvestaKonto.transaction();
    const auto restore = rtl::onScopeExit([&] { spSalvestaKonto.setTransaction(own); });
    spSalvestaKonto.setTransaction(transaction);
    QStringList parameters = companyAccountColumns();
    parameters << QStringLiteral("KT_NIMI") << QStringLiteral("KL_NIMI");
    for (const QString &name : parameters) {
        db::Param &p = spSalvestaKonto.ParamByName(name);
        const db::Field *f = source.FieldByName(name);
        // The number goes in trimmed, the same form the lookup above used. A blank DEF_RVK_ID_D or
        // DEF_RVK_ID_K becomes null, so that no blank class code is stored; blanks in other text
        // columns pass unchanged.
        if (name == QLatin1String("KONTO_NR"))
            p.setAsString(account);
        else if (f->IsNull()
            || (f->DataType() == db::FieldType::String && f->AsString().trimmed().isEmpty()
                && (name.startsWith(QLatin1String("DEF_RVK_ID")))))
            p.Clear();
        else
            p.setValue(f->Value());
    }
    spSalvestaKonto.ExecProc();

    dm->GeneralChart->CopyAllowedCashFlowLists(
        account, transaction, existed, quValiKonto.transaction(), dm->ChartId, false);

    const int newGroup = generalGroup;
    // Runs after the account has its new group, and only for an account that was there before,
    // since a new one has no sub-accounts to move.
    if (existed && oldGroup != newGroup
        && !RunSubAccountMassOperation(account, oldGroup, newGroup, transaction, 1, 0))
        throw db::Abort();
}

// --- the company chart -------------------------------------------------------------------

void TAccountsModule::quFKontoplaanAfterPost(db::DataSet &dataSet)
{
    // Adding a default class posts a row to a list, whose AfterPost would refresh the chart in the
    // middle of the chart's own post. Both handlers are set aside, one refresh at the end does the
    // work, and the guard puts them back even after an exception.
    const auto restore
        = rtl::onScopeExit([this, debit = quFLubatRvkDeb.AfterPost, credit = quFLubatRvkKre.AfterPost] {
              quFLubatRvkDeb.AfterPost = debit;
              quFLubatRvkKre.AfterPost = credit;
          });
    quFLubatRvkDeb.AfterPost = nullptr;
    quFLubatRvkKre.AfterPost = nullptr;
    // Each side gets its own variable; joined directly with ||, a debit class being added would
    // keep the credit side from running.
    const bool debitAdded = AddDefaultClassToAllowed(dataSet, QStringLiteral("DEF_RVK_ID_D"), quFLubatRvkDeb);
    const bool creditAdded
        = AddDefaultClassToAllowed(dataSet, QStringLiteral("DEF_RVK_ID_K"), quFLubatRvkKre);
    if (debitAdded || creditAdded) RefreshKeepingRow(dataSet, { QStringLiteral("KONTO_NR") });
}

void TAccountsModule::quFKontoplaanBeforeClose(db::DataSet &)
{
    // The lists follow the chart's current row and use its transaction, so they close before it
    // does.
    quFLubatRvkDeb.Close();
    quFLubatRvkKre.Close();
}

void TAccountsModule::quFLubatRvkDebBeforeOpen(db::DataSet &)
{
    // Set at each open, so the list works in whatever transaction the chart has at that moment.
    quFLubatRvkDeb.setTransaction(quFKontoplaan.transaction());
}

void TAccountsModule::quFLubatRvkKreBeforeOpen(db::DataSet &)
{
    quFLubatRvkKre.setTransaction(quFKontoplaan.transaction());
}

void TAccountsModule::quFLubatRvkDebBeforeDelete(db::DataSet &dataSet)
{
    RefuseDefaultClassDelete(dataSet, quFKontoplaan, QStringLiteral("DEF_RVK_ID_D"));
}

void TAccountsModule::quFLubatRvkKreBeforeDelete(db::DataSet &dataSet)
{
    RefuseDefaultClassDelete(dataSet, quFKontoplaan, QStringLiteral("DEF_RVK_ID_K"));
}

void TAccountsModule::quFLubatRvkDebAfterPost(db::DataSet &)
{
    // The chart row shows both lists as text worked out by the database, so a change in either one
    // is seen only after the chart is read again.
    RefreshKeepingRow(quFKontoplaan, { QStringLiteral("KONTO_NR") });
}
