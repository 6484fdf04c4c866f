#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TEditBtn;

// What the run's dialog remembers for the rest of the program run.
struct TPvAmortParams {
    QDate kuni;
    bool koikYle = false;
    int filtTyyp = 0; // 0 all, 1 an asset, 2 a group
    QString filtKood;
    QString filtTekst;
};

// "Arvuta amortisatsioon": the run day, whether to compute everything
// again, and which assets. OK stores the values into the remembered ones.
class TdlgAmordiArvutParams : public QDialog
{
    Q_OBJECT
public:
    TdlgAmordiArvutParams(QWidget *owner, TPvAmortParams &params);

    TEditBtn *edKUNI_KUUP = nullptr;
    QCheckBox *cbArvutaKoikYle = nullptr;
    QComboBox *cbPvFiltTyyp = nullptr;
    TEditBtn *edPvFilt = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

private:
    void filtriTyypMuutus();
    void valiFilter();
    void btOkClick();

    TPvAmortParams &m_params;
    int m_lookupKind = 0;
};

// What a run had to say, asset by asset: its warnings and the errors of the
// components it could not compute.
class TdlgAmortHoiatused : public QDialog
{
    Q_OBJECT
public:
    TdlgAmortHoiatused(QWidget *owner, const QString &tekst);

    QPlainTextEdit *meHoiatused = nullptr;
};
