#include "warehouse/articles/articlecard.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/articleprops.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/articlevat.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/webshop.h"
#include "common/registers/registerdata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/articlelist.h"
#include "warehouse/articles/articleusers.h"
#include "warehouse/articles/detailgrid.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

TdmLaduMainData &cardData()
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Laoandmete moodul puudub")));
    return *dmLaduMainData;
}

QString cardText(const db::DataSet &ds, const char *name)
{
    const db::Field *f = ds.FindField(QLatin1String(name));
    return !f || f->IsNull() ? QString() : f->AsString().trimmed();
}

// Kept for the program run, shared by every card.
struct {
    int tab = -1;
    int width = 0;
    int height = 0;
} gCard;

void guardedRun(const std::function<void()> &work)
{
    try {
        work();
    } catch (const db::Abort &) {
    } catch (...) {
        ui::showCurrentException();
    }
}

} // namespace

namespace warehouse
{

bool IsOpenableDocument(const QString &path)
{
    const QString target = path.trimmed();
    const QUrl url(target);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return true;
    static const QStringList documents
        = { QStringLiteral("pdf"), QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("rtf"),
              QStringLiteral("odt"), QStringLiteral("ods"), QStringLiteral("odp"), QStringLiteral("doc"),
              QStringLiteral("docx"), QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ppt"),
              QStringLiteral("pptx"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
              QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp"), QStringLiteral("svg"),
              QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("mp4"), QStringLiteral("webm") };
    return documents.contains(QFileInfo(target).suffix().toLower());
}

} // namespace warehouse

TfmArtikkel::TfmArtikkel(QWidget *owner, db::DataSet *articles)
    : TfmDataEditForm(owner, articles)
{
    setObjectName(QStringLiteral("fmArtikkel"));
    setWindowTitle(_(QStringLiteral("Artikkel")));
    TdmLaduMainData &dm = cardData();
    m_newRecord = articles && articles->State() == db::DataSetState::Insert;
    dm.SetVatLookupUsers(dm.VatLookupUsers + 1);
    const bool picture = warehouse::IsPictureEditor();

    auto *layout = new QVBoxLayout(Panel1);
    PageControl1 = new QTabWidget(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    auto *general = new QWidget(PageControl1);
    general->setObjectName(QStringLiteral("tsYldandmed"));
    auto *columns = new QHBoxLayout(general);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    const auto edit = [&](auto *e, QFormLayout *into, const char *caption, const char *field) {
        e->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        e->setDataSource(MainDataSource);
        e->setDataField(QLatin1String(field));
        auto *label = new QLabel(_(QString::fromUtf8(caption)), general);
        label->setBuddy(e);
        into->addRow(label, e);
        return e;
    };
    const auto button = [&](TDBEditBtn *e, const char *field) {
        e->OnBtnClick = [this, field](QObject *) {
            guardedRun([&] { lookup(*MainDataSource, QLatin1String(field)); });
        };
        return e;
    };
    edART_ID = edit(new TDBEdit(general), left, "Kood:", "ART_ID");
    edJOON_KOOD = edit(new TDBEdit(general), left, "Joonkood:", "JOON_KOOD");
    edNIMI = edit(new TDBEdit(general), left, "&Nimi:", "NIMI");
    edYHIK = edit(new TDBEdit(general), left, "Ühik:", "YHIK");
    edBAASHIND = edit(new TDBEdit(general), left, "Baashind:", "BAASHIND");
    edVAL_KOOD = button(edit(new TDBEditBtn(general), left, "Val:", "VAL_KOOD"), "VAL_KOOD");
    edVAL_KOOD->setToolTip(_(QStringLiteral("Baashinna valuuta")));
    edBAASHIND_KM = edit(new TDBEdit(general), left, "Baashind KMga:", "BAASHIND_KM");
    edART_TOOTJA_BRAND = edit(new TDBEdit(general), left, "Tootja / bränd:", "ART_TOOTJA_BRAND");

    edART_G_ID = button(edit(new TDBEditBtn(general), right, "Artikligrupp", "ART_G_ID"), "ART_G_ID");
    edART_G_NIMI = edit(new TDBEdit(general), right, "", "ART_G_NIMI");
    edART_SUB_ID = edit(new TDBEditBtn(general), right, "Alamgrupp", "ART_SUB_ID");
    edART_SUB_ID->OnBtnClick = [this](QObject *) {
        guardedRun([this] {
            // A sub-group is chosen within the group.
            if (!cardText(*MainDataSource, "ART_G_ID").isEmpty())
                lookup(*MainDataSource, QStringLiteral("ART_SUB_ID"));
        });
    };
    edART_SUB_NIMI = edit(new TDBEdit(general), right, "", "ART_SUB_NIMI");
    for (TDBEdit *nameEdit : { edART_G_NIMI, edART_SUB_NIMI, edBAASHIND_KM }) {
        if (nameEdit != edBAASHIND_KM) {
            nameEdit->setReadOnly(true);
            nameEdit->setFocusPolicy(Qt::NoFocus);
        }
    }
    edBaasArt = button(edit(new TDBEditBtn(general), right, "Baasartikkel:", "BAAS_ART_ID"), "BAAS_ART_ID");
    edBaasArt->setToolTip(_(QStringLiteral("Alamartikli korral seos baasartikliga")));
    edBAAS_ART_ID = edBaasArt;
    const auto check = [&](const char *caption, const char *field, QFormLayout *into) {
        auto *box = new TDBCheckBox(_(QString::fromUtf8(caption)), general);
        box->setObjectName(QStringLiteral("cb") + QLatin1String(field));
        box->setDataSource(MainDataSource, QLatin1String(field));
        into->addRow(box);
        return box;
    };
    cbLADUSTATUD = check("Ladustatud", "LADUSTATUD", right);
    cbON_AKTIIVNE = check("Aktiivne", "ON_AKTIIVNE", right);
    cbART_AVALIK = check("Avalik", "ART_AVALIK", right);
    cbBAASARTIKKEL = check("Baasartikkel", "BAASARTIKKEL", right);
    cbBAASARTIKKEL->setToolTip(
        _(QStringLiteral("Artikkel on baasartikliks: müüa saab selle artikli alamvariante")));
    rgART_KASUTUS = new TDBRadioGroup(_(QStringLiteral("Kasutus")),
        { _(QStringLiteral("(vaba)")), _(QStringLiteral("Ainult müük")), _(QStringLiteral("Ainult ost")) },
        {}, general);
    rgART_KASUTUS->setObjectName(QStringLiteral("rgART_KASUTUS"));
    rgART_KASUTUS->setDataSource(MainDataSource, QStringLiteral("ART_KASUTUS"));
    right->addRow(rgART_KASUTUS);
    PageControl1->addTab(general, _(QStringLiteral("Üldandmed")));

    // VAT rates by country.
    KMMaaradGrid = new warehouse::TDetailGrid(
        PageControl1, &dm.ArticleVat->quArtKMMaarad, QStringLiteral("KMMaaradGrid"));
    KMMaaradGrid->OnInsert = [this] { EditVatRateRow(true); };
    KMMaaradGrid->OnEditButton = [this](const QString &field) {
        if (field == QLatin1String("KM_KOOD") || field == QLatin1String("KM_NIMI"))
            EditVatRateRow(KMMaaradGrid->DataSet()->IsEmpty());
    };
    if (!picture) PageControl1->addTab(KMMaaradGrid, _(QStringLiteral("KM-määrad")));

    // Extra-property values.
    ArtVarValuesGrid = new warehouse::TDetailGrid(
        PageControl1, &dm.ArticleProps->quArtVarValues, QStringLiteral("ArtVarValuesGrid"));
    ArtVarValuesGrid->OnInsert = [this] {
        if (AddVarValueRow(true))
            ArtVarValuesGrid->FocusField(QStringLiteral("ART_VAR_VALUE_IO"));
        else if (ArtVarValuesGrid->DataSet()->State() == db::DataSetState::Insert)
            ArtVarValuesGrid->DataSet()->Cancel();
    };
    ArtVarValuesGrid->OnEditButton = [this](const QString &field) {
        db::DataSet &values = *ArtVarValuesGrid->DataSet();
        if (field == QLatin1String("ART_VAR_TYYP_ID") || field == QLatin1String("ART_VAR_TYYP_NIMI")) {
            AddVarValueRow(values.IsEmpty());
        } else if (field == QLatin1String("ART_VAR_VALUE_IO") && !values.IsEmpty()) {
            const int kind = cardText(values, "ART_VAR_TYPE").toInt();
            if (kind == 3) lookup(values, QStringLiteral("ART_VAR_VAR_ID"));
        }
    };
    PageControl1->addTab(ArtVarValuesGrid, _(QStringLiteral("Lisaomadused")));

    // The properties of a base article's variants.
    ArtVarUseGrid = new warehouse::TDetailGrid(
        PageControl1, &dm.ArticleProps->quBaasArtVarUse, QStringLiteral("ArtVarUseGrid"));
    ArtVarUseGrid->OnInsert = [this] {
        db::DataSet &uses = *ArtVarUseGrid->DataSet();
        if (!uses.Active()) uses.Open();
        uses.Append();
        lookup(uses, QStringLiteral("ART_VAR_TYYP_NIMI"));
        if (uses.State() == db::DataSetState::Insert) {
            if (!cardText(uses, "ART_VAR_TYYP_ID").isEmpty())
                uses.Post();
            else
                uses.Cancel();
        }
    };
    ArtVarUseGrid->OnEditButton = [this](const QString &field) { lookup(*ArtVarUseGrid->DataSet(), field); };
    tsArtVarUse = ArtVarUseGrid;

    // Web-shop documents.
    tsWShopDoc = new QWidget(PageControl1);
    tsWShopDoc->setObjectName(QStringLiteral("tsWShopDoc"));
    auto *docs = new QVBoxLayout(tsWShopDoc);
    ArtWShopDocGrid = new warehouse::TDetailGrid(
        tsWShopDoc, &dm.WebShop->quArtWShopDoc, QStringLiteral("ArtWShopDocGrid"));
    docs->addWidget(ArtWShopDocGrid, 1);
    bOpenArtWShopDoc = new QPushButton(_(QStringLiteral("Ava")), tsWShopDoc);
    bOpenArtWShopDoc->setObjectName(QStringLiteral("bOpenArtWShopDoc"));
    bOpenArtWShopDoc->setToolTip(_(QStringLiteral("Ava dokument")));
    docs->addWidget(bOpenArtWShopDoc, 0, Qt::AlignLeft);
    connect(bOpenArtWShopDoc, &QPushButton::clicked, this,
        [this] { guardedRun([this] { bOpenArtWShopDocClick(); }); });
    if (registers::MainDataModule().WebShopEnabled || picture)
        PageControl1->addTab(tsWShopDoc, _(QStringLiteral("Veebipoe dokumendid")));

    auto *description = new QWidget(PageControl1);
    auto *descLayout = new QVBoxLayout(description);
    for (const auto &[field, caption] :
        { std::pair { "KIRJELDUS", "Põhikeeles" }, std::pair { "KIRJELDUS_2", "Teises keeles" },
            std::pair { "KIRJELDUS_3", "Kolmandas keeles" } }) {
        descLayout->addWidget(new QLabel(_(QString::fromUtf8(caption)), description));
        auto *memo = new TDBMemo(description);
        memo->setObjectName(QStringLiteral("dbm") + QLatin1String(field));
        memo->setDataSource(MainDataSource, QLatin1String(field));
        descLayout->addWidget(memo);
    }
    PageControl1->addTab(description, _(QStringLiteral("Kirjeldus")));
    auto *note = new TDBMemo(PageControl1);
    note->setObjectName(QStringLiteral("dbmSELGITUS_OMALE"));
    note->setDataSource(MainDataSource, QStringLiteral("SELGITUS_OMALE"));
    PageControl1->addTab(note, _(QStringLiteral("Selgitus omale")));

    auto *bottom = new QHBoxLayout;
    btUusKoopia = new QPushButton(_(QStringLiteral("Uus koopia")), Panel1);
    btUusKoopia->setObjectName(QStringLiteral("btUusKoopia"));
    cbSalvestamiselEiSulge = new QCheckBox(_(QStringLiteral("Hoia avatud")), Panel1);
    cbSalvestamiselEiSulge->setObjectName(QStringLiteral("cbSalvestamiselEiSulge"));
    cbSalvestamiselEiSulge->setToolTip(_(QStringLiteral("Ära sulge akent peale salvestamist")));
    bottom->addWidget(btUusKoopia);
    bottom->addWidget(cbSalvestamiselEiSulge);
    bottom->addStretch();
    layout->addLayout(bottom);
    connect(btUusKoopia, &QPushButton::clicked, this, [this] { guardedRun([this] { btUusKoopiaClick(); }); });
    connect(cbSalvestamiselEiSulge, &QCheckBox::toggled, this, [this](bool on) {
        if (m_list) m_list->KeepOpen = on;
        SetCloseOnSave(!on);
    });
    connect(
        PageControl1, &QTabWidget::currentChanged, this, [this] { guardedRun([this] { pageChanged(); }); });

    AddDataSource(&dm.ArticleVat->quArtKMMaarad);
    AddDataSource(&dm.ArticleProps->quArtVarValues);
    AddDataSource(&dm.ArticleProps->quBaasArtVarUse);
    AddDataSource(&dm.WebShop->quArtWShopDoc);

    if (gCard.width > 0 && gCard.height > 0)
        resize(gCard.width, gCard.height);
    else
        resize(900, 600);
    if (gCard.tab >= 0 && gCard.tab < PageControl1->count()) PageControl1->setCurrentIndex(gCard.tab);
    m_observer = MainDataSource->addObserver([this](db::DataEvent, int) { MainDataSourceDataChange(); });
    MainDataSourceDataChange();
    if (dm.ArticleVat->quArtKMMaarad.transaction() && !dm.ArticleVat->quArtKMMaarad.Active())
        guardedRun([&] { dm.ArticleVat->quArtKMMaarad.Open(); });
    edNIMI->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmArtikkel::~TfmArtikkel()
{
    if (MainDataSource) MainDataSource->removeObserver(m_observer);
    gCard.tab = PageControl1->currentIndex();
    if (!isMinimized() && !isMaximized()) {
        gCard.width = width();
        gCard.height = height();
    }
    if (dmLaduMainData) dmLaduMainData->SetVatLookupUsers(std::max(0, dmLaduMainData->VatLookupUsers - 1));
    if (result() != ui::mrOk && m_list && m_list->OwnsTransaction())
        if (db::Transaction *t = m_list->GetTransaction(); t && t->Active()) t->RollbackRetaining();
}

void TfmArtikkel::showEvent(QShowEvent *event)
{
    TfmDataEditForm::showEvent(event);
    if (m_list) cbSalvestamiselEiSulge->setChecked(m_list->KeepOpen);
    guardedRun([this] { pageChanged(); });
}

void TfmArtikkel::pageChanged()
{
    QWidget *page = PageControl1->currentWidget();
    db::DataSet *set = nullptr;
    if (page == ArtVarValuesGrid)
        set = ArtVarValuesGrid->DataSet();
    else if (page == ArtVarUseGrid)
        set = ArtVarUseGrid->DataSet();
    else if (page == tsWShopDoc)
        set = ArtWShopDocGrid->DataSet();
    else if (page == KMMaaradGrid)
        set = KMMaaradGrid->DataSet();
    if (set && !set->Active() && MainDataSource->Active()) set->Open();
}

void TfmArtikkel::MainDataSourceDataChange()
{
    if (!MainDataSource || !MainDataSource->Active()) return;
    btUusKoopia->setEnabled(MainDataSource->State() != db::DataSetState::Insert);
    const bool base = cardText(*MainDataSource, "BAASARTIKKEL").toInt() > 0;
    const bool variant = !cardText(*MainDataSource, "BAAS_ART_ID").isEmpty();
    edBaasArt->setEnabled(!base);
    cbBAASARTIKKEL->setEnabled(base || !variant);
    edART_G_ID->setEnabled(!variant);
    edART_SUB_ID->setEnabled(!variant);
    const int at = PageControl1->indexOf(tsArtVarUse);
    if (base && at < 0) {
        PageControl1->addTab(tsArtVarUse, _(QStringLiteral("Artiklite lisaomadused")));
    } else if (!base && at >= 0) {
        const bool wasActive = PageControl1->currentIndex() == at;
        PageControl1->removeTab(at);
        if (wasActive) PageControl1->setCurrentWidget(ArtVarValuesGrid);
    }
}

void TfmArtikkel::SaveData()
{
    const bool wasNew = m_newRecord;
    TfmDataEditForm::SaveData();
    m_newRecord = false;
    (void)wasNew;
    if (CloseOnSave) return;
    auto *query = dynamic_cast<db::Query *>(MainDataSource);
    if (query && query->transaction() && query->transaction()->Active())
        query->transaction()->CommitRetaining();
}

void TfmArtikkel::lookup(db::DataSet &dataSet, const QString &field)
{
    if (!dmOtsija) return;
    db::Field *f = dataSet.FindField(field);
    if (!f) return;
    auto *query = dynamic_cast<db::Query *>(&dataSet);
    dmOtsija->LookupField(*f, QString(), true, query ? query->transaction() : nullptr);
}

bool TfmArtikkel::AddVarValueRow(bool append)
{
    db::DataSet &values = *ArtVarValuesGrid->DataSet();
    if (!values.Active()) values.Open();
    if (append) values.Append();
    lookup(values, QStringLiteral("ART_VAR_TYYP_NIMI"));
    return !cardText(values, "ART_VAR_TYYP_ID").isEmpty();
}

bool TfmArtikkel::EditVatRateRow(bool insert)
{
    db::DataSet &rates = *KMMaaradGrid->DataSet();
    if (!rates.Active()) rates.Open();
    QString startCode, country;
    if (!insert && !rates.IsEmpty()) {
        startCode = cardText(rates, "KM_KOOD");
        country = cardText(rates, "RIIGI_KOOD");
    }
    if (!dmOtsija) return false;
    auto *query = dynamic_cast<db::Query *>(&rates);
    db::Transaction *transaction = query ? query->transaction() : nullptr;
    QString code;
    const QString id = dmOtsija->FindKMMaar(startCode, transaction, true, &code);
    if (id.isEmpty()) return false;
    QString name, chosenCountry;
    {
        db::Transaction &t = transaction ? *transaction : registers::MainDataModule().trBaasAndmed;
        db::TransactionScope scope(t, db::TransactionScope::Join);
        db::SqlStatement read(&t);
        read.setSQL(QStringLiteral("select KOOD, NIMI, RIIGI_KOOD from KM_MAARAD where KM_ID = :KM_ID"));
        read.ParamByName(QStringLiteral("KM_ID")).setAsInteger(id.toInt());
        read.ExecQuery();
        if (!read.Eof()) {
            code = read.AsString(0).trimmed();
            name = read.AsString(1).trimmed();
            chosenCountry = read.AsString(2).trimmed();
        }
        read.Close();
        scope.commit();
    }
    if (code == startCode) return false;
    if (insert) {
        bool found = false;
        for (int r = 0; r < rates.RecordCount(); ++r) {
            rates.setRecNo(r);
            if (cardText(rates, "RIIGI_KOOD") != chosenCountry) continue;
            found = true;
            if (cardText(rates, "KM_KOOD") == code) return false;
            const int answer = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
                _(QStringLiteral("Artiklil on käibemaksumäär riigis ")) + chosenCountry
                    + _(QStringLiteral(
                        " juba määratud!\r\nKas soovite kehtestada uue, valides alguskuupäeva?\r\n(vastasel "
                        "korral kirjutatakse olemasolev määr üle).")),
                ui::mbYesNoCancel);
            if (answer == ui::mrCancel) return false;
            if (answer == ui::mrNo) {
                rates.Edit();
                break;
            }
            QString dateText;
            QDate date;
            do {
                if (!ui::InputQuery(_(QStringLiteral("Artikli käibemaksumäär ")) + chosenCountry,
                        _(QStringLiteral("Sisestage uue km-määra kehtivuse alguskuupäev")), dateText))
                    return false;
                QString normalised = dateText.trimmed();
                normalised.replace(QLatin1Char('/'), QLatin1Char('.'))
                    .replace(QLatin1Char('-'), QLatin1Char('.'));
                date = QDate::fromString(normalised, QStringLiteral("d.M.yyyy"));
            } while (!date.isValid());
            rates.Append();
            rates.FieldByName(QStringLiteral("ART_KM_ALATES_KUUP"))->setValue(date);
            break;
        }
        if (!found) rates.Append();
    } else {
        rates.Edit();
    }
    rates.FieldByName(QStringLiteral("KM_KOOD"))->setAsString(code);
    if (db::Field *f = rates.FindField(QStringLiteral("KM_NIMI"))) f->setAsString(name);
    if (db::Field *f = rates.FindField(QStringLiteral("RIIGI_KOOD"))) f->setAsString(chosenCountry);
    try {
        rates.Post();
    } catch (const db::DbError &e) {
        rates.Cancel();
        if (e.message().contains(QStringLiteral("E_ART_KM_RIIGI_KATTUMINE"))) {
            ui::ShowMessage(_(
                QStringLiteral("Artiklil saab olla igas riigis korraga ainult üks kehtiv käibemaksumäär!")));
            return false;
        }
        throw;
    } catch (...) {
        rates.Cancel();
        throw;
    }
    return true;
}

void TfmArtikkel::btUusKoopiaClick()
{
    db::DataSet &articles = *MainDataSource;
    if (articles.State() == db::DataSetState::Insert) return;
    if (articles.Editing()) {
        const int answer = AskSaveChanges();
        if (answer == ui::mrCancel) return;
        if (answer == ui::mrYes)
            SaveData();
        else
            CancelData();
    }
    if (auto *query = dynamic_cast<db::Query *>(&articles);
        query && query->transaction() && query->transaction()->Active())
        query->transaction()->CommitRetaining();
    QList<QPair<QString, QVariant>> remembered;
    for (int i = 0; i < articles.FieldCount(); ++i) {
        const db::Field *f = articles.Fields(i);
        if (f->IsNull() || f->FieldName() == QLatin1String("ART_ID")
            || f->FieldName() == QLatin1String("JOON_KOOD"))
            continue;
        remembered.append({ f->FieldName(), f->Value() });
    }
    cardData().Articles->CopySourceArtId = cardText(articles, "ART_ID");
    articles.Append();
    for (const auto &[name, value] : remembered)
        if (db::Field *f = articles.FindField(name)) f->setValue(value);
    m_newRecord = true;
    edNIMI->setFocus();
}

void TfmArtikkel::bOpenArtWShopDocClick()
{
    db::DataSet &docs = *ArtWShopDocGrid->DataSet();
    if (!docs.Active() || docs.IsEmpty()) return;
    const int fileType = cardText(docs, "FILE_TYPE").toInt();
    const QString path
        = cardData().WebShop->GetWebShopDocFileName(cardText(docs, "FILE_NAME"), fileType, false);
    QString target = path;
    if (fileType == 0) {
        const QFileInfo info(path);
        db::Field *content = docs.FindField(QStringLiteral("FILE_BIN"));
        if (content && !content->IsNull() && !info.exists()) {
            const QString saveTo
                = ui::GetSaveFileName(QString(), info.absolutePath(), QString(), QString(), info.fileName());
            if (saveTo.isEmpty()) return;
            QFile out(saveTo);
            if (!out.open(QIODevice::WriteOnly) || out.write(content->AsBytes()) < 0)
                throw EAppError(_(QStringLiteral("Faili ei saa kirjutada: ")) + saveTo);
            out.close();
            target = saveTo;
        }
        // Only a known kind of document opens; any other file is shown in
        // its folder, never run.
        if (!warehouse::IsOpenableDocument(target)) target = QFileInfo(target).absolutePath();
    } else if (!warehouse::IsOpenableDocument(target)) {
        ui::ShowMessage(
            _(QStringLiteral("Viga: ei saa dokumenti '")) + path + _(QStringLiteral("' avada !")));
        return;
    }
    if (!ui::openExternal(target))
        ui::ShowMessage(
            _(QStringLiteral("Viga: ei saa dokumenti '")) + target + _(QStringLiteral("' avada !")));
}
