#pragma once

#include "common/shell/listbaas.h"

#include <QString>

class QLabel;
class QLineEdit;
class TdmTolvarMainData;

// "Vali firma": the companies the signed-in user may open, each with the SQL
// role and the access kind the user has there. The chooser reads the main
// data module's quKasutajaFirma (common database, transaction trFirmad) and
// leaves it closed whenever SelectCompany returns.
//
//   TfmValiFirma chooser(this);
//   if (chooser.SelectCompany(code, autoChoose))
//       dm->OpenCompany(chooser.ResultFirKood, ..., chooser.ResultRoleName, 0);
class TfmValiFirma : public TfmListBaas
{
    Q_OBJECT

public:
    // Works on dmTolvarMainData; raises EAppError when there is none.
    explicit TfmValiFirma(QWidget *owner = nullptr);
    ~TfmValiFirma() override;

    // With a code, or with autoChoose, searches by the code first and takes
    // a single match without showing the window; otherwise (or when the
    // search finds none or several) shows the window. True when a company
    // was chosen: the results below are then valid.
    bool SelectCompany(const QString &code, bool autoChoose);

    // The chosen row: FIR_KOOD and ROLE_NAME as the view gives them,
    // ROLE_ID trimmed, LUGEJA and KLIENDIHALDUR.
    QString ResultFirKood;
    QString ResultRoleName;
    QString ResultRoleId;
    int ResultLugeja = 0;
    int ResultKliendihaldur = 0;

    void DoSearch(QObject *sender) override;
    // OK only while the result has a row to take: Enter in the grid after a
    // search that found nothing must not end the window as if a company was
    // chosen.
    void AcceptSelection() override;

    void DBGrid1DblClick();
    void edKoodChange();

    QLabel *Label1 = nullptr; // "Kood:"
    QLabel *Label2 = nullptr; // "Nimi:"
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // True when the query is open on a row whose values can be taken.
    bool hasCurrentRow() const;
    void takeCurrentRow();
    void closeQuery();

    TdmTolvarMainData *m_dm = nullptr;
};
