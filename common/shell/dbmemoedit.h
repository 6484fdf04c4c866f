#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;
namespace db
{
class Field;
}

// A modal editor of one long text field. Read-only when asked, or when the
// field's dataset cannot be changed; then "&OK" is disabled. OK writes the
// memo into the field only when the text differs (putting a browsing dataset
// into edit state, an emptied memo as an empty text, not NULL); posting is
// the caller's. Escape in the memo cancels.
class TdlgDbMemoEdit : public QDialog
{
    Q_OBJECT
public:
    // An empty caption shows the field's display name.
    TdlgDbMemoEdit(bool readOnly, const QString &caption, db::Field *field, QWidget *owner = nullptr);

    // Made, run modally through the UI service and freed: the modal result.
    static int Execute(bool readOnly, const QString &caption, db::Field *field, QWidget *owner = nullptr);

    bool IsReadOnly() const { return m_readOnly; }

    QPlainTextEdit *mmText = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void okClicked();

    db::Field *m_field = nullptr;
    bool m_readOnly = false;
};
