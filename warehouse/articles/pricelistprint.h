#pragma once

// Printing of a price list and of a partner's special prices through the
// stored print forms of their document classes (3 price lists, 6 special
// prices), from the company's and the common database.

#include <QDialog>
#include <QtGlobal>

class QCheckBox;
class QIODevice;
class QTabWidget;
class QTableView;
namespace db
{
class DataSet;
class Query;
} // namespace db

// "Hinnakirja trükivormi valik": the common forms on "&Üldine", the
// company's on "&Firma"; opens on the company page when it has forms.
class TfmHKirjaTrykiValik : public QDialog
{
    Q_OBJECT
public:
    TfmHKirjaTrykiValik(QWidget *owner, db::DataSet *companyForms, db::DataSet *commonForms);

    QTabWidget *PageControl1 = nullptr;
    QTableView *gridYldine = nullptr;
    QTableView *gridFirma = nullptr;
    QCheckBox *cbEelvaade = nullptr; // "&Eelvaatega"
    QCheckBox *cbPeidaTyhjad = nullptr; // "Peida tühjad read"

    // Set by AcceptChoice: the common page was the active one.
    bool CommonChosen = false;
    // An empty active page gives "Valik on tühi" and the dialog stays;
    // otherwise the grid's row becomes the form's current row and OK ends it.
    void AcceptChoice();

private:
    db::DataSet *m_company;
    db::DataSet *m_common;
};

namespace warehouse
{

// Print options of the flows: ask, print, preview.
enum TPrintOption { poAsk = 0, poPrint = 1, poPreview = 2 };

// Forms of both open print-form queries (a closed query counts none).
int CountPrintForms(db::Query *commonForms, db::Query *companyForms);
// The layout of the current form of the company (unless common) or else the
// other database, copied into the stream and rewound; nullptr when neither
// has forms.
QIODevice *GetPrintFormStream(
    db::Query *commonForms, db::Query *companyForms, QIODevice &stream, bool common);

// The price list's "Peida tühjad read" as last chosen, for as long as the
// program runs.
bool HideEmptyPriceRows();
void SetHideEmptyPriceRows(bool hide);

// The print button of the list of price lists: the list HK_ID printed or
// previewed with its form (asking which when there are several and, with
// poAsk and one form, whether to preview). A missing list or an unreadable
// layout ends it silently; no forms give "Ühtegi trükivormi ei ole
// kirjeldatud". False when nothing was printed.
bool PrintPriceList(qint64 hkId, int option, QWidget *owner = nullptr);
// The same for a partner's special prices valid today.
bool PrintSpecialPrices(qint64 partId, int option, QWidget *owner = nullptr);

} // namespace warehouse
