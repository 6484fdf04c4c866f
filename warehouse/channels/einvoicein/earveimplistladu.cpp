#include "warehouse/channels/einvoicein/earveimplistladu.h"

#include "common/einvoiceimport/earveimp.h"
#include "common/einvoiceimport/earverow.h"
#include "common/shell/linkmessenger.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "warehouse/channels/einvoicein/ldokearveimp.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using warehouse::TLDokEArveImp;

TfmEArveImpListLadu::TfmEArveImpListLadu(QWidget *owner)
    : TfmEArveImpList(owner)
{
    // The mapping rules give cost accounts of entries, which this program
    // does not make.
    msepEArveImpVastedBefore->setVisible(false);
    mnuEArveImpVasted->setVisible(false);
    mnuEArveImpVasted->setEnabled(false);
    // The base set its buttons before this class could answer CanMakeAll.
    UpdateButtons(GetMasterState());
}

TfmEArveImpListLadu::~TfmEArveImpListLadu()
{
    if (dmEArveImp && dmEArveImp->LDokHeadId > 0) TLDokEArveImp::EndWait(*dmEArveImp);
}

bool TfmEArveImpListLadu::CanMakeAll()
{
    return false;
}

void TfmEArveImpListLadu::LinkedWindowNotify(QWidget *sender, int code)
{
    TfmEArveImpList::LinkedWindowNotify(sender, code);
    TdmEArveImp *module = Module();
    // A window being destroyed is no document window any more by its type:
    // the waiting window is known by its address.
    QWidget *waiting = TLDokEArveImp::WaitingWindow();
    auto *document = qobject_cast<TfmLDokMDI *>(sender);
    const bool waits = module && module->LDokHeadId > 0 && (document || sender == waiting);
    if (waits && code == 2 && document && document->HeadId() == module->LDokHeadId && MasterDataSet())
        TLDokEArveImp::SetImportRowDocument(*module, *MasterDataSet(), module->LDokHeadId, true);
    // The panel is the list's whatever ended the wait: a window that goes
    // would take it along.
    if (panEArveInfo && panEArveInfo->parentWidget() == sender && (waits || code == 1 || code == 4)) {
        panEArveInfo->setVisible(false);
        panEArveInfo->setParent(this);
        ClientLayout()->insertWidget(0, panEArveInfo);
    }
    if (!waits) return;
    setEnabled(true);
    TLDokEArveImp::EndWait(*module);
    if (code == 2 && !QCoreApplication::closingDown()) UpdateButtons(GetMasterState());
}

bool TfmEArveImpListLadu::OpenDocument(bool isNew)
{
    if (!isNew) OpenSelected();
    return true;
}

void TfmEArveImpListLadu::OpenSelected()
{
    db::DataSet *list = MasterDataSet();
    if (!list || !earveHasRows(*list)) return;
    int kandeNr = earveInt(*list, "KANDE_NR");
    int headId = earveInt(*list, "L_DOK_HEAD_ID");
    if (kandeNr > 0 && headId > 0) {
        if (!earveNull(*list, "L_DOK_STATE") && earveInt(*list, "L_DOK_STATE") != 2)
            kandeNr = 0;
        else if (!earveNull(*list, "KANDE_STATE") && earveInt(*list, "KANDE_STATE") != 2)
            headId = 0;
    }
    if (headId > 0) {
        if (fmMainLadu) fmMainLadu->DocRouter().OpenLDok(headId);
    } else if (kandeNr > 0) {
        if (TMessageSenderKelTs *messenger = TMessageSenderKelTs::Instance())
            SendKanneLink(*messenger, kandeNr);
    }
}
