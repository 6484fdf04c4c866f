#pragma once

// Representatives that let a data module offer its values and datasets to
// the automation hub with little code. A module makes them, sets their
// properties and handlers, and calls Loaded() once, as a form's loading
// ends: from then on each property change tells the hub at once. With no
// hub every one of these steps does nothing, so a module never fails to
// load for want of one.

#include "common/services/tolvar2comlib.h"

#include <QPointer>

namespace db
{
class DataSet;
}

namespace hub
{

// A data module's representative, tied to the program's registration by the
// action identifier that the registered representative hands out.
class TDMEsindajaWrap : public TDMEsindaja
{
public:
    explicit TDMEsindajaWrap(QObject *owner = nullptr);

    TRegEsindaja *RegEsindaja() const { return m_regEsindaja; }
    void SetRegEsindaja(TRegEsindaja *value);
    void UpdateRegEsindaja();
    void Loaded();
    bool Loading() const { return m_loading; }

private:
    QPointer<TRegEsindaja> m_regEsindaja;
    bool m_loading = true;
};

// One dataset of such a module. With a DataSet bound the wrapper answers
// every request from it; without one it passes each request to the handler
// its owner assigned, and answers status 4 where there is none.
class TDSEsindajaWrap : public TDSEsindaja
{
public:
    explicit TDSEsindajaWrap(QObject *owner = nullptr);
    ~TDSEsindajaWrap() override;

    db::DataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(db::DataSet *value);
    TDMEsindajaWrap *DMEsindaja() const { return m_dmEsindaja; }
    void SetDMEsindaja(TDMEsindajaWrap *value);
    const QString &DataSetName() const { return m_dataSetName; }
    void SetDataSetName(const QString &value);

    void UpdateDataSet();
    void UpdateDMEsindaja();
    // Once: keeps the owner's fourteen request handlers and puts the
    // wrapper's own in their place (the drill-down and the release stay
    // the owner's).
    void VahetaEventid();
    bool Swapped() const { return m_swapped; }
    void SetDDMaster(TDSEsindaja *master);
    void Loaded();

private:
    struct THandlers {
        TEsindajaEvent First, Next, Last, Prev;
        TEsindajaFieldEvent GetFieldAsString, GetFieldAsInteger, GetFieldAsDouble, GetFieldAsDate,
            GetFieldIsNull;
        TEsindajaEvent GetIsEmpty, GetRecordCount, GetFirstFieldName, GetNextFieldName;
        TEsindajaLocateEvent Locate;
    };
    THandlers take();
    void restore(THandlers &&handlers);

    void InnerFirst(QObject *sender);
    void InnerNext(QObject *sender);
    void InnerLast(QObject *sender);
    void InnerPrev(QObject *sender);
    void InnerGetFieldAsString(QObject *sender, const QString &fieldName);
    void InnerGetFieldAsInteger(QObject *sender, const QString &fieldName);
    void InnerGetFieldAsDouble(QObject *sender, const QString &fieldName);
    void InnerGetFieldAsDate(QObject *sender, const QString &fieldName);
    void InnerGetFieldIsNull(QObject *sender, const QString &fieldName);
    void InnerGetIsEmpty(QObject *sender);
    void InnerGetRecordCount(QObject *sender);
    void InnerGetFirstFieldName(QObject *sender);
    void InnerGetNextFieldName(QObject *sender);
    void InnerLocate(QObject *sender, const QString &fieldName, const QString &fieldValue);

    // The checks every request of a bound dataset begins with: closed 3,
    // empty 5 unless the request answers on an empty one. True when the
    // request may go on.
    bool usable(bool emptyAllowed);
    // A field read: not found 1, null 6, conversion 2, any other error 7.
    template <typename Read, typename Fail>
    void readField(const QString &fieldName, const Read &read, const Fail &fail, bool zeroWhenAbsent);

    db::DataSet *m_dataSet = nullptr;
    std::weak_ptr<const void> m_dataSetLife;
    QPointer<TDMEsindajaWrap> m_dmEsindaja;
    QString m_dataSetName;
    bool m_swapped = false;
    bool m_loading = true;
    THandlers m_saved;
    int m_fieldCursor = 0;
};

} // namespace hub
