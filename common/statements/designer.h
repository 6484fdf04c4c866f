#pragma once

#include "common/shell/mdibaas.h"
#include "common/statements/aruanne.h"

#include <QPointer>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class TTextDropTarget;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

// The row designer of a designed statement: one description in memory,
// stored only when the user saves it into the common or the company database
// or a file.
class TfmDesign : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmDesign(QWidget *parent = nullptr);
    ~TfmDesign() override;

    // historyId > 0 opens that saved version; a company code opens the
    // company database's row, a record id alone the common database's.
    bool OpenFrom(const QString &fileName, qint32 recordId, qint32 historyId, const QString &companyCode);
    void SaveTo(const QString &fileName, qint32 recordId, const QString &companyCode);
    void Save();
    void UpdateFilterButtons();
    bool CanSaveToCommonDatabase() const;
    bool CanSaveToCompanyDatabase() const { return true; }
    // The link text a dragged sum carries; raises when the row or the
    // description cannot be linked to.
    QString BuildSumLink(int sum) const;
    // The value link of a dropped link text, or an empty text when refused.
    QString ValidateSumLink(const QString &text, bool showErrors) const;

    // The row commands, as the buttons run them.
    void AddRow(bool atEnd);
    void DeleteRow();
    void MoveRow(bool up);
    void EditRow(int index);
    void KeepRow(); // "Säilita"
    void CancelRow(); // "Loobu"
    void CopyRow();
    void PasteRow();
    void AddCopy(bool atEnd);
    // The value-name menu: inserts the name of the code into its target.
    void InsertTag(int code);
    void ChooseFilterValue(QLineEdit *edit);

    TAruanne &Aruanne() { return *m_aruanne; }
    TAruMasterRida *RowInEdit() const { return m_rowInEdit; }
    bool Modified() const { return m_modified; }
    bool RowChanged() const { return m_rowChanged; }
    QString FileName() const { return m_fileName; }
    qint32 RecordId() const { return m_recordId; }
    QString CompanyCode() const { return m_companyCode; }
    // The finance program's name in the links a dragged sum carries.
    static inline QString LinkProgramName = QStringLiteral("rastel");
    bool IsCompanyStatement() const { return !m_companyCode.trimmed().isEmpty(); }

    // --- the form
    QLineEdit *edAruNimi = nullptr, *edAruTiitel = nullptr, *edKPLAAN_ID = nullptr;
    QToolButton *btKPLAAN_ID = nullptr;
    QLineEdit *edKehtivAlates = nullptr, *edKehtivKuni = nullptr;
    QGroupBox *rgrAruKursiPaev = nullptr;
    QButtonGroup *grAruKursiPaev = nullptr;
    QListWidget *lbAruandeRead = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QLineEdit *edReaNr = nullptr, *edReaString = nullptr, *edPeidaKui = nullptr;
    QComboBox *cbTeineDD = nullptr, *cbGRAlus = nullptr;
    QGroupBox *grSummad = nullptr;
    TTextDropTarget *tdtSummad = nullptr;
    QLabel *lblSum[TAruMasterRida::SumCount] = {};
    QLineEdit *edSum[TAruMasterRida::SumCount] = {};
    QLineEdit *edKonto = nullptr, *edAllkonto = nullptr, *edIsik = nullptr, *edLeping = nullptr,
              *edProjekt = nullptr, *edValuuta = nullptr, *edString = nullptr, *edRahavoog = nullptr,
              *edKMKoodFilt = nullptr, *edRiikFilt = nullptr, *edRRmtpTehPartFilt = nullptr,
              *edRRmtpTegAlaFilt = nullptr, *edRRmtpAllikasFilt = nullptr, *edRRmtpRvKoodFilt = nullptr,
              *edPVKlassFilt = nullptr, *edOmaKapitaliKlassFilt = nullptr, *edObjKlassFilt = nullptr,
              *edFirTegevusAlaFilt = nullptr, *edFirEMTAKFilt = nullptr;
    QPushButton *btOtsiKonto = nullptr, *btOtsiAllkonto = nullptr, *btOtsiIsik = nullptr,
                *btOtsiLeping = nullptr, *btOtsiProjekt = nullptr, *btOtsiValuuta = nullptr,
                *btRahaVoog = nullptr, *btKMKood = nullptr, *btRiik = nullptr, *btRRmtpTehPart = nullptr,
                *btRRmtpTegAla = nullptr, *btRRmtpAllikas = nullptr, *btRRmtpRvKood = nullptr,
                *btPVKlass = nullptr, *btOmaKapitaliKlass = nullptr, *btObjKlass = nullptr,
                *btFirTegevusAla = nullptr, *btFirEMTAK = nullptr;
    QCheckBox *cbBold = nullptr, *cbItalic = nullptr, *cbMuudaMark = nullptr, *cbNaita = nullptr,
              *cbNaitaNullid = nullptr, *cbOnVeerutiitel = nullptr;
    QLineEdit *edKoef = nullptr;
    QGroupBox *rgEelmiselt = nullptr, *rgrReaKursiPaev = nullptr;
    QButtonGroup *grEelmiselt = nullptr, *grReaKursiPaev = nullptr;
    QLineEdit *edDetRidadeExpSummad = nullptr;
    QToolButton *btDetRidadeExpSummad = nullptr;
    QPushButton *btLisa = nullptr, *btLoppu = nullptr, *btKustuta = nullptr, *btYlesse = nullptr,
                *btAlla = nullptr, *btEdit = nullptr, *btTakeEdit = nullptr, *btCancel = nullptr,
                *btKopeeri = nullptr, *btAseta = nullptr, *btLisaKoopia = nullptr, *btKoopiaLoppu = nullptr;

    // The row-editor line edits of the filters, in the order of the lookups.
    QList<QLineEdit *> FilterEdits() const;

protected:
    bool FormCloseQuery() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void LoadRow(TAruMasterRida *row);
    void StoreRow();
    void StoreHeader();
    void ClearRowEditor();
    void UpdateCaption();
    void UpdateCopyButtons();
    void FillFromAruanne();

    // The chart-of-accounts kind of the open company.
    static QString CompanyChartKind();

    std::unique_ptr<TAruanne> m_aruanne;
    std::unique_ptr<TAruMasterRida> m_copy;
    TAruMasterRida *m_rowInEdit = nullptr;
    int m_rowInEditIndex = -1;
    bool m_rowChanged = false;
    bool m_modified = false;
    bool m_loading = false;
    QPointer<QLineEdit> m_menuTarget;
    QPointer<QLineEdit> m_lookupTarget;
    QString m_fileName;
    qint32 m_recordId = -1;
    QString m_companyCode;

private:
    void build();
    void buildHeader(QWidget *body, QGridLayout *main);
    void buildSums(QWidget *editor, QGridLayout *ed);
    void buildFilters(QWidget *editor, QGridLayout *ed);
    void buildFlags(QWidget *editor, QGridLayout *ed);
    void connectEdits();
    void buildMenu();
    int selectedIndex() const;
    void insertRowAt(TAruMasterRida *row, bool atEnd);
    void setRowChanged();
    void setModified();
    void startSumDrag(int sum);
    // The sum edit at a screen point, or none.
    QLineEdit *sumEditAt(int x, int y) const;
};

// The designer the main window opens: a "&Dokument" menu that saves in place
// or under a name into either database or a file.
class TfmDesignTP : public TfmDesign
{
    Q_OBJECT
public:
    explicit TfmDesignTP(QWidget *parent = nullptr);

    void Salvesta1Click();
    void Faili1Click();
    void ldisesseandmebaasi1Click();
    void Firmaamdmebaasi1Click();

    QAction *Salvesta1 = nullptr;
    QMenu *Salvestanimega1 = nullptr;
    QAction *Firmaamdmebaasi1 = nullptr;
    QAction *ldisesseandmebaasi1 = nullptr;
    QAction *Faili1 = nullptr;

private:
    // The chooser of ARU_TIITEL rows of one database; 0 when cancelled.
    qint32 chooseStatement(bool common);
};
