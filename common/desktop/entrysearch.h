#pragma once

#include "common/finders/filtertext.h"
#include "common/registers/registerdata.h"
#include "common/shell/listtransbaas.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QButtonGroup;
namespace db
{
class Query;
class Transaction;
} // namespace db

namespace desktop
{

// The filter texts become conditions with their values bound.
using ::FilterTextToParamSQL;
using ::TFilterParam;

// What the entry search was asked: the texts of its filter fields as typed.
struct TEntrySearchFilter {
    QString konto {};
    QString allkonto {};
    QString selgitus {};
    QString deebet {};
    QString kreedit {};
    QString deebetVal {};
    QString kreeditVal {};
    QString viide {};
    QString moniSumma {};
    QString valuuta {};
    QString kmKood {};
    QString riigiKood {};
    QString pvkKood {};
    QString rAllikas {};
    QString rTegevusala {};
    QString rTehPartner {};
    QString rRahavoog {};
    QString kuupaev {};
    QString kandeNr {};
    QString dokNr {};
    QString dokTyyp {};
    QString impSess {};
    QString dokTegNr {};
    bool ainultKehtivad = true;
    int sort = 0; // 0 number desc, 1 date desc, 2 number asc, 3 date asc
    // The company's switches: the fixed-asset class and the four
    // state-accounting codes take part only while these are on.
    bool assetClasses = false;
    bool stateAccounting = false;
    QString collateClause {}; // of the company database, for the explanation
};

struct TEntrySearchQuery {
    QStringList lines;
    QList<TFilterParam> params;
};

// The select of the entry search: one line per matching entry version.
// Row conditions alone drive the search from KANDE_READ, whose rows carry
// the head's dates, numbers and state; an explanation also matches the head,
// so it searches from KANDE_HEAD. Columns only the head has are always read
// from it.
TEntrySearchQuery BuildEntrySearchQuery(const TEntrySearchFilter &filter);

// Opens a journal entry version by HEAD_ID in the entry window, bringing an
// open window of that entry forward. The entry window installs it; until
// then OpenEntryVersion raises "Kandeaken ei ole saadaval".
using TEntryOpener = std::function<void(int headId)>;
void SetEntryOpener(TEntryOpener opener);
bool HasEntryOpener();
void OpenEntryVersion(int headId);

} // namespace desktop

// "Otsi kanne": the bookkeeper's search over the journal of the open
// company, on the main data module's quAvaKanne. Nothing is searched before
// the user asks; choosing a line opens that entry version.
class TfmOtsiKanneList : public TfmListTransBaas
{
    Q_OBJECT

public:
    // The transaction is the main data module's entry-search transaction;
    // a read-only company makes the grid read-only.
    TfmOtsiKanneList(QWidget *owner, db::Transaction *transaction, int readOnly);
    ~TfmOtsiKanneList() override;

    QLineEdit *edKonto = nullptr, *edAllKOnto = nullptr, *edSelgitus = nullptr, *edDeb = nullptr,
              *edKred = nullptr, *edDebVal = nullptr, *edKredVal = nullptr, *edViide = nullptr,
              *edMoniSumma = nullptr, *edValuuta = nullptr, *edKM_KOOD = nullptr, *edRIIGI_KOOD = nullptr,
              *edPVK_KOOD = nullptr, *edR_ALLIKAS_KOOD = nullptr, *edR_TEGEVUSALA_KOOD = nullptr,
              *edR_TEH_PART_KOOD = nullptr, *edR_RAHAVOO_KOOD = nullptr, *edKuupaev = nullptr,
              *edKandeNr = nullptr, *edDokNr = nullptr, *edDokTyyp = nullptr, *edImpSess = nullptr,
              *edDokTegNr = nullptr;
    QCheckBox *cbAinultKehtivad = nullptr;
    QButtonGroup *rgSorteeri = nullptr;
    QWidget *pnRiigiArvestus = nullptr; // the four state-accounting fields
    QPlainTextEdit *mmAbi = nullptr;

    // The chosen entry version, -1 until a line is chosen.
    int HeadId = -1;

    // The filter fields as they stand, with the company's switches.
    desktop::TEntrySearchFilter CurrentFilter() const;
    int SortItem() const;
    void SetSortItem(int item);

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void AcceptSelection() override;
    void CancelSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    void ClearSearch() override;
    int ShowEditForm() override;
    void UpdateButtons() override;

protected:
    void SetQueryParams(db::Query &query) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The MDI child and the stay-on-top window stay visible after a choice.
    virtual bool StaysOpenAfterChoice() const;

private:
    void build();
    void setColumns(bool withState);
    void fitExplanationColumn();

    registers::TSharedDataSetBinding m_binding;
    QList<desktop::TFilterParam> m_params;
    bool m_stateShown = false;
};

// The same search as an MDI child: minimise and maximise, visible at once;
// it stays open after a choice and closes on cancel.
class TfmOtsiKanneListMDI : public TfmOtsiKanneList
{
    Q_OBJECT

public:
    TfmOtsiKanneListMDI(QWidget *owner, db::Transaction *transaction, int readOnly);

    void CancelSelection() override;

protected:
    bool StaysOpenAfterChoice() const override;
};
