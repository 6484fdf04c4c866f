#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class TDBLookupComboBox;
namespace db
{
class DataSet;
class DataSetModel;
} // namespace db

// "Maa-ameti aadressiotsing": the user types an address, searches the land
// board's gazetteer, picks a row and, for a building with apartments, an
// apartment. After OK the caller reads the nine results, each empty until
// then.
class TdlgAadrOtsingMaaAmet : public QDialog
{
    Q_OBJECT
public:
    // A non-empty text is put into the search box and searched when the
    // dialog shows, if searchOnShow says so. Without filters only the search
    // box stays; the postal-code choice is offered unchecked, otherwise the
    // postal code is always looked up.
    TdlgAadrOtsingMaaAmet(
        QWidget *owner, const QString &text, bool searchOnShow, bool showFilters, bool offerPostalCode);
    ~TdlgAadrOtsingMaaAmet() override;

    QString Maakond, Omavalitsus, Asustusyksus, Tanav, MajaNr, KorterNr, PostiIndeks, TaisAadress,
        KatastriTunnus;

    QWidget *panFilter = nullptr;
    QLineEdit *edOtsitav = nullptr;
    QPushButton *btOtsi = nullptr;
    QCheckBox *cbAinultUnikaalsed = nullptr;
    QListWidget *cblbFeatures = nullptr;
    QCheckBox *cbOtsiAjaloolisedAadressid = nullptr;
    QCheckBox *cbOtsiPostiIndeks = nullptr;
    QTableView *grResult = nullptr;
    QLabel *lblKorteriValik = nullptr;
    TDBLookupComboBox *dblcbKorteriValik = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    // True from a search until the search conditions change.
    bool ResultsCurrent() const { return m_current; }

    // Searches with the box's text and the unique-only choice.
    virtual void DoSearch(const QString &features, int history);

    void btOtsiClick();
    void btOkClick();
    void dsResultDataChange();
    void edOtsitavChange();
    // True when the key was handled (and is to be consumed).
    bool FormShortCut(QKeyEvent &event);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void guarded(void (TdlgAadrOtsingMaaAmet::*handler)());
    db::DataSet *gridDataSet() const;

    db::DataSetModel *m_model = nullptr;
    bool m_searchOnShow = false;
    bool m_current = false;
};
