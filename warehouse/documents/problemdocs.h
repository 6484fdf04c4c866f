#pragma once

// "Probleemsed dokumendid": warehouse documents with more than one valid
// version, that is two or more heads in state 0 with one document number
// and transaction kind. Such a pair is left behind when a change of a
// document was broken off half-way; the list lets the user find and open
// each head so that the extra one can be cancelled.
//
// The same list shows the valid warehouse and cash documents whose posting
// left an open problem in the posting-problem log (a confirmed document
// whose entry failed), and posts each of them again: the entry the books
// lack is made, the document names it and its problems are settled.

#include "common/shell/listtransbaas.h"
#include "platform/db/query.h"

#include <QStringList>

struct strDokID;
class QLabel;
class QLineEdit;
class TLaduFrame;

// The problems the list knows: several valid heads of one document; a
// valid document with an open posting problem.
inline constexpr int ProblemManyValidVersions = 101;
inline constexpr int ProblemPostingFailed = 102;

class TdmTolvarMainData;
class TdmLaduMainData;
class QPushButton;

class TfmOtsiHaigedDok : public TfmListTransBaas
{
    Q_OBJECT

public:
    // The result pair receives the chosen head's document type and
    // transaction kind; it must outlive the list.
    TfmOtsiHaigedDok(
        QWidget *owner, strDokID &result, int problemKind, int readOnly, db::Transaction *transaction);
    ~TfmOtsiHaigedDok() override;

    int ProblemKind() const { return m_problemKind; }

    // "Ootamatu probleemi identifikaator" for a kind other than 101 or 102.
    void BuildQuery(QStringList &sqlLines) override;
    // ResultCode = DOK_ID of the current row as text; the pair from its
    // DOK_TYYP and TEH_LIIK, trimmed.
    void StoreSelection() override;
    int ShowEditForm() override;
    void UpdateButtons() override;

    db::Query quOtsiProbleemsedDok;
    // Kind 102 only: posts the current row's document again.
    QPushButton *btKonteeri = nullptr;
    void btKonteeriClick();

private:
    strDokID &m_result;
    int m_problemKind = 0;
};

// "Tehinguliigid": a transaction kind chosen by its code, filtered by the
// exact code, by a part of the name and by the document types the caller
// allows. The chosen code is ResultCode, trimmed.
class TfmTehinguliigiList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmTehinguliigiList(QWidget *owner = nullptr);
    TfmTehinguliigiList(QWidget *owner, bool registerMode, db::Transaction *transaction);
    ~TfmTehinguliigiList() override;

    // The document type codes whose kinds are shown; empty for all.
    QStringList DokTyypRestriction;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;

    db::Query quTehLiigid;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
};

namespace warehouse
{

// The kinds list as a modal chooser over the transaction, standing on the
// current code: the chosen code, empty when nothing was chosen.
QString ChooseTransactionKind(
    const QString &current, const QStringList &documentTypes, db::Transaction &transaction);

// The problem list as a modal chooser over the transaction: the chosen
// head id as text, empty when nothing was chosen.
QString ChooseProblemDocument(int problemKind, strDokID &result, int readOnly, db::Transaction &transaction);

// "Mitu kehtivat versiooni": the list, then the chosen document through the
// main window's router.
void OpenProblemDocument(TLaduFrame &main);

// "Konteerimise probleemid": the list of kind 102, then the chosen document.
void OpenPostingProblemDocument(TLaduFrame &main);

// Posts the entry of a valid document again (class 2 warehouse, 1 cash),
// making it when the document has none: true when the document names a
// valid entry afterwards, and then its open posting problems are marked
// settled. What went wrong is shown as the run shows it and logged again.
bool PostProblemDocumentAgain(TdmTolvarMainData &main, TdmLaduMainData &ladu, int dokKlass, int dokId);

// Installs the menu command and the kinds list as the master data's
// transaction-kind chooser; Norvic's start calls it before its main window
// builds the menus.
void InstallProblemDocs();

} // namespace warehouse
