#pragma once

// "Aruande tingimused": the period, the presentation currency and the
// parameters of a designed stock or cash report. The parameter rows are the
// input dialog's: a value chosen from the finder joins the values already
// typed with ";", so that one parameter can name several codes.

#include "common/desktop/inputdialog.h"
#include "warehouse/reports/designed/aruanne.h"

#include <QStringList>
#include <memory>

class QLabel;
class QPushButton;
class TDBLookupComboBox;
class TEditBtn;
class TfrAruParamsMem;
class TSaveCompList;

class TfmLAruParamsInput : public TfmContInputBase
{
    Q_OBJECT
public:
    // The list stays the caller's; its values are written on OK.
    TfmLAruParamsInput(
        QWidget *owner, const QString &captionName, const QString &sectionName, AruParamList *params);
    ~TfmLAruParamsInput() override;

    QLabel *lbAlgusKuup = nullptr;
    TEditBtn *edAlgusKuup = nullptr;
    QLabel *lbLopuKuup = nullptr;
    TEditBtn *edLopuKuup = nullptr;
    QLabel *lbEsitusValuuta = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;
    QPushButton *BitBtn1 = nullptr; // OK
    QPushButton *BitBtn2 = nullptr; // Cancel
    TfrAruParamsMem *frAruParamsMem1 = nullptr;
    std::unique_ptr<TSaveCompList> SaveCompList;

    // Set by the run before the dialog is shown.
    QString ReportKey; // "LAOARUANNE", "KASSAARUANNE"
    int ReportKind = 0; // 1 cash, 2 stock

    // Valid after OK: 0 for an empty start, today for an empty end.
    rtl::TDateTime StartDate = 0;
    rtl::TDateTime EndDate = 0;
    QString GetEsitusValuuta() const;

    // The controls' remembered values: from or into the list, or without
    // one the settings file in the section of GetParamsSection.
    void LoadParams(const QStringList *list);
    void SaveParams(QStringList *list);
    // Empty while the preference does not keep report parameters.
    QString GetParamsSection() const;
    bool UsesParamSets() const { return true; }
    // The finder's restricting key of the lookup kind; raises for a place
    // of business while no partner is given.
    int GetLookupKey(int kind);

    void DoLookup(
        int kind, const QString &text, QString &key, bool showList, QString &name, int account) override;
    int GetLookupKind(int index) override;
    int GetValueType(int index) override;
    void SetLookupResult(QLineEdit *edit, const QString &key, const QString &name) override;

    // OK: the dates read, the values stored into the parameters, the
    // controls remembered; a date that is no date keeps the dialog open.
    void BitBtn1Click();
    // A typed date in the user's format; raises for a text that is no date.
    void DateEditExit(QLineEdit *edit);
    void OnParamsMemStateChange(TfrAruParamsMem *frame);
    // Enter and every other way of accepting go through OK's checks.
    void accept() override;

protected:
    QString ReadEditText(QLineEdit *edit) override;
    void WriteEditText(QLineEdit *edit, const QString &key, const QString &name) override;
    void showEvent(QShowEvent *event) override;

private:
    void RegisterParamControls();
    AruParam *Param(int index) const;
    bool readDate(TEditBtn *edit, rtl::TDateTime &date, rtl::TDateTime empty);

    AruParamList *FParams = nullptr;
    QString FSectionName;
};
