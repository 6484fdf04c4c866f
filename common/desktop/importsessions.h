#pragma once

// The import sessions of the open company: every import of entries or bank
// statement lines leaves a session row, its entries carry its number and
// its errors are logged beside it. The list finds sessions by start date
// and user, shows how many entries and errors each left, opens a session's
// error log and deletes a session with its entries and statement lines.

#include "common/registers/registerdata.h"
#include "common/shell/listtransbaas.h"

#include <QList>
#include <QString>
#include <QVariant>

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace db
{
class Query;
class Transaction;
} // namespace db

// "Impordisessiooni vealogi": the errors of the session that is current in
// the parent sessions list (the detail follows it), with the entry each
// names.
class TfmImpSessErrList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmImpSessErrList(QWidget *owner = nullptr);
    ~TfmImpSessErrList() override;

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void UpdateButtons() override;

private:
    registers::TSharedDataSetBinding m_binding;
};

// "Impordi sessioonid".
class TfImpSess : public TfmListTransBaas
{
    Q_OBJECT

public:
    TfImpSess(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfImpSess() override;

    QLineEdit *edStarted = nullptr;
    QLineEdit *edUser = nullptr;
    QCheckBox *cbNaitaKustutatuid = nullptr;
    QPushButton *btVealogi = nullptr;

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    // Deletes the current session's entries (the corrected ones when the
    // user says so) and its statement lines in one transaction, and marks
    // the session deleted; a failure changes nothing.
    void DeleteRecord() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    void UpdateButtons() override;
    int ShowEditForm() override;

    void btVealogiClick();
    // Shows the delete button, for the opening that allows deleting.
    void AllowDelete();

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    void edStartedExit();
    bool deleted() const;

    registers::TSharedDataSetBinding m_binding;
    QList<QPair<QString, QVariant>> m_params;
};

namespace desktop
{

// The main window's "Impordi sessioonid": browsing over the main data
// module's session transaction, deleting allowed unless the company is
// read-only for the user; modal, freed when closed.
void ShowImportSessions(QWidget *owner);

// The session chooser of the entry search: the chosen session's number as
// text, empty when cancelled. Nothing can be deleted from it.
QString ChooseImportSession(QWidget *owner, db::Transaction *transaction, int readOnly);

} // namespace desktop
