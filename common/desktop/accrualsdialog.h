#pragma once

// The parameters of spreading an entry over periods: the date range, the
// rule of the periods and which rows are the amounts being spread. One
// frame per entry row shows the row and its "On allikasumma" box.

#include "common/desktop/accruals.h"
#include "common/shell/kuupvahe.h"

#include <QFrame>

#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;

namespace db
{
class DataSet;
}

class TfrAjatamiseSumma : public QFrame
{
    Q_OBJECT
public:
    TfrAjatamiseSumma(QWidget *owner, const clKandeSumma &summa);

    QLabel *lbKonto = nullptr;
    QLabel *lbDeebet = nullptr;
    QLabel *lbKreedit = nullptr;
    QLabel *lbValuuta = nullptr;
    QLabel *lbAllkonto = nullptr;
    QLabel *lbProjekt = nullptr;
    QLabel *lbLeping = nullptr;
    QCheckBox *cbAllikas = nullptr;
};

class TfmAjatamiseParameetrid : public TfmBaasKuupVahe
{
    Q_OBJECT
public:
    // The rows are the entry's, read into the list in the same order.
    TfmAjatamiseParameetrid(QWidget *owner, vKandeSummad &summad, db::DataSet &rows);

    // 1 to 4; 0 while none is chosen.
    int Algoritm() const;
    // Every row takes its source mark from its frame.
    void MarkSources();
    TfrAjatamiseSumma *Frame(int index) const;

    bool CheckParams(QStringList &messages) override;

    QScrollArea *sbSummad = nullptr;
    QRadioButton *rbAlgoritm[4] = {};
    QPlainTextEdit *mmHoiatus = nullptr;

private:
    vKandeSummad &FSummad;
    QVBoxLayout *FFrames = nullptr;
};

namespace desktop
{
// The accrual entries of the module's open entry: the amount list from its
// rows, the dialog, and one posted entry per period. Nothing when the user
// cancels the dialog; a foreign-currency row, a locked period and a row
// missing for balancing raise their messages before anything is posted.
std::optional<TAjatamiseTulemus> AskAjatamiskanded(TdmKanne &module, QWidget *owner);
} // namespace desktop
