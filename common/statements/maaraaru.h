#pragma once

// "Määra aruanne": the choice of the statement description to compute, a
// general description of the common database or one of the open company's.
// The statement command opens both lists before it shows the dialog and
// closes them afterwards; a link's parameter list or the remembered choice
// preselects the tab ("OMA_YLD") and the description ("ARU_ID").

#include "platform/rtl/datetime.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TSaveCompList;

namespace db
{
class Query;
class DataSetModel;
}

class TfmMaaraAru : public QDialog
{
    Q_OBJECT
public:
    // The lists of the general and the company descriptions, open.
    TfmMaaraAru(QWidget *owner, db::Query *yldAru, db::Query *firmaAru);
    ~TfmMaaraAru() override;

    static const QString SettingsSection; // "KUJUARU"
    // The list's key column and the section of the remembered choice; a
    // chooser over another register of descriptions sets its own.
    QString KeyFieldName = QStringLiteral("ARU_ID");
    QString SettingsName = SettingsSection;

    QTabWidget *PageControl1 = nullptr; // 0 general, 1 company
    QTableView *DBGridYld = nullptr;
    QTableView *DBGridFirma = nullptr;
    QLineEdit *edARU_ID_Hidden = nullptr; // the chosen ARU_ID, never shown
    QPushButton *BitBtn1 = nullptr; // "&OK"
    QPushButton *BitBtn2 = nullptr; // "&Loobu"
    std::unique_ptr<TSaveCompList> SaveCompList;

    // The choice, valid after OK.
    db::Query *ChosenList = nullptr;
    int ChosenTab = 0;
    qint32 ChosenId = 0;
    QString ChosenName;
    rtl::TDateTime KehtivAlates = 0;
    rtl::TDateTime KehtivKuni = 0;

    virtual void RegisterParamControls();
    // Whether the preference "Salvesta kujundatud aruannete tingimused" is on.
    virtual bool SaveConditions();
    // From the list when one is given, else from the remembered choice while
    // SaveConditions; then the active tab's list is moved to the preselected
    // description, when it has it.
    void LoadParams(const QStringList *list = nullptr);
    void SaveParams(QStringList *list = nullptr);
    // OK and a double click on a grid: the current description of the
    // active tab is taken; an empty list keeps the dialog open.
    virtual void AcceptChoice();

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *makeGrid(const char *name, db::Query *list, db::DataSetModel *&model);
    QTableView *activeGrid() const;
    db::Query *activeList() const;
    // The grid's current row follows the list's cursor.
    void showCursor(QTableView *grid, db::Query *list);

    db::Query *m_yld = nullptr;
    db::Query *m_firma = nullptr;
    db::DataSetModel *m_yldModel = nullptr;
    db::DataSetModel *m_firmaModel = nullptr;
};
