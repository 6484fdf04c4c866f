#pragma once

// "Imporditud E-arved" in the warehouse program: the shared list of
// imported e-invoices, whose "Tee" makes a warehouse document of a row, one
// row at a time. The list is the linked window of the document window it
// opened and links the row to the document when that window saves it.

#include "common/einvoiceimport/earveimplist.h"

class TfmEArveImpListLadu : public TfmEArveImpList
{
    Q_OBJECT
public:
    explicit TfmEArveImpListLadu(QWidget *owner = nullptr);
    // A document still waiting can no longer link the row: the wait ends.
    ~TfmEArveImpListLadu() override;

    // "Tee kõik" stays disabled: each document is checked in its window.
    bool CanMakeAll() override;
    // The document window made by "Tee" reports: a save of that very
    // document links the row; any first event ends the wait.
    void LinkedWindowNotify(QWidget *sender, int code) override;
    // "Ava laodokument/kanne" and the double click: the row's valid
    // document, else its entry in the finance program.
    bool OpenDocument(bool isNew) override;
    void OpenSelected();
};
