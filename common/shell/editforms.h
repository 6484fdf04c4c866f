#pragma once

#include <QDialog>
#include <QList>
#include <QVariant>

class QPushButton;
class QWidget;
class TmunLanguage;
namespace db
{
class DataSet;
}

// Modal forms that edit one record of a dataset the caller owns (with its
// transaction); the caller shows them with ui::execModal, acts on the modal
// result and frees them (the stack or a std::unique_ptr), so a form is
// freed on close as the register commands expect.

// The base of the register edit forms: save, cancel, change and delete
// buttons, and a question before closing with unsaved changes. Derived forms
// put their controls on Panel1, show the buttons they need and register
// further datasets of the form with AddDataSource (in component order).
class TfmDataEditForm : public QDialog
{
    Q_OBJECT
public:
    // Binds MainDataSource to the dataset when given; with insert a new
    // record is appended to it.
    explicit TfmDataEditForm(QWidget *owner, db::DataSet *dataSet = nullptr, bool insert = false);
    ~TfmDataEditForm() override;

    // "&Salvesta" closes the form with OK only while this is on; the article
    // card's "Hoia avatud" turns it off.
    bool CloseOnSave = true;
    void SetCloseOnSave(bool closeOnSave) { CloseOnSave = closeOnSave; }
    bool CloseOnCancel = true;
    bool NewRecordPending = false;
    // What cleared lookup boxes without a data field get.
    QVariant EmptyKeyValue;

    QWidget *panButtons = nullptr;
    QPushButton *btSulge = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btKustuta = nullptr;
    QPushButton *btMuuda = nullptr;
    QWidget *Panel1 = nullptr;
    db::DataSet *MainDataSource = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    void AddDataSource(db::DataSet *dataSet);
    const QList<db::DataSet *> &DataSources() const { return m_dataSources; }

    // --- virtual operations, in slot order
    virtual void SaveData();
    virtual void CancelData();
    virtual bool ConfirmDelete();

    void btOkClick();
    void btCancelClick();
    void btMuudaClick();
    void btKustutaClick();
    // Yes, No or Cancel of the close question; No without asking when
    // nothing is being edited.
    int AskSaveChanges();
    // Backspace or Delete in a lookup box clears its key.
    void ClearDBLookupOnKeyDown(QWidget *sender, int key, Qt::KeyboardModifiers shift);

    // Enter and the scripted OK press "&Salvesta", Esc and Cancel "Jä&ta".
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool anyEditing() const;
    bool recordIsNew() const;

private:
    QList<db::DataSet *> m_dataSources;
};

// The lighter base of small dialogs over a given dataset: OK and Cancel.
class TfmSimpleEditBaas : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSimpleEditBaas(QWidget *owner, db::DataSet *dataSet = nullptr);
    ~TfmSimpleEditBaas() override;

    // Set when a dataset was given: such a form is the caller's to free on close.
    bool FreeOnClose = false;

    QWidget *Panel1 = nullptr;
    QWidget *panButtons = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    db::DataSet *MainDataSource = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    void btOkClick();
    void accept() override;

protected:
    void closeEvent(QCloseEvent *e) override;
};
