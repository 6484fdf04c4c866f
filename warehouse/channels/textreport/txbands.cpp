/*
 * Lays the labels of a band into fixed-width text lines and keeps the running totals that some
 * labels print. GiveStrings takes the labels that are not hidden row by row and writes their
 * fitted texts over the line built so far. Once a band has been handled, DoAfterPrint lets the
 * linked labels accumulate first and start again second. Bands and calculated labels point at each
 * other, so the destructor of either side cuts the links. Data fields, system values and totals
 * are read when the text is asked for, so the dataset must stand on the wanted record at that
 * moment.
 */
#include "warehouse/channels/textreport/txbands.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "warehouse/channels/textreport/txreport.h"

#include <cmath>

ETXReportError::ETXReportError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

EAbstractError::EAbstractError()
    : ETXReportError(QStringLiteral("Abstract Error"))
{
}

namespace
{

// The rounding of the older programs: halves go to the even neighbour.
// A total beyond what the label's integer holds is refused with its field named:
// the cast would otherwise make up a number.
qint64 txrRound(double v, const QString &field, double lowest, double beyond)
{
    // The range is tested after rounding, because rounding can carry a value over the edge: for
    // AsInteger, 2147483647.4 becomes 2147483647 and passes, while 2147483647.5 becomes 2147483648
    // and is refused. NaN and the infinities are refused as well.
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r < lowest || r >= beyond)
        throw ETXReportError(QStringLiteral("Välja %1 kokkuvõte %2 ei mahu täisarvu.")
                                 .arg(field, QString::number(v, 'g', 17)));
    return qint64(r);
}

// 2^63 and 2^31 are exact doubles; the ranges stop just below them.
qint64 txrRound64(double v, const QString &field)
{
    return txrRound(v, field, -9223372036854775808.0, 9223372036854775808.0);
}

QString txrDateText(const QDateTime &dt, db::FieldType type)
{
    const auto &fs = rtl::formatSettings();
    switch (type) {
    case db::FieldType::Date:
        return db::formatDateTime(fs.ShortDateFormat, dt);
    case db::FieldType::Time:
        return db::formatDateTime(fs.LongTimeFormat, dt);
    default:
        // A moment at exactly midnight is shown as a date alone; one second later the time part
        // appears too.
        if (dt.time() == QTime(0, 0)) return db::formatDateTime(fs.ShortDateFormat, dt);
        return db::formatDateTime(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, dt);
    }
}

} // namespace

// --- grid ----------------------------------------------------------------------------

TTXRVisible::TTXRVisible(QObject *owner)
    : QObject(owner)
{
}

// Labels inherit this version, so setting a master on one throws; they find theirs through the
// parent band.
void TTXRVisible::SetMaster(TTXCustomController *)
{
    throw EAbstractError();
}

// --- band ----------------------------------------------------------------------------

TTXRBand::TTXRBand(QObject *owner)
    : TTXRVisible(owner)
{
}

// The controller is told first, while the band's members are still intact. The loops walk copies
// because SetCalcBand and SetResetBand remove the label from the very list being read. Child
// labels are deleted later, by the QObject base; with their links already null they no longer
// reach into the lists of a dead band.
TTXRBand::~TTXRBand()
{
    if (FMaster) FMaster->BandRemoving(this);
    for (TTXCalcLabel *label : QList<TTXCalcLabel *>(FLabelsToCalculate))
        label->SetCalcBand(nullptr);
    for (TTXCalcLabel *label : QList<TTXCalcLabel *>(FLabelsToReset))
        label->SetResetBand(nullptr);
}

// Passing true makes the labels treat the band as printed, so ResetPrintedOnly cannot hold back
// the start of a run; an OnReset handler still can.
void TTXRBand::Reset()
{
    for (TTXCalcLabel *label : FLabelsToReset)
        label->Reset(true);
}

void TTXRBand::DoBeforePrint(bool &DoPrint)
{
    if (BeforePrint) BeforePrint(this, DoPrint);
}

void TTXRBand::DoAfterPrint(bool DoPrint)
{
    if (AfterPrint) AfterPrint(this, DoPrint);
    // Calculation must come before reset: a label that names this band for both takes in the
    // current record and then drops to zero. In the opposite order this record would leak into the
    // next group. AfterPrint has already run, so its handler sees the totals without this band.
    for (TTXCalcLabel *label : FLabelsToCalculate)
        label->Calculate(DoPrint);
    for (TTXCalcLabel *label : FLabelsToReset)
        label->Reset(DoPrint);
}

void TTXRBand::GiveStrings(QStringList &list)
{
    list.clear();
    const QObjectList &kids = children();
    for (int i = 0; i < RowCount(); ++i) {
        QString s;
        for (QObject *kid : kids) {
            auto *label = qobject_cast<TTXCustomLabel *>(kid);
            if (!label || label->Row() != i || label->Hidden()) continue;
            const int c = std::max(0, label->ColStart());
            const int w = label->ColCount();
            const QString p = label->GetPadedPrintText();
            // The label owns positions c to c + w - 1. With c = 10 and w = 5, a line of 7
            // characters first gets 3 blanks, one of 12 is cut back to 10, and one of 20 keeps
            // what stands from position 15 on. This relies on the text being exactly w wide;
            // otherwise the tail would shift.
            if (s.size() < c)
                s = s + QString(c - s.size(), QLatin1Char(' ')) + p;
            else if (s.size() <= c + w)
                s = s.left(c) + p;
            else
                s = s.left(c) + p + s.mid(c + w);
        }
        if (s.size() > FColsPerPage) s.truncate(std::max(0, FColsPerPage + 1));
        list.append(s);
    }
}

// --- labels --------------------------------------------------------------------------

TTXCustomLabel::TTXCustomLabel(TTXRBand *band)
    : TTXRVisible(band)
{
}

// Looked up through the parent on each call, so a label moved to another band follows that band's
// controller. Null without a band.
TTXCustomController *TTXCustomLabel::GetMaster() const
{
    auto *band = qobject_cast<TTXRBand *>(parent());
    return band ? band->GetMaster() : nullptr;
}

QString TTXCustomLabel::FitText(const QString &text, int width, TTXAlignment alignment)
{
    const int w = std::max(0, width);
    const int l = int(text.size());
    switch (alignment) {
    case taRightJustify:
        if (l < w) return QString(w - l, QLatin1Char(' ')) + text;
        // A text that is too long keeps its end here, so 12345 in width 3 gives 345; left
        // alignment would keep 123.
        return text.right(w);
    case taCenter: {
        if (l < w) {
            // An odd blank goes in front: a text of 3 in width 6 gets 2 blanks before it and 1
            // after.
            const int r = (w - l) / 2;
            const int before = r + ((w - l) % 2);
            return QString(before, QLatin1Char(' ')) + text + QString(r, QLatin1Char(' '));
        }
        const int start = std::max(1, (l - w) / 2);
        return text.mid(start - 1, w);
    }
    default:
        if (l < w) return text + QString(w - l, QLatin1Char(' '));
        return text.left(w);
    }
}

QString TTXCustomLabel::GetPadedPrintText()
{
    QString text = GetPrintText();
    // The handler runs before the fitting, so whatever length it returns, the label still fills
    // its own columns.
    if (OnGetText) OnGetText(this, text);
    return FitText(text, ColCount(), FAlignment);
}

TTXLabel::TTXLabel(TTXRBand *band, const QString &text)
    : TTXCustomLabel(band)
    , FText(text)
{
}

TTXSysLabel::TTXSysLabel(TTXRBand *band, TTXSysDataType type)
    : TTXCustomLabel(band)
    , FSysDataType(type)
{
}

QString TTXSysLabel::GetPrintText()
{
    TTXCustomController *controller = GetMaster();
    return controller ? controller->GetSysInfoStr(FSysDataType, FFormatString) : QString();
}

TTXCustomDBLabel::TTXCustomDBLabel(TTXRBand *band)
    : TTXCustomLabel(band)
{
}

TTXCustomDBLabel::~TTXCustomDBLabel()
{
    detach();
}

void TTXCustomDBLabel::detach()
{
    // The life token tells whether the dataset still exists; a label may outlive it, and then the
    // stored pointer must not be touched.
    if (FDataSet && !FDataSetLife.expired() && FObserver) FDataSet->removeObserver(FObserver);
    FDataSet = nullptr;
    FDataSetLife.reset();
    FObserver = 0;
}

db::DataSet *TTXCustomDBLabel::DataSource() const
{
    return FDataSetLife.expired() ? nullptr : FDataSet;
}

void TTXCustomDBLabel::SetDataSource(db::DataSet *dataSet)
{
    if (dataSet == DataSource()) return;
    detach();
    if (!dataSet) return;
    FDataSet = dataSet;
    FDataSetLife = dataSet->lifeToken();
    // The observer captures this, so the label has to detach before it is gone or linked
    // elsewhere; the destructor and SetDataSource both do so.
    FObserver = dataSet->addObserver([this](db::DataEvent event, int) {
        switch (event) {
        case db::DataEvent::Opened:
        case db::DataEvent::Scrolled:
        case db::DataEvent::RowChanged:
        case db::DataEvent::Reset:
            DataChange();
            break;
        default:
            break;
        }
    });
}

QStringList TTXCustomDBLabel::FieldNames() const
{
    db::DataSet *ds = DataSource();
    return ds && ds->Active() ? ds->FieldNames() : QStringList();
}

// Found by name each time and not cached, so closing or reopening the dataset leaves no stale
// field pointer behind.
db::Field *TTXCustomDBLabel::Field() const
{
    db::DataSet *ds = DataSource();
    if (!ds || !ds->Active() || FFieldName.isEmpty()) return nullptr;
    return ds->FindField(FFieldName);
}

void TTXCustomDBLabel::DataChange()
{
    if (OnDataChange) OnDataChange(this, Field());
}

TTXDBLabel::TTXDBLabel(TTXRBand *band, db::DataSet *dataSet, const QString &fieldName)
    : TTXCustomDBLabel(band)
{
    SetDataSource(dataSet);
    SetFieldName(fieldName);
}

QString TTXDBLabel::GetPrintText()
{
    db::Field *field = Field();
    return field ? field->Text(true) : QString();
}

// --- calculated labels ----------------------------------------------------------------

TTXCalcLabel::TTXCalcLabel(TTXRBand *band, TTXCalcOperation operation)
    : TTXCustomDBLabel(band)
    , FCalcOperation(operation)
{
}

TTXCalcLabel::~TTXCalcLabel()
{
    SetCalcBand(nullptr);
    SetResetBand(nullptr);
}

void TTXCalcLabel::SetCalcBand(TTXRBand *band)
{
    if (band == FCalcBand) return;
    if (FCalcBand) FCalcBand->FLabelsToCalculate.removeAll(this);
    FCalcBand = band;
    if (band) band->FLabelsToCalculate.append(this);
}

void TTXCalcLabel::SetResetBand(TTXRBand *band)
{
    if (band == FResetBand) return;
    if (FResetBand) FResetBand->FLabelsToReset.removeAll(this);
    FResetBand = band;
    if (band) band->FLabelsToReset.append(this);
}

// With an OnReset handler the handler alone decides and FResetPrintedOnly is ignored; the answer
// starts as DidPrint, so a handler that leaves it untouched refuses a band that was not printed.
void TTXCalcLabel::Reset(bool DidPrint)
{
    bool accept = DidPrint;
    if (OnReset) {
        OnReset(this, accept);
        if (!accept) return;
    } else if (!DidPrint && FResetPrintedOnly) {
        return;
    }
    FCount = 0;
    FIsEmpty = true;
    FCalcValue = 0;
}

void TTXCalcLabel::Calculate(bool DidPrint)
{
    bool accept = DidPrint;
    if (OnCalculate) {
        OnCalculate(this, accept);
        if (!accept) return;
    } else if (!DidPrint && FCalcPrintedOnly) {
        return;
    }
    // Set before the field is looked at, so a sum over nothing but nulls prints as zero and not as
    // blank.
    FIsEmpty = false;
    db::Field *field = Field();
    if (!field) return;
    const bool isNull = field->IsNull();
    // By default nulls are left out of the count as well as the sum: 4, null and 8 average to 12 /
    // 2 = 6. With FCalcIS_NULL the null enters as zero and the average is 12 / 3 = 4.
    if (isNull && !FCalcIS_NULL) return;
    // Counting never reads the value, so it works for field types that have no number.
    if (FCalcOperation != txCount) {
        double v = 0;
        if (!isNull) {
            switch (field->DataType()) {
            case db::FieldType::Date:
            case db::FieldType::Time:
            case db::FieldType::DateTime:
                v = rtl::toDateTime(field->AsDateTime());
                break;
            default:
                v = field->AsFloat();
                break;
            }
        }
        switch (FCalcOperation) {
        case txSum:
        case txAve:
            FCalcValue += v;
            break;
        case txMin:
            // The first value is taken whatever it is; compared with the starting zero, a minimum
            // of 5 and 7 would come out as 0.
            if (FCount == 0 || v < FCalcValue) FCalcValue = v;
            break;
        case txMax:
            if (FCount == 0 || v > FCalcValue) FCalcValue = v;
            break;
        default:
            break;
        }
    }
    ++FCount;
}

int TTXCalcLabel::AsInteger() const
{
    if (FCalcOperation == txCount) return FCount;
    return int(txrRound(FCalcValue, FieldName(), -2147483648.0, 2147483648.0));
}

double TTXCalcLabel::AsFloat() const
{
    if (FCalcOperation == txCount) return FCount;
    return FCalcValue;
}

QString TTXCalcLabel::GetPrintText()
{
    if (FIsEmpty) return QString();
    if (FCalcOperation == txCount) return QString::number(FCount);
    double v = FCalcValue;
    if (FCalcOperation == txAve) {
        // No record may have been counted although Calculate ran, and this keeps the division from
        // zero.
        if (FCount == 0) return QString();
        v = FCalcValue / FCount;
    }
    db::Field *field = Field();
    if (!field) return db::formatFloat(FFormatString, v);
    switch (field->DataType()) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
        if (!FFormatString.isEmpty()) return db::formatFloat(FFormatString, v);
        // Whole-number fields show averages as whole numbers too: with the usual rounding mode, 2
        // and 3 give 2.5 and print 2, while 3 and 4 give 3.5 and print 4.
        return QString::number(txrRound64(v, FieldName()));
    case db::FieldType::Float:
        if (!FFormatString.isEmpty()) return db::formatFloat(FFormatString, v);
        return db::formatFloat(field->DisplayFormat, v);
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::DateTime: {
        const QDateTime dt = rtl::toQDateTime(v);
        // The label's own format wins over the field's, and the general date settings serve only
        // when both are empty.
        if (!FFormatString.isEmpty()) return db::formatDateTime(FFormatString, dt);
        if (!field->DisplayFormat.isEmpty()) return db::formatDateTime(field->DisplayFormat, dt);
        return txrDateText(dt, field->DataType());
    }
    default:
        throw ETXReportError(QStringLiteral("Unsupported field/data type"));
    }
}
