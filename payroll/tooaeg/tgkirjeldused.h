#pragma once

#include "common/shell/editforms.h"
#include "payroll/registers/palkregistrilist.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

class QLabel;
class QTableView;
namespace db
{
class DataSetModel;
}

// The rows whose day numbers repeat an earlier row's, or hold surplus
// delimiters, as the description form judges them (0-based): each row's
// days, separated by ";" or blanks, are compared as texts with those of the
// rows before it, so the same number or the same range text twice fails but
// a number inside another row's range does not. A failing row's items
// before the repeated one still count for the rows after it.
QList<int> TgKorduvadPaevad(const QStringList &rows);

// "Töögraafiku kirjeldused": the schedule descriptions, searched by id and
// name; the finder's list of descriptions too.
class TfmTooGraafikuKirjeldused : public TfmPalkRegistriList
{
    Q_OBJECT
public:
    explicit TfmTooGraafikuKirjeldused(
        QWidget *owner = nullptr, db::Transaction *transaction = nullptr, int readOnly = 0);
    EditFormClass GetEditFormClass() override;
};

// "Töögraafiku kirjeldus": one description with its day rows and the
// current row's pauses. OK saves first and then checks the day numbers: a
// repeat leaves the description saved and the form open.
class TfmTooGraafikuKirjeldus : public TfmDataEditForm
{
    Q_OBJECT
public:
    explicit TfmTooGraafikuKirjeldus(QWidget *owner, db::DataSet *dataSet);
    ~TfmTooGraafikuKirjeldus() override;

    QLabel *lblReadTitle = nullptr;
    QTableView *ReadDBGrid = nullptr;
    QTableView *PausDBGrid = nullptr;

    void btOkClick();
    // The row label and the day column's title follow the kind.
    void UpdateKind();

private:
    db::DataSetModel *m_read = nullptr;
    db::DataSetModel *m_pausid = nullptr;
    db::DataSet *m_observed = nullptr;
    std::weak_ptr<const void> m_life;
    int m_observer = -1;
    struct TDetail {
        db::DataSet *dataSet;
        std::weak_ptr<const void> life;
        int observer;
    };
    std::vector<TDetail> m_details;
};
