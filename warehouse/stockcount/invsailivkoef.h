#pragma once

// "Suhtelise säilivuse vahemikud ja soetushinna koefitsiendid": the ranges
// of relative shelf life and the cost coefficient of each, edited in the
// act data's in-memory table. The second-stage window checks afterwards
// that the ranges cover the scale without gaps.

#include <QDialog>

class QPushButton;
class QTableView;

namespace db
{
class DataSet;
class DataSetModel;
} // namespace db

class TfmInvSuhtSailivKoef : public QDialog
{
    Q_OBJECT
public:
    // The table is open; the dialog edits it in place, so rows posted while
    // it is open stay even when it ends with Cancel.
    TfmInvSuhtSailivKoef(QWidget *owner, db::DataSet *coefficients);

    QTableView *DBGrid1 = nullptr;
    db::DataSetModel *Model = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr, *btLisa = nullptr, *btKustuta = nullptr;

    // Posts the row being edited (the table may refuse it, and the dialog
    // stays open with the error), then closes with OK.
    void btOKClick();
    // Drops the row being edited and closes with Cancel.
    void btCancelClick() { reject(); }
    void btLisaClick();
    // After "Kustutame rea?": a row being inserted is dropped, else the
    // current row is deleted.
    void btKustutaClick();

    void reject() override;

private:
    db::DataSet *m_table;
};
