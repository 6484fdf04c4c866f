#pragma once

#include "platform/db/dataset.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace db
{

// Shows any dataset in a QTableView: one column per visible field but the
// numbered keys and bookkeeping columns no window gave a caption
// (IsKeyName), titled by its DisplayName, the field's display text for DisplayRole and its value
// for EditRole; setData posts through the dataset. The row of a view is the
// dataset's buffered row; fetching more happens as the view scrolls.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Custom role carrying the value of the key field of a row.
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit DataSetModel(DataSet *ds = nullptr, QObject *parent = nullptr);
    ~DataSetModel() override;

    void setDataSet(DataSet *ds);
    DataSet *dataSet() const { return m_ds; }
    void setKeyField(const QString &name) { m_keyField = name; }
    // Fields that are columns also as keys without a caption: a view that
    // titles its columns itself names the fields it shows.
    void setTitledFields(const QStringList &names);

    Field *fieldOfColumn(int column) const;
    // Takes in the fields' captions and visibility as they are now, column by
    // column: for a window that captions or hides fields of an open dataset.
    void syncColumns();
    // True while syncColumns inserts and removes columns; columnsSynced
    // follows once they are all in place.
    bool syncingColumns() const { return m_syncing; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Why the last setData or fetchMore failed; empty after a success.
    QString lastError() const { return m_lastError; }
    // Rows pulled from the dataset by one fetchMore.
    int FetchChunk = 256;

protected:
    // Whether the field is a column: a visible field, but a key or bookkeeping
    // column only with a caption. A model that titles columns itself shows
    // the keys it titles.
    virtual bool ShowsField(const Field &field) const;

signals:
    // The dataset's current row moved (by code, not by a view): a view that
    // shows the current row follows it.
    void currentRowMoved(int row);
    // A pass of syncColumns inserted or removed columns, and all of them
    // stand with their captions: a view that works over all its columns at
    // each change does it once here.
    void columnsSynced();

private:
    void onEvent(DataEvent e, int row);
    void rebuildColumns();
    std::vector<int> shownFields() const;
    void detach();
    void resetAll();
    // The dataset has changed already when it tells us; while the model
    // announces the change its rows still answer as they were.
    int toDataSetRow(int modelRow) const;
    struct Pending {
        int first = -1;
        int count = 0;
        bool removing = false;
    };

    Pending m_pending;
    bool m_busy = false; // while a change is announced no rows are fetched
    bool m_syncing = false;
    int m_rowCount = 0;
    QString m_lastError;
    std::weak_ptr<const void> m_life;

    DataSet *m_ds = nullptr;
    int m_observer = 0;
    std::vector<int> m_columns; // field index of each visible column
    QStringList m_titles; // their captions when the columns were last taken in
    QString m_keyField;
    QStringList m_titledFields;
};

} // namespace db
