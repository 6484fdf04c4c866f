#pragma once

// The window of a second-stage act: the count is worked through row by row
// (counted quantity, assigned unit cost, confirmation), the confirmed rows
// are acted into a write-off and a write-on document, and "Valmis" marks the
// act finished. Every new act is made in this window.

#include "platform/ui/uiservice.h"
#include "warehouse/stockcount/invaktwindow.h"

#include <QString>
#include <functional>

class QAction;
class QButtonGroup;
class QMdiArea;
class QMenu;
class QRadioButton;

class TfmInvAktMDITeine : public TfmInvAktMDI
{
    Q_OBJECT
public:
    TfmInvAktMDITeine(
        QWidget *owner, QDialog *newCountDialog, const TInvNewCountParams *newCount, bool isNew, int actId);

    // --- filter panel additions
    QCheckBox *cbHindVale = nullptr;
    QGroupBox *rgrNaitaKinnitatus = nullptr;
    // The radio group's items; the id of each is the confirmation choice.
    QButtonGroup *NaitaKinnitatus = nullptr;
    QGroupBox *gbPartiiSailivus = nullptr;
    QLineEdit *edKolblikKuni = nullptr, *edSuhtelineSailivus = nullptr;

    // --- buttons
    QPushButton *btKinnitaRida = nullptr, *btTyhistaRida = nullptr, *btArvutaRidaYle = nullptr,
                *btKinnitaKoikRead = nullptr, *btArvutaKoikReadYle = nullptr, *btKustutaLaoDok = nullptr,
                *btAktValmis = nullptr;

    // --- totals "Kokku soetussumma", from the sums of the rows in view
    QGroupBox *gbKokku = nullptr;
    QLabel *lblArvutatudKokku = nullptr, *lblHinnatudKokku = nullptr;

    // --- menu
    QMenu *mnuAktiRead = nullptr;
    QMenu *mnuMaaraRidadeleSoetus = nullptr;
    QAction *mnuMaaraRidadeleArvutatudSoetus = nullptr, *mnuMaaraRidadeleViimaneOstuSoetus = nullptr,
            *mnuRidadeleViimaneSoetusSuhtSailivusKoef = nullptr, *mnuKinnitusMahaKoikRead = nullptr,
            *mnuNullArvutKogusToNullLoetKogus = nullptr, *mnuAktKinnitatusMaha = nullptr;

    // The confirmation choice the radio group shows (0..3).
    int ConfirmationChoice() const;

    // --- the slots of the act window
    void UpdateActControls() override;
    void UpdateRowControls() override;
    bool CanCancelAct(bool ask) override;
    bool CanRemoveRow(bool showMessage) override;
    void MakeStockDocuments() override;
    void ShowStockDocuments() override;
    void ApplyFilter() override;
    void SetFilter(const TInvRowFilter &choices) override;
    void SetConfirmationFilter(int choice) override;
    QList<TInvGridColumn> GridColumns() const override;
    ~TfmInvAktMDITeine() override;

    // --- row operations on the current row; true when the row changed.
    // Without messages a row that cannot change is passed over silently.
    bool ConfirmRow(bool showMessages);
    bool UnconfirmRow(bool showMessages);
    bool RecalculateRow(bool showMessages);

    // Fills the assigned unit cost of the counted rows that have none, from
    // the book unit cost or the last purchase cost, the latter optionally
    // times the coefficient of the row's relative shelf life.
    void AssignUnitCosts(bool calculated, bool lastPurchase, bool withCoefficient);
    // The coefficient dialog until its ranges cover the scale without gaps;
    // false when it was cancelled.
    bool EditShelfLifeCoefficients();

    // --- handlers
    void btKinnitaRidaClick() { ConfirmRow(true); }
    void btTyhistaRidaClick() { UnconfirmRow(true); }
    void btArvutaRidaYleClick() { RecalculateRow(true); }
    void btKinnitaKoikReadClick();
    void btArvutaKoikReadYleClick();
    void btKustutaLaoDokClick();
    void btAktValmisClick();
    void mnuMaaraRidadeleArvutatudSoetusClick() { AssignUnitCosts(true, false, false); }
    void mnuMaaraRidadeleViimaneOstuSoetusClick() { AssignUnitCosts(false, true, false); }
    void mnuRidadeleViimaneSoetusSuhtSailivusKoefClick() { AssignUnitCosts(false, true, true); }
    void mnuKinnitusMahaKoikReadClick();
    void mnuNullArvutKogusToNullLoetKogusClick();
    void mnuAktKinnitatusMahaClick();
    // A right click without shift keys opens "Akti read" at the pointer.
    void ReadDBGridMouseUp(const QPoint &pos);

    // The act's documents at a row, and their deletion, by default through
    // the warehouse main window's router (like OpenStockDocument); tests
    // put their own in.
    std::function<void(int headId, int rowId)> OpenDocumentAtRow;
    // Deletes without asking; false when the document module refused.
    std::function<bool(int headId)> DeleteDocument;
    // The signed-in user's name; by default the main data module's.
    std::function<QString()> SignedInUser;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    void updateTotals();
    // The filter set to one confirmation choice, every field and box but
    // "hind vale" cleared; priceMissing ticks "hind puudub" alone.
    void setFilterTo(int choice, bool priceMissing = false);
    void assertPeriodOpen();
    bool askOkCancel(const QString &text, ui::Button defaultButton = ui::mbNone);
    // Runs the operation on every row of the dataset; how many changed.
    int forEachRow(const std::function<bool()> &operation, int *failed = nullptr);
    bool rowConfirmed() const;
    bool rowRemoved() const;
    bool rowActed() const;
    int rowInt(const char *field) const;
};

// Brings the open window of the act in the area to the front (restoring it
// when minimised), else opens the act in the window of its stage there.
TfmInvAktMDI *OpenInvAktWindow(QMdiArea *area, int actId, int actType);
// Makes the new act from the new-count parameters in a second-stage window
// shown in the area; false (the error shown, the dialog left open) when the
// act could not be made.
bool OpenNewInvAktWindow(QMdiArea *area, QDialog *dialog, const TInvNewCountParams &params);
