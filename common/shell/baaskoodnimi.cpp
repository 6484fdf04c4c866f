/*
 * Shows two fields of a dataset's current row in line edits and writes each change of text
 * straight back into the row. SetDataSource binds and loads; from then on the edits' change
 * signals lead to store, which stays quiet while LoadFields itself fills them. Nothing is posted
 * or cancelled here, so OK and Loobu only set the dialog's result.
 */
#include "common/shell/baaskoodnimi.h"

#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmBaasKoodNimi::TfmBaasKoodNimi(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmBaasKoodNimi"));
    munLanguage1 = new TmunLanguage(this, &TfmBaasKoodNimi::staticMetaObject);

    auto *grid = new QGridLayout(this);
    Label2 = new QLabel(QStringLiteral("Kood:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("Nimi:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    Label2->setBuddy(DBEdit2);
    Label1->setBuddy(DBEdit1);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(DBEdit2, 0, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(DBEdit1, 1, 1);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Loobu"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The field name is read when the signal comes, so binding to other fields needs no new
    // connection. textChanged also fires on setText, which is why store checks m_loading.
    connect(DBEdit2, &QLineEdit::textChanged, this, [this](const QString &t) { store(m_codeField, t); });
    connect(DBEdit1, &QLineEdit::textChanged, this, [this](const QString &t) { store(m_nameField, t); });

    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmBaasKoodNimi::~TfmBaasKoodNimi() = default;

void TfmBaasKoodNimi::SetDataSource(db::DataSet *dataSet, const QString &codeField, const QString &nameField)
{
    m_dataSet = dataSet;
    // Must change together with m_dataSet: the raw pointer is used only while this token has not
    // expired.
    m_life = dataSet ? dataSet->lifeToken() : std::weak_ptr<const void>();
    m_codeField = codeField;
    m_nameField = nameField;
    LoadFields();
}

void TfmBaasKoodNimi::LoadFields()
{
    // Without the flag, filling the edits would pass through store and put the dataset into edit
    // mode by merely showing a row.
    m_loading = true;
    for (auto [edit, name] : { std::pair { DBEdit2, m_codeField }, std::pair { DBEdit1, m_nameField } }) {
        db::Field *field
            = m_dataSet && !m_life.expired() && m_dataSet->Active() ? m_dataSet->FindField(name) : nullptr;
        // Unbound, closed or unknown fields show as empty, so no text of an earlier row stays
        // behind.
        edit->setText(field ? field->AsString() : QString());
        // A limit of 0 would block all input, so fields without a size set none. Text cut by the
        // limit is not written back, as m_loading is still true.
        if (field && field->Size() > 0) edit->setMaxLength(field->Size());
    }
    m_loading = false;
}

void TfmBaasKoodNimi::SetReadOnly(bool readOnly)
{
    // Stops typing only; LoadFields can still fill the edits.
    DBEdit2->setReadOnly(readOnly);
    DBEdit1->setReadOnly(readOnly);
}

void TfmBaasKoodNimi::store(const QString &fieldName, const QString &text)
{
    if (m_loading || !m_dataSet || m_life.expired() || !m_dataSet->Active()) return;
    db::Field *field = m_dataSet->FindField(fieldName);
    if (!field) return;
    // The first change opens the row for editing; when it is already being edited or inserted,
    // Edit is not called again.
    if (m_dataSet->State() == db::DataSetState::Browse) m_dataSet->Edit();
    field->setAsString(text);
}
