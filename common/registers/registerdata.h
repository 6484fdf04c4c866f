#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TdmLaduMainData;
class TdmTolvarMainData;
namespace db
{
class Query;
class Transaction;
} // namespace db

// What the register windows share: the data modules they work on, the
// guard of their handlers and the filling of their messages.
namespace registers
{

// The open main data module of the program; EAppError when there is none.
TdmTolvarMainData &MainDataModule();
// The master data module; EAppError when none is made yet.
TdmLaduMainData &PartnerMasterData();

// A handler at the window's boundary: its error is shown in the "Viga" box
// and the window goes on.
void Guarded(const std::function<void()> &handler);

// A list shows a dataset of a data module that every window shares, binds it
// to the transaction it is given (the caller's, for a chooser) and gives it
// the select its search builds. When the list goes, the dataset gets back
// what the binding is told to keep: the transaction it was designed with
// (the caller's transaction may end long before the next window opens the
// dataset), or the select it had (the next window may open it as a detail
// again). An edit still open on it is cancelled first.
class TSharedDataSetBinding
{
public:
    enum Keep { KeepTransaction = 1, KeepSelect = 2 };

    explicit TSharedDataSetBinding(db::Query &dataSet, int keep = KeepTransaction);
    ~TSharedDataSetBinding();
    TSharedDataSetBinding(const TSharedDataSetBinding &) = delete;
    TSharedDataSetBinding &operator=(const TSharedDataSetBinding &) = delete;

private:
    db::Query &m_dataSet;
    std::weak_ptr<const void> m_life;
    int m_keep;
    db::Transaction *m_designed;
    QString m_select;
};

} // namespace registers
