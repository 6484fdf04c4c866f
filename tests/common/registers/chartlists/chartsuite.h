#pragma once

#include "common/registers/chartlist.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QStringList>
#include <functional>
#include <memory>

// The chart windows' tests share one installation. Its common database holds
// the general chart EE (kinds A, P; classes 1, 2; cash-flow classes R1..R3):
//   1200 Ostjad        A 1 group 2
//   3000 Müügitulu     P 2 group 0, credit default R3, with its dependent
//   3010 Muud tulud    P 2 group 0
//   4000 Kulud         A 1 group 0
// and the state-accounting chart RIIK with 5000 Riigikonto (R 9).
//
// Company CHRT (chart EE, no persons) starts with the kinds, classes and
// cash-flow classes of EE and the accounts
//   1000 Kassa  A 1 group 0, cash account, persons allowed, project forbidden
//   1010 Pank   A 1 group 0
//   1200 Ostjad A 1 group 3
// and a few of each test's own. Company CHRR keeps the RIIK chart and persons.
//
// Each test opens CHRT in fresh modules as the program's main data module,
// with a strict scripted UI: any box or dialog a test does not expect fails it.
class ChartSuite : public companytest::MasterDataSuite<ChartSuite>
{
public:
    static void makeCompanies();
    static const char *const StateCompany;

protected:
    void SetUp() override;
    void TearDown() override;
    // Opens another company in fresh modules.
    void reopen(const QString &code);

    // The register list as the menu opens it: the shared base-data
    // transaction, register mode, the query run.
    std::unique_ptr<TfmKontoplaanList> registerList(int readOnly = 0);
    // The list searched by the texts typed into its fields.
    static void search(TfmKontoplaanList &list, const QString &number, const QString &name = QString(),
        const QString &type = QString());
    // Account numbers the list's grid holds, in order.
    static QStringList shownNumbers(TfmListBaas &list);
    // The titles of the grid's shown columns, left to right.
    static QStringList shownTitles(TfmListBaas &list);

    // A committed column of an account of the company: "NULL" when null,
    // empty when the account is not there.
    QString account(const QString &number, const QString &column) const;

    // A modal dialog of the given class, driven by the script.
    template <class T> void expectModal(std::function<void(T &)> script)
    {
        boxes->answerModal([script](QDialog &d) {
            T *dialog = dynamic_cast<T *>(&d);
            ASSERT_NE(dialog, nullptr) << "another dialog came: " << d.metaObject()->className();
            script(*dialog);
        });
    }
    // The next chooser list: its edID takes the code, it searches and picks
    // the first row (Cancel when code is empty).
    void chooseInList(const QString &code);

    ui::ScriptedScope boxes;
};
