#pragma once

// The supervisor's reports of a leasing or consumer-credit institution: the
// dialog that chooses the period and the reports, and the window that shows
// them and writes their XML files.

#include "common/declarations/fireports.h"
#include "common/declarations/noteparams.h"
#include "common/shell/mdibaas.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDateTime>
#include <memory>
#include <vector>

class QCheckBox;
class QListWidget;
class QSplitter;
class QTabWidget;
class QTableWidget;

namespace db
{
class DataSetModel;
}

class TfmFI_Aru_Par : public TfmTytarSidusAruParams
{
    Q_OBJECT
public:
    explicit TfmFI_Aru_Par(QWidget *owner);

    QGroupBox *gbArvuta = nullptr; // "Arvuta"
    QCheckBox *cbArvutaBilanss = nullptr;
    QCheckBox *cbArvutaKasumiaruanne = nullptr;
    QCheckBox *cbArvutaMuud = nullptr;
    QCheckBox *cbVordlusPeriood = nullptr;

    void RegisterParamControls() override;
    bool CheckParams() override;

    void cbArvutaStatementClick();
    void cbVordlusPerioodClick();

private:
    void registerOwnControls();
};

class TfmFI_Aru_Liis : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmFI_Aru_Liis(QWidget *parent = nullptr);
    ~TfmFI_Aru_Liis() override;

    QSplitter *Splitter1 = nullptr;
    QListWidget *lbAruParams = nullptr;
    QTabWidget *pcDetailPages = nullptr;
    QTableWidget *grBilanss = nullptr;
    QTableWidget *grKasumiAruanne = nullptr;
    QAction *mnuSalvestaXML = nullptr;

    db::Transaction trAruanne;
    db::Query quLepKaibed, quLepJaagid, quLepTarbijad, quLepMahakNouded;

    // The parameters the dialog hands over.
    fireports::TFiPeriod Period;
    bool ArvutaBilanss = true;
    bool ArvutaKasumiaruanne = true;
    bool ArvutaMuud = true;
    void SetParams(const TfmFI_Aru_Par &dialog);

    // The rows of the balance sheet and the income statement now shown.
    const std::vector<fireports::TFiStatementRow> &Bilanss() const { return m_bilanss; }
    const std::vector<fireports::TFiStatementRow> &KasumiAruanne() const { return m_kasumiAruanne; }
    void SetStatements(
        std::vector<fireports::TFiStatementRow> bilanss, std::vector<fireports::TFiStatementRow> kasum);

    void Calculate();
    void Refresh() override;
    void RestoreFormPos() override;

    // "Salvesta XML": the files of the chosen reports into the company's
    // documents folder.
    void mnuSalvestaXMLClick();
    // The files of the chosen reports from what the window shows; the file
    // names, in the order written.
    QStringList WriteXmlFiles(const QString &folder, const QString &firKood,
        const fireports::TFiSender &sender, const QDateTime &now);

private:
    void showStatement(QTableWidget *grid, const std::vector<fireports::TFiStatementRow> &rows);
    void computeStatements();

    std::vector<fireports::TFiStatementRow> m_bilanss, m_kasumiAruanne;
    bool m_sqlBuilt = false;
    std::vector<db::DataSetModel *> m_models;
};
