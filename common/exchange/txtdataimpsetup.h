#pragma once

// The set-up of an import of rows from a delimited text: the user picks the
// source (a file or the clipboard), its format, looks at its first rows and
// maps its columns to the target columns of the caller. The caller keeps the
// importer and the target list: on OK every entry of the list has become
// "target=source column" (nothing after "=" for a target left unmapped) and
// the importer is open on the chosen source, for the caller to read and close.
//
//   QStringList targets { "Artikkel", "Kogus" };
//   TdlgTxtDataImpSetup dlg(window, targets, importer, _("Ridade import"));
//   if (ui::execModal(&dlg) == ui::mrOk) ... importer.FirstRow() ...

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TEHTextFileImp;

class TdlgTxtDataImpSetup : public QDialog
{
public:
    // The rows shown of the source.
    static constexpr int PreviewRows = 50;

    TdlgTxtDataImpSetup(
        QWidget *owner, QStringList &targets, TEHTextFileImp &importer, const QString &caption);

    // Points the importer at the source the dialog names and opens it.
    void OpenSource();
    void ClearPreview();
    void FillPreview(int rowCount);
    void GoToPage(int index);

    // --- the user's steps
    void edSrcFileNameBtnClick();
    void edSrcFileNameChange();
    void cbFromClipboardClick();
    void bibSrcFileSetupClick();
    void bibMapClick();
    void bibUnMapClick();
    void btSeostaKoikClick();
    void OnPrevNextPageClick(bool next);
    void APageControl1Change();
    void bFinishClick();

    // --- controls
    QTabWidget *APageControl1 = nullptr;
    QLineEdit *edSrcFileName = nullptr;
    QToolButton *edSrcFileNameBtn = nullptr;
    QPushButton *bibSrcFileSetup = nullptr;
    QCheckBox *cbFromClipboard = nullptr;
    QTableWidget *sgPreview = nullptr;
    QListWidget *lbSrcColumns = nullptr;
    QTableWidget *sgMapping = nullptr;
    QPushButton *bibMap = nullptr, *bibUnMap = nullptr, *btSeostaKoik = nullptr;
    QPushButton *btPrevious = nullptr, *btNext = nullptr, *bFinish = nullptr, *btCancel = nullptr;

private:
    void buildControls();
    // The source changed: the preview and the source columns follow it.
    void reloadSource();
    void updatePageButtons();
    QString sourceCell(int row) const;
    void setSourceCell(int row, const QString &text);

    QStringList &FTargets;
    // The target names as given, whatever the list holds after a Go.
    QStringList FTargetNames;
    TEHTextFileImp &FImporter;
};
