#pragma once

// The purchase and sales subledger by references: between a head (account,
// partner, currency) and its open-item rows stands the list of the head's
// references, each with what was asked, paid and its balance, the documents
// that explain it and the days left to its due date; the rows then belong to
// the current reference. The batches of the subledger (problem transfers,
// late interest) visit the references as their groups. The window is in
// subrefs.h, the print in subrefsprint.h.

#include "common/dbcore/filterquery.h"
#include "common/subledger/subledgerdata.h"

#include <QDate>
#include <QString>

namespace subledger
{

// The reference level both modules add: the purchase module counts the
// credit side as asked, the sales module the debit side.
class TRefLevel
{
public:
    TRefLevel(TdmOMResBaas &module, bool sales);
    virtual ~TRefLevel();
    TRefLevel(const TRefLevel &) = delete;
    TRefLevel &operator=(const TRefLevel &) = delete;

    // The references of the current head; a detail of the heads.
    TCalcQuery quRefRead;
    // The documents that explain one reference (LEIA_SELGITUS_DK).
    db::Query quSelgitusDK;

    // The reference statement; the head statement is the module's own.
    void BuildRefQuery();
    bool OpenRefQuery();
    void CloseRefQuery();
    bool FirstReference();
    bool NextReference();
    // The current reference; 0 when there is none.
    int CurrentRefId() const;
    // The date the days to the due date are counted from: the end date of
    // the selection, today without one.
    QDate ReportDate() const;

protected:
    void quAruReadBeforeOpen();
    void quRefReadCalcFields();
    // The rows are read again for the current reference.
    void reopenRows();

    TdmOMResBaas &m_module;
    bool m_sales;

private:
    void quRefReadAfterOpen();
    int m_refObserver = 0;
};

} // namespace subledger

// The purchase subledger by references.
class TdmOResRef : public TdmOMResBaas, public subledger::TRefLevel
{
    Q_OBJECT
public:
    explicit TdmOResRef(QObject *owner = nullptr);
    ~TdmOResRef() override;

    void BuildQuery() override;
    bool OpenQuery() override;
    void CloseQuery() override;
    bool FirstGroup() override;
    bool NextGroup() override;
};

// The sales subledger by references; late interest is kept per reference.
class TdmMyResRef : public TdmMyyRes, public subledger::TRefLevel
{
    Q_OBJECT
public:
    explicit TdmMyResRef(QObject *owner = nullptr);
    ~TdmMyResRef() override;

    void BuildQuery() override;
    bool OpenQuery() override;
    void CloseQuery() override;
    bool FirstGroup() override;
    bool NextGroup() override;
    int GetViivisArveId() override;
};
