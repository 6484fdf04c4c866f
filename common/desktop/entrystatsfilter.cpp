/*
 * Builds the filter of the entry statistics by putting two more rows under the base form: a range
 * of creation dates and an author. The constructor hides the account range, makes the new edits
 * and runs Initialize last. RegisterParamControls names the five edits whose values are kept, and
 * GetParamsEntry decides whether there is a section to keep them in. CheckParams adds the creation
 * dates to the base's checks, while ApplyRoleFlag locks or frees the author from outside.
 */
#include "common/desktop/entrystatsfilter.h"

#include "common/dbcore/eelistused.h"
#include "common/reportfilters/filterhelpers.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using reportfilters::named;

TfmKandeStatFil::TfmKandeStatFil(QWidget *owner, const QString &caption)
    : TfmBaasFil(owner, QStringLiteral("KANDESTATISTIKA"), caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmKandeStatFil"));
    // The account range is the base's second row: it counts no accounts here.
    for (QWidget *w : { static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label4),
             edP_KONTO_ALG->parentWidget(), edP_KONTO_LOPP->parentWidget() })
        w->hide();

    QWidget *area = panMain;
    // Read before anything is added, so the new rows land below the base's. The row++ on the last
    // control of a row moves on to the next.
    int row = MainLayout->rowCount();
    Label10 = named(new QLabel(QStringLiteral("Koostatud:"), area), "Label10");
    Label11 = named(new QLabel(QStringLiteral("kuni"), area), "Label11");
    edKoostAlg = named(new TEditBtn(area), "edKoostAlg");
    edKoostLopp = named(new TEditBtn(area), "edKoostLopp");
    BindDateEdit(edKoostAlg);
    BindDateEdit(edKoostLopp);
    MainLayout->addWidget(Label10, row, 0);
    MainLayout->addWidget(edKoostAlg, row, 1);
    MainLayout->addWidget(Label11, row, 2);
    MainLayout->addWidget(edKoostLopp, row++, 3);

    Label12 = named(new QLabel(QStringLiteral("Koostaja:"), area), "Label12");
    edKoostaja = named(new QLineEdit(area), "edKoostaja");
    Label12->setBuddy(edKoostaja);
    MainLayout->addWidget(Label12, row, 0);
    MainLayout->addWidget(edKoostaja, row++, 1);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    // Called here, not in the base constructor, because virtual calls reach this class's overrides
    // only now, and the edits they use exist.
    Initialize();
}

void TfmKandeStatFil::RegisterParamControls()
{
    SaveCompList = std::make_unique<TSaveCompList>([this] { return GetParamsSection(); }, this);
    TSaveCompList &list = *SaveCompList;
    list.AddControl(edP_KUUP_ALG, QStringLiteral("ALGUSKUUPAEV"), QString(), 1, 1, 0);
    list.AddControl(ed_P_KUUP_LOPP, QStringLiteral("LOPUKUUPAEV"), QString(), 1, 2, 0);
    // The creation dates are a period of their own, never the comparison
    // period of the entry dates.
    list.AddControl(edKoostAlg, QStringLiteral("KOOST_ALG"), QString(), 1, 1, 2);
    list.AddControl(edKoostLopp, QStringLiteral("KOOST_LOPP"), QString(), 1, 2, 2);
    list.AddControl(edKoostaja, QStringLiteral("KOOSTAJA"), QString());
}

QString TfmKandeStatFil::GetParamsEntry()
{
    // Without a preferences form the answer is empty too, the same as an unticked box.
    return fmEelistused && fmEelistused->cbKandeStatistika->isChecked() ? QStringLiteral("KANDESTATISTIKA")
                                                                        : QString();
}

bool TfmKandeStatFil::CheckParams(QStringList &messages)
{
    // The base's own result is dropped: the message list alone decides, so a list that arrives
    // with messages in it fails here even when both dates are good.
    TfmBaasFil::CheckParams(messages);
    ValidateParamEditLit(edKoostAlg, 2, false, QStringLiteral("Koostamise vahemiku alguskuupäev"), messages);
    ValidateParamEditLit(edKoostLopp, 2, false, QStringLiteral("Koostamise vahemiku lõpukuupäev"), messages);
    return messages.isEmpty();
}

bool TfmKandeStatFil::UsesParamSets()
{
    return false;
}

bool TfmKandeStatFil::UsesEsitusValuuta()
{
    return false;
}

void TfmKandeStatFil::ApplyRoleFlag(bool roleFlag, const QString &userName)
{
    Label12->setEnabled(roleFlag);
    edKoostaja->setEnabled(roleFlag);
    // Replaces whatever name stands in the box. With the role the text is left alone.
    if (!roleFlag) edKoostaja->setText(userName);
}
