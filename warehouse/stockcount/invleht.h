#pragma once

// The count sheets of a stock-count act: the printed list of its rows on
// which the counters write what they counted, and the print setup that
// chooses what the sheet shows.

#include "common/shell/printconfirm.h"
#include "common/shell/reportbase.h"

#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;
class TdmInvAktData;
class TSaveCompList;

namespace db
{
class DataSet;
}

// "Inventuuri lugemisleht", portrait: code, name, unit, the calculated and
// the counted quantity and their difference for every live row of the act,
// then as many empty rows as asked for, to be filled in by hand.
class TfmInvLugemisLehtQRep : public TfmBaasQReport
{
    Q_OBJECT
public:
    explicit TfmInvLugemisLehtQRep(QObject *owner = nullptr);
    ~TfmInvLugemisLehtQRep() override;

    // What the print setup chose.
    bool ShowArvKogus = true; // "Arvutatud kogus"
    bool ShowLoetKogus = true; // "Loetud kogus"
    bool ShowVahe = true; // "Koguste vahe"
    bool ShowEAN = false; // "Joonkoodid (EAN)"
    int EmptyRows = 0;
    // After "Tingimused: " in the head.
    QString ConditionsText;

    // The head texts to the act's head, the row texts to its rows as the
    // act window shows them; nothing without a module.
    virtual void BindActData(TdmInvAktData *data);
    // The same on the two datasets themselves.
    virtual void BindDataSets(db::DataSet *head, db::DataSet *rows);

    // --- the head
    report::DBText *qrdArvKuup = nullptr;
    report::DBText *qrdLadu = nullptr;
    report::DBText *qrdInvNimi = nullptr;
    report::Label *qrlTingimused = nullptr;
    report::Label *qrlArvKogus = nullptr; // blank without the calculated quantity
    report::Label *qrlVahe = nullptr; // blank without the difference
    // --- the row
    report::DBText *qrdArtId = nullptr;
    report::DBText *qrdArtNimi = nullptr;
    report::DBText *qrdYhik = nullptr;
    report::DBText *qrdArvKogus = nullptr;
    report::DBText *qrdLoetKogus = nullptr;
    report::DBText *qrdVahe = nullptr;
    report::Band *qrbJalus = nullptr; // the signature lines

    // While the sheet prints its empty rows.
    bool PrintingEmptyRow() const { return m_emptyRow; }

protected:
    // The portrait columns; the landscape sheet widens them for its own two.
    struct TColumnPlace {
        int left;
        int width;
    };
    // A column title in the head and its text on the row band.
    report::DBText *AddColumn(report::Label *&title, const QString &caption, const char *field,
        const TColumnPlace &place, bool rightAligned);
    // The row text, or what an empty row shows in its place.
    void RowText(report::TextItem &sender, QString &value, const QString &emptyText);
    db::DataSet *Rows() const { return m_rows; }

private:
    void needData(bool &more);
    void beforePrint();
    void placeHeadTexts();
    void placeFooter();

    db::DataSet *m_head = nullptr;
    db::DataSet *m_rows = nullptr;
    bool m_started = false;
    bool m_emptyRow = false;
    int m_emptyLeft = 0;
    int m_returnTo = -1; // the row the act window stood on
};

// The landscape sheet of an act with batch or serial rows: the columns of
// the portrait one and "Partii/seeria" and "Kõlblikusaeg".
class TfmInvLugemisLehtQRepLands : public TfmInvLugemisLehtQRep
{
    Q_OBJECT
public:
    explicit TfmInvLugemisLehtQRepLands(QObject *owner = nullptr);

    void BindDataSets(db::DataSet *head, db::DataSet *rows) override;

    report::DBText *qrdSnNum = nullptr;
    report::DBText *qrdKolblikKuni = nullptr;
};

// "Lugemisakti trükk": what the count sheet shows, remembered between runs
// under "INV_LEHT_PRINT_SETUP" unless the preference "Salvesta inv.akti
// trükiseaded" is off.
class TfmInvLehtPrintSetup : public TfmBaasPrintSetup
{
    Q_OBJECT
public:
    explicit TfmInvLehtPrintSetup(QWidget *owner = nullptr);
    ~TfmInvLehtPrintSetup() override;

    QCheckBox *cbArvKogus = nullptr; // "Arvutatud kogus"
    QCheckBox *cbLoetKogus = nullptr; // "Loetud kogus"
    QCheckBox *cbVahe = nullptr; // "Koguste vahe"
    QCheckBox *cbEAN = nullptr; // "Joonkoodid (EAN)"
    QLineEdit *edTyhjadRead = nullptr; // the number before "tühja rida"
    TUpDown *udTyhjadRead = nullptr;
    QLabel *lbTyhjadRead = nullptr;

    // Empty when the choices are not to be kept.
    static QString SettingsSection();
    // The number of empty rows typed; what is no number counts as 0.
    int EmptyRows() const;
    // The choices into the sheet, its printer among them.
    void ApplyTo(TfmInvLugemisLehtQRep &sheet);

    // OK: the choices are kept and the dialog closes with OK.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<TSaveCompList> m_settings;
    bool m_loaded = false;
};

// The count sheet of the act after its print setup ("Lugemisakti trükk"):
// the landscape sheet when the act has rows with a batch or serial number,
// else the portrait one, bound to the act's rows as the act window shows
// them, with conditionsText and the act's row filter in its head. None when
// the setup was not confirmed.
std::unique_ptr<TfmBaasQReport> CreateInvCountSheet(
    TdmInvAktData &data, const QString &conditionsText, QWidget *parent);
