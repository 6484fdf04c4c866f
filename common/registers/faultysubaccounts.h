#pragma once

#include "common/shell/listtransbaas.h"

namespace db
{
class Transaction;
}

// The sub-accounts whose number carries different names on the accounts of
// one group, every variant listed so that the rows of a number stand
// together. "&Paranda" (or a double-click) opens the sub-account choice of
// the row's account on its number, where it is renamed for the whole group;
// the list then reads the faults again.
class TfmHaigedAllkontod : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmHaigedAllkontod(QWidget *owner = nullptr);
    TfmHaigedAllkontod(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);

    void StoreSelection() override;
    void AcceptSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    // The repair; it changes nothing here itself and answers 0.
    int EditRecord() override;
    int ShowEditForm() override;
    void BuildQuery(QStringList &sqlLines) override;
    void UpdateButtons() override;

private:
    void build();
};
