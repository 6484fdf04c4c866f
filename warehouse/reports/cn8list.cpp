/*
 * Shows the register of combined-nomenclature codes, filters it by name and code prefix, and edits
 * one code in a form bound to the same data set. On a query, BuildQuery takes trimmed copies of
 * the two search texts and builds the statement from them, and SetQueryParams then binds those
 * same copies, so BuildQuery has to come first. The list works on a query owned by the main data
 * module, not by the window, and sets that query's column titles through its AfterOpen handler.
 * StoreSelection copies the current row into the result texts.
 */
#include "warehouse/reports/cn8list.h"

#include "common/dbcore/country.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/sqltextparam.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace warehouse
{

namespace
{

// The edit takes its object name from the field, so "CN8" gives "edCN8" and "NIMI" gives "edNIMI".
// Edit and label are children of Panel1, which deletes them; the returned pointer is only for
// further setup.
TDBEdit *frb_AddField(TfmDataEditForm &form, QFormLayout *layout, const char *caption, const char *field)
{
    auto *edit = new TDBEdit(form.Panel1);
    edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
    edit->setDataSource(form.MainDataSource);
    edit->setDataField(QLatin1String(field));
    auto *label = new QLabel(_(QString::fromUtf8(caption)), form.Panel1);
    label->setBuddy(edit);
    layout->addRow(label, edit);
    return edit;
}

} // namespace

QStringList CN8QueryLines(const QString &name, const QString &code, const QString &collateClause)
{
    QStringList lines { QStringLiteral("select CN8, NIMI, ALATES_AASTA, KUNI_AASTA from CN8_KOOD") };
    const QString n = name.trimmed(), c = code.trimmed();
    if (!n.isEmpty())
        lines << QStringLiteral("WHERE NIMI ") + collateClause + QStringLiteral(" CONTAINING ")
                + SqlTextParam(QStringLiteral("NIMI"), n);
    // The first condition present has to open with WHERE. A code alone gives "WHERE UPPER(CN8)
    // LIKE ...", a name and a code give "WHERE NIMI ..." followed by "AND UPPER(CN8) LIKE ...",
    // and two blank texts leave the statement unfiltered.
    if (!c.isEmpty())
        lines << (n.isEmpty() ? QStringLiteral("WHERE") : QStringLiteral("AND"))
                + QStringLiteral(" UPPER(CN8) LIKE UPPER(")
                + SqlTextParam(QStringLiteral("KOOD"), c + QLatin1Char('%')) + QLatin1Char(')');
    lines << QStringLiteral("ORDER BY CN8");
    return lines;
}

QString TfmCN8::Server = QStringLiteral("https://metaweb.stat.ee/");

QString CN8ClassificationUrl(const QString &server)
{
    QString base = server.trimmed();
    // The page name is appended directly, so the server address may be configured with or without
    // its closing slash.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base + QStringLiteral("view_xml.htm?id=4440285&siteLanguage=ee");
}

TfmCN8List::TfmCN8List(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

TfmCN8List::TfmCN8List(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

void TfmCN8List::build()
{
    setObjectName(QStringLiteral("fmCN8List"));
    setWindowTitle(_(QStringLiteral("KN koodid (CN 8)")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    if (btLias) btLias->setToolTip(_(QStringLiteral("Lisa käsitsi")));
    // The central register is no longer kept up, so codes come in by hand.
    btLisaKeskBaasist = new QPushButton(_(QStringLiteral("Lisa kesk&baasist")), Panel2);
    btLisaKeskBaasist->setObjectName(QStringLiteral("btLisaKeskBaasist"));
    btLisaKeskBaasist->setEnabled(false);
    btLisaKeskBaasist->setToolTip(
        _(QStringLiteral("Vali lisamiseks kesksest andmebaasist: keelatud kuna tarkvara "
                         "arendaja ei pea enam moistlikuks vastavat baasi uleval pidada")));
    // Index 0 puts the button in front of the panel's others. Under any other kind of layout it
    // stays a child of Panel2 but is not placed by the layout.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout())) box->insertWidget(0, btLisaKeskBaasist);
    db::Query &codes = registers::MainDataModule().Finance->quCN8Koodid;
    // The handler captures nothing because the query belongs to the main data module and can
    // outlive this window. It looks the fields up on the data set passed in and skips those that
    // are absent.
    codes.AfterOpen = [](db::DataSet &ds) {
        const std::pair<const char *, const char *> labels[] = { { "CN8", "Kood" }, { "NIMI", "Kirjeldus" },
            { "ALATES_AASTA", "AlatesAasta" }, { "KUNI_AASTA", "KuniAasta" } };
        for (const auto &[field, label] : labels)
            if (db::Field *f = ds.FindField(QLatin1String(field))) f->DisplayLabel = _(QLatin1String(label));
    };
    SetDataSet(&codes);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmCN8List::BuildQuery(QStringList &sqlLines)
{
    // The texts are kept as members so that the statement and its parameters agree even if the
    // edits change in between.
    m_name = edNimi->text().trimmed();
    m_code = edKood->text().trimmed();
    sqlLines << CN8QueryLines(m_name, m_code, GetCollateClause(GetDataSet()));
}

// The two tests mirror those in CN8QueryLines: a parameter is named in the statement only when its
// text is not empty. A typed "8703" is bound as "8703%", which makes the match a prefix match.
void TfmCN8List::SetQueryParams(db::Query &query)
{
    if (!m_name.isEmpty()) query.ParamByName(QStringLiteral("NIMI")).setAsString(m_name);
    if (!m_code.isEmpty()) query.ParamByName(QStringLiteral("KOOD")).setAsString(m_code + QLatin1Char('%'));
}

void TfmCN8List::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    // The years are cleared before the data set is checked, so an inactive or empty list does not
    // hand back the years of an earlier selection.
    ResultAlates.clear();
    ResultKuni.clear();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("CN8"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("NIMI"))->AsString().trimmed();
    ResultAlates = ds->FieldByName(QStringLiteral("ALATES_AASTA"))->AsString();
    ResultKuni = ds->FieldByName(QStringLiteral("KUNI_AASTA"))->AsString();
}

void TfmCN8List::RegisterSortSettings()
{
    TfmListTransBaas::RegisterSortSettings();
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
}

TfmListTransBaas::EditFormClass TfmCN8List::GetEditFormClass()
{
    // The data set is fetched when the form is created, not when this factory is handed out.
    return [this] { return new TfmCN8(this, GetDataSet()); };
}

int TfmCN8List::ShowEditForm()
{
    m_preparedForm = nullptr;
    const int result = TfmListTransBaas::ShowEditForm();
    // A form recorded by PrepareEditForm that is still alive and did not become EditForm is
    // deleted here. The QPointer turns null if the form has already been destroyed, so it is not
    // deleted twice.
    if (m_preparedForm && m_preparedForm.data() != EditForm) delete m_preparedForm.data();
    m_preparedForm = nullptr;
    return result;
}

TfmCN8::TfmCN8(QWidget *owner, db::DataSet *codes)
    : TfmDataEditForm(owner, codes)
{
    setObjectName(QStringLiteral("fmCN8"));
    setWindowTitle(_(QStringLiteral("KN kood (CN8)")));
    auto *layout = new QFormLayout(Panel1);
    edCN8 = frb_AddField(*this, layout, "Kood:", "CN8");
    edNimi = frb_AddField(*this, layout, "Nimi:", "NIMI");
    edNimi->setMinimumWidth(360);
    edAlates = frb_AddField(*this, layout, "Kehtiv alates aastast:", "ALATES_AASTA");
    edKuni = frb_AddField(*this, layout, "Kehtiv kuni aastani:", "KUNI_AASTA");
    btOtsi = new QPushButton(_(QStringLiteral("Otsi")), Panel1);
    btOtsi->setObjectName(QStringLiteral("btOtsi"));
    layout->addRow(QString(), btOtsi);
    // No browser is not worth a message: the page is only a help.
    connect(btOtsi, &QPushButton::clicked, this, [] { ui::openExternal(CN8ClassificationUrl(Server)); });
    edCN8->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void ShowCN8List(int readOnly)
{
    ShowListForm<TfmCN8List>(&registers::MainDataModule().trBaasAndmed, true, readOnly, true, true);
}

} // namespace warehouse
