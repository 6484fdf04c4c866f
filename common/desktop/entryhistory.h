#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/listtransbaas.h"

class QWidget;
namespace db
{
class Transaction;
} // namespace db

// "Kande ajalugu": every version of one journal entry, oldest first, to
// pick one from. Nothing is ever saved from it. A reader does not see the
// versions that are being edited or new and unsaved.
class TfmKandeAjalugu : public TfmListTransBaas
{
    Q_OBJECT

public:
    // listMode 1 is the selection the finder asks for; the list runs on the
    // caller's transaction (the entry window passes its entry transaction).
    TfmKandeAjalugu(
        QWidget *owner, bool readOnly, int entryNumber, int listMode, db::Transaction *transaction);
    ~TfmKandeAjalugu() override;

    int EntryNumber = 0;
    // The chosen version's HEAD_ID, -1 until a row is chosen.
    int HeadId = -1;

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    int ShowEditForm() override;
    void UpdateButtons() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    registers::TSharedDataSetBinding m_binding;
    bool m_readOnly = false;
};

namespace desktop
{
// Shows the versions of the entry modally: the chosen version's HEAD_ID,
// -1 when the list was closed without a choice.
int ChooseEntryVersion(QWidget *owner, bool readOnly, int entryNumber, db::Transaction *transaction);
} // namespace desktop
