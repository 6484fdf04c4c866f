#pragma once

#include "platform/rtl/datetime.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TEditBtn;
class TSaveCompList;
class TmunLanguage;

// Period questions: the base of date-range parameter dialogs and the
// one-shot "Määra periood".
//
// What these dialogs need from higher up is installed by those who have it
// (the shell reaches neither the main data module nor the preferences):
// the date-text expansion of the main data module, the calendar picker for
// an edit and the allowed date separators of the preferences. Each has a
// default that works without them.

// The expansion of a typed date text (keywords such as "TANA" to a date);
// by default the relative-date keywords become their day, anything else
// stays as typed.
using DateTextExpander = std::function<QString(const QString &)>;
DateTextExpander SetDateTextExpander(DateTextExpander expander);
QString ExpandDateTextForInput(const QString &text);

// Opens the calendar for an edit; by default the calendar dialog, writing
// the chosen day into the edit.
using DatePicker = std::function<bool(QLineEdit *edit)>;
DatePicker SetDatePicker(DatePicker picker);
bool PickDateForEdit(QLineEdit *edit);

// The allowed date separators ("Lubatud kuupäevaeraldajad"); ".:/-," by default.
using TextGetter = std::function<QString()>;
TextGetter SetDateSeparatorsGetter(TextGetter getter);
QString AllowedDateSeparators();

// A date as the short date format writes it; empty for 0.
QString DateToText(rtl::TDateTime date);

// A heading's period: "<prefix> <start> kuni <end>", "alates <start>",
// "kuni <end>" or the one date when both are the same (time included); 0 is
// no date. No date at all gives an empty text, the prefix too.
QString PeriodText(const QString &prefix, rtl::TDateTime startDate, rtl::TDateTime endDate);

// "Kuupäevavahemik": a start and an end date, remembered under a section of
// the user's settings file while the caller's save box is checked. Derived
// dialogs register further controls in their own constructor after the
// base's (the base's registration cannot reach an override from its
// constructor).
class TfmBaasKuupVahe : public QDialog
{
    Q_OBJECT
public:
    explicit TfmBaasKuupVahe(QWidget *owner);
    TfmBaasKuupVahe(QWidget *owner, const QVariant &unused, int tag, QCheckBox *saveBox,
        const QString &section, const QString &defaultStart);
    ~TfmBaasKuupVahe() override;

    std::unique_ptr<TSaveCompList> FCompList;
    QCheckBox *FSaveBox = nullptr;
    int FTag = 0;
    QString FSection;
    QString FDefaultStart;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    TEditBtn *edAlgusKuupaev = nullptr;
    TEditBtn *edLopuKuupaev = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btCancel = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // --- virtual operations, in slot order
    virtual void RegisterParamControls();
    virtual QString GetParamsEntry();
    virtual QString GetParamsFile();
    virtual bool CheckParams(QStringList &messages);

    rtl::TDateTime GetStartDate();
    rtl::TDateTime GetEndDate();
    QString GetStartDateSql();
    QString GetEndDateSql();
    void SetStartDate(rtl::TDateTime date);
    // The end date as SetStartDate writes the start; the payroll program's
    // reports propose both ends of the range they remember.
    void SetLopuKuupaev(rtl::TDateTime date);
    void LoadParams(QStringList *list);
    void SaveParams(QStringList *list);

    void edAlgusKuupaevExit(QLineEdit *edit);
    void edAlgusKuupaevBtnClick(QObject *sender);
    void BitBtn1Click();
    void accept() override;

private:
    void build();
};

// "Määra periood".
class TfmAskPeriood : public QDialog
{
    Q_OBJECT
public:
    explicit TfmAskPeriood(QWidget *owner = nullptr);

    rtl::TDateTime FStartDate = 0;
    rtl::TDateTime FEndDate = 0;
    bool FStartRequired = false;
    bool FEndRequired = false;

    QLabel *lblKuup1Title = nullptr;
    QLabel *lblKuup2Title = nullptr;
    TEditBtn *edKuup = nullptr;
    TEditBtn *edKuup2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    void BitBtn1Click();
    void edKuupBtnClick(QObject *sender);
    void accept() override;
};

// True after OK, start and end then holding the dialog's dates (0 for an
// empty edit); otherwise both stay as they were.
bool AskPeriod(const QString &caption, const QString &startLabel, const QString &endLabel,
    rtl::TDateTime &start, rtl::TDateTime &end, bool startRequired, bool endRequired);
