#pragma once

// "Imporditud E-arved": the imported purchase e-invoices, their import from
// files and the operator, making entries of them, marking which still need
// making, and the operator's actions on one invoice.

#include "common/shell/mdilistbaas.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class TdmKanneDesktop;
class TdmEArveImp;

class TfmEArveImpList : public TfmMDIListBaas
{
    Q_OBJECT
public:
    // Makes the module (dmEArveImp) when there is none; it outlives the
    // window.
    explicit TfmEArveImpList(QWidget *owner = nullptr);
    ~TfmEArveImpList() override;

    QPushButton *btImpordi = nullptr;
    QPushButton *btKonteeri = nullptr;
    QPushButton *btKonteeriKoik = nullptr;
    QPushButton *btMargiVajaTeha = nullptr;
    QLineEdit *edEArveKuupFilt = nullptr;
    QLineEdit *edImpKuupFilt = nullptr;
    QCheckBox *cbAinultAktiivsed = nullptr;
    QCheckBox *cbVajaKonteerida = nullptr;
    // The summary of the invoice being posted; it moves into the entry
    // window while that shows the invoice's entry.
    QLabel *panEArveInfo = nullptr;

    QMenu *mnuEArveteImport = nullptr;
    QAction *mnuEArveteImportFailist = nullptr;
    QAction *mnuEArveteImportERP = nullptr;
    QAction *mnuNaitaEArveXmlSisu = nullptr;
    QAction *mnuAvaEArveLink = nullptr;
    QAction *mnuSalvestaAvaEArveManus = nullptr;
    QAction *mnuErpDocRejectConfirmation = nullptr;
    QAction *N1 = nullptr;
    QAction *mnuRegistreeriErpDokNr = nullptr;
    QAction *msepEArveImpVastedBefore = nullptr;
    QAction *mnuEArveImpVasted = nullptr;
    QMenu *popNaitaEArveInfot = nullptr;

    // The last make command was "Tee kõik".
    bool MakeAll = false;
    // The marking dialog's last choices (0 before its first use).
    int MargiScope = 0;
    int MargiValue = 0;

    TdmEArveImp *Module() const;

    bool ApplyFilter() override;
    bool OpenDocument(bool isNew) override;
    void UpdateButtons(db::DataSetState state) override;
    // The warehouse program's list makes documents one at a time.
    virtual bool CanMakeAll();
    virtual void ClearDateFilter(bool apply);

    void mnuEArveteImportERPClick(QAction *item);
    void btImpordiClick();
    void btKonteeriClick(bool all);
    void btMargiVajaTehaClick();
    void mnuNaitaEArveXmlSisuClick();
    void mnuAvaEArveLinkClick();
    void mnuSalvestaAvaEArveManusClick();
    void mnuErpDocRejectConfirmationClick();
    void mnuRegistreeriErpDokNrClick();
    void mnuEArveImpVastedClick();
    void panEArveInfoClick();
    void OnEArveNaitaInfotClick();

    // A number of the entry or document drawn struck out: its entry or
    // document is deleted or gone.
    bool IsStruckOut(int row, int column) const;

    // The desktop's owner hook of a posting run: the information panel
    // follows the entry window that shows the current entry.
    void SetEntryWindowPanel(TdmKanneDesktop *desktop);
    // The posting run of this list ended: the panel comes back, the window
    // is usable again, and the rows made are shown.
    void DesktopRemoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void restoreFilter();
    void takePanelBack();
};

// The one list window while it exists.
extern TfmEArveImpList *fmEArveImpList;
