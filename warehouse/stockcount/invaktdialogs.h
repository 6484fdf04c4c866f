#pragma once

// The small dialogs of the stock-count act windows.

#include <QDialog>

class QPushButton;
class TDBEdit;

namespace db
{
class DataSet;
}

// "Artikli partii lisamine": the batch data of an article row the user adds
// by hand. It edits the rows' current (inserted) row; the act window posts
// the row on OK and cancels it otherwise.
class TdlgInvLisaPartii : public QDialog
{
    Q_OBJECT
public:
    TdlgInvLisaPartii(QWidget *owner, db::DataSet *rows);

    TDBEdit *edArtKood = nullptr, *edArtNimi = nullptr, *edSnNum = nullptr, *edKolblikKuni = nullptr,
            *edTootmAeg = nullptr, *edLisainfo = nullptr, *edEan = nullptr;
    QPushButton *btOk = nullptr, *btCancel = nullptr;

    // Writes what is typed into the row and closes with OK; a text the row
    // refuses keeps the dialog open with the error.
    void btOkClick();
};
