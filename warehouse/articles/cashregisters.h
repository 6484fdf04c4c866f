#pragma once

// The shops' cash registers: their settings window "Kassaparaadid", the
// report of the articles missing from the tills' price lists with its
// parameter dialog, and the main window's commands that open them. The
// datasets and their unit of work are the master data module's.

#include "common/shell/lihtarubaas.h"

#include <QDialog>
#include <QString>

class QMdiArea;
class QPushButton;
class QTableView;
class TDBLookupComboBox;
class TdmLaduMainData;

namespace db
{
class DataSetModel;
class Field;
}

// "Kassaparaadid": the registers in one grid, edited in the master data
// module's register transaction; the caller commits or rolls it back by
// the result (OK: commit).
class TfmKassaAparaadid : public QDialog
{
    Q_OBJECT
public:
    TfmKassaAparaadid(TdmLaduMainData &md, QWidget *owner = nullptr);
    ~TfmKassaAparaadid() override;

    QTableView *DBGrid1 = nullptr;
    QPushButton *btLisa = nullptr;
    QPushButton *btKustuta = nullptr;
    QPushButton *btSalvestaRida = nullptr;
    QPushButton *btLoobuReast = nullptr;
    QPushButton *btLoobuJaSulge = nullptr;
    QPushButton *btSalvestaJaSulge = nullptr;

    // While a row is edited or added only its own buttons work; otherwise
    // only the others.
    void UpdateButtons();
    void btLisaClick();
    void btKustutaClick();
    void btSalvestaRidaClick();
    void btLoobuReastClick();
    // The ellipsis of the current column: the chosen value is written, the
    // row put into edit first; a cancelled choice changes nothing.
    void DBGrid1EditButtonClick();
    // The fields whose columns carry an ellipsis.
    static const QStringList ButtonFields;
    // A typed cell, through the field's text entry, the row put into edit.
    void WriteCell(db::Field &field, const QString &text);

protected:
    bool event(QEvent *e) override;

private:
    void guarded(const std::function<void()> &action);
    void chooseInto(db::Field &field);

    TdmLaduMainData &m_md;
    db::DataSetModel *m_model = nullptr;
    int m_observer = 0;
};

// "Päringu parameetrid": the till to report on, none for all.
class TfmArtKassastPuuduParam : public QDialog
{
    Q_OBJECT
public:
    TfmArtKassastPuuduParam(TdmLaduMainData &md, QWidget *owner = nullptr);

    TDBLookupComboBox *cbKassa = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    // The chosen till's code; empty when the box shows none.
    QString KassaKood;

    void accept() override;
};

// The report text of the till code: its code quoted, or NULL for all.
QString ArtKassastPuuduSql(const QString &kassaKood);

// "Kassadega seotud hinnakirjadest puuduvad artiklid".
class TfmArtKassastPuuduAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmArtKassastPuuduAru(QWidget *owner = nullptr);

    QString KassaKood;

    void BuildSql(QStringList &sql) override;
    void SetParams() override;
    // The report is run once, when the window opens.
    void Refresh() override;
};

namespace warehouse
{

// The main window's commands "Aparaatide seaded", "Hinnakirjadest puuduvad
// artiklid" and "Tee kassamüükidest laodokumendid".
void InstallCashRegisters();

// The settings window between the module's opening and closing of its
// unit of work: committed on OK, rolled back otherwise, also on an error.
void ShowKassaAparaadid(TdmLaduMainData &md, QWidget *owner);
// The parameter dialog over the register list, on OK the report in the
// area; the list is closed and its transaction rolled back in every case.
TfmArtKassastPuuduAru *ShowArtKassastPuudu(TdmLaduMainData &md, QMdiArea *area, QWidget *owner);

} // namespace warehouse
