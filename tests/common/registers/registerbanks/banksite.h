#pragma once

#include "common/dbcore/maindata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/listbaas.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// The currency, contract and bank windows work in one installation: the
// common database's currencies and bank-account kinds, company VALU without
// leasing data and company LIIS with it. Both companies hold the same
// partners, contracts, banks and bank accounts of their own; a test that
// adds rows uses codes of its own, since committed rows stay for the later
// tests. Each test opens its company in fresh modules, made the program's
// main data module, and answers every box it expects: any other box fails it.
class RegisterBanksSuite : public companytest::MasterDataSuite<RegisterBanksSuite>
{
public:
    static void makeCompanies();

protected:
    void SetUp() override;
    void TearDown() override;
    void opened() override;
    void closing() override;

    // Rows of the common database, committed ones.
    QList<QVariantList> commonRows(const QString &sql) const;
    QVariant commonValue(const QString &sql) const;

    // A list of the company's, in the main data module's shared transaction.
    template <class List> std::unique_ptr<List> openList(bool listMode, int readOnly = 0)
    {
        return std::unique_ptr<List>(
            TfmListBaas::NewList<List>(nullptr, readOnly, listMode, &dm->trBaasAndmed));
    }

    // The titles of the grid's shown columns, left to right.
    static QStringList shownTitles(const TfmListBaas &list);
    // The width of the column of the field.
    static int columnWidth(const TfmListBaas &list, const QString &field);
    // The trimmed texts of the field in every row of the list's dataset.
    static QStringList columnTexts(const TfmListBaas &list, const QString &field);

    ui::ScriptedScope boxes;
    rtl::FormatSettingsGuard formats;

private:
    registers::TRegisterLinks m_links;
};
