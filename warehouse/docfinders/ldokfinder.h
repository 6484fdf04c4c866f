#pragma once

// "Otsi laodokument": the warehouse documents found by the cash finder's
// panel and a wider one (issuer, article, project, contract, payment term,
// delivery place, the partner's delivery way and language), with the family
// sort and the "Saada" menu of the batch output. As a modal chooser it lists
// only cost documents whose extra costs are not fully allocated.

#include "warehouse/docfinders/rdokfinder.h"

#include <memory>

class TLaduFrame;
namespace warehouse
{
class TLDokFinderActions;
class TLaduDocWindow;
} // namespace warehouse

class TfmOtsiLDokList : public TfmOtsiRDokList
{
    Q_OBJECT

public:
    explicit TfmOtsiLDokList(QWidget *owner = nullptr);
    TfmOtsiLDokList(QWidget *owner, bool costDocChooser, int readOnly, db::Transaction *transaction);
    TfmOtsiLDokList(
        QWidget *owner, bool costDocChooser, int readOnly, bool editMode, db::Transaction *transaction);
    ~TfmOtsiLDokList() override;

    const bool CostDocChooser;
    bool FamilySort = false;

    QLineEdit *edDokTegNr = nullptr, *edDokTegNimi = nullptr, *edArtikkel = nullptr, *edMade = nullptr,
              *edProjekt = nullptr, *edLeping = nullptr, *edMakseTing = nullptr, *edPartnerKoht = nullptr;
    QComboBox *cbArveEdastViisFilt = nullptr, *cbPartnKeel = nullptr;
    QPushButton *btOtsiArtikkel = nullptr, *btOtsiProjekt = nullptr, *btOtsiMakseTing = nullptr,
                *btOtsiLeping = nullptr, *btPartnerKoht = nullptr;

    warehouse::TDocFinderFilter CurrentFilter() const override;
    void BuildQuery(QStringList &sqlLines) override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    bool FillExport(TBaasTxtExport &exporter) override;
    void PrintAllDocuments(int copies) override;
    void btOtsiKassaClick() override;

    // L_DOK_HEAD_ID of the current row as text, empty for other names;
    // found is set either way.
    virtual void GetVariable(const QString &name, QString &value, bool &found);
    int GetCurrentHeadId() const;

    // The "Saada" menu's work, over the found rows.
    warehouse::TLDokFinderActions &Actions() const { return *m_actions; }
    void SavePdfAndMail(bool save, bool mail);
    int AskCopies();
    void PrintBatch(int copies, bool postFilter, bool faxFilter);

    void btOtsiArtikkelClick();
    void btOtsiProjektClick();
    void btOtsiMakseTingClick();
    void btOtsiLepingClick();
    void btPartnerKohtClick();

protected:
    QString HeadIdField() const override;
    TdmKanneDesktop *MakeRunModule() override;

private:
    void buildMore();

    std::unique_ptr<warehouse::TLDokFinderActions> m_actions;
};

// The same finder as a child of the main window's MDI area.
class TfmOtsiLDokListMDI : public TfmOtsiLDokList
{
    Q_OBJECT

public:
    TfmOtsiLDokListMDI(QWidget *owner, int readOnly, db::Transaction *transaction);

protected:
    bool StaysOpenAfterChoice() const override;
};

namespace warehouse
{

// The modeless finders of the main window, made on first use and kept
// until closed.
void OpenCashDocumentFinder(TLaduFrame &main);
void OpenWarehouseDocumentFinder(TLaduFrame &main);
// The cost-document chooser: the chosen document opened in its window, or
// none.
TLaduDocWindow *ChooseAndOpenLDok(TLaduFrame &main);

// Installs "Ava" of both document menus and the main window's cost-document
// chooser; Norvic's start calls it.
void InstallDocFinders();

} // namespace warehouse
