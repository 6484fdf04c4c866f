#include "common/desktop/importsessions.h"

#include "common/dbcore/codetexts.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/dbcore/signin.h"
#include "common/finders/filtertext.h"
#include "common/registers/choosers.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/shell/dateinput.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace
{

// The statement lines a session brought in go with the session: the lines
// first, then their heads.
const char *const DeleteSessionLinesSql
    = "delete from PVV_READ R where R.PVV_ID in "
      "(select P.PVV_ID from PVV_PAIS P where P.IMP_SESS_ID = :IMP_SESS_ID)";
const char *const DeleteSessionHeadsSql = "delete from PVV_PAIS where IMP_SESS_ID = :IMP_SESS_ID";

} // namespace

// --- TfmImpSessErrList --------------------------------------------------------------------------

TfmImpSessErrList::TfmImpSessErrList(QWidget *owner)
    : TfmListTransBaas(owner)
    , m_binding(registers::MainDataModule().Finance->quImpSessErr,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    setObjectName(QStringLiteral("fmImpSessErrList"));
    setWindowTitle(_(QStringLiteral("Impordisessiooni vealogi")));
    Panel1->setVisible(false);
    db::Query &errors = registers::MainDataModule().Finance->quImpSessErr;
    SetDataSet(&errors);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    registers::SetGridColumns(*this,
        { { QStringLiteral("ERR_TEXT"), _(QStringLiteral("Viga")), 420 },
            { QStringLiteral("KANDE_NR"), _(QStringLiteral("Kande nr")) } });
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmImpSessErrList::~TfmImpSessErrList() = default;

void TfmImpSessErrList::BuildQuery(QStringList &sqlLines)
{
    // The detail of the sessions list: its select stays as designed.
    sqlLines << DesignSQL;
}

void TfmImpSessErrList::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("IMP_ERR_ID"))->AsString();
}

void TfmImpSessErrList::UpdateButtons()
{
    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
}

// --- TfImpSess ----------------------------------------------------------------------------------

TfImpSess::TfImpSess(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , m_binding(registers::MainDataModule().Finance->quImpSess,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    build();
}

TfImpSess::~TfImpSess() = default;

void TfImpSess::build()
{
    setObjectName(QStringLiteral("fImpSess"));
    setWindowTitle(_(QStringLiteral("Impordi sessioonid")));

    QLabel *label = nullptr;
    edStarted = registers::AddSearchEdit(
        *this, SearchArea(), label, _(QStringLiteral("Kuupäev:")), "lbStarted", "edStarted");
    edUser = registers::AddSearchEdit(
        *this, SearchArea(), label, _(QStringLiteral("Kasutaja: ")), "lbUser", "edUser");
    cbNaitaKustutatuid = new QCheckBox(_(QStringLiteral("Näita kustutatud sessioone")), SearchArea());
    cbNaitaKustutatuid->setObjectName(QStringLiteral("cbNaitaKustutatuid"));
    SearchArea()->layout()->addWidget(cbNaitaKustutatuid);
    connect(cbNaitaKustutatuid, &QCheckBox::toggled, this, [this] { SearchChanged(cbNaitaKustutatuid); });
    connect(edStarted, &QLineEdit::editingFinished, this, [this] { edStartedExit(); });

    btVealogi = new QPushButton(_(QStringLiteral("Vealogi")), Panel2);
    btVealogi->setObjectName(QStringLiteral("btVealogi"));
    Panel2->layout()->addWidget(btVealogi);
    connect(btVealogi, &QPushButton::clicked, this, [this] { Guarded([this] { btVealogiClick(); }); });

    TdmTolvarMainData &dm = registers::MainDataModule();
    SetDataSet(&dm.Finance->quImpSess);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    registers::SetGridColumns(*this,
        { { QStringLiteral("IMP_SESS_ID"), _(QStringLiteral("ID")) },
            { QStringLiteral("MADE_BY"), _(QStringLiteral("Kasutaja")) },
            { QStringLiteral("STARTED"), _(QStringLiteral("Alustatud")) },
            { QStringLiteral("FINISHED"), _(QStringLiteral("Lõpetatud")) },
            { QStringLiteral("KANDEID"), _(QStringLiteral("Kandeid")) },
            { QStringLiteral("IMP_FILE_NAME"), _(QStringLiteral("Impordi fail")) },
            { QStringLiteral("COMMENTS"), _(QStringLiteral("Kommentaarid")) },
            { QStringLiteral("VIGADE_ARV"), _(QStringLiteral("Vigu")) },
            { QStringLiteral("DELETED"), _(QStringLiteral("Kustutatud")) },
            { QStringLiteral("DELETED_BY"), _(QStringLiteral("Kustutaja")) } });
    registers::StyleGridCells(*this, [this](QStyleOptionViewItem &option, const QModelIndex &index) {
        const db::DataSet *ds = GetDataSet();
        const db::Field *mark = ds && ds->Active() ? ds->FindField(QStringLiteral("DELETED")) : nullptr;
        if (!mark || !index.isValid()) return;
        const QVariant value = ds->valueAt(index.row(), mark->Index());
        if (value.isValid() && !value.isNull()) option.font.setStrikeOut(true);
    });
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfImpSess::edStartedExit()
{
    const QString separators = ProgramPreferences() ? ProgramPreferences()->DateSeparators : QString();
    const QString cleaned = FilterDateText(edStarted->text(), separators);
    if (cleaned != edStarted->text()) edStarted->setText(cleaned);
}

void TfImpSess::BuildQuery(QStringList &sqlLines)
{
    m_params.clear();
    QList<TFilterParam> bound;
    QStringList conditions;
    sqlLines << QStringLiteral(
        "select imp_sess.IMP_SESS_ID, imp_sess.MADE_BY, imp_sess.STARTED,imp_sess.FINISHED, "
        "imp_sess.IMP_FILE_NAME,imp_sess.DELETED, imp_sess.DELETED_BY, imp_sess.IMP_DEF_ID,"
        "imp_sess.IMP_CHECKSUM, imp_sess.COMMENTS, (select KANDEID FROM "
        "LOENDA_IMP_SESS_KANDED(imp_sess.IMP_SESS_ID)) AS KANDEID, (select count(*) from IMP_SESS_ERRORS "
        "where IMP_SESS_ERRORS.IMP_SESS_ID = imp_sess.IMP_SESS_ID) AS VIGADE_ARV from imp_sess");
    if (!edStarted->text().trimmed().isEmpty()) {
        const QString separators = ProgramPreferences() ? ProgramPreferences()->DateSeparators : QString();
        // The moment a session started is compared by its day alone.
        conditions << FilterTextToParamSQL(FilterDateText(edStarted->text(), separators),
            QStringLiteral("cast(imp_sess.STARTED as date)"), true, fvkDate, false, QStringLiteral("STARTED"),
            bound);
    }
    if (!edUser->text().isEmpty()) {
        conditions << QStringLiteral("imp_sess.MADE_BY = ")
                + SqlTextParam(QStringLiteral("MADE_BY"), edUser->text());
        bound.append({ QStringLiteral("MADE_BY"), edUser->text() });
    }
    if (!cbNaitaKustutatuid->isChecked()) conditions << QStringLiteral("imp_sess.DELETED IS NULL ");
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("ORDER BY imp_sess.IMP_SESS_ID desc");
    for (const TFilterParam &p : std::as_const(bound))
        m_params.append({ p.name, p.value });
}

void TfImpSess::SetQueryParams(db::Query &query)
{
    for (const auto &[name, value] : std::as_const(m_params))
        query.ParamByName(name).setValue(value);
}

void TfImpSess::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("IMP_SESS_ID"))->AsString();
}

bool TfImpSess::deleted() const
{
    const db::DataSet *ds = GetDataSet();
    return !ds->FieldByName(QStringLiteral("DELETED"))->IsNull();
}

void TfImpSess::DeleteRecord()
{
    db::DataSet *ds = GetDataSet();
    if (!ds) return;
    if (!ds->Active() || ds->IsEmpty()) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
            _(QStringLiteral("Pole nagu midagi kustutada")), ui::mbOK);
        return;
    }
    if (deleted()) {
        ui::messageBox(
            ui::mtError, windowTitle(), _(QStringLiteral("Impordisessioon on juba kustutatud")), ui::mbOK);
        return;
    }
    TdmTolvarMainData &dm = registers::MainDataModule();
    const bool accountant = dm.CompanyRole.trimmed().compare(RoleAccountant, Qt::CaseInsensitive) == 0;
    if (accountant && ds->FieldByName(QStringLiteral("MADE_BY"))->AsString().trimmed() != dm.UserName) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
            _(QStringLiteral("Võõra impordi kustutamiseks on vaja administraatori õigusi")), ui::mbOK);
        return;
    }
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            _(QStringLiteral("Kas soovid kustutada kõik selle sessiooni kanded ?")), ui::mbYesNo, ui::mbNo)
        != ui::mrYes)
        return;
    const int corrected
        = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
              _(QStringLiteral("Kas kustutame ka parandatud kanded ?")), ui::mbYesNo, ui::mbNo)
            == ui::mrYes
        ? 1
        : 0;
    const int session = ds->FieldByName(QStringLiteral("IMP_SESS_ID"))->AsInteger();

    // The entries, the statement lines and the mark go together or not at all.
    db::Transaction &tr = dm.Finance->trSessiooniKustutamine;
    db::TransactionScope scope(tr);
    db::StoredProc &proc = dm.Finance->spKustutaSessiooniKanded;
    proc.ParamByName(QStringLiteral("IMP_SESS_ID")).setValue(session);
    proc.ParamByName(QStringLiteral("KUSTUTA_PARANDATUD")).setValue(corrected);
    proc.ExecProc();
    for (const char *sql : { DeleteSessionLinesSql, DeleteSessionHeadsSql }) {
        db::SqlStatement lines(&tr);
        lines.setSQL(QLatin1String(sql));
        lines.ParamByName(QStringLiteral("IMP_SESS_ID")).setValue(session);
        lines.ExecQuery();
    }
    scope.commit();

    ds->Refresh();
    ds->Locate(QStringLiteral("IMP_SESS_ID"), session);
}

void TfImpSess::RegisterSortSettings()
{
    AddSaveControl(edStarted, QStringLiteral("STARTED"), QString());
    AddSaveControl(edUser, QStringLiteral("USER"), QString());
}

QString TfImpSess::GetSettingsSection()
{
    if (!fmEelistused || !fmEelistused->cbSaveImpSess->isChecked()) return QString();
    return QStringLiteral("IMP_SESS_OTSING");
}

void TfImpSess::UpdateButtons()
{
    // The add and edit buttons stay hidden; the delete button is the opener's.
}

int TfImpSess::ShowEditForm()
{
    return ui::mrCancel;
}

void TfImpSess::AllowDelete()
{
    btKustuta->setVisible(true);
    btKustuta->setEnabled(true);
}

void TfImpSess::btVealogiClick()
{
    ShowListForm<TfmImpSessErrList>(GetTransaction(), false, 1, true, true, this);
}

// --- the openers --------------------------------------------------------------------------------

namespace desktop
{

void ShowImportSessions(QWidget *owner)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    const int readOnly = registers::CompanyReadOnly();
    std::unique_ptr<TfImpSess> list(
        TfmListBaas::NewList<TfImpSess>(owner, &dm.Finance->trImpSess, true, readOnly));
    for (QPushButton *b : { list->btLias, list->btMuuda, list->btKustuta }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    if (readOnly == 0) list->AllowDelete();
    ui::execModal(list.get());
}

QString ChooseImportSession(QWidget *owner, db::Transaction *transaction, int readOnly)
{
    std::unique_ptr<TfImpSess> list(TfmListBaas::NewList<TfImpSess>(owner, transaction, false, readOnly));
    for (QPushButton *b : { list->btLias, list->btMuuda, list->btKustuta }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    return list->ResultCode;
}

} // namespace desktop
