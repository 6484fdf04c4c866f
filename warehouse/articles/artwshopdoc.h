#pragma once

// "Artikli dokument veebipoes": one file or link that the web shop shows
// with an article. A stored file travels in the row (FILE_BIN) and is kept
// by its name alone; opening it writes the bytes into the company's web-shop
// documents folder first when the copy there is missing or changed.

#include "common/shell/editforms.h"

#include <QString>

class QLineEdit;
class QPushButton;
class TDBEdit;
class TDBEditBtn;
class TDBRadioGroup;
class TDBValComboBox;

namespace db
{
class DataSet;
}

class TfmArtWShopDoc : public TfmDataEditForm
{
    Q_OBJECT
public:
    // Without a dataset the form edits the master data module's article
    // documents; with insert it starts a new one.
    TfmArtWShopDoc(QWidget *owner, bool insert, db::DataSet *dataSet = nullptr);
    ~TfmArtWShopDoc() override;

    TDBRadioGroup *rgFileType = nullptr; // "Tüüp"
    TDBEdit *edFileName = nullptr; // "Failinimi / URL:"
    QPushButton *btChooseFile = nullptr; // "..."
    QPushButton *btOpenDoc = nullptr; // "(Salvesta ja) Ava dokument"
    TDBEdit *edDescription = nullptr;
    TDBValComboBox *cbFilePurpose = nullptr;
    TDBEdit *edMimeType = nullptr;
    TDBEdit *edTitle = nullptr;
    QLineEdit *edFileBin = nullptr; // what is stored, as its size
    QPushButton *btClearFileBin = nullptr; // "X"
    TDBEditBtn *edArtVarTyyp = nullptr; // "Lisaomadus:"
    TDBEditBtn *edArtVarVar = nullptr; // "Väärtus (kasutuse filter):"

    // The file or link of the row as a full path: a stored file's name in
    // the web-shop documents folder.
    QString FullPath() const;
    // "...": a document file chosen and taken into the row.
    void btChooseFileClick();
    // Takes the file into the row: its name, its time and its bytes.
    void TakeFile(const QString &path);
    // "(Salvesta ja) Ava dokument".
    void btOpenDocClick();
    // "X".
    void btClearFileBinClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lookup(TDBEditBtn *edit, const char *field);
    void showFileBin();
    int m_observer = 0;
};
