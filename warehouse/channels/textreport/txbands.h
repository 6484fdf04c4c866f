#pragma once

// The elements a text band report turns into lines: bands a whole number of
// lines high, and labels laid on them at character positions (fixed text,
// the report's system values, data fields and running totals).
//
// Only the character grid exists here: a band is RowCount lines high with
// ColsPerPage characters per line, a label lies on line Row of its band from
// column ColStart, ColCount characters wide. There is no visual layout
// surface; a report is put together in code. Labels are QObject children of
// their band, and the order of the children is the order they are laid into
// a line (later ones overwrite earlier ones).
//
// The texts of these classes (errors included) are English, like the text
// printer's.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace db
{
class DataSet;
class Field;
} // namespace db

class TTXCustomController;
class TTXCalcLabel;

// A failure of a report run or of a label's text. The run ends at once; the
// lines made so far stay where they were written.
class ETXReportError : public std::runtime_error
{
public:
    explicit ETXReportError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// An operation that a class leaves to the classes below it, called on one
// that has not got it.
class EAbstractError : public ETXReportError
{
public:
    EAbstractError();
};

enum TTXSysDataType { txDate, txTime, txDateTime, txPage, txTitle };
enum TTXCalcOperation { txSum, txMin, txMax, txAve, txCount };
enum TTXAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTXRulerOpt { troVertical = 1, troHorizontal = 2, troVertUnits = 4, troHrxUnits = 8 };
using TTXRulerOptions = int;

using TTXBeforePrintEvent = std::function<void(QObject *Sender, bool &DoPrint)>;
using TTXAfterPrintEvent = std::function<void(QObject *Sender, bool DoPrint)>;
using TTXTOnGetTextEvent = std::function<void(QObject *Sender, QString &Text)>;
using TTXDBLabelDataChanged = std::function<void(QObject *Sender, db::Field *Field)>;
using TTXCalcPrinEvent = std::function<void(QObject *Sender, bool &Accept)>;

// The grid values every band and label has.
class TTXRVisible : public QObject
{
    Q_OBJECT
public:
    explicit TTXRVisible(QObject *owner = nullptr);

    int Row() const { return FRow; }
    void SetRow(int value) { FRow = value; }
    int ColStart() const { return FColStart; }
    void SetColStart(int value) { FColStart = value; }
    int RowCount() const { return FRowCount; }
    virtual void SetRowCount(int value) { FRowCount = value; }
    int ColCount() const { return FColCount; }
    void SetColCount(int value) { FColCount = value; }

    virtual TTXCustomController *GetMaster() const { return nullptr; }
    virtual void SetMaster(TTXCustomController *master); // only bands have one

private:
    int FRow = 0;
    int FColStart = 0;
    int FRowCount = 1;
    int FColCount = 0;
};

class TTXRBand : public TTXRVisible
{
    Q_OBJECT
public:
    explicit TTXRBand(QObject *owner = nullptr);
    ~TTXRBand() override;

    int ColsPerPage() const { return FColsPerPage; }
    void SetColsPerPage(int value) { FColsPerPage = value; }
    bool ForceNewPage() const { return FForceNewPage; }
    void SetForceNewPage(bool value) { FForceNewPage = value; }
    TTXRulerOptions Ruler() const { return FRuler; }
    void SetRuler(TTXRulerOptions value) { FRuler = value; }

    TTXBeforePrintEvent BeforePrint;
    TTXAfterPrintEvent AfterPrint;

    TTXCustomController *GetMaster() const override { return FMaster; }
    void SetMaster(TTXCustomController *master) override { FMaster = master; }

    // The calculated labels that accumulate, or start again, when this band
    // is made; in the order they named it. Not owned.
    const QList<TTXCalcLabel *> &LabelsToCalculate() const { return FLabelsToCalculate; }
    const QList<TTXCalcLabel *> &LabelsToReset() const { return FLabelsToReset; }

    // At the start of a run: the labels of the reset list start again.
    virtual void Reset();
    virtual void DoBeforePrint(bool &DoPrint);
    virtual void DoAfterPrint(bool DoPrint);
    // The band's lines, the labels laid in; never padded on the right, cut
    // to ColsPerPage + 1 characters.
    virtual void GiveStrings(QStringList &list);

private:
    friend class TTXCalcLabel;
    int FColsPerPage = 80;
    bool FForceNewPage = false;
    TTXRulerOptions FRuler = troVertical | troHorizontal | troVertUnits | troHrxUnits;
    TTXCustomController *FMaster = nullptr;
    QList<TTXCalcLabel *> FLabelsToCalculate;
    QList<TTXCalcLabel *> FLabelsToReset;
};

class TTXCustomLabel : public TTXRVisible
{
    Q_OBJECT
public:
    // The band becomes the label's parent; its place among the band's
    // children is its place in the laying order.
    explicit TTXCustomLabel(TTXRBand *band = nullptr);

    TTXAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TTXAlignment value) { FAlignment = value; }
    bool Hidden() const { return FHidden; }
    void SetHidden(bool value) { FHidden = value; }
    TTXTOnGetTextEvent OnGetText;

    // The controller of the band the label lies on.
    TTXCustomController *GetMaster() const override;
    // The value fitted to ColCount characters (OnGetText may change the value
    // first).
    virtual QString GetPadedPrintText();
    virtual QString GetPrintText() = 0;

    // The value fitted to a width as a label fits it.
    static QString FitText(const QString &text, int width, TTXAlignment alignment);

private:
    TTXAlignment FAlignment = taLeftJustify;
    bool FHidden = false;
};

class TTXLabel : public TTXCustomLabel
{
    Q_OBJECT
public:
    explicit TTXLabel(TTXRBand *band = nullptr, const QString &text = QString());
    QString Text() const { return FText; }
    void SetText(const QString &value) { FText = value; }
    QString GetPrintText() override { return FText; }

private:
    QString FText;
};

class TTXSysLabel : public TTXCustomLabel
{
    Q_OBJECT
public:
    explicit TTXSysLabel(TTXRBand *band = nullptr, TTXSysDataType type = txDate);
    TTXSysDataType SysDataType() const { return FSysDataType; }
    void SetSysDataType(TTXSysDataType value) { FSysDataType = value; }
    QString FormatString() const { return FFormatString; }
    void SetFormatString(const QString &value) { FFormatString = value; }
    QString GetPrintText() override;

private:
    TTXSysDataType FSysDataType;
    QString FFormatString;
};

// A label with a field link: a dataset and a field name. The field is the
// dataset's field of that name while the dataset is open.
class TTXCustomDBLabel : public TTXCustomLabel
{
    Q_OBJECT
public:
    explicit TTXCustomDBLabel(TTXRBand *band = nullptr);
    ~TTXCustomDBLabel() override;

    db::DataSet *DataSource() const;
    void SetDataSource(db::DataSet *dataSet);
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value) { FFieldName = value; }
    // The field names of the linked dataset, for a pick list.
    QStringList FieldNames() const;
    // The linked field of the current record; null without one.
    db::Field *Field() const;

    TTXDBLabelDataChanged OnDataChange;
    // The dataset's current record or its data changed.
    virtual void DataChange();

private:
    void detach();
    db::DataSet *FDataSet = nullptr;
    std::weak_ptr<const void> FDataSetLife;
    int FObserver = 0;
    QString FFieldName;
};

class TTXDBLabel : public TTXCustomDBLabel
{
    Q_OBJECT
public:
    explicit TTXDBLabel(
        TTXRBand *band = nullptr, db::DataSet *dataSet = nullptr, const QString &fieldName = QString());
    // The field's display text; empty without an open dataset and its field.
    QString GetPrintText() override;
};

// A running total over the makings of CalcBand, started again by the
// makings of ResetBand.
class TTXCalcLabel : public TTXCustomDBLabel
{
    Q_OBJECT
public:
    explicit TTXCalcLabel(TTXRBand *band = nullptr, TTXCalcOperation operation = txSum);
    ~TTXCalcLabel() override;

    TTXCalcOperation CalcOperation() const { return FCalcOperation; }
    void SetCalcOperation(TTXCalcOperation value) { FCalcOperation = value; }
    QString FormatString() const { return FFormatString; }
    void SetFormatString(const QString &value) { FFormatString = value; }
    bool ResetPrintedOnly() const { return FResetPrintedOnly; }
    void SetResetPrintedOnly(bool value) { FResetPrintedOnly = value; }
    bool CalcPrintedOnly() const { return FCalcPrintedOnly; }
    void SetCalcPrintedOnly(bool value) { FCalcPrintedOnly = value; }
    bool CalcIS_NULL() const { return FCalcIS_NULL; }
    void SetCalcIS_NULL(bool value) { FCalcIS_NULL = value; }
    TTXRBand *CalcBand() const { return FCalcBand; }
    void SetCalcBand(TTXRBand *band);
    TTXRBand *ResetBand() const { return FResetBand; }
    void SetResetBand(TTXRBand *band);

    TTXCalcPrinEvent OnCalculate;
    TTXCalcPrinEvent OnReset;

    bool IsEmpty() const { return FIsEmpty; }
    int Count() const { return FCount; }
    double CalcValue() const { return FCalcValue; }

    virtual void Reset(bool DidPrint);
    virtual void Calculate(bool DidPrint);

    int AsInteger() const;
    double AsFloat() const;
    double AsDateTime() const { return FCalcValue; } // days since 30.12.1899
    QString AsString() { return GetPrintText(); }
    // Raises "Unsupported field/data type" for a field it cannot total.
    QString GetPrintText() override;

private:
    friend class TTXRBand;
    TTXCalcOperation FCalcOperation;
    QString FFormatString;
    bool FResetPrintedOnly = false;
    bool FCalcPrintedOnly = false;
    bool FCalcIS_NULL = false;
    TTXRBand *FCalcBand = nullptr;
    TTXRBand *FResetBand = nullptr;
    bool FIsEmpty = true;
    int FCount = 0;
    double FCalcValue = 0;
};
