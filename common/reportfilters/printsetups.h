#pragma once

#include "common/shell/printconfirm.h"

class TfmBaasQReport;

class QButtonGroup;
class QGroupBox;

// The print setups of the ledger, subledger and dimension reports: the base's
// archive print and explanation options, and what the report prints.
class TfmPaevarPrint : public TfmBaasPrintSetup
{
    Q_OBJECT
public:
    explicit TfmPaevarPrint(QWidget *owner = nullptr);

    // "Trüki": 0 "Kõik", 1 "Valitud" (the row under the window's cursor).
    QGroupBox *rgTryki = nullptr;
    QButtonGroup *rgTrykiButtons = nullptr;
    // "Küsi puuduvad firmad"; hidden unless a caller offers it.
    QCheckBox *cbInteractive = nullptr;

    int TrykiIndex() const;
    void SetTrykiIndex(int index);
};

// The print setup of the reports that can print their detail rows.
class TfmDetPrint : public TfmPaevarPrint
{
    Q_OBJECT
public:
    explicit TfmDetPrint(QWidget *owner = nullptr);

    QCheckBox *cbDetailid = nullptr; // "Trüki detailid"
    QCheckBox *cbLeheVahetus = nullptr; // "Sunnitud lehevahetus"
    // "Trüki detailidel summad": 0 "Põhivaluutas", 1 "Valuutas"; hidden
    // unless the report prints currency amounts.
    QGroupBox *rgSummadeValik = nullptr;
    QButtonGroup *rgSummadeValikButtons = nullptr;
    QCheckBox *cbNaitaNullised = nullptr; // "Näita nullised"; hidden unless offered

    int SummadeValikIndex() const;
    void SetSummadeValikIndex(int index);
    // The choices every detailed print takes alike into the report: the
    // printer, the archive print, "Valitud" (the row under the window's
    // cursor alone), the zero rows and the explanations on several lines.
    void ApplyTo(TfmBaasQReport &report);

    // Page breaks and detail amounts mean something only with the details
    // printed, zero rows only without them.
    void cbDetailidClick();

protected:
    void showEvent(QShowEvent *event) override;
};
