#include "common/shell/mdibaasl.h"

#include "common/shell/datasetfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

TLBaasDataModule::~TLBaasDataModule() = default;

TfmMDIBaasL::TfmMDIBaasL(QWidget *parent, bool newRecord)
    : TfmMDIBaas(parent)
    , m_newRecord(newRecord)
{
    setObjectName(QStringLiteral("fmMDIBaasL"));
    setAttribute(Qt::WA_DeleteOnClose);

    panButtons = new QWidget(this);
    panButtons->setObjectName(QStringLiteral("panButtons"));
    auto *row = new QHBoxLayout(panButtons);
    auto button = [this, row](const char *name, const QString &text, void (TfmMDIBaasL::*handler)()) {
        auto *b = new QPushButton(text, panButtons);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    row->addStretch();
    btOk = button("btOk", QStringLiteral("&Salvesta"), &TfmMDIBaasL::btOkClick);
    btCancel = button("btCancel", QStringLiteral("Jä&ta"), &TfmMDIBaasL::btCancelClick);
    btKustuta = button("btKustuta", QStringLiteral("&Kustuta"), &TfmMDIBaasL::btKustutaClick);
    btKustuta->setVisible(false);
    btKustuta->setEnabled(false);
    btMuuda = button("btMuuda", QStringLiteral("&Muuda"), &TfmMDIBaasL::btMuudaClick);
    ClientLayout()->addStretch();
    ClientLayout()->addWidget(panButtons);

    sepDataFuncBefore = Dokument1->addSeparator();
    sepDataFuncBefore->setObjectName(QStringLiteral("sepDataFuncBefore"));
    auto item = [this](const char *name, const QString &text, void (TfmMDIBaasL::*handler)()) {
        QAction *a = Dokument1->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    mnuSalvesta = item("mnuSalvesta", QStringLiteral("&Salvesta"), &TfmMDIBaasL::btOkClick);
    mnuCancel = item("mnuCancel", QStringLiteral("Jä&ta"), &TfmMDIBaasL::btCancelClick);
    mnuMuuda = item("mnuMuuda", QStringLiteral("&Muuda"), &TfmMDIBaasL::btMuudaClick);
    mnuKustuta = item("mnuKustuta", QStringLiteral("&Kustuta"), &TfmMDIBaasL::btKustutaClick);

    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmMDIBaasL::~TfmMDIBaasL()
{
    if (!QCoreApplication::closingDown() && m_dataModule) {
        try {
            db::Transaction *tr = m_dataModule->GetTransaction();
            if (tr && tr->Active()) tr->Commit();
        } catch (...) {
            ui::showCurrentException();
        }
        m_dataModule.reset();
    }
}

void TfmMDIBaasL::SetDataModule(std::unique_ptr<TLBaasDataModule> module)
{
    m_dataModule = std::move(module);
}

void TfmMDIBaasL::CloseWindow()
{
    FrameWindow()->close();
}

void TfmMDIBaasL::RefreshRecord()
{
    TMyHourGlass wait;
    CreateDataModule();
    OpenData(m_newRecord);
    if (m_newRecord) {
        SetRecordState(5, false);
    } else {
        m_recordState = m_dataModule ? m_dataModule->GetState() : -1;
        UpdateButtons();
    }
    m_newRecord = false;
}

bool TfmMDIBaasL::NewRecord()
{
    TMyHourGlass wait;
    return m_dataModule && m_dataModule->New();
}

bool TfmMDIBaasL::BeginEditRecord()
{
    TMyHourGlass wait;
    if (!m_dataModule || m_dataModule->GetState() != 0) return false;
    return m_dataModule->BeginChange();
}

bool TfmMDIBaasL::SaveRecord()
{
    TMyHourGlass wait;
    if (MasterDataSource && db::IsEditing(MasterDataSource)) MasterDataSource->Post();
    for (db::DataSet *ds : DataSources)
        if (ds != MasterDataSource && db::IsEditing(ds)) ds->Post();
    return m_dataModule && m_dataModule->Save();
}

bool TfmMDIBaasL::CancelRecord()
{
    TMyHourGlass wait;
    for (db::DataSet *ds : DataSources)
        if (ds != MasterDataSource && db::IsEditing(ds)) ds->Cancel();
    if (MasterDataSource && db::IsEditing(MasterDataSource)) MasterDataSource->Cancel();
    return m_dataModule && m_dataModule->Cancel();
}

bool TfmMDIBaasL::DeleteRecord(bool restore)
{
    TMyHourGlass wait;
    return m_dataModule && m_dataModule->Delete(restore);
}

void TfmMDIBaasL::SetRecordState(int state, bool save)
{
    if (state == m_recordState) return;
    switch (state) {
    case 5:
        NewRecord();
        m_recordState = 5;
        break;
    case 0:
        if (m_recordState == 5 || m_recordState == 3) {
            if (save) {
                if (!SaveRecord()) return;
                m_recordState = 0;
            } else {
                const bool wasNew = m_recordState == 5;
                CancelRecord();
                if (wasNew) {
                    // The unsaved new record is dropped with its window.
                    m_recordState = -1;
                    CloseWindow();
                    return;
                }
                m_recordState = 0;
            }
        } else if (m_recordState == 2) {
            DeleteRecord(true);
            m_recordState = 0;
        } else {
            m_recordState = 0;
        }
        break;
    case 2:
        if (m_recordState == 5) {
            CancelRecord();
            m_recordState = -1;
            CloseWindow();
            return;
        }
        DeleteRecord(false);
        m_recordState = 2;
        break;
    case 3:
        if (!BeginEditRecord()) return;
        m_recordState = m_dataModule->GetState();
        break;
    default:
        m_recordState = state;
        break;
    }
    UpdateButtons();
}

void TfmMDIBaasL::UpdateButtons()
{
    const int s = m_recordState;
    btMuuda->setEnabled(s == 0);
    btOk->setEnabled(s == 5 || s == 3);
    btCancel->setEnabled(s == 5 || s == 3);
    btKustuta->setEnabled(s == 0 || s == 2);
    mnuMuuda->setEnabled(btMuuda->isEnabled());
    mnuSalvesta->setEnabled(btOk->isEnabled());
    mnuCancel->setEnabled(btCancel->isEnabled());
    mnuKustuta->setEnabled(btKustuta->isEnabled());
    btKustuta->setText(s == 2 ? _("&Taasta") : _("&Kustuta"));
    mnuKustuta->setText(GetDeleteMenuCaption(s == 2, btKustuta->text()));
}

QString TfmMDIBaasL::GetDeleteMenuCaption(bool, const QString &caption)
{
    return caption;
}

QString TfmMDIBaasL::GetDeleteQuestion(bool, const QString &question)
{
    return question;
}

bool TfmMDIBaasL::FormCloseQuery()
{
    if (m_recordState != 5 && m_recordState != 3) return true;
    const int answer = ui::messageBox(
        ui::mtConfirmation, Caption(), _("Andmeid on muudetud, kas salvestada ?"), ui::mbYesNoCancel);
    if (answer == ui::mrYes) {
        SetRecordState(0, true);
        return m_recordState == 0;
    }
    if (answer == ui::mrNo) {
        if (m_recordState == 5)
            CancelRecord();
        else
            SetRecordState(0, false);
        return true;
    }
    return false;
}

void TfmMDIBaasL::btOkClick()
{
    SetRecordState(0, true);
}

void TfmMDIBaasL::btCancelClick()
{
    SetRecordState(0, false);
}

void TfmMDIBaasL::btMuudaClick()
{
    SetRecordState(3, false);
}

void TfmMDIBaasL::btKustutaClick()
{
    QString question;
    if (m_recordState == 2)
        question = _("Taastame kustutatud dokumendi kehtivuse ?");
    else if (m_recordState != 5)
        question = _("Kustutame dokumendi ?");
    if (!question.isEmpty()) {
        question = GetDeleteQuestion(m_recordState == 2, question);
        if (ui::messageBox(ui::mtConfirmation, Caption(), question, ui::mbYesNo) != ui::mrYes) return;
    }
    if (m_recordState == 2)
        SetRecordState(0, false);
    else
        SetRecordState(2, false);
}

void TfmMDIBaasL::ClearDBLookupOnKeyDown(QObject *sender, int key, Qt::KeyboardModifiers shift)
{
    if (key != Qt::Key_Backspace && key != Qt::Key_Delete) return;
    if (shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) return;
    auto *box = qobject_cast<TDBLookupComboBox *>(sender);
    if (!box || box->ReadOnly) return;
    if (db::Field *field = box->dataField()) {
        if (field->ReadOnly) return;
        if (box->DataSource && box->DataSource->State() == db::DataSetState::Browse) box->DataSource->Edit();
        field->setValue(QVariant());
    } else {
        box->setKeyValue(EmptyKeyValue);
    }
}
