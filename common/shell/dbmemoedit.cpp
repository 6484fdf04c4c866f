#include "common/shell/dbmemoedit.h"

#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Memo texts of old rows may keep Windows line ends; the memo shows "\n".
QString plainLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

TdlgDbMemoEdit::TdlgDbMemoEdit(bool readOnly, const QString &caption, db::Field *field, QWidget *owner)
    : QDialog(owner)
    , m_field(field)
{
    setObjectName(QStringLiteral("dlgDbMemoEdit"));
    resize(560, 360);

    mmText = new QPlainTextEdit(this);
    QFont font = mmText->font();
    // The newer face where the desktop has it, the older one elsewhere.
    font.setFamilies({ QStringLiteral("Calibri UI"), QStringLiteral("Verdana") });
    mmText->setFont(font);
    mmText->installEventFilter(this);

    btOK = new QPushButton(_(QStringLiteral("&OK")), this);
    btOK->setDefault(false);
    btOK->setAutoDefault(false);
    btCancel = new QPushButton(_(QStringLiteral("Loobu")), this);
    btCancel->setAutoDefault(false);
    connect(btOK, &QPushButton::clicked, this, &TdlgDbMemoEdit::okClicked);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mmText);
    layout->addLayout(buttons);

    setWindowTitle(!caption.isEmpty() ? caption : (field ? field->DisplayName() : QString()));
    if (field && !field->IsNull()) mmText->setPlainText(plainLines(field->AsString()));

    db::DataSet *dataset = field ? field->dataSet() : nullptr;
    const bool canModify = dataset && dataset->Active() && !dataset->ReadOnly && !field->ReadOnly;
    m_readOnly = readOnly || !canModify;
    if (m_readOnly) {
        btOK->setEnabled(false);
        mmText->setReadOnly(true);
    }
}

int TdlgDbMemoEdit::Execute(bool readOnly, const QString &caption, db::Field *field, QWidget *owner)
{
    TdlgDbMemoEdit dialog(readOnly, caption, field, owner);
    return ui::execModal(&dialog);
}

bool TdlgDbMemoEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mmText && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers held
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_Escape && held == Qt::NoModifier) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TdlgDbMemoEdit::okClicked()
{
    if (m_readOnly || !m_field) return;
    const QString text = mmText->toPlainText();
    const bool fieldEmpty = m_field->IsNull() || m_field->AsString().isEmpty();
    const bool unchanged = (text.isEmpty() && fieldEmpty)
        || (!text.isEmpty() && !fieldEmpty && text == plainLines(m_field->AsString()));
    if (!unchanged) {
        db::DataSet *dataset = m_field->dataSet();
        if (dataset->State() == db::DataSetState::Browse) dataset->Edit();
        m_field->setAsString(text);
    }
    accept();
}
