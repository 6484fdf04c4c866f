#pragma once

// "Otsi kassadokument": the cash documents of the company found by a panel
// of filters, opened in their window, printed one after another, and posted
// or recalculated in bulk. The warehouse-document finder derives from it.
//
// The select is written anew on every search. What the user typed never
// becomes SQL text: each value is a parameter, bound after the text is set.

#include "common/finders/filtertext.h"
#include "common/shell/listtransbaas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class TdmKanneDesktop;
namespace db
{
class DataSet;
class Query;
class Transaction;
} // namespace db

namespace warehouse
{

// The state choice of both finders, in the order of the box.
enum TDocStateChoice {
    dscAll = 0, // "(näita kõik)"
    dscValid = 1, // "Ainult kehtivad dokumendid"
    dscValidAndPending = 2, // "Kehtivad ja pooleliolevad"
    dscPending = 3, // "Ainult pooleliolevad"
};

// The sort radio: -1 the column sort of the hidden sort field.
enum TDocSortChoice { dsoColumn = -1, dsoNumber = 0, dsoDate = 1, dsoFamily = 2 };

// What a document finder was asked, as its controls hold it. The warehouse
// fields are ignored by the cash finder.
struct TDocFinderFilter {
    QString kuupaev, dokTyyp, dokNr, kassa, partner, summa, valuuta, selgitus, viiteNumber, tehLiik;
    // warehouse only
    QString dokTegNr, dokTegNimi, artikkel, made, projekt, leping, makseTing, partnerKoht;
    int arveEdastViis = 0; // 0 all, 1 post, 2 fax, 3 e-mail, 4 e-invoice, 5 none
    int partnKeel = 0; // 0 all, 1 main language, 2 language 2, 3 language 3
    bool costDocChooser = false;

    int state = dscValid;
    bool vajaKonteerida = false;
    int sort = dsoNumber;
    QString sortField; // the hidden sort field, for the column sort
    bool sortDesc = false;
    QString collateClause; // of the company database, for the CONTAINING tests
};

struct TDocFinderQuery {
    QStringList lines;
    QList<TFilterParam> params;
    bool onlyNeedingPosting = false;
    bool familySort = false;
    // Warehouse: the refresh statement of one row, with the list's columns.
    QString refreshSql;
    // Warehouse: what the hidden sort field holds after the build.
    QString sortFieldAfter;
};

// The two builds. A filter text the translator refuses raises its message.
TDocFinderQuery BuildRDokFinderQuery(const TDocFinderFilter &filter);
TDocFinderQuery BuildLDokFinderQuery(const TDocFinderFilter &filter);

// The SQL expression a column of the finder's list sorts by; empty when the
// name is not one of the list's fields, which then gives no ORDER BY.
QString RDokSortOrigin(const QString &fieldName);
QString LDokSortOrigin(const QString &fieldName);

class TLaduDocWindow;
// Prints an open cash document window with the print option 1 and the
// preset copy count -1. The finders install the cash window's print;
// without one, printing all skips every cash document.
using TCashWindowPrinter = std::function<void(TLaduDocWindow &window)>;
void SetCashWindowPrinter(TCashWindowPrinter printer);

} // namespace warehouse

class TfmOtsiRDokList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmOtsiRDokList(QWidget *owner = nullptr);
    TfmOtsiRDokList(QWidget *owner, int readOnly, db::Transaction *transaction);
    TfmOtsiRDokList(QWidget *owner, int readOnly, bool editMode, db::Transaction *transaction);
    ~TfmOtsiRDokList() override;

    int ChosenHeadId = -1;
    int ChosenDokNr = 0;
    QString ChosenDokTyyp;
    QString ChosenTehLiik;
    int DokKlass = 1;
    bool OnlyNeedingPosting = false;

    QLineEdit *edKuupaev = nullptr, *edDokTyyp = nullptr, *edDokNr = nullptr, *edKassa = nullptr,
              *edPartner = nullptr, *edSumma = nullptr, *edValuuta = nullptr, *edSelgitus = nullptr,
              *edViiteNumber = nullptr, *edTehLiik = nullptr, *edSortHidden = nullptr;
    QComboBox *cbKehtivad = nullptr;
    QCheckBox *cbVajaKonteerida = nullptr, *cbSortDescHidden = nullptr;
    QButtonGroup *rgSorteeri = nullptr;
    QPushButton *btTrykiKoik = nullptr, *btKonteeri = nullptr, *btKonteeriKoik = nullptr, *btPDF = nullptr;
    QPushButton *btOtsiDokTyyp = nullptr, *btOtsiTehLiik = nullptr, *btOtsiKassa = nullptr,
                *btOtsiPartner = nullptr, *btOtsiValuuta = nullptr;
    QMenu *popPDFActions = nullptr;
    QProgressBar *pbBar = nullptr;

    // The filter as the controls hold it.
    virtual warehouse::TDocFinderFilter CurrentFilter() const;
    int SortChoice() const;
    void SetSortChoice(int choice);

    // --- the list bases
    void StoreSelection() override;
    void AcceptSelection() override;
    void RegisterSortSettings() override;
    void ClearSearch() override;
    QString GetSettingsSection() override;
    void SortByField(const QString &fieldName) override;
    void CancelSelection() override;
    int ShowEditForm() override;
    void BuildQuery(QStringList &sqlLines) override;
    void UpdateButtons() override;
    void RunQuery(bool raiseErrors) override;

    // --- added operations
    virtual void PrintAllDocuments(int copies);
    // Runs the mass posting over the grid's rows; errors and warnings go to
    // the list. Answers how many documents were posted.
    virtual int RunMassPosting(bool fromFirst, bool currentOnly, QStringList &errors, bool postUnposted,
        bool recalculate, bool repostPosted);

    // --- handlers
    void cbKehtivadClick();
    void btTrykiKoikClick();
    // "Konteeri" (current only) and "Konteeri kõik".
    void btKonteeriClick(bool all);
    void btPDFClick();
    void btOtsiDokTyypClick();
    void btOtsiTehLiikClick();
    virtual void btOtsiKassaClick();
    void btOtsiPartnerClick();
    void btOtsiValuutaClick();

    // After the run: the count of posted documents as the summary showed it.
    int LastPostedCount = 0;

protected:
    // The warehouse finder's: its own query and sections.
    TfmOtsiRDokList(QWidget *owner, int readOnly, bool editMode, db::Transaction *transaction,
        db::Query &query, int docClass);
    void SetQueryParams(db::Query &query) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The MDI child and the stay-on-top window stay visible after a choice.
    virtual bool StaysOpenAfterChoice() const;
    virtual QString HeadIdField() const;
    // The search text for a lookup, the key put back in its place.
    void LookupInto(QLineEdit *edit, const std::function<QString(const QString &text)> &finder);
    QLineEdit *AddFilterEdit(const QString &caption, const char *name, bool upper);
    // Each filter edit adds its row below the others, in columns of six.
    QWidget *FilterArea() const { return m_filters; }
    void AddFilterRow(QWidget *label, QWidget *field);
    db::Query &FinderQuery() const { return m_query; }
    // The values BuildQuery wrote as parameters, bound when the query opens.
    void SetBuiltParams(QList<TFilterParam> params) { m_params = std::move(params); }
    // The document module of a run over this finder's class.
    virtual TdmKanneDesktop *MakeRunModule();

private:
    void build();
    void setupColumns();

    db::Query &m_query;
    QWidget *m_filters = nullptr;
    int m_filterRow = 0, m_filterColumn = 0;
    QList<TFilterParam> m_params;
    bool m_pdfAllowed = false;
};
