#pragma once

#include "common/shell/munlanguage.h"

#include <QDialog>
#include <QWidget>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace db
{
class MemTable;
class DataSetModel;
}

// Back to the designed language, base-file mode off: the dispatcher is one
// per program and outlives every test.
void resetLanguageDispatcher();

// A frame with a translation component of its own.
class TfrLangSum : public QWidget
{
    Q_OBJECT
public:
    explicit TfrLangSum(QWidget *parent = nullptr);
    TmunLanguage *munLanguage1;
    QLabel *lbSum;
    QLineEdit *edSum;
};

// The base form that introduces munLanguage1.
class TfmLangBase : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLangBase(QWidget *parent = nullptr);
    ~TfmLangBase() override;

    TmunLanguage *munLanguage1;
    QLabel *lbName;
    QPushButton *btClose;
    QPushButton *btMore;
    QComboBox *cbKind;
    QGroupBox *gbData;
    QLineEdit *edCode;
    QSpinBox *seDays;
    QTabWidget *pcPages;
    QWidget *tsMain;
    QAction *actSave;
    QTableWidget *grRows;
    QTableView *grData; // over a dataset: titles come from its fields
    QTableView *grDocs; // gets its data when the window is shown
    QStandardItemModel *docsModel = nullptr;
    db::MemTable *data;
    db::DataSetModel *dataModel;

protected:
    void showEvent(QShowEvent *event) override;
};

// A form derived from the base: changes one inherited text, keeps the
// others, and carries a frame.
class TfmLangChild : public TfmLangBase
{
    Q_OBJECT
public:
    explicit TfmLangChild(QWidget *parent = nullptr);
    QLineEdit *edSearch;
    TfrLangSum *frSum;
};
