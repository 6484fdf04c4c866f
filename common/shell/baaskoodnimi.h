#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TmunLanguage;
namespace db
{
class DataSet;
}

// The small code-and-name edit dialog of the register lists. A list returns
// a descendant from GetEditFormClass and binds it to its dataset in
// PrepareEditForm; the two edits then show the current row's code and name
// and write what is typed into it (the list posts after OK).
class TfmBaasKoodNimi : public QDialog
{
    Q_OBJECT

public:
    explicit TfmBaasKoodNimi(QWidget *owner = nullptr);
    ~TfmBaasKoodNimi() override;

    // Binds DBEdit2 to the code field and DBEdit1 to the name field of the
    // dataset's current row; a null dataset unbinds.
    void SetDataSource(db::DataSet *dataSet, const QString &codeField, const QString &nameField);
    // The edits take the bound fields' values again.
    void LoadFields();
    // Read-only: the edits accept no typing.
    void SetReadOnly(bool readOnly);

    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *DBEdit2 = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

private:
    void store(const QString &field, const QString &text);

    db::DataSet *m_dataSet = nullptr;
    std::weak_ptr<const void> m_life;
    QString m_codeField;
    QString m_nameField;
    bool m_loading = false;
};
