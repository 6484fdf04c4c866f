#pragma once

// The mapping rules of imported e-invoices, edited in the grid itself: each
// rule's conditions (partner, contract, payment reference, the seller's
// article, a test of the item row's text) and the cost account and
// dimensions it gives. The checks and the lookups of the rules are the
// e-invoice module's; the window holds none of its own.

#include "common/shell/mdilistbaas.h"

class QLabel;
class QMdiArea;
class TEditBtn;
class TdmEArveImp;
namespace db
{
class Field;
}

class TfmEArveImpVasted : public TfmMDIListBaas
{
    Q_OBJECT
public:
    // Over the program's e-invoice module.
    explicit TfmEArveImpVasted(QWidget *owner = nullptr);
    ~TfmEArveImpVasted() override;

    QLabel *lblFilter = nullptr;
    QLabel *lblPartner = nullptr;
    // The partner filter: its button chooses a partner, Enter applies it;
    // the hint holds the chosen partner's name.
    TEditBtn *edPartnerFilt = nullptr;

    // The pick list of the row-text test column, in its order.
    static const QStringList RowTextTestPickList;

    bool ApplyFilter() override;
    bool OpenDocument(bool isNew) override;
    void RunQuery() override;

    // The columns' buttons, the read-only id and the pick list; the grid's
    // delegate reads them by field name, so it follows every re-opening.
    void SetupColumns();
    // The ellipsis of the current column: the finder's choice for its field.
    void DBGrid1EditButtonClick();
    void edPartnerFiltChange();
    void FormDestroy();
    // What was typed into a cell, through the field's text entry, the row
    // put into edit; a refusal is shown and the cell keeps its value.
    void WriteCell(db::Field &field, const QString &text);

    // The fields whose columns carry an ellipsis button.
    QStringList ButtonFields;

private:
    TdmEArveImp &m_module;
};

// The one window while it exists; cleared when it goes.
extern TfmEArveImpVasted *fmEArveImpVasted;

// Opens the window, or brings the open one to the front, in the area (by
// default the MDI area of the program's active main window).
void ShowEArveImpVastedWindow(QMdiArea *area = nullptr);
