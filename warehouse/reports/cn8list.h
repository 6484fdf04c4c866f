#pragma once

// The company's register of combined-nomenclature codes ("KN koodid") with
// the years each code is valid in.

#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class TDBEdit;

namespace warehouse
{

// The list statement: the name is matched anywhere in the description in the
// database's collation, the code as a prefix in any case. Both typed texts
// are bound as the parameters NIMI and KOOD (trimmed; the code with "%"
// appended), which the caller sets when the lines name them.
QStringList CN8QueryLines(const QString &name, const QString &code, const QString &collateClause);

// "KN koodid (CN 8)" over the main data module's quCN8Koodid. After OK the
// code and the description (trimmed) are ResultCode and ResultName, the
// years ResultAlates and ResultKuni as texts.
class TfmCN8List : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmCN8List(QWidget *owner = nullptr);
    TfmCN8List(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *lbKood = nullptr;
    QLineEdit *edKood = nullptr; // "Kood:"
    QLabel *lbNimi = nullptr;
    QLineEdit *edNimi = nullptr; // "Nimi:"
    QPushButton *btLisaKeskBaasist = nullptr;
    QString ResultAlates;
    QString ResultKuni;

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;
    int ShowEditForm() override;
    void PrepareEditForm(QDialog *form) override { m_preparedForm = form; }

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    QString m_name;
    QString m_code;
    QPointer<QDialog> m_preparedForm;
};

// "KN kood (CN8)": one code. "Otsi" opens the statistics office's
// classification page in the browser.
class TfmCN8 : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmCN8(QWidget *owner, db::DataSet *codes);
    TDBEdit *edCN8, *edNimi, *edAlates, *edKuni;
    QPushButton *btOtsi = nullptr;
    // The statistics office's classification server; a setting of the
    // installation may replace it.
    static QString Server;
};

// The classification page "Otsi" opens on the given server address.
QString CN8ClassificationUrl(const QString &server);

// The menu's "KN koodid (CN8)": modal, in the master-data transaction.
void ShowCN8List(int readOnly);

} // namespace warehouse
